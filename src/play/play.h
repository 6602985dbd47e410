// SPDX-License-Identifier: GPL-2.0-or-later
// play.h: the turn loop of one attempt with its command keys, and the file
// steps the player starts from it, each showing what its file code reports.
//
// This is the layer between the world's turn (engine/) and the program shell:
// the game and the headless build run the same loop, each with its own
// presentation behind present/present.h.
#pragma once
#include <vector>

#include "present/present.h"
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

// The box that ends an attempt, with what Ctrl-Z on it does: a death or a quit
// shows the death screen, and Ctrl-Z there (when the attempt was played and
// its end can be taken back) takes the end back and plays on, which can end
// in a completion, a jump, or another box. *outcome comes back as the
// attempt's final outcome and *score as play_screen gives it. Returns 1 when
// the player chose to leave the game.
int answer_end_boxes(ScreenOutcome *outcome, int *score, bool played);

// Shows a file notice where it belongs: a message box, the prompt line or
// standard error.
void show_notice(const FileNotice &notice);

// What follows the walk into the exit: the recording's end and the screen's
// solution file (complete_recording), then the completion box or the notice
// of a failed write, then the next screen's level (screen 1 after the set's
// last) and its music.
void finish_completion(int screenNumber);

// Solution files: n > 0 the screen's own file "<LevelDirectory>/solu/path.<n>",
// n < 1 a name asked for with the solution prompts (ESC there: nothing is
// read or written, -1 without a box). Each shows what the file code reports.
// write_solution: 0, or -1 after the failure's box and line on stderr.
int write_solution(int n);
// read_solution: the number of bytes loaded, or -1 after its box (the
// recording unchanged). The turn loop then offers the playback.
int read_solution(int n);

// Reads screen n of the level directory (load_screen_file) and shows the box of
// a file that cannot be opened. Returns 0 or -1.
int read_screen(int screenNumber, int *moveLimit);

// S: saves the attempt under SAVENAME, or the name typed at the prompt when
// SAVENAME is not set, and shows the result.
void save_game(int screenNumber, int score, int audio, int movesLeft);
// R: restores from SAVENAME or the typed name; 0, or -1 with the reason shown
// and nothing changed.
int restore_game(int *screenNumber, int *score, int *audio, int *movesLeft, SavedExplorerState *explorer);
