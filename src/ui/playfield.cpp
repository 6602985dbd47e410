// playfield.cpp: playfield rendering.
#include "ui/playfield.h"

int FullView = 1;

void draw_cell(int, int, char) {}  // TODO
void draw_grid(const char (*)[GridRowBytes]) {}
void refresh_playfield(void) {}
void show_full_view(void) {}
void show_zoomed_view(void) {}
void clear_below_playfield(void) {}
int background_tile(int n) { return 23 + n % 5; }
