// SPDX-License-Identifier: GPL-2.0-or-later
// present.h: everything the rules and the turn loop ask of presentation and
// sound, and the rules both presentations keep.
//
// The engine and the turn loop above it draw, show, ask and play only through
// the calls declared here. Two presentations implement the calls marked
// [each presentation]: ui/ with the library (the game) and headless/ without it
// (the replay tool and the tests). The calls marked [shared] are written once,
// in present/rules.cpp: the holding of the picture and sound while undo
// catches up, what the presentation is told besides the calls' own arguments
// (the PlayView), what a dialog takes from the keyboard, the death screen's
// answer, the placeholder of an unnamed screen, a screen's background tile and
// the text field. So the two presentations differ only in what they draw.
#pragma once
#include <vector>

#include "platform/platform.h"
#include "screen/grid.h"

// --- what a presentation is told [shared] -------------------------------------

// While PresentationHeld is set (an undo catching up with the turns it keeps),
// the playfield, the status items, the key bar, the sound effects and the
// console notes of the world draw, show, play and print nothing; whoever sets
// it redraws the whole display after. The shared calls below apply it, so no
// presentation sees a call while it is held.
extern int PresentationHeld;

// What a presentation draws beyond each call's own arguments, as the calls
// told it: the screen whose background tile the field has, whether the exit
// shows open, the cell the zoomed window follows, whether F5 has something to
// play, and the grid last given. Only the shared calls change it.
struct PlayView {
    int screenNumber = 1;
    bool exitOpen = false;
    int targetX = 0, targetY = 0;
    int playbackAvailable = 0;
    const char (*grid)[GridRowBytes] = nullptr;
    // The arrival cell of the screen's teleports while a teleport is left
    // (-1, -1: none), which the playfield marks faintly while it is empty, so
    // that a player sees where a teleport leads; for the rules it stays an
    // empty cell.
    int arrivalX = -1, arrivalY = -1;
};
const PlayView &play_view(void);

extern int FullView;  // 1 whole field 1:1, 0 zoomed window around the target cell

// Everything redraw_screen shows: the status items, the screen line, the key
// bar and the field.
struct ScreenPicture {
    int movesLeft, screenNumber, score, diamondsCollected, diamondsNeeded;
    int playbackAvailable;
    const char (*grid)[GridRowBytes];
    char *name;  // an empty or '#' name gets the placeholder in place
};

// --- the playfield, status and sound [shared, held; each presentation draws] ---

// Draws one cell on the playfield bitmap (not the display).
void draw_cell(int row, int column, char symbol);
// Draws every cell with the background tile of the screen, then refreshes.
void draw_grid(const char (*grid)[GridRowBytes], int screenNumber);
// Shows the playfield in the current view.
void refresh_playfield(void);
// The cell the zoomed window follows.
void follow_target(int x, int y);
// The teleports' arrival cell to mark (-1, -1: none); the next drawing of
// that cell shows it.
void mark_arrival_cell(int x, int y);
void draw_key_bar(int playbackAvailable);
// Rebuilds the whole display for a screen that starts or was restored.
void redraw_screen(const ScreenPicture &picture);
void show_score(int score);
// The diamonds line; the exit shows open once collected reaches needed.
void show_diamonds(int collected, int needed);
void show_moves_left(int movesLeft);
// On a screen without a move limit the moves item counts up: "%4d moves made".
void show_moves_made(int movesMade);
// Plays sound effect n once. Callers raise effects only while the audio
// setting is on; play_sound itself does not test it.
void play_sound(int n);
// A line of the world's on the console (no display shows it).
void console_note(const char *text);

// What each presentation implements for the calls above; only the shared
// calls call them, and never while the presentation is held.
void present_draw_cell(int row, int column, char symbol);
void present_draw_grid(const char (*grid)[GridRowBytes], int screenNumber);
void present_refresh_playfield(void);
void present_draw_key_bar(void);
void present_redraw_screen(const ScreenPicture &picture);
void present_show_score(int score);
void present_show_diamonds(int collected, int needed);
void present_show_moves_left(int movesLeft);
void present_show_moves_made(int movesMade);
void present_play_sound(int n);

// --- the rest of the display [each presentation] ------------------------------

// Clears the band below the full view that the zoomed view covers.
void clear_below_playfield(void);
// Draws "screen %2d :%s"; an empty or '#' name is replaced in name itself.
void show_screen_line(int screenNumber, char *name);

// --- dialogs and prompts [each presentation] ----------------------------------

enum { PromptNameMax = 40 };

