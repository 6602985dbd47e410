// state.h: GameState, the play state of one attempt, and the turn loop's entry.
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
    int score = 0;          // the running score; play_screen copies it in and out
    int scoreAtStart = 0;   // the score when this attempt began
    int movesLeft = -1;     // negative = unlimited
    int targetX = 0, targetY = 0;  // the cell the current key aims at
    int killed = 0;         // sum of kill results; non-zero ends the attempt
    int teleported = 0;     // 1 from a teleport to the end of that turn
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

// Plays one attempt at the screen in ScreenGrid.
ScreenOutcome play_screen(int *screenNumber, int *score, int moveLimit, const char *keyLetters);

// Sets up an attempt at the screen in ScreenGrid as play_screen does, without
// drawing it or playing a turn: for tools that drive the turns themselves.
// Returns nullptr, or the cause of a set-up error.
ScreenOutcome set_up_attempt(int moveLimit, const char *keyLetters);
// One move turn for a key that is no command: the explorer's aim and move, and
// unless that completed the screen, the rest of the turn. The key's use of a
// move (Game.movesLeft) is counted by whoever read the key. Returns 1 when the
// screen was completed; a death leaves Game.killed non-zero.
int play_move_turn(int key);

// The screen number reference of the running attempt (play_screen's first
// argument); the exit rule reads it. nullptr outside an attempt.
extern int *AttemptScreen;
// Keys next_key has returned in the running attempt, typed or played.
extern int AttemptKeys;
// Called at the end of every move turn, after the monsters' step, with the
// turn's key; nullptr in the game (the replay tool's --trace sets it).
extern void (*MoveTurnHook)(int key);

// Puts GameState, the grid and its name, the MonsterList, the recording and the
// view back to how a run starts (the settings are the caller's).
void reset_play_state(void);
