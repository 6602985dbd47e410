// SPDX-License-Identifier: GPL-2.0-or-later
// The key bar and the status items on memory bitmaps, in both display modes.
#include "support/gfx_fixture.h"

#include <cstring>
#include <functional>
#include <string>

#include "engine/recording.h"
#include "screen/grid.h"
#include "ui/display.h"
#include "ui/status.h"

namespace {

using Status = GfxTest;

struct BarLayout {
    int scale, pitch, faceBottom, wordY, displayX, width;
};
// clang-format off
const BarLayout Bars[] = {
    {1, 75, 38, 21, 40, 525},
    {2, 45, 17, 10, 0, 315},
};
// clang-format on

// Text is drawn transparently, so a pixel of the bar is either what the layout
// puts there or the ink (colour 4) of a label that runs wide; the built-in font
// of a build without fonts.dat is wider than the game's small font.
bool is_or_ink(BITMAP *b, int x, int y, int colour) {
    int p = getpixel(b, x, y);
    return p == colour || p == 4;
}

TEST_F(Status, KeyBarButtonsAndTheirPlaceOnTheDisplay) {
    for (const BarLayout &b : Bars) {
        set_mode(b.scale);
        clear_to_color(screen, 9);
        draw_key_bar(0);
        BITMAP *bar = KeyBarBitmap;
        for (int i = 0; i < 7; i++) {
            SCOPED_TRACE(testing::Message() << "scale " << b.scale << " button " << i);
            int left = b.pitch * i, right = left + b.pitch - 1;
            EXPECT_TRUE(is_or_ink(bar, left, 1, 28)) << "gap before the face";
            EXPECT_TRUE(is_or_ink(bar, left + 1, 1, 24));
            EXPECT_TRUE(is_or_ink(bar, right, 1, 24));
            EXPECT_TRUE(is_or_ink(bar, left + 1, b.faceBottom, 24));
            EXPECT_TRUE(is_or_ink(bar, right, b.faceBottom, 24));
            EXPECT_TRUE(is_or_ink(bar, left + 1, b.faceBottom + 1, 28));
            EXPECT_TRUE(is_or_ink(bar, right + 1, b.faceBottom, 28));
            for (int x = left + 2; x <= right; x++)
                ASSERT_TRUE(is_or_ink(bar, x, 2, 20)) << "top highlight at " << x;
            for (int y = 2; y <= b.faceBottom; y++)
                ASSERT_TRUE(is_or_ink(bar, left + 2, y, 20)) << "left highlight at " << y;
            EXPECT_TRUE(is_or_ink(bar, left + 3, 3, 24));
            std::string label = i == 0 ? "ESC" : "F" + std::to_string(i);
            if (4 + text_height(GameFont) <= b.wordY) {  // a font that fits above the words
                EXPECT_TRUE(shows_text(bar, GameFont, label.c_str(), left + 4, 4, 4, 24));
            }
        }
        EXPECT_EQ(count_colour(bar, {0, 0, 639, 0}, 28), 640) << "bar background above the faces";
        EXPECT_EQ(count_colour(bar, {0, b.faceBottom + 1, 639, 39}, 28), 640 * (39 - b.faceBottom));
        // The copy: 7 pitches of the bar, 40 rows, at 80 - 40 x ScaleFactor.
        for (int y = 0; y < 40; y++)
            for (int x = 0; x < b.width; x++)
                ASSERT_EQ(getpixel(screen, b.displayX + x, y), getpixel(bar, x, y)) << x << "," << y;
        EXPECT_EQ(count_colour(screen, {0, 0, b.displayX - 1, 39}, 9), b.displayX * 40);
        int after = b.displayX + b.width;
        EXPECT_EQ(count_colour(screen, {after, 0, 640 / b.scale - 1, 39}, 9), (640 / b.scale - after) * 40);
        EXPECT_EQ(count_colour(screen, {0, 40, 640 / b.scale - 1, 40}, 9), 640 / b.scale);
        EXPECT_EQ(current_text_mode(), 0);
    }
}

TEST_F(Status, PlaybackWordShowsOnlyWhilePlaybackIsAvailable) {
    for (const BarLayout &b : Bars) {
        set_mode(b.scale);
        draw_key_bar(0);
        // With playback available button 5 is the same plus the word (up to the
        // next button's face, which covers a word that runs wide).
        BITMAP *want = create_bitmap_ex(8, 640, 40);
        blit(KeyBarBitmap, want, 0, 0, 0, 0, 640, 40);
        set_clip_rect(want, 0, 0, 6 * b.pitch, 39);
        textout_ex(want, GameFont, "playback", 5 * b.pitch + 4, b.wordY, 4, -1);
        draw_key_bar(1);
        int differ = 0, inked = 0;
        for (int y = 0; y < 40; y++)
            for (int x = 5 * b.pitch; x <= 6 * b.pitch; x++) {
                differ += getpixel(KeyBarBitmap, x, y) != getpixel(want, x, y);
                inked += getpixel(KeyBarBitmap, x, y) == 4 && getpixel(want, x, y) == 4;
            }
        destroy_bitmap(want);
        EXPECT_EQ(differ, 0) << "scale " << b.scale;
        draw_key_bar(0);
        int wordInk = 0;
        for (int y = 0; y < 40; y++)
            for (int x = 5 * b.pitch; x <= 6 * b.pitch; x++) wordInk += getpixel(KeyBarBitmap, x, y) == 4;
        EXPECT_LT(wordInk, inked) << "the word is missing while playback is not available";
        EXPECT_GT(wordInk, 0) << "the key label stays";
    }
}

TEST_F(Status, ItemsAreWrittenWithTheirFormatsAndTrailingSpaces) {
    struct Case {
        std::function<void()> draw;
        const char *text;
        int x, y;  // at 640 x 480
    } cases[] = {
        {[] { show_score(12); }, "score=  12  ", 0, 460},
        {[] { show_score(12345); }, "score=12345  ", 0, 460},
        {[] { show_diamonds(3, 25); }, "diamonds=  3/25  ", 130, 460},
        {[] { show_diamonds(3, 7); }, "diamonds=  3/7   ", 130, 460},
        {[] { show_moves_left(42); }, "  42 moves left   ", 320, 460},
        {[] { show_moves_left(-1); }, "maxmoves=no limit", 320, 460},
    };
    for (int scale : {1, 2})
        for (int background : {0, 1}) {  // after the key bar; after a dialog
            set_mode(scale);
            for (const Case &c : cases) {
                SCOPED_TRACE(testing::Message()
                             << "scale " << scale << " \"" << c.text << "\" on " << background);
                clear_to_color(screen, 9);
                text_mode(background);
                c.draw();
                EXPECT_TRUE(shows_text(screen, GameFont, c.text, c.x / scale, c.y / scale, 4, background));
                // Exactly this text: nothing beyond its last trailing space.
                int end = c.x / scale + text_length(GameFont, c.text);
                EXPECT_EQ(count_colour(screen, {end, 0, 640 / scale - 1, 480 / scale - 1}, 9),
                          (640 / scale - end) * (480 / scale));
                EXPECT_EQ(current_text_mode(), background) << "status items change no text mode";
            }
        }
}

// The items clear nothing: the trailing spaces must cover what a wider text
// drawn before leaves, for the changes that happen in play (counting down,
// a restart going back to a lower score, fewer diamonds after a restart).
TEST_F(Status, ShorterTextLeavesNothingOfTheOldOne) {
    struct Case {
        std::function<void()> before, after;
        const char *text;
        int x;
    } cases[] = {
        {[] { show_moves_left(100); }, [] { show_moves_left(99); }, "  99 moves left   ", 320},
        {[] { show_moves_left(10); }, [] { show_moves_left(9); }, "   9 moves left   ", 320},
        {[] { show_moves_left(1000); }, [] { show_moves_left(1); }, "   1 moves left   ", 320},
        {[] { show_score(1888); }, [] { show_score(1111); }, "score=1111  ", 0},
        {[] { show_score(2345); }, [] { show_score(901); }, "score= 901  ", 0},
        {[] { show_diamonds(12, 12); }, [] { show_diamonds(0, 12); }, "diamonds=  0/12  ", 130},
        {[] { show_diamonds(8, 25); }, [] { show_diamonds(1, 25); }, "diamonds=  1/25  ", 130},
    };
    for (int scale : {1, 2}) {
        set_mode(scale);
        for (const Case &c : cases) {
            SCOPED_TRACE(testing::Message() << "scale " << scale << " \"" << c.text << "\"");
            clear_to_color(screen, 0);
            text_mode(0);
            c.before();
            c.after();
            int end = c.x / scale + text_length(GameFont, c.text), y = 460 / scale;
            EXPECT_EQ(count_colour(screen, {end, y, screen->w - 1, y + text_height(GameFont) - 1}, 4), 0);
        }
    }
}

TEST_F(Status, ScreenLineClearsItsRectangleAndNamesUnnamedScreens) {
    struct Case {
        int screen;
        const char *name, *shown, *nameAfter;
    } cases[] = {
        {7, "", "screen  7 :no name            ", "no name            "},
        {7, "#draft", "screen  7 :no name            ", "no name            "},
        {12, "Boulder Alley", "screen 12 :Boulder Alley", "Boulder Alley"},
        {12, "The Pit\n", "screen 12 :The Pit", "The Pit\n"},  // the line feed as read
        {105, "Deep", "screen 105 :Deep", "Deep"},
    };
    struct Mode {
        int scale;
        PixelRect cleared;
    } modes[] = {
        {1, {0, 440, 450, 458}},
        {2, {0, 220, 225, 229}},
    };
    for (const Mode &m : modes) {
        set_mode(m.scale);
        for (const Case &c : cases) {
            SCOPED_TRACE(testing::Message() << "scale " << m.scale << " " << c.shown);
            strcpy(ScreenName, c.name);
            clear_to_color(screen, 9);
            text_mode(-1);
            show_screen_line(c.screen, ScreenName);
            EXPECT_STREQ(ScreenName, c.nameAfter);
            EXPECT_EQ(bounding_box(screen, 0), m.cleared);
            text_mode(0);
            show_screen_line(c.screen, ScreenName);
            EXPECT_TRUE(shows_text(screen, GameFont, c.shown, 0, m.cleared.top, 4, 0));
            int end = text_length(GameFont, c.shown);
            EXPECT_EQ(count_colour(screen, {end, m.cleared.top, screen->w - 1, m.cleared.bottom}, 4), 0)
                << "something drawn after the name";
        }
    }
}

TEST_F(Status, RedrawScreenShowsBarLineFieldAndTheThreeItems) {
    char grid[GridRows][GridRowBytes];
    memset(grid, ':', sizeof grid);
    for (auto &row : grid) row[GridCols] = '\n';
    for (int scale : {1, 2}) {
        set_mode(scale);
        strcpy(ScreenName, "");
        clear_to_color(screen, 9);
        redraw_screen({-1, 3, 150, 2, 9, 0, grid, ScreenName});
        EXPECT_EQ(count_colour(screen, {0, 0, 640 / scale - 1, 480 / scale - 1}, 9), 0);
        EXPECT_EQ(getpixel(screen, 80 - 40 * scale + 1, 1), 24) << "key bar";
        EXPECT_EQ(getpixel(screen, CellSize / 2, 42 / scale + CellSize * 3 + CellSize / 2), sprite_colour(11))
            << "playfield";
        EXPECT_TRUE(shows_text(screen, GameFont, "screen  3 :no name            ", 0, 440 / scale, 4, 0));
        // At 320 x 240 the built-in font (no fonts.dat) is too wide for the score
        // to end before the diamonds begin.
        if (text_length(GameFont, "score= 150  ") <= 130 / scale) {
            EXPECT_TRUE(shows_text(screen, GameFont, "score= 150  ", 0, 460 / scale, 4, 0));
        }
        if (text_length(GameFont, "diamonds=  2/9   ") <= 190 / scale) {
            EXPECT_TRUE(shows_text(screen, GameFont, "diamonds=  2/9   ", 130 / scale, 460 / scale, 4, 0));
        }
        EXPECT_TRUE(shows_text(screen, GameFont, "maxmoves=no limit", 320 / scale, 460 / scale, 4, 0));
        redraw_screen({80, 3, 150, 2, 9, 0, grid, ScreenName});
        EXPECT_TRUE(shows_text(screen, GameFont, "  80 moves left   ", 320 / scale, 460 / scale, 4, 0));
    }
}

// Each key label and word stays on its button face, below the label the word
// line, and the status items end before the next one begins, with the game's fonts.
TEST_F(Status, KeyBarAndStatusTextsFitWithTheGameFonts) {
    if (!real_fonts_built()) GTEST_SKIP() << "fonts.dat not built";
    const char *texts[] = {"ESC",  "F1",   "F2",    "F3",   "F4",      "F5",       "F6",
                           "quit", "help", "about", "size", "restart", "playback", "configure"};
    for (const BarLayout &b : Bars) {
        FONT *f = fixture_font(b.scale);
        for (const char *t : texts)
            EXPECT_LE(4 + text_length(f, t) - 1, b.pitch - 1) << "\"" << t << "\" at scale " << b.scale;
        EXPECT_LE(b.wordY + text_height(f) - 1, b.faceBottom) << "word line at scale " << b.scale;
        // The labels have no descenders: their ink ends one row above the font's height.
        EXPECT_LE(4 + text_height(f) - 1, b.wordY) << "labels and words at scale " << b.scale;
        struct Item {
            const char *widest;
            int x, nextX;
        } items[] = {
            {"score=9999  ", 0, 130},
            {"diamonds=999/99  ", 130, 320},
            {"9999 moves left   ", 320, 640},
            {"maxmoves=no limit", 320, 640},
        };
        for (const Item &i : items)
            EXPECT_LE(i.x / b.scale + text_length(f, i.widest), i.nextX / b.scale)
                << "\"" << i.widest << "\" at scale " << b.scale;
        EXPECT_LE(440 / b.scale + text_height(f), 460 / b.scale) << "screen line over the items";
    }
}

}  // namespace
