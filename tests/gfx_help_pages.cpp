// SPDX-License-Identifier: GPL-2.0-or-later
// The help pages, the legend and the about box: spreading lines, reading help.txt
// and what each screen draws where.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include <unistd.h>

#include "support/tempdir.h"
#include "platform/platform.h"
#include "ui/display.h"
#include "support/gfx_fixture.h"
#include "ui/help.h"

#ifndef TEST_SOURCE_DIR
#define TEST_SOURCE_DIR "."
#endif

namespace {

// Widths in the library's built-in font: 8 pixels a character.
class JustifyTest : public ::testing::Test {
protected:
    void SetUp() override { gfx_start_library(); }
    int layout(const char *text, int left = 60, int right = 500) {
        return justify_line(font, text, left, right, 100, words);
    }
    JustifiedWord words[JustifyMaxWords];
};

TEST_F(JustifyTest, ASpreadLineRunsFromMarginToMargin) {
    // 5 words of 10 characters and the line end: 408 px of words, a gap of 32.
    const char *text = "aaaaaaaaaa bbbbbbbbbb cccccccccc dddddddddd eeeeeeeeee\n";
    ASSERT_EQ(layout(text), 5);
    EXPECT_EQ(words[0].x, 60);
    EXPECT_EQ(words[1].x, 60 + 80 + 8);
    // The last word, with the line end's space, ends at the right margin.
    EXPECT_EQ(words[4].x + 11 * 8, 500);
    EXPECT_EQ(words[4].length, 11);
}

TEST_F(JustifyTest, GapsAreSpreadInSinglePrecisionAndTruncated) {
    // 3 words of 17 px... in 8 px glyphs: widths 40, 40, 48; gap (100 - 128 + ...).
    // Margins 0..229: words 40+40+48 = 128, total gap 101 > 100: unsplit.
    EXPECT_EQ(justify_line(font, "aaaaa bbbbb cccccc", 0, 229, 100, words), 0);
    // 0..228: gap 100, 50 per space.
    ASSERT_EQ(justify_line(font, "aaaaa bbbbb cccccc", 0, 228, 100, words), 3);
    EXPECT_EQ(words[1].x, 90);
    EXPECT_EQ(words[2].x, 180);
    // 0..135 with 4 words of 8 px: gap 103/3 = 34.333..; pens 0, 42.33, 84.67, 127.0.
    ASSERT_EQ(justify_line(font, "a b c d", 0, 135, 200, words), 4);
    EXPECT_EQ(words[1].x, 42);
    EXPECT_EQ(words[2].x, 84);
    EXPECT_EQ(words[3].x, 127);
}

TEST_F(JustifyTest, LinesThatDoNotQualifyStayUnsplit) {
    const struct {
        const char *name, *text;
    } cases[] = {
        {"two words, short", "two words\n"},
        {"two words, long", "aaaaaaaaaaaaaaaaaaaaaaaa bbbbbbbbbbbbbbbbbbbbbbbbbbbb\n"},
        {"gap too wide", "a few short words\n"},
        {"too wide", "aaaaaaaaaaaaaaaaaaaa bbbbbbbbbbbbbbbbbbbbbbbbb cccccccccccccccccccccccc\n"},
        {"exactly the width", "aaaaaaaaaaaaaaaaaaaa bbbbbbbbbbbbbbbbbbbbbbbbb cccccccccc\n"},
        {"blank", "\n"},
        {"empty", ""},
    };
    for (const auto &c : cases) EXPECT_EQ(layout(c.text), 0) << c.name;
}

TEST_F(JustifyTest, LeadingSpacesAreKeptUnsplitAndDroppedWhenSpread) {
    BITMAP *b = create_bitmap_ex(8, 640, 40);
    // Unsplit (gap too wide): drawn as read, so the ink starts after the spaces.
    clear_to_color(b, 0);
    text_mode(-1);
    draw_justified_line(b, font, "   indented text here\n", 60, 500, 100, 10, 4);
    EXPECT_TRUE(shows_text(b, font, "   indented text here ", 60, 10, 4, 0));
    // Spread: the first word starts at the left margin.
    const char *spread = "    aaaaaaaaaa bbbbbbbbbb cccccccccc dddddddddd eeeeeeeeee\n";
    ASSERT_EQ(layout(spread), 5);
    clear_to_color(b, 0);
    draw_justified_line(b, font, spread, 60, 500, 100, 10, 4);
    EXPECT_TRUE(shows_text(b, font, "aaaaaaaaaa", 60, 10, 4, 0));
    EXPECT_TRUE(shows_text(b, font, "eeeeeeeeee ", words[4].x, 10, 4, 0));
    destroy_bitmap(b);
}

// help.txt is read 99 characters at a time.
TEST(HelpFile, ALongLineBecomesTwoDisplayLines) {
    FILE *f = tmpfile();
    ASSERT_NE(f, nullptr);
    std::string longLine(150, 'x');
    fprintf(f, "%s\nshort\r\n", longLine.c_str());
    rewind(f);
    char line[HelpLineSize];
    ASSERT_EQ(read_help_line(f, line), 0);
    EXPECT_EQ(std::string(line), std::string(99, 'x'));
    ASSERT_EQ(read_help_line(f, line), 0);
    EXPECT_EQ(std::string(line), std::string(51, 'x') + "\n");
    ASSERT_EQ(read_help_line(f, line), 0);
    EXPECT_STREQ(line, "short\n");
    EXPECT_EQ(read_help_line(f, line), -1);
    EXPECT_STREQ(line, "");
    fclose(f);
}

// A help file without any line end: display lines of 99 characters, then the
// rest, then the end.
TEST(HelpFile, AFileWithoutLineEndsIsReadInPieces) {
    FILE *f = tmpfile();
    ASSERT_NE(f, nullptr);
    fputs(std::string(300, 'y').c_str(), f);
    rewind(f);
    char line[HelpLineSize];
    for (int i = 0; i < 3; i++) {
        ASSERT_EQ(read_help_line(f, line), 0);
        EXPECT_EQ(std::string(line), std::string(99, 'y'));
    }
    ASSERT_EQ(read_help_line(f, line), 0);
    EXPECT_EQ(std::string(line), "yyy");
    EXPECT_EQ(read_help_line(f, line), -1);
    fclose(f);
}

// The help screens on the fixture's display, in a directory of their own.
class HelpScreenTest : public GfxTest {
protected:
    void SetUp() override {
        GfxTest::SetUp();
        ASSERT_TRUE(temp.enter("delvirk-help-"));
    }
    void TearDown() override {
        temp.remove();
        GfxTest::TearDown();
    }
    // help.txt of `lines` numbered lines "line N".
    void write_help(int lines) {
        FILE *f = fopen("help.txt", "w");
        for (int i = 1; i <= lines; i++) fprintf(f, "line %d\n", i);
        fclose(f);
    }
    TempDir temp;
};

TEST_F(HelpScreenTest, PagesFollowTheFileAndEscLeavesAfterAnyPage) {
    write_help(109);
    // Page 1 shows lines 1-15 under the legend; ESC closes at once.
    keys.type(GKEY_ESC);
    show_help();
    EXPECT_EQ(keys.keysRead, 1);
    EXPECT_TRUE(rect_filled(screen, {50, 42, 600, 420}, 0));
    // Any other key goes on: five keys to pass the six pages, then ESC is left.
    keys.keysRead = 0;
    for (int k : std::vector<int>{' ', 'a', GKEY_F1, 'b', 'c', 'd', GKEY_ESC}) keys.type(k);
    show_help();
    EXPECT_EQ(keys.keysRead, 6);  // F1 counts as one key
    ASSERT_EQ(keys.keys.size(), 1u);
    // A longer file gets the pages it fills: 130 lines take a seventh.
    write_help(130);
    keys.keys.clear();
    keys.keysRead = 0;
    for (int k : std::vector<int>{' ', 'a', 'b', 'c', 'd', 'e', 'f', GKEY_ESC}) keys.type(k);
    show_help();
    EXPECT_EQ(keys.keysRead, 7);
}

TEST_F(HelpScreenTest, EachPageShowsItsLinesOfTheFile) {
    write_help(125);
    const struct {
        int page, first, last, y;  // first and last file line, first line's y
    } pages[] = {{1, 1, 15, 150}, {2, 16, 36, 50},   {3, 37, 57, 50},  {4, 58, 78, 50},
                 {5, 79, 99, 50}, {6, 100, 120, 50}, {7, 121, 125, 50}};
    // The library's own font is too tall for the small mode's 7-pixel rows.
    for (int scale : {1, 2}) {
        if (scale == 2 && !real_fonts_built()) continue;
        set_mode(scale);
        const int s = scale;
        FILE *f = fopen("help.txt", "rt");
        for (const auto &p : pages) {
            show_help_page(f, p.page);
            char first[24], last[24], after[24];
            snprintf(first, sizeof first, "line %d ", p.first);
            snprintf(last, sizeof last, "line %d ", p.last);
            snprintf(after, sizeof after, "line %d ", p.last + 1);
            int lastY = p.y + 15 * (p.last - p.first);
            EXPECT_TRUE(shows_text(screen, GameFont, first, 60 / s, p.y / s, 4, 26)) << first << s;
            EXPECT_TRUE(shows_text(screen, GameFont, last, 60 / s, lastY / s, 4, 26)) << last << s;
            EXPECT_FALSE(shows_text(screen, GameFont, after, 60 / s, (lastY + 15) / s, 4, 26));
            EXPECT_TRUE(shows_text(screen, GameFont, "Hit any key to continue or ESC to exit.", 60 / s,
                                   390 / s, 5, 26))
                << s;
        }
        fclose(f);
    }
}

TEST_F(HelpScreenTest, WithoutHelpTxtTheLegendShowsTheMissingFile) {
    // Look at the page while it waits: the script's empty-list key comes after
    // the legend is drawn, and the closing clear comes after it.
    show_help_page(nullptr, 1);
    EXPECT_TRUE(shows_text(screen, GameFont, "explorer", 90, 40, 4, 26));
    keys.type('x');
    keys.type('y');
    show_help();
    EXPECT_EQ(keys.keysRead, 1);  // one key closes it
    EXPECT_EQ(keys.keys.size(), 1u);
}

TEST_F(HelpScreenTest, LegendAndTextStayInsideTheBoxInBothModes) {
    FILE *f = fopen("help.txt", "w");
    FILE *real = fopen(TEST_SOURCE_DIR "/../assets/content/help.txt", "r");
    ASSERT_NE(real, nullptr);
    int c;
    while ((c = fgetc(real)) != EOF) fputc(c, f);
    fclose(real);
    fclose(f);
    for (int scale : {1, 2}) {
        set_mode(scale);
        const int s = scale;
        PixelRect box = {50 / s, 30 / s, 540 / s + 30 * (s - 1), 420 / s};
        f = fopen("help.txt", "rt");
        // Every line of the shipped text is shown on some page.
        int page = 1;
        for (;; page++) {
            clear_to_color(screen, 0);
            show_help_page(f, page);
            int c = fgetc(f);
            if (c != EOF) ungetc(c, f);
            for (int colour : {4, 5}) {
                PixelRect r = bounding_box(screen, colour);
                if (r.left > r.right) continue;
                EXPECT_GE(r.left, box.left) << "page " << page << " scale " << s;
                EXPECT_LE(r.right, box.right) << "page " << page << " scale " << s;
                EXPECT_GE(r.top, box.top) << "page " << page << " scale " << s;
                EXPECT_LE(r.bottom, box.bottom) << "page " << page << " scale " << s;
            }
            EXPECT_EQ(count_colour(screen, {0, 0, screen->w - 1, screen->h - 1}, 0),
                      screen->w * screen->h - (box.right - box.left + 1) * (box.bottom - box.top + 1))
                << "nothing drawn outside the box, page " << page;
            if (c == EOF) break;
        }
        EXPECT_GE(page, 6);
        fclose(f);
    }
}

// The shipped text read in the game's own fonts: a spread line leaves room for
// at least a narrow space between its words (else they run together), and an
// unsplit line ends inside the right margin, in both display modes.
TEST_F(HelpScreenTest, ShippedHelpLinesReadWellInBothModes) {
    if (!real_fonts_built()) GTEST_SKIP() << "fonts.dat is not built";
    for (int s : {1, 2}) {
        set_mode(s);
        const int left = 60 / s, right = 500 / s + 50 * (s - 1);
        const int space = text_length(GameFont, " ");
        FILE *f = fopen(TEST_SOURCE_DIR "/../assets/content/help.txt", "rt");
        ASSERT_NE(f, nullptr);
        char line[HelpLineSize];
        JustifiedWord words[JustifyMaxWords];
        for (int n = 1; read_help_line(f, line) == 0; n++) {
            int count = justify_line(GameFont, line, left, right, 100, words);
            std::string text(line);
            if (count == 0) {
                for (char &c : text)
                    if (c == '\n') c = ' ';
                EXPECT_LE(left + text_length(GameFont, text.c_str()), right)
                    << "line " << n << " runs past the margin at scale " << s << ": " << line;
                continue;
            }
            for (int w = 1; w < count; w++) {
                std::string prev = text.substr(words[w - 1].start, words[w - 1].length);
                int end = words[w - 1].x + text_length(GameFont, prev.c_str());
                EXPECT_GE(words[w].x - end, space - 2)
                    << "line " << n << " word " << w << " crowds its neighbour at scale " << s << ": "
                    << line;
            }
        }
        fclose(f);
    }
}

// The shipped text is laid out to its pages (15 lines under the legend, then
// 21): each page begins with a section's heading, so no section runs on over
// a page's end and a reader never turns the page inside a topic.
TEST(HelpFile, ShippedSectionsEachKeepToOnePage) {
    FILE *f = fopen(TEST_SOURCE_DIR "/../assets/content/help.txt", "rt");
    ASSERT_NE(f, nullptr);
    auto heading = [](const std::string &l) {
        return !l.empty() && l.find_first_of("abcdefghijklmnopqrstuvwxyz") == std::string::npos;
    };
    char line[HelpLineSize];
    std::vector<std::string> page;
    int number = 1;
    bool more = true;
    while (more) {
        const size_t size = number == 1 ? 15 : 21;
        page.clear();
        while (page.size() < size && (more = read_help_line(f, line) == 0)) {
            std::string text(line);
            if (!text.empty() && text.back() == '\n') text.pop_back();
            page.push_back(text);
        }
        if (page.empty()) break;
        EXPECT_TRUE(heading(page[0])) << "page " << number << " begins inside a section: " << page[0];
        number++;
    }
    fclose(f);
}

TEST_F(HelpScreenTest, TheLegendPutsEachSpriteBesideItsName) {
    for (int scale : {1, 2}) {
        set_mode(scale);
        draw_legend();
        const int s = scale;
        // The explorer (object 13) stands 30 px left of "explorer" (10 at 320 x 240).
        PixelRect explorer = bounding_box(screen, sprite_colour(13));
        EXPECT_EQ(explorer.left, (scale == 1 ? 60 : 35) + 1) << s;  // inside its 1-px frame
        EXPECT_EQ(explorer.top, 40 / s + 1) << s;
        EXPECT_TRUE(shows_text(screen, GameFont, "explorer", 90 / s, 40 / s, 4, 26));
        EXPECT_TRUE(shows_text(screen, GameFont, "thingy", 390 / s, 112 / s, 4, 26));
        PixelRect thingy = bounding_box(screen, sprite_colour(21));
        EXPECT_EQ(thingy.left, 390 / s - 30 + 20 * (s - 1) + 1) << s;
    }
}

TEST_F(HelpScreenTest, TheAboutBoxIgnoresKeysTypedBeforeIt) {
    for (int scale : {1, 2}) {
        set_mode(scale);
        keys.type_ahead('a');
        keys.type_ahead(GKEY_F2);
        keys.type('z');
        keys.keysRead = 0;
        show_about();
        EXPECT_EQ(keys.keysRead, 3);
        EXPECT_TRUE(keys.keys.empty());
        ASSERT_FALSE(keys.rests.empty());
        EXPECT_EQ(keys.rests.back(), 300);
        EXPECT_EQ(current_text_mode(), 1);
        const int s = scale;
        EXPECT_TRUE(rect_filled(screen, {150 / s, 120 / s, 450 / s + 30 * (s - 1), 290 / s}, 0));
    }
}

TEST_F(HelpScreenTest, AboutLinesFitTheAboutBox) {
    for (int scale : {1, 2}) {
        set_mode(scale);
        const int s = scale;
        int right = 450 / s + 30 * (s - 1);
        for (int i = 0; i < AboutLineCount; i++)
            EXPECT_LE(160 / s + text_length(GameFont, AboutLines[i]), right)
                << "line " << i << " scale " << s;
        EXPECT_STREQ(AboutLines[1], " ");
        EXPECT_STREQ(AboutLines[5], " ");
        EXPECT_STREQ(AboutLines[8], " ");
    }
}

}  // namespace
