// SPDX-License-Identifier: GPL-2.0-or-later
// The options menu: its value rules, keys, what closing it changes, and its box.
#include <gtest/gtest.h>

#include <cstdio>
#include <unistd.h>
#include <vector>

#include "platform/platform.h"
#include "ui/display.h"
#include "config/settings.h"
#include "ui/sound.h"
#include "support/gfx_fixture.h"
#include "ui/options.h"

namespace {

// These tests drive the options menu at three levels: the rule that steps one value, the key
// handler working on an OptionsMenu struct, and whole options_menu() runs fed with scripted keys.
// The whole runs leave their results in globals such as Settings, LevelDirectory and SpriteData,
// so tests reset what they rely on before each run. Keys are queued before the menu starts, and an
// emptied queue without ranOut shows that exactly the scripted keys were used. Item indexes follow
// the order of the rows, so the number of GKEY_DOWN presses picks the item.
TEST(OptionStep, ArrowsFollowEachItemsRule) {
    // Pauses move by 5, with different rules at the two ends. A step down that would fall below 1
    // is refused, so 6 gives 1 but 5 stays 5; a step up past the top is cut to it, so PauseMax - 3
    // gives PauseMax. Two-way items change to their other value whichever arrow is used.
    const struct {
        int item, value, direction, expected;
    } cases[] = {
        {OptAnimation, 30, +1, 35},
        {OptAnimation, 95, +1, 100},
        {OptAnimation, 5, -1, 5},
        {OptAnimation, 7, -1, 2},
        {OptAnimation, 2, -1, 2},
        {OptAnimation, 6, -1, 1},
        {OptPlayback, 80, -1, 75},
        {OptPlayback, 500, +1, 505},
        {OptStartLevel, 1, -1, 1},
        {OptStartLevel, 2, -1, 1},
        {OptStartLevel, 59, +1, 60},
        {OptStartLevel, 60, +1, 60},
        {OptLevelSet, 1, -1, 0},
        {OptLevelSet, 0, +1, 1},
        {OptSprites, 0, -1, 1},
        {OptAudio, 1, +1, 0},
        {OptMusic, 0, -1, 1},
        {OptDisplay, 1, +1, 2},
        {OptDisplay, 2, -1, 1},
        // The window scale: automatic (0), then 1 up.
        {OptWindowScale, 0, -1, 0},
        {OptWindowScale, 0, +1, 1},
        {OptWindowScale, 2, -1, 1},
        {OptWindowScale, 1, -1, 0},
        // The pauses stop at the top of their range, as the settings reader holds them.
        {OptAnimation, PauseMax, +1, PauseMax},
        {OptPlayback, PauseMax - 5, +1, PauseMax},
        {OptPlayback, PauseMax - 3, +1, PauseMax},
    };
    for (const auto &c : cases)
        EXPECT_EQ(option_step(c.item, c.value, c.direction), c.expected)
            << "item " << c.item << " value " << c.value << " direction " << c.direction;
}

TEST(OptionStep, TogglingTwiceGivesBackTheValue) {
    // The value 2 is neither on nor off, yet it must survive two toggles. One minus the value does
    // that (2, -1, 2), while a logical not would give 0 and then 1.
    for (int item : {OptLevelSet, OptSprites, OptAudio, OptMusic})
        for (int value : {0, 1, 2})
            EXPECT_EQ(option_step(item, option_step(item, value, -1), +1), value) << item;
}

TEST(OptionsMenuKeys, SelectionStopsAtBothEndsAndEscEnterClose) {
    // The inner braces hold the values in item order, and the number after them is the selected
    // row. Values left out are zero.
    OptionsMenu m = {{1, 0, 3, 30, 80, 1, 1}, 0};
    EXPECT_EQ(options_menu_key(&m, GKEY_UP), 0);
    EXPECT_EQ(m.selected, 0);
    // More presses than there are rows: the surplus ones must leave the selection on the last row,
    // not wrap to the first.
    for (int i = 0; i < 12; i++) options_menu_key(&m, GKEY_DOWN);
    EXPECT_EQ(m.selected, OptionItemCount - 1);
    options_menu_key(&m, GKEY_UP);
    EXPECT_EQ(m.selected, OptionItemCount - 2);
    options_menu_key(&m, 'x');
    EXPECT_EQ(m.selected, OptionItemCount - 2);
    // A result of 1 tells the caller to close the menu; 0 keeps it open.
    EXPECT_EQ(options_menu_key(&m, GKEY_ESC), 1);
    EXPECT_EQ(options_menu_key(&m, GKEY_ENTER), 1);
}

TEST(OptionsMenuKeys, AnimationRightThreeTimesFrom30Shows45) {
    // Row 3 is the animation pause, so three steps of 5 take it from 30 to 45.
    OptionsMenu m = {{1, 0, 3, 30, 80, 1, 1}, 3};
    for (int i = 0; i < 3; i++) options_menu_key(&m, GKEY_RIGHT);
    EXPECT_EQ(m.values[OptAnimation], 45);
    char text[24];
    option_value_text(OptAnimation, 100, text, (int)sizeof text);
    EXPECT_STREQ(text, "100");
    // A starting level below 10 is padded to two characters.
    option_value_text(OptStartLevel, 4, text, (int)sizeof text);
    EXPECT_STREQ(text, " 4");
}

class OptionsMenuTest : public GfxTest {
protected:
    void SetUp() override {
        GfxTest::SetUp();
        Settings.level = 3;
        Settings.directory = 1;
        Settings.midi = 0;
        // This must follow the assignment to Settings.directory, which decides the path: 1 stands
        // for ./screens and 0 for ./easy.
        choose_level_directory();
        MusicCount = 0;  // music switches act but find no track
    }
};

// Runs the menu on a key string and reports what closing it changed.
TEST_F(OptionsMenuTest, OnlyLevelSetOrStartingLevelAskForAReload) {
    // The expected reload is what options_menu() returns. It depends on the values at closing
    // compared with those at opening, not on the keys pressed: left then right on the level set
    // ends where it began and gives 0.
    const struct {
        const char *name;
        std::vector<int> keys;
        int reload;
        const char *directory;
    } cases[] = {
        {"audio only, ESC",
         {GKEY_DOWN, GKEY_DOWN, GKEY_DOWN, GKEY_DOWN, GKEY_DOWN, GKEY_LEFT, GKEY_ESC},
         0,
         "./screens"},
        {"level set twice", {GKEY_LEFT, GKEY_RIGHT, GKEY_ENTER}, 0, "./screens"},
        {"level set once", {GKEY_LEFT, GKEY_ENTER}, 1, "./easy"},
        {"level 3 to 4", {GKEY_DOWN, GKEY_DOWN, GKEY_RIGHT, GKEY_ESC}, 1, "./screens"},
        {"level up and down", {GKEY_DOWN, GKEY_DOWN, GKEY_RIGHT, GKEY_LEFT, GKEY_ESC}, 0, "./screens"},
        {"animation", {GKEY_DOWN, GKEY_DOWN, GKEY_DOWN, GKEY_RIGHT, GKEY_ENTER}, 0, "./screens"},
    };
    for (const auto &c : cases) {
        // An earlier case may have changed these. "level set once" leaves the directory at ./easy,
        // which would spoil the cases after it.
        Settings.level = 3;
        Settings.directory = 1;
        Settings.audio = 1;
        Settings.pause1 = 30;
        choose_level_directory();
        for (int k : c.keys) keys.type(k);
        EXPECT_EQ(options_menu(), c.reload) << c.name;
        EXPECT_STREQ(LevelDirectory, c.directory) << c.name;
        EXPECT_FALSE(keys.ranOut) << c.name;
        keys.keys.clear();
    }
}

TEST_F(OptionsMenuTest, ClosingKeepsTheChangesWithEscOrEnter) {
    for (int closeKey : {GKEY_ESC, GKEY_ENTER}) {
        // Without this reset the second pass would start from the first one's results and end at
        // level 5 and pause 20.
        Settings.pause1 = 30;
        Settings.audio = 1;
        Settings.level = 3;
        // Two downs reach the starting level (3 to 4), one more the animation pause (30 to 25),
        // and two more the audio switch (1 to 0).
        for (int k : std::vector<int>{GKEY_DOWN, GKEY_DOWN, GKEY_RIGHT, GKEY_DOWN, GKEY_LEFT, GKEY_DOWN,
                                      GKEY_DOWN, GKEY_RIGHT, closeKey})
            keys.type(k);
        options_menu();
        EXPECT_EQ(Settings.level, 4);
        EXPECT_EQ(Settings.pause1, 25);
        EXPECT_EQ(Settings.audio, 0);
        EXPECT_EQ(current_text_mode(), 1);
    }
}

// Runs the menu in another directory: the sprite files are looked up from there.
static void menu_in(const char *dir, ScriptedPlatform &keys, std::vector<int> typed) {
    // The working directory belongs to the whole process, so it is saved here and restored after
    // the menu closes. A failed ASSERT leaves only this helper; the calling test carries on with
    // its own checks.
    char old[4096];
    ASSERT_NE(getcwd(old, sizeof old), nullptr);
    ASSERT_EQ(chdir(dir), 0);
    for (int k : typed) keys.type(k);
    options_menu();
    ASSERT_EQ(chdir(old), 0);
}

TEST_F(OptionsMenuTest, TheSpriteSetIsReloadedOnlyWhenItChanged) {
    // Unchanged: the fixture's sprites stay in place.
    DATAFILE *before = SpriteData;
    menu_in(GAME_DIR, keys, {GKEY_ESC});
    EXPECT_EQ(SpriteData, before);
    // Changed: the other set is loaded and the grid drawn with it.
    menu_in(GAME_DIR, keys, {GKEY_DOWN, GKEY_RIGHT, GKEY_ESC});
    EXPECT_NE(SpriteData, before);
    EXPECT_EQ(Settings.sprite, 1);
    EXPECT_EQ(LoadedSpriteSet, 1);
}

TEST_F(OptionsMenuTest, ASpriteSetThatCannotBeLoadedKeepsTheOldOne) {
    DATAFILE *before = SpriteData;
    // No dat/ here: the load fails, its message box takes a key.
    menu_in("/", keys, {GKEY_DOWN, GKEY_RIGHT, GKEY_ESC, ' '});
    // A failed load must leave the old sprites in use and put the setting back to 0, so that
    // Settings.sprite and LoadedSpriteSet still agree.
    EXPECT_EQ(SpriteData, before);
    EXPECT_EQ(Settings.sprite, 0);
    EXPECT_EQ(LoadedSpriteSet, 0);
    // The space typed after ESC is gone, which shows that the message box did appear and took it.
    EXPECT_TRUE(keys.keys.empty());
}

// Music on in the menu with no list plays nothing; a listed track that is not
// there is reported in a message box (one key), and nothing is left loaded.
TEST_F(OptionsMenuTest, MusicOnWithoutATrackReportsOnlyAMissingFile) {
    // Six downs reach the music switch, and right turns it from 0 to 1.
    const std::vector<int> musicOn = {GKEY_DOWN, GKEY_DOWN, GKEY_DOWN,  GKEY_DOWN,
                                      GKEY_DOWN, GKEY_DOWN, GKEY_RIGHT, GKEY_ESC};
    // An empty list: no track and no message.
    menu_in("/", keys, musicOn);
    EXPECT_EQ(Settings.midi, 1);
    EXPECT_TRUE(keys.keys.empty());
    EXPECT_FALSE(keys.ranOut);
    // A list whose track is missing.
    Settings.midi = 0;
    // The first run left music on, so midi went back to 0 above; otherwise the same keys would
    // switch it off and no track would be looked for.
    MusicCount = 1;
    snprintf(MusicList[0], sizeof MusicList[0], "%s", "nowhere.mid");
    std::vector<int> typed = musicOn;
    typed.push_back(' ');  // for the message box
    menu_in("/", keys, typed);
    EXPECT_TRUE(keys.keys.empty()) << "the missing track was not reported";
    EXPECT_FALSE(keys.ranOut);
    EXPECT_EQ(MusicLoaded, 0);
    EXPECT_EQ(CurrentMidi, nullptr);
    // The count is a global that outlives this test, so the missing track is taken off the list
    // again.
    MusicCount = 0;
}

TEST_F(OptionsMenuTest, TheBoxShowsItemsValuesAndHelpInsideIt) {
    for (int scale : {1, 2}) {
        set_mode(scale);
        OptionsMenu m;
        options_menu_open(&m);
        m.selected = 3;
        text_mode(-1);
        draw_options_menu(&m);
        const int s = scale;
        // Coordinates are halved at scale 2, but the right edge gets 40 pixels more: 420 / 2 + 40
        // = 250.
        PixelRect box = {110 / s, 120 / s, 420 / s + 40 * (s - 1), 305 / s};
        EXPECT_EQ(box.right, scale == 1 ? 420 : 250);
        // Every colour drawn lies inside the box.
        for (int colour : {24, 1, 4, 5, 6}) {
            PixelRect r = bounding_box(screen, colour);
            // A colour that was not drawn gives an inverted rectangle, with nothing to check.
            if (r.left > r.right) continue;
            EXPECT_GE(r.left, box.left) << colour << " scale " << s;
            EXPECT_LE(r.right, box.right) << colour << " scale " << s;
            EXPECT_GE(r.top, box.top) << colour << " scale " << s;
            EXPECT_LE(r.bottom, box.bottom) << colour << " scale " << s;
        }
        // Rows are 15 pixels apart from y 130, so row 3 is at 175 and row 8, the window scale, at
        // 250. The selected row is drawn in colour 4, the others in 5.
        EXPECT_TRUE(shows_text(screen, GameFont, "animation", 120 / s, 175 / s, 4, 24)) << s;
        EXPECT_TRUE(shows_text(screen, GameFont, "level set", 120 / s, 130 / s, 5, 24)) << s;
        EXPECT_TRUE(shows_text(screen, GameFont, "30", 260 / s, 175 / s, 1, 24)) << s;
        EXPECT_TRUE(
            shows_text(screen, GameFont, "Large numbers slow down animation", 120 / s, 270 / s, 6, 24))
            << s;
        EXPECT_TRUE(shows_text(screen, GameFont, "Use arrow keys or ESC", 120 / s, 285 / s, 6, 24)) << s;
        EXPECT_TRUE(shows_text(screen, GameFont, "window scale", 120 / s, 250 / s, 5, 24)) << s;
    }
}

TEST(OptionsMenuKeys, TheStartingLevelOffersOnlyTheScreensOfTheSet) {
    // The training set has screens 1, 2 and 5; the standard set 1 to 3.
    ScreenLists lists;
    for (int n : {1, 2, 5}) lists.set[0].push_back(ScreenEntry{n, "", false, -1, -1});
    for (int n : {1, 2, 3}) lists.set[1].push_back(ScreenEntry{n, "", false, -1, -1});
    OptionsMenu m = {{0, 0, 2, 30, 80, 1, 1, 1, 0}, OptStartLevel};
    m.screens = &lists;
    // An arrow goes to the nearest listed screen in its direction, and the value stays put if
    // there is none. In set 0, right from 2 skips to 5. A value not in the list works too: in set
    // 1, left from 44 lands on 3, while right finds nothing higher and keeps 44.
    const struct {
        int levelSet, value, key, expected;
    } cases[] = {
        {0, 2, GKEY_RIGHT, 5}, {0, 5, GKEY_RIGHT, 5}, {0, 5, GKEY_LEFT, 2},  {0, 1, GKEY_LEFT, 1},
        {0, 3, GKEY_LEFT, 2},  {1, 3, GKEY_RIGHT, 3}, {1, 44, GKEY_LEFT, 3}, {1, 44, GKEY_RIGHT, 44},
    };
    for (const auto &c : cases) {
        m.values[OptLevelSet] = c.levelSet;
        m.values[OptStartLevel] = c.value;
        options_menu_key(&m, c.key);
        EXPECT_EQ(m.values[OptStartLevel], c.expected) << "set " << c.levelSet << " from " << c.value;
    }
    // The window scale stops at the largest that fits.
    m.selected = OptWindowScale;
    // option_step takes no upper limit for the scale, so the key handler has to apply this one:
    // five presses from 0 give 1, then 2, and stay there.
    m.largestScale = 2;
    for (int i = 0; i < 5; i++) options_menu_key(&m, GKEY_RIGHT);
    EXPECT_EQ(m.values[OptWindowScale], 2);
}

// A row holds the number, padded to two characters, and the name without its line end. A name of
// just "#" reads as "no name". The flag and the last two numbers of an entry leave no trace in the
// text.
TEST(ScreenList, RowsGiveNumberNameSolvedMovesAndPar) {
    char text[96];
    ScreenEntry named{12, "Hats On\n", true, 34, 30};
    screen_row_text(named, text, (int)sizeof text);
    EXPECT_STREQ(text, "12  Hats On");
    ScreenEntry unnamed{3, "#\n", false, -1, 17};
    screen_row_text(unnamed, text, (int)sizeof text);
    EXPECT_STREQ(text, " 3  no name");
}

}  // namespace
