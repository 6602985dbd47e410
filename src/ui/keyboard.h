// SPDX-License-Identifier: GPL-2.0-or-later
// keyboard.h: the library's keyboard as a key source of the platform layer, and
// the window's events it reads.
#pragma once

// The game key code of a key as the library's readkey() gives it (its own scan
// code in the high byte, the character in the low byte).
int translate_library_key(int allegroKey);

// Makes the library's keyboard (installed) the platform layer's key source.
void use_library_keyboard(void);

// Copies the picture onto the window and sends it to the X server at once
// (the game's waits do this themselves; start-up uses it before loading what
// would hold the first picture back).
void show_window_now(void);
