// SPDX-License-Identifier: GPL-2.0-or-later
// fuzz_solution: any bytes as a solution file, loaded as Ctrl-L loads one and
// then played back with F5 on a screen with a bit of everything. The load keeps
// the recording inside its buffer, and the playback ends.
#include <cstring>

#include "engine/recording.h"
#include "fuzz/support.h"
#include "platform/platform.h"
#include "support/headless_fixture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzz_start();
    fuzz_write_file("path.1", data, size);
    Headless.promptAnswer = "typed.sav";  // what a played S or R would be given
    FileNotice notice;
    int n = read_solution_file("path.1", 0, &notice);
    FUZZ_CHECK(n >= -1 && n <= SolutionReadMax, "the load reports an impossible count");
    check_play_state();
    if (n <= 0) return 0;
    PlaybackAvailable = 1;
    for (int attempt = 0; attempt < 2; attempt++) {
        load_mixed_screen();
        play({GKEY_F5});
        check_play_state();
    }
    return 0;
}
