// SPDX-License-Identifier: GPL-2.0-or-later
// Saving and restoring through the game's S and R keys: a restored attempt goes
// on exactly as the saved one would have.
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "support/tempdir.h"
#include "platform/platform.h"
#include "config/settings.h"
#include "support/headless_fixture.h"

namespace {

class SavedGamePlay : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        ASSERT_TRUE(temp.make("sp"));
        dir = temp.path;
        setenv("SAVENAME", (dir + "/game.sav").c_str(), 1);
        strcpy(LevelDirectory, dir.c_str());
    }
    void TearDown() override {
        unsetenv("SAVENAME");
        strcpy(LevelDirectory, "./screens");
        temp.remove();
        CurrentScreen = 1;
    }
    TempDir temp;
    std::string dir;
};

// Three baby monsters over dust and spaces: after a restore on another screen
// they take the same steps, in the same order, putting back what they covered;
// the screen number, the audio setting and the unlimited moves come back too.
TEST_F(SavedGamePlay, RestoredAttemptGoesOnAsSaved) {
    const std::initializer_list<const char *> saved = {"##########", "#S  :: S #", "#  ::  : #", "# S:  @  #",
                                                       "##########"};
    load_screen(saved, '#');
    write_screen_file(dir + "/screen.5");
    CurrentScreen = 5;
    Settings.audio = 0;
    Attempt original = play({'S', 'x', 'x', 'x', GKEY_ESC});
    ASSERT_EQ(describe(original.only({PresentEvent::Notice, PresentEvent::ClearNotice})),
              "notice Game saved.|notice cleared");
    ASSERT_NE(original.grid[1].substr(0, 10), "#S  :: S #") << "the babies moved on";

    load_screen({"@  S"}, ' ');
    CurrentScreen = 2;
    Settings.audio = 1;
    Attempt restored = play({'R', 'x', 'x', 'x', GKEY_ESC}, 50);
    EXPECT_EQ(restored.grid, original.grid);
    EXPECT_EQ(restored.screen, 5);
    EXPECT_EQ(Settings.audio, 0);
    EXPECT_EQ(restored.state.movesLeft, -1);
    EXPECT_EQ(restored.state.explorerX, original.state.explorerX);
}

}  // namespace
