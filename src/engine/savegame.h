// savegame.h: the saved-game file, a snapshot of the current attempt (keys S
// and R). The file is opened by the name given; the turn loop chooses it
// (SAVENAME, or the prompt) and shows the notice these calls fill.
#pragma once
#include "screen/notice.h"

struct SavedExplorerState;

// Writes the header values given here, the ScreenGrid, Game's SavedExplorerState,
// the active baby monsters and ScreenName. Returns 0 with the prompt label "Game
// saved." in *notice; -1 when the file cannot be created (the system's report
// for stderr) or a write failed (the box "Write error on '<name>'").
int write_saved_game(const char *name, int screenNumber, int score, int audio, int movesLeft,
                     FileNotice *notice);
// Returns 0 and fills the four values, the grid, the explorer state block, the
// MonsterList and ScreenName; -1 on failure, with nothing changed and the box
// in *notice. The whole file is read and checked first: a missing file gives
// "Cannot find file %s", a short or unplayable one "Read error on %s", a short
// baby-monster record "Monster read error", no node for a baby monster
// "Monster alloc error".
int read_saved_game(const char *name, int *screenNumber, int *score, int *audio, int *movesLeft,
                    SavedExplorerState *explorer, FileNotice *notice);
