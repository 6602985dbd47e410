// keyboard.h: the library's keyboard as a key source of the platform layer.
#pragma once

// The game key code of a key as the library's readkey() gives it (its own scan
// code in the high byte, the character in the low byte).
int translate_library_key(int allegroKey);

// Makes the library's keyboard (installed) the platform layer's key source.
void use_library_keyboard(void);
