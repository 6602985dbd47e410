// sequence.cpp: the command line, the movement letters and the screen
// sequence. Owns Sequence (the score and the move limit between screens); the
// turn loop changes CurrentScreen and the score through the addresses it is given.
#include "shell/shell.h"

#include "config/settings.h"
#include "engine/present.h"
#include "engine/recording.h"
#include "platform/platform.h"
#include "play/play.h"
#include "screen/grid.h"

#include <cstdio>
#include <cstring>
#include <unistd.h>

ScreenSequenceState Sequence;

void print_version_banner(void) {
    console_out("\n");
    console_out("Delvirk, a turn-based puzzle game of diamonds, boulders and monsters. Version %s.\n",
                DELVIRK_VERSION);
    console_out("\n");
    console_out("Delvirk is written by the Delvirk developers.\n");
    console_out("The screens, pictures, music and sounds of Delvirk are made by the Delvirk developers.\n");
}

int handle_command_line(int argc, char **argv) {
    // Only the first option found decides; the parser starts afresh on every call.
    optind = 0;
    int option = getopt(argc, argv, "01k:et:r:fmCcvs");
    if (option == -1) return -1;
    if (option == 'v') {
        print_version_banner();
        return 0;
    }
    console_err("Usage: %s [ -v | -0 | -1 ] [ file ]\n", argv[0]);
    return 1;
}

void take_key_letters(const char *newKeys) {
    if (newKeys != nullptr && key_letters_problem(newKeys) == nullptr) {
        strcpy(KeyLetters, newKeys);
        return;
    }
    strcpy(KeyLetters, "kjhl");
    if (newKeys != nullptr)
        console_out("NEWKEYS must hold four letters (up, down, left, right): %s; using kjhl.\n",
                    key_letters_problem(newKeys));
}

void count_solved_screens(int *screens, int *solved) {
    *screens = *solved = 0;
    for (int n = 1; n <= LastScreenNumber; n++) {
        if (!screen_file_exists(n)) continue;
        ++*screens;
        if (solution_file_size(n) > 0) ++*solved;
    }
}

int screen_sequence_pass(PlayScreenFunction play) {
    ScreenOutcome outcome = nullptr;
    bool played = false;
    int read = read_screen(CurrentScreen, &Sequence.moveLimit);
    if (read != 0 && CurrentScreen != 1) {
        // A starting level or a jump to a screen the set does not have: the set
        // starts again, with the first screen's level and music.
        CurrentScreen = 1;
        Settings.level = 1;
        if (Settings.midi) start_music();
        read = read_screen(CurrentScreen, &Sequence.moveLimit);
    }
    if (read == 0) {
        outcome = play(&Sequence.score, Sequence.moveLimit);
        played = true;
    } else {
        outcome = MISSING_SCREEN_CAUSE;
    }

    const bool completed = played && outcome == nullptr;
    for (;;) {
        if (outcome != nullptr && outcome[0] == '~') {
            CurrentScreen = jump_target(outcome) - 1;
            outcome = nullptr;
        }
        if (outcome == nullptr) break;
        int answer = death_screen(outcome, played ? end_undo_kind() : NothingToTakeBack);
        if (answer == 1) return 1;
        if (answer == 2 && played && end_can_be_taken_back()) {
            // Ctrl-Z: the fatal move is taken back and the attempt goes on.
            outcome = take_back_end(&Sequence.score);
            continue;
        }
        CurrentScreen--;
        if (played) Sequence.score = Game.scoreAtStart;
        break;
    }
    if (completed && !screen_file_exists(CurrentScreen + 1)) {
        // The last screen of the set: the player hears so, and the set starts
        // again (the completion already started the first screen's music).
        int screens = 0, solved = 0;
        count_solved_screens(&screens, &solved);
        char text[96];
        snprintf(text, sizeof text, "Set complete! %d of %d solved. Score: %d", solved, screens, Sequence.score);
        message_box(text);
        CurrentScreen = 0;
    }
    CurrentScreen++;
    Settings.level = CurrentScreen;
    return 0;
}

void run_screen_sequence(PlayScreenFunction play) {
    while (screen_sequence_pass(play) == 0) {}
}
