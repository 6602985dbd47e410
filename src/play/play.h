// play.h: the turn loop of one attempt with its command keys, and the file
// steps the player starts from it, each showing what its file code reports.
//
// This is the layer between the world's turn (engine/) and the program shell:
// the game and the headless build run the same loop, each with its own
// presentation behind engine/present.h.
#pragma once
#include <vector>

#include "engine/present.h"
#include "engine/state.h"
#include "screen/notice.h"

// Plays one attempt at the screen in ScreenGrid, numbered CurrentScreen, with
// the movement letters KeyLetters. *score goes in as the score at the start and
// comes back as the score at the end; a restored game can change CurrentScreen.
ScreenOutcome play_screen(int *score, int moveLimit);

// The screens of the level set in dir (numbered 1 to LastScreenNumber, with a
// file), for the options menu's list and the end of a set: each with its name,
// whether the player's solution exists and its moves, and the par.
enum { LastScreenNumber = 999 };
void list_screens(const char *dir, std::vector<ScreenEntry> *out);

// Ctrl-Z on the box that ended an attempt of keyboard play (a death, or ESC):
// can the last turn be taken back? take_back_end does it and plays on from
// there, with the outcome and score as play_screen gives them.
int end_can_be_taken_back(void);
// What that Ctrl-Z would take back, as the death box tells it (a DeathUndo).
int end_undo_kind(void);
ScreenOutcome take_back_end(int *score);

// Shows a file notice where it belongs: a message box, the prompt line or
// standard error.
void show_notice(const FileNotice &notice);

// Reads screen n of the level directory (load_screen_file) and shows the box of
// a file that cannot be opened. Returns 0 or -1.
int read_screen(int screenNumber, int *moveLimit);

// S: saves the attempt under SAVENAME, or the name typed at the prompt when
// SAVENAME is not set, and shows the result.
void save_game(int screenNumber, int score, int audio, int movesLeft);
// R: restores from SAVENAME or the typed name; 0, or -1 with the reason shown
// and nothing changed.
int restore_game(int *screenNumber, int *score, int *audio, int *movesLeft, SavedExplorerState *explorer);
