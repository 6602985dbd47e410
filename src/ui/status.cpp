// status.cpp: key bar and status panel.
#include "ui/status.h"

void draw_key_bar(void) {}  // TODO
void redraw_screen(int, int, int, int, int, int, int, int, const char (*)[GridRowBytes]) {}
void show_screen_line(int, char *) {}
void show_score(int) {}
void show_diamonds(int, int) {}
void show_moves_left(int) {}
