// SPDX-License-Identifier: GPL-2.0-or-later
// fuzz_kept: any keys, saves, restores, loads and take-backs during attempts at
// a small screen, with the solution store on. Whatever was restored or loaded
// on the way, the screen's solution file, when there is one, replays to the
// exit from the screen's start in a fresh playback; and a kept one that did is
// never replaced by one that does not.
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "config/settings.h"
#include "present/present.h"
#include "engine/recording.h"
#include "fuzz/support.h"
#include "play/play.h"
#include "platform/platform.h"
#include "screen/grid.h"
#include "support/headless_fixture.h"

namespace {

// Dust, a boulder to drop, a diamond and the exit, a baby monster walking.
const char Screen[] = "@ :*:  X\n::O:: ##\n:   S #\n########\n";
const char Kept[] = "   lllllll)";  // completes Screen from its start (checked below)

enum { CtrlL = 12, CtrlR = 18, CtrlW = 23 };
const int Alphabet[] = {'l', 'h',     'j',     'k',   ' ',   'l',      'S',
                        'R', GKEY_F4, GKEY_F5, CtrlR, CtrlL, CtrlZKey, CtrlW};

std::string file_text(const char *path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "";
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The screen's file played back from its start as the replay tool does, in the
// game's own turn loop: 1 when it reaches the exit.
int solution_replays(void) {
    reset_engine();
    strcpy(LevelDirectory, "./screens");
    int limit = 0;
    if (read_screen(1, &limit) != 0) return 0;
    if (read_solution(1) < 0) return 0;
    PlayMode = PlaybackMode;
    CurrentScreen = 1;
    test_script() = ScriptedPlatform();
    platform_use_script(&test_script());
    int score = 0;
    return play_screen(&score, limit) == nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzz_start();
    static bool made = [] {
        fuzz_write_file("screens/screen.1", Screen);
        fuzz_write_file("screens/solu/path.1", Kept);
        FUZZ_CHECK(solution_replays(), "the kept solution of the fixture does not replay");
        return true;
    }();
    (void)made;
    // The input: keys up to a zero byte, then the file Ctrl-R loads.
    const uint8_t *end = (const uint8_t *)memchr(data, 0, size);
    const size_t keys = end ? (size_t)(end - data) : size;
    fuzz_write_file("typed", end ? end + 1 : data + size, end ? size - keys - 1 : 0);
    // An even first byte (or none) starts with the kept solution in place.
    const bool keptFirst = size == 0 || data[0] % 2 == 0;
    if (keptFirst)
        fuzz_write_file("screens/solu/path.1", Kept);
    else
        remove("screens/solu/path.1");
    remove("game.sav");

    reset_engine();
    strcpy(LevelDirectory, "./screens");
    SolutionStoreEnabled = 1;
    setenv("SAVENAME", "game.sav", 1);
    Headless.promptAnswer = "typed";
    // Byte b (1 to 255) is key (b - 1) of the alphabet, round and round.
    const size_t letters = sizeof Alphabet / sizeof *Alphabet;
    for (size_t i = 0; i < keys && i < 600; i++) test_script().type(Alphabet[(data[i] - 1) % letters]);
    // A few attempts: each ends at a completion, a death, F4 or the keys' end.
    for (int attempt = 0; attempt < 4 && !test_script().keys.empty(); attempt++) {
        int limit = 0;
        CurrentScreen = 1;
        if (read_screen(1, &limit) != 0) break;
        int score = 0;
        play_screen(&score, limit);
        check_play_state();
    }
    unsetenv("SAVENAME");
    const std::string stored = file_text("screens/solu/path.1");
    if (!stored.empty()) {
        FUZZ_CHECK(solution_replays(), "a stored solution does not replay from the screen's start");
    } else {
        FUZZ_CHECK(!keptFirst, "a kept solution was lost");
    }
    return 0;
}
