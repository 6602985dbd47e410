// SPDX-License-Identifier: GPL-2.0-or-later
// state.h: GameState, the play state of one attempt, and the world's turn.
#pragma once

// The explorer's part of GameState, stored by saved games as ten 32-bit integers
// in this order.
struct SavedExplorerState {
    int explorerX = -1, explorerY = -1;
    int placedX = -1, placedY = -1;    // start cell, or arrival cell of the last teleport
    int arrivalX = -1, arrivalY = -1;  // teleport arrival cell; -1 when none
    int monsterX = -1, monsterY = -1;  // -1 none or dead; -2 killed, bonus not yet paid
    int diamondsNeeded = 0;            // diamonds and cages at set-up
    int diamondsCollected = 0;
};
enum { SavedExplorerFields = 10 };

enum { CauseTextSize = 32 };

struct GameState : SavedExplorerState {
    int score = 0;                 // the running score; play_screen copies it in and out
    int scoreAtStart = 0;          // the score when this attempt began
    int movesLeft = -1;            // negative = unlimited
    int movesMade = 0;             // moves used in this attempt, limited or not
    int targetX = 0, targetY = 0;  // the cell the current key aims at
    int killed = 0;                // sum of kill results; non-zero ends the attempt
    int teleported = 0;            // 1 from a teleport to the end of that turn
    char causeText[CauseTextSize] = {0};
};

extern GameState Game;

// Sets Game.causeText (truncated to fit).
void set_cause(const char *text);

// ScreenOutcome: nullptr = completed; "~<decimal screen number>" = go to that
// screen; any other text = the cause shown by the death screen.
typedef const char *ScreenOutcome;
// The screen number of a jump outcome, or 0 when the outcome is no jump.
int jump_target(ScreenOutcome outcome);

// The world's side of one attempt at the screen in ScreenGrid (CurrentScreen),
// which play_screen (play/) runs turn by turn.
//
// Starts an attempt with the given score: scans the grid once, column by
// column, and fills Game. Returns nullptr, or the cause of a set-up error.
ScreenOutcome begin_attempt(int score, int moveLimit);
// The last step of set-up, to which a restore also comes back: the whole display
// for the attempt, the target on the explorer.
void redraw_attempt(void);
// Does the grid still hold a teleport?
bool teleport_left(void);

enum KeyResult { GotKey, PlaybackStopped, NoKey };
// The turn's key, typed (drained, cursor keys as the movement letters, recorded)
// or played back from RecordBuffer; PlaybackStopped when a typed key stops a
// playback (the next turn reads it), NoKey when no key could be read.
KeyResult next_key(int *key);
// Uses one move: a limited count goes down by one, an unlimited one stays (and
// the status shows the moves made instead).
void use_move(void);
// Is the key one of the four movement letters (KeyLetters)?
bool is_letter(int key);
// The explorer's target for a key: one cell in the letter's direction, or his own
// cell for any other key and at the edge of the field.
void aim(int key);
// One turn of the world for a key that is no command, the only way one is
// played (the turn loop, the undo's catch-up and the tools all come here): the
// move the key uses when usesMove (a key the turn loop read has used its move
// as it was read), the aim, the explorer's move, the moves left, the
// teleport's arrival and the monsters. Game.killed starts the turn at 0 and
// holds its kill result after it. Returns 1 when the screen was completed, else 0.
int world_turn(int key, bool usesMove);

// Keys next_key has returned in the running attempt, typed or played.
extern int AttemptKeys;
// Called at the end of every move turn that did not complete the screen, after
// the monsters' step, with the turn's key; nullptr in the game (the replay
// tool's --trace sets it).
extern void (*MoveTurnHook)(int key);

// Puts GameState, the grid and its name, the MonsterList and the events raised
// back to how a run starts.
void reset_play_state(void);
// Begins a run without a display or a keyboard: every owner's state as a run
// starts (the play state, the recording, the presentation's shared state), the
// settings at their defaults with no pauses, no solution store, screen 1, the
// letters kjhl, and the keys from the script, emptied. The presentation's own
// options (headless/) are the caller's.
struct ScriptedPlatform;
void begin_headless_run(ScriptedPlatform *script);
