// sequence.cpp: the command line, the movement letters and the screen
// sequence. Owns Sequence (the score and the move limit between screens); the
// turn loop changes CurrentScreen and the score through the addresses it is given.
#include "shell/shell.h"

#include "config/settings.h"
#include "present/present.h"
#include "platform/atomic_file.h"
#include "platform/platform.h"
#include "play/play.h"
#include "screen/grid.h"

#include <cstdio>
#include <cstdlib>
#include <string>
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

int screen_sequence_pass(PlayScreenFunction play) {
    ScreenOutcome outcome = nullptr;
    bool played = false;
    int read = read_screen(CurrentScreen, &Sequence.moveLimit);
    if (read != 0 && CurrentScreen != 1) {
        // A starting level or a jump to a screen the set does not have: the set
        // starts again, with the first screen's level and music.
        CurrentScreen = 1;
        Settings.level = 1;
        if (Settings.midi) start_music(Settings.level);
        read = read_screen(CurrentScreen, &Sequence.moveLimit);
    }
    if (read == 0) {
        outcome = play(&Sequence.score, Sequence.moveLimit);
        played = true;
    } else {
        outcome = MISSING_SCREEN_CAUSE;
    }
    if (answer_end_boxes(&outcome, &Sequence.score, played)) return 1;

    // The pass is decided once, from the final outcome.
    if (outcome != nullptr && outcome[0] == '~') {
        CurrentScreen = jump_target(outcome);
    } else if (outcome != nullptr) {
        // A death: the same screen again, from the score it started with.
        if (played) Sequence.score = Game.scoreAtStart;
    } else if (!screen_file_exists(CurrentScreen + 1)) {
        // The last screen of the set: the player hears so, and the set starts
        // again (the completion already started the first screen's music).
        char text[64];
        snprintf(text, sizeof text, "Set complete! Score: %d", Sequence.score);
        message_box(text);
        CurrentScreen = 1;
    } else {
        CurrentScreen++;
    }
    Settings.level = CurrentScreen;
    return 0;
}

void run_screen_sequence(PlayScreenFunction play) {
    while (screen_sequence_pass(play) == 0) {}
}

void remove_stale_writes(void) {
    for (const char *dir : {".", "./screens/solu", "./easy/solu"}) remove_stale_temporaries(dir);
    const char *saveName = getenv("SAVENAME");
    if (!saveName) return;
    const std::string name = saveName;
    const size_t slash = name.rfind('/');
    if (slash != std::string::npos)
        remove_stale_temporaries(slash == 0 ? "/" : name.substr(0, slash).c_str());
}
