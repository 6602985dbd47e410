// SPDX-License-Identifier: GPL-2.0-or-later
// fuzz_screen: any bytes as a screen file, read and then set up and played for
// a few keys. The grid keeps its 16 rows of 41 bytes, the name stays a string
// inside its buffer, and a refused file leaves the previous screen alone.
#include <cstring>

#include "fuzz/support.h"
#include "play/play.h"
#include "screen/grid.h"
#include "config/settings.h"
#include "support/headless_fixture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzz_start();
    fuzz_write_file("screens/screen.1", data, size);
    load_mixed_screen();
    strcpy(ScreenName, "before");
    int limit = -12345;
    if (read_screen(1, &limit) != 0) {
        FUZZ_CHECK(strcmp(ScreenName, "before") == 0, "a refused screen file changed the name");
        return 0;
    }
    FUZZ_CHECK(memchr(ScreenName, 0, ScreenNameSize) != nullptr, "the name is not terminated");
    FUZZ_CHECK(strlen(ScreenName) <= ScreenNameMax, "the name is longer than the reader allows");
    // The set-up scan and a few turns on whatever was read.
    play("lljkhx", limit);
    check_play_state();
    return 0;
}
