// SPDX-License-Identifier: GPL-2.0-or-later
// fuzz_help: any bytes as help.txt, read and drawn page by page as F1 shows it,
// in both display modes, on a memory bitmap with the library's font. Each line
// the layout spreads keeps its words in order inside the margins.
#include <allegro.h>
#include <cstdio>
#include <cstring>

#include "fuzz/support.h"
#include "ui/display.h"
#include "support/gfx_fixture.h"
#include "ui/help.h"

namespace {

BITMAP *bitmaps[3];
DATAFILE *sprites[3];

void use_mode(int scale) {
    // Every byte one character, as the game sets it before the library starts.
    static bool ascii = (set_uformat(U_ASCII), true);
    (void)ascii;
    gfx_start_library();
    if (!bitmaps[scale]) {
        bitmaps[scale] = create_bitmap_ex(8, 640 / scale, 480 / scale);
        sprites[scale] = make_synthetic_sprites(16 / scale);
    }
    screen = bitmaps[scale];
    SpriteData = sprites[scale];
    ScaleFactor = scale;
    CellSize = 16 / scale;
    GameFont = font;
}

void check_layout(FILE *f, int scale) {
    const int left = 60 / scale, right = 500 / scale + 50 * (scale - 1);
    const int largestGap = 100 / scale + 50 * (scale - 1);
    char line[HelpLineSize];
    while (read_help_line(f, line) == 0) {
        FUZZ_CHECK(strlen(line) < HelpLineSize, "a line longer than a read");
        JustifiedWord words[JustifyMaxWords];
        int n = justify_line(GameFont, line, left, right, largestGap, words);
        FUZZ_CHECK(n >= 0 && n <= JustifyMaxWords, "word count outside the table");
        for (int w = 0; w < n; w++) {
            FUZZ_CHECK(words[w].start >= 0 && words[w].length > 0 &&
                           words[w].start + words[w].length <= (int)strlen(line),
                       "a word outside its line");
            FUZZ_CHECK(words[w].x >= left && words[w].x <= right, "a word outside the margins");
            if (w > 0) FUZZ_CHECK(words[w].x > words[w - 1].x, "words out of order");
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzz_enter_directory();
    fuzz_write_file(HELP_FILE, data, size);
    for (int scale = 1; scale <= 2; scale++) {
        use_mode(scale);
        FILE *f = fopen(HELP_FILE, "rt");
        for (int page = 1; page <= 6; page++) show_help_page(f, page);
        rewind(f);
        check_layout(f, scale);
        fclose(f);
    }
    return 0;
}
