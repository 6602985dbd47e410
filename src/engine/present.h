// present.h: everything the rules ask of presentation and sound.
//
// The engine and the turn loop above it draw, show, ask and play only through
// the calls declared here. Two builds implement them: ui/ with the library (the
// game) and headless/ without it (the replay tool and the tests). Both keep the
// same rules for what a dialog takes from the keyboard, what the death screen
// answers, the placeholder of an unnamed screen and a screen's background tile:
// those rules are in present.cpp, and the two builds differ only in drawing.
#pragma once
#include <vector>

#include "screen/grid.h"

// While PresentationHeld is set (an undo catching up with the turns it keeps),
// the playfield, the status items, the key bar and the sound effects draw,
// show and play nothing; whoever sets it redraws the whole display after.
extern int PresentationHeld;

// --- the playfield ------------------------------------------------------------

extern int FullView;      // 1 whole field 1:1, 0 zoomed window around the target cell
extern int ReloadScreen;  // set by the options menu when the level set or starting level changed

// Draws one cell on the playfield bitmap (not the display).
void draw_cell(int row, int column, char symbol);
// The arrival cell of the screen's teleports (-1, -1: none, or no teleport
// left), which the playfield marks faintly while it is empty, so that a
// player sees where a teleport leads. The mark is only drawn: the cell stays
// an empty cell for every rule.
void mark_arrival_cell(int column, int row);
// Chooses the background tile for CurrentScreen, draws every cell, refreshes.
void draw_grid(const char (*grid)[GridRowBytes]);
// Shows the playfield in the current view.
void refresh_playfield(void);
// Clears the band below the full view that the zoomed view covers.
void clear_below_playfield(void);

// --- the status panel and key bar -----------------------------------------------

void draw_key_bar(void);
// Rebuilds the whole display for a screen that starts or was restored.
void redraw_screen(int movesLeft, int screenNumber, int score, int diamondsCollected, int diamondsNeeded,
                   const char (*grid)[GridRowBytes]);
// Draws "screen %2d :%s"; an empty or '#' name is replaced in name itself.
void show_screen_line(int screenNumber, char *name);
void show_score(int score);
void show_diamonds(int collected, int needed);
void show_moves_left(int movesLeft);
// On a screen without a move limit, the moves item counts up: "%4d moves made".
void show_moves_made(int movesMade);

// --- dialogs and prompts ---------------------------------------------------------

enum { PromptNameMax = 40 };

void message_box(const char *text);
// A question box: the two lines, then "Press Y for yes, any other key for no.";
// returns 1 for y or Y, 0 for any other key.
int yes_no_box(const char *line1, const char *line2);
// Its wait: keys typed before the box are dropped, then one whole key answers.
int yes_no_answer(void);
// What Ctrl-Z on the death box takes back, which its extra line tells the
// player: nothing (no line), the fatal move, or the ESC that quit.
enum DeathUndo { NothingToTakeBack = 0, MoveToTakeBack = 1, QuitToTakeBack = 2 };
// The text of that line for a DeathUndo; nullptr for NothingToTakeBack.
const char *death_undo_line(int undo);
// Returns 1 when the player pressed ESC (leave the game), 2 for Ctrl-Z (take the
// fatal move back), 0 for any other key.
int death_screen(const char *cause, int undo = NothingToTakeBack);
// What the completion box says about the screen's solution file: a first or a
// better solution stored, the kept one stays, or the recording was too long to
// be stored (it would not replay the completion).
enum CompletionKind { FirstSolution = 0, BetterSolution = 1, SolutionKept = 2, SolutionTooLong = 3 };
// Its last line gives the moves the player took and the par, the length of
// the solution shipped with the game (par < 0: none shipped; moves < 0: no line).
void completion_screen(int kind, int moves = -1, int par = -1);
// That line's text ("You took 34 moves; par is 30."), into text.
void completion_moves_line(char *text, int size, int moves, int par);
void show_prompt_label(const char *text);
// A short notice ("Game saved.", "Read in N moves.") beside the screen line,
// where both views leave it in sight; it stays until the next key, after which
// the turn loop clears it (clearing without a notice shown does nothing). Both
// are rules of present.cpp; each presentation draws and erases the notice.
extern int StatusNoticeShown;
void show_status_notice(const char *text);
void clear_status_notice(void);
void draw_status_notice(const char *text);
void erase_status_notice(void);
// The four file-name prompts; each fills buffer (PromptNameMax + 1 bytes) and
// shows its caption on the prompt line.
#define SAVE_GAME_CAPTION "Save game file name:"
#define RESTORE_GAME_CAPTION "Restore game file name:"
#define SAVE_SOLUTION_CAPTION "Save solution file name:"
#define LOAD_SOLUTION_CAPTION "solution file name to load:"
void ask_save_game_name(char *buffer);
void ask_restore_game_name(char *buffer);
void ask_save_solution_name(char *buffer);
void ask_load_solution_name(char *buffer);

