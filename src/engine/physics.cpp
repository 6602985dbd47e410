// physics.cpp: falling, rolling and flying objects.
#include "engine/physics.h"

int InMotion = 0;

int settle_cell(int, int) { return 0; }  // TODO
int settle_around(int, int, int, int) { return 0; }  // TODO
