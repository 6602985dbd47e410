// bomb.cpp: bomb explosions.
#include "engine/physics.h"

int explode_bomb(int, int) { return 0; }  // TODO