// --- the screens of the command keys ---------------------------------------------

void show_help(void);   // F1
void show_about(void);  // F2
// One screen of a level set as the options menu's list shows it.
struct ScreenEntry {
    int number = 0;
    char name[ScreenNameSize] = {0};
    bool solved = false;  // the player's solution file exists
    int moves = -1;       // the moves of that solution; -1 none
    int par = -1;         // the moves of the solution shipped with the game; -1 none
};
// The screens that exist in each level set: [0] training, [1] standard.
struct ScreenLists {
    std::vector<ScreenEntry> set[2];
};
// F6; sets ReloadScreen. Returns 1 when the display mode or the window changed
// and the turn loop must draw the attempt again, else 0.
int options_menu(const ScreenLists *screens = nullptr);

// --- sound ------------------------------------------------------------------------

enum SoundEffect {
    MonsterKilled = 0,
    TimeCapsule = 1,
    DiamondTaken = 2,
    ArrowHit = 3,
    MonsterCatch = 4,
    LandmineBlast = 5,
    BoulderHit = 6,
    BabyMonsterCatch = 7,
    ScreenCompleted = 8,
    MonsterCaged = 9,
    ArrowStep = 10,
    BoulderStep = 11,
    OutOfMoves = 12,
    TeleportArrival = 13,
    SoundEffectCount = 14
};

// Plays sound effect n once. Callers raise effects only while the audio
// setting is on; play_sound itself does not test it.
void play_sound(int n);
// Frees the current screen track and plays the one for the level setting.
void start_music(void);
// Stops and frees the current screen track.
void stop_music(void);

// --- rules both presentations keep (present.cpp) --------------------------------

// Sprite object of the background tile for a screen: 23 + screen mod 5.
int background_tile(int screenNumber);
// Puts the placeholder "no name" (and 12 spaces) into an empty or '#' name.
void fill_name_placeholder(char *name);

// A dialog's wait for its closing key: one whole key is taken, both bytes of an
// extended key, so that its scan code cannot reach the turn loop as a key.
void dialog_wait_key(void);
// A message box's wait: keys typed before the box appeared are dropped, so they
// cannot close it, then one whole key closes it.
void message_box_wait(void);
// The death screen's answer: keys typed in the first half second are dropped,
// then the next key is read; 1 for ESC (leave the game), 2 for Ctrl-Z (take
// the last move back), else 0.
enum { CtrlZKey = 26 };
int death_screen_answer(void);
// The completion screen stays at least two seconds, then one key closes it; a
// key typed meanwhile is not dropped.
void completion_screen_wait(void);

// The file-name field's editing rules.
enum TextFieldStep { FieldDone, FieldChanged, FieldUnchanged, FieldCancelled };
// 1 when the last file-name prompt was left with ESC: its buffer is empty and
// nothing is to be read or written.
extern int PromptCancelled;
// Reads one key (through read_key_byte) and applies it to the field: Enter ends
// it (buffer zero-terminated), ESC cancels it (buffer emptied), Backspace and Delete erase the last character
// (leaving a space that covers it), a key beyond max characters sounds the bell,
// other extended keys are ignored and any other key is stored.
TextFieldStep text_field_step(char *buffer, int *count, int max);
