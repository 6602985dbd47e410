// SPDX-License-Identifier: GPL-2.0-or-later
// fuzz_engine: any grid with any keys. The first 640 bytes are the 16 x 40
// cells (after the first byte, which chooses between raw bytes and a mapping
// onto the game's symbols, the move limit and the movement letters), the rest
// are keys (a mapping onto the game's keys, with every key code reachable).
// Up to three attempts run, so that deaths, restarts and F5 replays cross
// attempts. After each the MonsterList and the recording must be consistent.
#include <cstring>
#include <vector>

#include "engine/recording.h"
#include "fuzz/support.h"
#include "platform/platform.h"
#include "screen/grid.h"
#include "config/settings.h"
#include "support/headless_fixture.h"

namespace {

const char Symbols[] = "@*XO</\\#:!CT^MS+B~= >A?";
const int PlayKeys[] = {'k',       'j',        'h', 'l',     'k',     'j',      'h',
                        'l',       ' ',        'x', GKEY_F4, GKEY_F5, GKEY_UP,  GKEY_DOWN,
                        GKEY_LEFT, GKEY_RIGHT, ')', GKEY_F6, GKEY_F3, GKEY_F1,  GKEY_F2,
                        'S',       'R',        12,  18,      23,      GKEY_ESC, GKEY_ENTER};
enum { KeyChoices = sizeof PlayKeys / sizeof PlayKeys[0] };

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 3) return 0;
    fuzz_start();
    Headless.promptAnswer = "typed.sav";
    const uint8_t mode = data[0];
    const int moveLimit = mode & 4 ? (int)data[1] * 4 : (mode & 8 ? -1 : 0);
    if (mode & 16) strcpy(KeyLetters, "wasd");
    data += 2;
    size -= 2;

    for (int r = 0; r < GridRows; r++) {
        for (int c = 0; c < GridCols; c++) {
            size_t i = (size_t)r * GridCols + c;
            uint8_t b = i < size ? data[i] : ' ';
            ScreenGrid[r][c] = mode & 1 ? (char)b : Symbols[b % (sizeof Symbols - 1)];
        }
        ScreenGrid[r][GridCols] = '\n';
    }
    std::vector<int> keys;
    for (size_t i = GridRows * GridCols; i < size; i++) {
        uint8_t b = data[i];
        if (mode & 2)
            keys.push_back(b == 0xff && i + 1 < size ? GKEY_EXTENDED + data[++i] : b);
        else
            keys.push_back(PlayKeys[b % KeyChoices]);
    }

    char grid[GridRows][GridRowBytes];
    memcpy(grid, ScreenGrid, sizeof grid);
    size_t next = 0;
    for (int attempt = 0; attempt < 3; attempt++) {
        memcpy(ScreenGrid, grid, sizeof grid);
        std::vector<int> part;
        // Each attempt takes keys up to the next ESC (or all that are left).
        while (next < keys.size()) {
            part.push_back(keys[next]);
            if (keys[next++] == GKEY_ESC) break;
        }
        play(part, moveLimit);
        check_play_state();
        if (next >= keys.size()) break;
    }
    return 0;
}
