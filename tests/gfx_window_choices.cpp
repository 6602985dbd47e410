// SPDX-License-Identifier: GPL-2.0-or-later
// display.ini: the window's scale and full-screen choice, read back as the
// game keeps them and held to what the game can show.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/tempdir.h"
#include "ui/window.h"

namespace {

class WindowChoicesTest : public TempDirTest {};

TEST_F(WindowChoicesTest, LinesOfTheFileAndWhatIsWritten) {
    const struct {
        const char *text;
        int scale;
        bool fullscreen;
    } cases[] = {
        {"scale=3\nfullscreen=1\n", 3, true},
        {"fullscreen=0\nscale=0\n", 0, false},
        // Out of range or not a number: automatic; any value but 0 is on.
        {"scale=99\nfullscreen=7\n", 0, true},
        {"scale=-2\n", 0, false},
        {"scale=x\nvga=1\n\n=\nfullscreen\n", 0, false},
        {"", 0, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        write_file(WINDOW_CHOICES_FILE, c.text);
        WindowPrefs = WindowChoices();
        read_window_choices();
        EXPECT_EQ(WindowPrefs.scale, c.scale);
        EXPECT_EQ(WindowPrefs.fullscreen, c.fullscreen);
        char reason[WriteReasonSize];
        ASSERT_EQ(write_window_choices(reason), 0) << reason;
        WindowChoices written = WindowPrefs;
        WindowPrefs = WindowChoices();
        read_window_choices();
        EXPECT_EQ(WindowPrefs.scale, written.scale) << "the written file reads back";
        EXPECT_EQ(WindowPrefs.fullscreen, written.fullscreen);
    }
    // No file: the defaults stay.
    std::remove(WINDOW_CHOICES_FILE);
    WindowPrefs = WindowChoices();
    read_window_choices();
    EXPECT_EQ(WindowPrefs.scale, 0);
    EXPECT_FALSE(WindowPrefs.fullscreen);
}

}  // namespace
