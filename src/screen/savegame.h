// savegame.h: saving and restoring the current attempt (keys S and R).
#pragma once

void save_game(int screenNumber, int score, int audio, int movesLeft);
// Returns 0 and fills the four values, the grid, the explorer state block, the
// MonsterList and ScreenName; -1 on failure, with nothing changed.
int restore_game(int *screenNumber, int *score, int *audio, int *movesLeft,
                 struct SavedExplorerState *explorer);
