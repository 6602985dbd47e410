// status.h: the key bar at the top and the status items at the bottom.
#pragma once
#include "screen/grid.h"

void draw_key_bar(void);
// Rebuilds the whole display for a screen that starts or was restored.
void redraw_screen(int movesLeft, int screenNumber, int score, int diamondsCollected,
                   int diamondsNeeded, int monsterX, int placedX, int placedY,
                   const char (*grid)[GridRowBytes]);
// Draws "screen %2d :%s"; an empty or '#' name is replaced in name itself.
void show_screen_line(int screenNumber, char *name);
void show_score(int score);
void show_diamonds(int collected, int needed);
void show_moves_left(int movesLeft);
