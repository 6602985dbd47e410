// SPDX-License-Identifier: GPL-2.0-or-later
// shell.h: the program shell's own steps: the command line, the movement letters
// and the screen sequence. (The start-up steps with the library and the way out
// are the game's, in ui/startup.h.)
#pragma once
#include "engine/state.h"

// The score and move limit that travel from screen to screen.
struct ScreenSequenceState {
    int score = 0;      // carried over between screens; back to the start score after a death
    int moveLimit = 0;  // the limit of the screen last read; 0 = none
};
extern ScreenSequenceState Sequence;

// The cause the death screen shows when not even screen 1 of the level set has a file.
#define MISSING_SCREEN_CAUSE "a non-existant screen"

// Acts on the first option of the command line: -v prints the banner and gives
// 0, --help the help text and 0, --play FILE [--solution PATH] keeps the file to
// play alone and gives -1 (or 1 with a line saying why it cannot be played),
// any other option prints the usage line and gives 1. Returns -1 when there is
// no option and the game goes on.
int handle_command_line(int argc, char **argv);
void print_help(const char *program);
void print_version_banner(void);

// KeyLetters from the NEWKEYS value (nullptr when unset): exactly four
// characters, else "kjhl" (with one console line when NEWKEYS was set).
void take_key_letters(const char *newKeys);

// The screens of the level set and how many of them have a solution file of
// the player's.
void count_solved_screens(int *screens, int *solved);
// Removes what killed writes left behind (their hidden temporary files) where
// the game writes: the game directory, both solution folders and the folder of
// SAVENAME.
void remove_stale_writes(void);

typedef ScreenOutcome (*PlayScreenFunction)(int *score, int moveLimit);
// One pass of the screen sequence: read CurrentScreen, play it and act on the
// outcome. Returns 1 when the player chose to leave on the death screen.
int screen_sequence_pass(PlayScreenFunction play);
// Passes until the player leaves.
void run_screen_sequence(PlayScreenFunction play);