void message_box(const char *text);
// A question box: the two lines, then "Press Y for yes, any other key for no.";
// returns 1 for y or Y, 0 for any other key.
int yes_no_box(const char *line1, const char *line2);
// What Ctrl-Z on the death box takes back, which its extra line tells the
// player: nothing (no line), the fatal move, or the ESC that quit.
enum DeathUndo { NothingToTakeBack = 0, MoveToTakeBack = 1, QuitToTakeBack = 2 };
// Returns 1 when the player pressed ESC (leave the game), 2 for Ctrl-Z (take the
// fatal move back), 0 for any other key.
int death_screen(const char *cause, int undo = NothingToTakeBack);
// What the completion box says about the screen's solution file: a first or a
// better solution stored, the kept one stays, the recording was too long to be
// stored (it would not replay the completion), or its keys do not complete the
// screen from its start (a restored game, a file loaded during the attempt).
enum CompletionKind {
    FirstSolution = 0,
    BetterSolution = 1,
    SolutionKept = 2,
    SolutionTooLong = 3,
    SolutionNotFromStart = 4
};
// Its last line gives the moves the player took and the par, the length of
// the solution shipped with the game (par < 0: none shipped; moves < 0: no line).
void completion_screen(int kind, int moves = -1, int par = -1);
void show_prompt_label(const char *text);
// A short notice ("Game saved.", "Read in N moves.") beside the screen line,
// where both views leave it in sight; it stays until the next key, after which
// the turn loop clears it (clearing without a notice shown does nothing).
// show_status_notice and clear_status_notice are [shared]; each presentation
// draws and erases the notice.
extern int StatusNoticeShown;
void show_status_notice(const char *text);
void clear_status_notice(void);
void draw_status_notice(const char *text);
void erase_status_notice(void);
// The four file-name prompts; each fills buffer (PromptNameMax + 1 bytes) and
// shows its caption on the prompt line. They return false when the prompt
// was left with ESC: the buffer is empty and nothing is to be read or written.
#define SAVE_GAME_CAPTION "Save game file name:"
#define RESTORE_GAME_CAPTION "Restore game file name:"
#define SAVE_SOLUTION_CAPTION "Save solution file name:"
#define LOAD_SOLUTION_CAPTION "solution file name to load:"
bool ask_save_game_name(char *buffer);
bool ask_restore_game_name(char *buffer);
bool ask_save_solution_name(char *buffer);
bool ask_load_solution_name(char *buffer);

// --- the screens of the command keys [each presentation] ----------------------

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
// What closing the options menu asks of the turn loop.
enum OptionsResult {
    OptionsReload = 1,  // the level set or the starting level changed (or a screen
                        // was chosen from the list): start the screen the settings name
    OptionsRedraw = 2,  // the display mode or the window changed: draw the attempt again
};
// F6, with the screens of both sets for its list (nullptr: no list). Returns
// the OptionsResult bits.
int options_menu(const ScreenLists *screens = nullptr);

// --- sound [each presentation] --------------------------------------------------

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

// Frees the current screen track and plays the one for the level (its entry
// of the music list).
void start_music(int level);
// Stops and frees the current screen track.
void stop_music(void);

// --- the rest of the rules both presentations keep [shared] ---------------------

// The presentation's shared state as a run starts: the full view, nothing
// held, no notice shown, the PlayView empty.
void reset_presentation_state(void);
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
// The question box's answer: keys typed before it are dropped, then one whole
// key answers, 1 for y or Y.
int yes_no_answer(void);
// The death box's line for a DeathUndo; nullptr for NothingToTakeBack.
const char *death_undo_line(int undo);
// The completion box's moves line ("You took 34 moves; par is 30."), into text.
void completion_moves_line(char *text, int size, int moves, int par);
// The death screen's answer: keys typed in the first half second are dropped,
// then the next key is read; 1 for ESC (leave the game), 2 for Ctrl-Z (take
// the last move back), else 0.
enum { CtrlZKey = KEY_UNDO };
int death_screen_answer(void);
// The completion screen stays at least two seconds, then one key closes it; a
// key typed meanwhile is not dropped.
void completion_screen_wait(void);

// The file-name field's editing rules.
enum TextFieldStep { FieldDone, FieldChanged, FieldUnchanged, FieldCancelled };
// Reads one key (through read_key_byte) and applies it to the field: Enter ends
// it (buffer zero-terminated), ESC cancels it (buffer emptied), Backspace and Delete erase the last character
// (leaving a space that covers it), a key beyond max characters sounds the bell,
// other extended keys are ignored and any other key is stored.
TextFieldStep text_field_step(char *buffer, int *count, int max);
