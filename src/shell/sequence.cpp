// SPDX-License-Identifier: GPL-2.0-or-later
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
#include <cstring>
#include <getopt.h>
#include <initializer_list>
#include <string>
#include <unistd.h>

#include "platform/regular_file.h"

ScreenSequenceState Sequence;

void print_version_banner(void) {
    console_out("\n");
    console_out("Delvirk, a turn-based puzzle game of diamonds, boulders and monsters. Version %s.\n",
                DELVIRK_VERSION);
    console_out("\n");
    console_out("Delvirk is written by the Delvirk developers.\n");
    console_out("The screens, pictures, music and sounds of Delvirk are made by the Delvirk developers.\n");
}

namespace {

enum { PlayOption = 1000, SolutionOption, HelpOption };
const option LongOptions[] = {
    {"play", required_argument, nullptr, PlayOption},
    {"solution", required_argument, nullptr, SolutionOption},
    {"help", no_argument, nullptr, HelpOption},
    {nullptr, 0, nullptr, 0},
};

void print_usage(const char *program) { console_err("Usage: %s [ -v | -0 | -1 ] [ file ]\n", program); }

// The designer's file stays a file of the designer's: its solution goes beside
// it (its name with .sol for its extension), or where --solution says.
void default_solution_name(const char *screenFile, char *out, size_t size) {
    const char *base = strrchr(screenFile, '/');
    base = base ? base + 1 : screenFile;
    const char *dot = strrchr(base, '.');
    size_t keep = dot && dot != base ? (size_t)(dot - screenFile) : strlen(screenFile);
    snprintf(out, size, "%.*s.sol", (int)keep, screenFile);
}

// Is path's folder one of the game's own level sets (in the game directory,
// or the installed copy its screens are linked to)?
bool in_game_level_set(const char *path) {
    std::string dir(path);
    size_t slash = dir.rfind('/');
    dir = slash == std::string::npos ? "." : dir.substr(0, slash == 0 ? 1 : slash);
    char *real = realpath(dir.c_str(), nullptr);
    if (!real) return false;
    // A set's folder in the game directory, and the installed folder its
    // screens link to.
    bool inside = false;
    for (const char *set : {"./screens", "./easy", "./screens/screen.1/..", "./easy/screen.1/.."}) {
        std::string name(set);
        size_t link = name.find("/screen.1/..");
        char *own = nullptr;
        if (link == std::string::npos) {
            own = realpath(set, nullptr);
        } else if (char *screen = realpath(name.substr(0, link + 9).c_str(), nullptr)) {
            *strrchr(screen, '/') = 0;
            own = screen;
        }
        if (own && strncmp(real, own, strlen(own)) == 0 &&
            (real[strlen(own)] == 0 || real[strlen(own)] == '/'))
            inside = true;
        free(own);
    }
    free(real);
    return inside;
}

// --play FILE [--solution PATH]: checks and keeps the names. Returns -1 (play)
// or the status to end with.
int take_played_file(int argc, char **argv, const char *file) {
    const char *solution = nullptr;
    int option;
    while ((option = getopt_long(argc, argv, "", LongOptions, nullptr)) != -1) {
        if (option != SolutionOption) {
            print_usage(argv[0]);
            return 1;
        }
        solution = optarg;
    }
    if (!is_nonempty_regular_file(file)) {
        console_err("delvirk: cannot play %s: it is not a screen file that can be read.\n", file);
        return 1;
    }
    if (!solution && in_game_level_set(file)) {
        console_err(
            "delvirk: %s lies in one of the game's own level sets; copy it elsewhere to play it "
            "alone, or name its solution's file with --solution.\n",
            file);
        return 1;
    }
    if (strlen(file) >= PlayedPathSize - 8 || (solution && strlen(solution) >= PlayedPathSize)) {
        console_err("delvirk: the file name is too long.\n");
        return 1;
    }
    snprintf(PlayedScreenFile, sizeof PlayedScreenFile, "%s", file);
    if (solution)
        snprintf(PlayedSolutionFile, sizeof PlayedSolutionFile, "%s", solution);
    else
        default_solution_name(file, PlayedSolutionFile, sizeof PlayedSolutionFile);
    return -1;
}

}  // namespace

void print_help(const char *program) {
    console_out("Usage: %s [ -v | -0 | -1 ] [ file ]\n", program);
    console_out("       %s --play SCREEN_FILE [--solution FILE]\n", program);
    console_out("       %s --help\n\n", program);
    console_out("  -v          print the version banner and end\n");
    console_out("  --play F    play the screen file F alone (a designer's screen of any name);\n");
    console_out("              a completion keeps its solution beside it, F with .sol for its\n");
    console_out("              extension, or in the file --solution names\n");
    console_out("  --help      print this text and end\n\n");
    console_out("The game plays in the game directory it is started in; see delvirk(6).\n");
}

int handle_command_line(int argc, char **argv) {
    // Only the first option found decides; the parser starts afresh on every call.
    optind = 0;
    int option = getopt_long(argc, argv, "01k:et:r:fmCcvs", LongOptions, nullptr);
    if (option == -1) return -1;
    if (option == 'v') {
        print_version_banner();
        return 0;
    }
    if (option == HelpOption) {
        print_help(argv[0]);
        return 0;
    }
    if (option == PlayOption) return take_played_file(argc, argv, optarg);
    print_usage(argv[0]);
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
    std::vector<ScreenEntry> set;
    list_screens(LevelDirectory, &set);
    *screens = (int)set.size();
    *solved = 0;
    for (const ScreenEntry &e : set) *solved += e.solved;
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
    } else if (PlayedScreenFile[0]) {
        // A designer's file alone: it is played again.
        CurrentScreen = 1;
    } else if (!screen_file_exists(CurrentScreen + 1)) {
        // The last screen of the set: the player hears so, and the set starts
        // again (the completion already started the first screen's music).
        int screens = 0, solved = 0;
        count_solved_screens(&screens, &solved);
        char text[96];
        snprintf(text, sizeof text, "Set complete! %d of %d solved. Score: %d", solved, screens,
                 Sequence.score);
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
