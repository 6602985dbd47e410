// SPDX-License-Identifier: GPL-2.0-or-later
// Screen files: rows, name line and move limit, with either line end and with
// files that are too long or too short.
#include "headless/headless.h"
#include "platform/platform.h"
#include "play/play.h"
#include "platform/scripted.h"
#include "screen/grid.h"
#include "config/settings.h"
#include "support/tempdir.h"

#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include <string>
#include <vector>

namespace {

// Sixteen distinct rows of 40 symbols.
std::vector<std::string> pit_rows(void) {
    std::vector<std::string> rows;
    // The 23 symbols and the step of 7 keep the rows distinct: row r starts at symbol r * 7 mod
    // 23, so row 0 starts with '@', row 1 with ':' and row 15 with 'S' (105 mod 23 = 13). No start
    // repeats within 16 rows, so a row read into the wrong place shows up.
    const std::string symbols = "@*XO</#:!CT^MS+B~=\\>- A";
    for (int r = 0; r < GridRows; r++) {
        std::string row;
        for (int c = 0; c < GridCols; c++) row += symbols[(r * 7 + c) % symbols.size()];
        rows.push_back(row);
    }
    return rows;
}

std::string lines(const std::vector<std::string> &rows, const char *end = "\n") {
    std::string text;
    // The last row gets its line end too, so callers can append the name line or a broken-off row
    // directly.
    for (const std::string &r : rows) text += r + end;
    return text;
}

// Copies by length and does not stop at a NUL, so zero bytes inside a row take part in the
// comparison. Column GridCols, the place of the line feed, is left out.
std::string grid_row(int r) { return std::string(ScreenGrid[r], GridCols); }

class ScreenFileTest : public TempDirTest {
protected:
    ScriptedPlatform script;
    // No case here expects this value, so a read that leaves the limit unset fails its check.
    int limit = -99;
    void SetUp() override {
        TempDirTest::SetUp();
        memset(ScreenGrid, 0, sizeof ScreenGrid);
        memset(ScreenName, 0, sizeof ScreenName);
        strcpy(LevelDirectory, "./screens");
        // Fresh options also empty the event list, which the tests that expect exactly one message
        // rely on.
        Headless = HeadlessOptions();
        Headless.log = true;
        Headless.messagesToStderr = false;
        platform_use_script(&script);
    }
    void TearDown() override {
        // The script is a member of this fixture, so the platform has to let go of it before the
        // fixture is destroyed.
        platform_use_terminal();
        TempDirTest::TearDown();
    }
    // Writes ./screens/screen.1 and reads it.
    void read(const std::string &file) {
        write_file("screens/screen.1", file);
        // A failed ASSERT returns from this helper alone; the calling test still runs its own
        // checks.
        ASSERT_EQ(read_screen(1, &limit), 0);
    }
};

TEST_F(ScreenFileTest, ThePitWithEitherLineEnd) {
    for (const char *end : {"\n", "\r\n"}) {
        SCOPED_TRACE(end[0] == '\r' ? "CR LF" : "LF");
        read(lines(pit_rows(), end) + "The Pit" + end + "250" + end);
        for (int r = 0; r < GridRows; r++) {
            EXPECT_EQ(grid_row(r), pit_rows()[r]) << "row " << r;
            // Both kinds of file must end up the same in memory: the CR is dropped and column 40
            // holds a bare line feed.
            EXPECT_EQ(ScreenGrid[r][GridCols], '\n') << "row " << r;
        }
        EXPECT_STREQ(ScreenName, "The Pit\n");
        EXPECT_EQ(limit, 250);
    }
}

TEST_F(ScreenFileTest, ShortAndLongRows) {
    std::vector<std::string> rows = pit_rows();
    rows[3] = "OOOOOOOOOO";                    // 10 symbols
    rows[5] = std::string(40, '#') + "*XO<>";  // 45 symbols
    read(lines(rows) + "Long\n77\n");
    EXPECT_EQ(grid_row(3), "OOOOOOOOOO" + std::string(30, ' '));
    EXPECT_EQ(grid_row(5), std::string(40, '#'));
    // A row takes at most 41 characters from the file. Of the 45 here, 40 fill the columns, the
    // 41st lands where the line feed normally stands, and the last four are read as the next row.
    EXPECT_EQ(ScreenGrid[5][GridCols], '*');
    EXPECT_EQ(grid_row(6), "XO<>" + std::string(36, ' '));  // the rest of that line
    for (int r = 7; r < GridRows; r++) EXPECT_EQ(grid_row(r), rows[r - 1]) << "row " << r;
    // Everything after comes one line late: the last row is the name, the name the limit.
    EXPECT_EQ(std::string(ScreenName), rows[15] + "\n");
    // The limit is parsed from "Long", which has no digits and gives 0; the line with 77 is not
    // reached.
    EXPECT_EQ(limit, 0);
}

TEST_F(ScreenFileTest, NameAndMoveLimit) {
    // The name holds at most 60 characters, line feed included, and the limit is parsed from
    // whatever follows. With 70 characters the limit therefore starts at the 61st: "bbbbbbbbbb"
    // gives 0 and "42cccccc" gives 42, while the 5 on the next line goes unread. With 59
    // characters the line feed still fits, and the 5 counts.
    const struct {
        const char *name, *after16Rows, *screenName;
        int limit;
    } cases[] = {
        {"no limit line", "The Pit\n", "The Pit\n", 0},
        {"nameless", "#\n", "#\n", 0},
        {"limit after blank lines", "x\n\n  \n  -12\n", "x\n", -12},
        {"letters as the limit", "x\nabc\n", "x\n", 0},
        {"70-character name", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaabbbbbbbbbb\n5\n",
         "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"
         "aaaaaaaa",
         0},
        {"70 characters with a number after 60",
         "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa42cccccc\n5\n",
         "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"
         "aaaaaaaa",
         42},
        {"59 characters and the line feed",
         "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\n5\n",
         "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\n", 5},
        {"the file ends with the rows", "", "", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one name buffer and one limit, so the last case also proves that a file
        // without these lines clears the values of the case before it.
        read(lines(pit_rows()) + c.after16Rows);
        EXPECT_STREQ(ScreenName, c.screenName);
        EXPECT_EQ(limit, c.limit);
    }
}

TEST_F(ScreenFileTest, ShortFileGivesSpacesNotThePreviousScreen) {
    // Fills the grid, the name and the limit first, so that anything the short file fails to
    // overwrite is seen below.
    read(lines(pit_rows()) + "The Pit\n250\n");
    std::vector<std::string> rows = pit_rows();
    rows.resize(5);
    read(lines(rows) + "##");  // ends in the middle of row 5, without a line feed
    for (int r = 0; r < 5; r++) EXPECT_EQ(grid_row(r), rows[r]);
    EXPECT_EQ(grid_row(5), "##" + std::string(38, ' '));
    for (int r = 6; r < GridRows; r++) {
        EXPECT_EQ(grid_row(r), std::string(40, ' ')) << "row " << r;
        // Rows that the file does not reach have a zero in column 40, unlike rows read with their
        // line feed.
        EXPECT_EQ(ScreenGrid[r][GridCols], 0) << "row " << r;
    }
    EXPECT_STREQ(ScreenName, "");
    EXPECT_EQ(limit, 0);
}

TEST_F(ScreenFileTest, TrainingSetAndMissingFile) {
    write_file("easy/screen.7", lines(pit_rows()) + "Seven\n3\n");
    strcpy(LevelDirectory, "./easy");
    ASSERT_EQ(read_screen(7, &limit), 0);
    EXPECT_STREQ(ScreenName, "Seven\n");
    EXPECT_EQ(limit, 3);

    char before[GridRows][GridRowBytes];
    // Takes whole rows including the bytes past column 39, so the later comparison catches a
    // failed read that touches even the line feed column.
    memcpy(before, ScreenGrid, sizeof before);
    EXPECT_EQ(read_screen(8, &limit), -1);
    ASSERT_EQ(Headless.events.size(), 1u);
    EXPECT_EQ(Headless.events[0].kind, PresentEvent::Message);
    EXPECT_EQ(Headless.events[0].text, "File for screen 8 unavailable.");
    EXPECT_EQ(memcmp(before, ScreenGrid, sizeof before), 0);
    EXPECT_STREQ(ScreenName, "Seven\n");
    EXPECT_EQ(limit, 3);
}

// A file that cannot be read as a screen is a missing screen, with the same
// box and nothing changed: an empty file, a directory, a FIFO, a device.
TEST_F(ScreenFileTest, UnreadableFilesAreMissingScreens) {
    read(lines(pit_rows()) + "The Pit\n250\n");
    mkdir("screens/dir", 0700);
    mkfifo("screens/fifo", 0600);
    write_file("screens/empty", "");
    for (const char *target : {"empty", "dir", "fifo", "/dev/zero"}) {
        SCOPED_TRACE(target);
        // symlink() fails when the name exists, so the link of the previous pass goes first; on
        // the first pass there is nothing to remove.
        unlink("screens/screen.2");
        // A relative target is resolved from the directory of the link, so "empty" means
        // screens/empty. The FIFO has no writer: a plain blocking open for reading would hang the
        // test here.
        ASSERT_EQ(symlink(target, "screens/screen.2"), 0);
        Headless.events.clear();
        EXPECT_EQ(read_screen(2, &limit), -1);
        ASSERT_EQ(Headless.events.size(), 1u);
        EXPECT_EQ(Headless.events[0].text, "File for screen 2 unavailable.");
        EXPECT_EQ(grid_row(0), pit_rows()[0]);
        EXPECT_EQ(limit, 250);
    }
}

// Files that already held: a 100 MB file (of zero bytes, sparse), a single
// line, NUL bytes inside rows, a move limit beyond any saved game (held at 32767).
TEST_F(ScreenFileTest, HugeOddAndNulFilesReadWithinTheGrid) {
    write_file("screens/screen.1", "");
    // Unlike an empty file, a file of zero bytes counts as a screen, and its NULs are stored as
    // symbols.
    ASSERT_EQ(truncate("screens/screen.1", 100L << 20), 0);
    ASSERT_EQ(read_screen(1, &limit), 0);
    EXPECT_EQ(grid_row(15), std::string(40, '\0'));
    EXPECT_EQ(limit, 0);

    read("@:::X");
    EXPECT_EQ(grid_row(0), "@:::X" + std::string(35, ' '));
    EXPECT_EQ(grid_row(1), std::string(40, ' '));

    // The explicit length 6 keeps the text after the NUL. This row and the 15 rows of "#" make up
    // the 16, so "Nul" is the name and the next line the limit.
    read(std::string("@:\0:X\n", 6) + lines(std::vector<std::string>(15, "#")) + "Nul\n99999999999\n");
    EXPECT_EQ(grid_row(0), std::string("@:\0:X", 5) + std::string(35, ' '));
    EXPECT_EQ(limit, MoveLimitMax);
}

}  // namespace
