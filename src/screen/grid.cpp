// grid.cpp: the ScreenGrid and the screen file reader.
#include "screen/grid.h"

char ScreenGrid[GridRows][GridRowBytes];
char ScreenName[ScreenNameSize];

int read_screen(int, int *) { return -1; }  // TODO
