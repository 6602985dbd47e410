// gfx_sound.cpp: music and sound effects through the library.
#include "shell/sound.h"

void play_sound(int) {}  // TODO
void start_music(void) {}
void stop_music(void) {}
