// shell.h: the program shell's own steps: the command line, the movement letters,
// the screen sequence, and (in the game itself) the start-up with the library and
// the way out.
#pragma once
#include "engine/state.h"

// The score and move limit that travel from screen to screen.
struct ScreenSequenceState {
    int score = 0;       // carried over between screens; back to the start score after a death
    int moveLimit = 0;   // the limit of the screen last read; 0 = none
};
extern ScreenSequenceState Sequence;

// The cause the death screen shows when not even screen 1 of the level set has a file.
#define MISSING_SCREEN_CAUSE "a non-existant screen"

// Acts on the first option of the command line: -v prints the banner and gives
// 0, any other option prints the usage line and gives 1. Returns -1 when there is
// no option and the game goes on.
int handle_command_line(int argc, char **argv);
void print_version_banner(void);
// The closing line printed when the game ends.
void print_closing_line(void);

// KeyLetters from the NEWKEYS value (nullptr when unset): exactly four
// characters, else "kjhl" (with one console line when NEWKEYS was set).
void take_key_letters(const char *newKeys);

typedef ScreenOutcome (*PlayScreenFunction)(int *screenNumber, int *score, int moveLimit,
                                            const char *keyLetters);
// One pass of the screen sequence: read CurrentScreen, play it and act on the
// outcome. Returns 1 when the player chose to leave on the death screen.
int screen_sequence_pass(PlayScreenFunction play);
// Passes until the player leaves.
void run_screen_sequence(PlayScreenFunction play);

// The game's way out (settings, text mode, closing line, status 0); also what
// closing the game window does. Does not return.
void leave_game(void);

// Start-up steps that need the library (the game only; not in the headless build).
// Starts the library, its timer and its sound, and sets the volumes. Returns -1,
// after saying why on the console, when the library cannot start (no X display).
int start_library(void);
// The cover: the first window (320 x 240), the cover music and the cover picture.
void show_title(void);
// The game display: 640 x 480 when vga is 1, falling back to 320 x 240 (vga 2).
void set_game_display(void);

// Set (to anything) to make the 640 x 480 mode fail, so that tests can take the
// fallback to 320 x 240.
#define REFUSE_640X480_VARIABLE "DELVIRK_TEST_REFUSE_640X480"
