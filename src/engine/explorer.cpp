// explorer.cpp: the explorer's moves.
#include "engine/explorer.h"

int move_explorer(void) { return 0; }  // TODO
