// savegame.cpp: saved games.
#include "screen/savegame.h"
#include "engine/state.h"

void save_game(int, int, int, int) {}  // TODO
int restore_game(int *, int *, int *, int *, SavedExplorerState *) { return -1; }  // TODO
