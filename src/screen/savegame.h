// savegame.h: saving and restoring the current attempt (keys S and R).
//
// The file is named by SAVENAME, or typed at the prompt when SAVENAME is not set,
// and opened as given.
#pragma once

// Writes the header values given here, the ScreenGrid, Game's SavedExplorerState,
// the active baby monsters and ScreenName, then shows "Game saved.". A file that
// cannot be created gets the system's report on stderr; a failed write the box
// "Write error on '<name>'".
void save_game(int screenNumber, int score, int audio, int movesLeft);
// Returns 0 and fills the four values, the grid, the explorer state block, the
// MonsterList and ScreenName; -1 on failure, with nothing changed. The whole file
// is read and checked first: a missing file gives "Cannot find file %s", a short
// or unplayable one "Read error on %s", a short baby-monster record "Monster read
// error", no node for a baby monster "Monster alloc error".
int restore_game(int *screenNumber, int *score, int *audio, int *movesLeft,
                 struct SavedExplorerState *explorer);
