// SPDX-License-Identifier: GPL-2.0-or-later
// The library's keyboard: its key codes become the game's, once.
#include <gtest/gtest.h>

#include <allegro.h>
#include <ios>

#include "platform/platform.h"
#include "ui/keyboard.h"

namespace {

TEST(LibraryKeys, TranslateToGameKeys) {
    struct Case {
        int allegro, game;
    } cases[] = {
        {KEY_H << 8 | 'h', 'h'},
        {KEY_S << 8 | 'S', 'S'},
        {KEY_L << 8 | 12, 12},          // Ctrl-L
        {KEY_ESC << 8 | 27, GKEY_ESC},  // Allegro's ESC scan code is the PC's F1
        {KEY_SPACE << 8 | ' ', ' '},    // ... and its space the PC's Left
        {KEY_ENTER << 8 | 13, GKEY_ENTER},
        {KEY_ENTER_PAD << 8 | 13, GKEY_ENTER},
        {KEY_DEL << 8 | 127, GKEY_DELETE},  // Delete carries a character of its own
        {KEY_DEL_PAD << 8, GKEY_DELETE},
        {KEY_F1 << 8, GKEY_F1},
        {KEY_F6 << 8, GKEY_F6},
        {KEY_UP << 8, GKEY_UP},
        {KEY_DOWN << 8, GKEY_DOWN},
        {KEY_LEFT << 8, GKEY_LEFT},
        {KEY_RIGHT << 8, GKEY_RIGHT},
        {KEY_8_PAD << 8, GKEY_UP},
        {KEY_2_PAD << 8, GKEY_DOWN},
        {KEY_4_PAD << 8, GKEY_LEFT},
        {KEY_6_PAD << 8, GKEY_RIGHT},
        {KEY_8_PAD << 8 | '8', '8'},  // with NumLock on the keypad types digits
    };
    for (const Case &c : cases) EXPECT_EQ(translate_library_key(c.allegro), c.game) << std::hex << c.allegro;
}

}  // namespace
