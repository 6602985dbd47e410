// SPDX-License-Identifier: GPL-2.0-or-later
// savegame.h: the saved-game file, a snapshot of the current attempt (keys S
// and R). The file is opened by the name given; the turn loop chooses it
// (SAVENAME, or the prompt) and shows the notice these calls fill.
#pragma once
#include "screen/notice.h"

struct SavedExplorerState;

// Writes the header values given here, the ScreenGrid, Game's SavedExplorerState,
// the active baby monsters and ScreenName, replacing the file only once the new
// one is complete (the old one stays on any failure). Returns 0 with the prompt
// label "Game saved." in *notice; -1 with the failure "Write error on '<name>':
// <the system's reason>" when the file could not be written.
// The header keeps moves left in 16 bits: an unlimited count (negative) is
// stored as unlimited, a limit above 32767 as 32767. The file also records the
// level set in force and the recording from the screen's start (RecordBuffer
// up to RecordPos).
int write_saved_game(const char *name, int screenNumber, int score, int audio, int movesLeft,
                     FileNotice *notice);
// Returns 0 and fills the four values, the grid, the explorer state block, the
// MonsterList and ScreenName, and, when the file has it, puts the recording
// from the screen's start into RecordBuffer (keyboard mode, RecordPos and
// RecordEnd behind it, no playback offered); -1 on failure, with nothing
// changed and the box in *notice. The whole file is read and checked first: a
// file that cannot be opened gives "Cannot read NAME: <the system's reason>",
// a short or unplayable one (a screen number below 1 among them) "Read error
// on %s", a game of the other level set or of a screen the level directory
// does not have "Cannot restore NAME: ...", a short baby-monster record
// "Monster read error", no node for a baby monster "Monster alloc error".
int read_saved_game(const char *name, int *screenNumber, int *score, int *audio, int *movesLeft,
                    SavedExplorerState *explorer, FileNotice *notice);
