// SPDX-License-Identifier: GPL-2.0-or-later
// delvallg.ini: the line rules of the reader, the writer and the first-run question.
#include "platform/platform.h"
#include "platform/scripted.h"
#include "config/settings.h"
#include "support/tempdir.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Drives read_settings and write_settings with small files and scripted input, then compares the
// globals Settings, CurrentScreen and LevelDirectory with what each case expects. SetUp puts those
// globals at a known start and routes the platform layer to the fixture's script, so a test can
// supply the answer to the first-run question and inspect the output; TearDown hands the platform
// back to the terminal before the base class finishes. SetUp runs once per test, so loops over
// several cases must reset the state they depend on themselves.
class SettingsTest : public TempDirTest {
protected:
    ScriptedPlatform script;
    void SetUp() override {
        TempDirTest::SetUp();
        Settings = SettingsRecord();
        CurrentScreen = 1;
        strcpy(LevelDirectory, "./screens");
        platform_use_script(&script);
    }
    void TearDown() override {
        platform_use_terminal();
        TempDirTest::TearDown();
    }
};

// Turns a record into one line of name=value pairs, so that a failed comparison prints every field
// instead of only reporting that two records differ.
std::string describe(const SettingsRecord &s) {
    // Labels and spaces take 59 characters and eight 32-bit values at most 11 each, 147 in all, so
    // the text fits with its terminator. Recount when a field is added.
    char text[160];
    snprintf(text, sizeof text, "level=%d sprite=%d audio=%d pause1=%d pause2=%d directory=%d midi=%d vga=%d",
             s.level, s.sprite, s.audio, s.pause1, s.pause2, s.directory, s.midi, s.vga);
    return text;
}

// Starts from a default record, so a case states only the fields that differ from the defaults.
// The parameter is a plain function pointer, which a lambda converts to only if it captures
// nothing.
SettingsRecord with(void (*change)(SettingsRecord &)) {
    SettingsRecord s;
    change(s);
    return s;
}

// The last two members are checked apart from the record because reading a level also sets
// CurrentScreen, and reading directory selects the path in LevelDirectory.
struct FileCase {
    const char *name;
    std::string file;
    SettingsRecord expected;
    int currentScreen;
    const char *levelDirectory;
};

// A name the reader does not know counts as vga, which is held to 1 or 2: "level =5" gives vga 2,
// and "sound=1" undoes an earlier vga=2. The cases with 99 and 98 characters rest on pieces of 99
// characters. After 99 x's the next piece is "midi=0" and takes effect; after 98 the first piece
// swallows the m, and "idi=0" is an unknown name whose 0 becomes vga 1, the default.
TEST_F(SettingsTest, LinesOfTheFile) {
    const std::string all = "level=9\nsprite=1\naudio=0\npause1=-20\npause2=45\ndirectory=0\nmidi=0\nvga=2\n";
    std::string allCrLf;
    // Only the line ends change, so both variants must give the same record; a carriage return may
    // not become part of a value.
    for (char c : all) allCrLf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    const SettingsRecord allValues = with([](SettingsRecord &s) {
        // pause1 is 0 although the file says -20, because negative pauses are raised to 0.
        s.level = 9, s.sprite = 1, s.audio = 0, s.pause1 = 0, s.pause2 = 45, s.directory = 0, s.midi = 0,
        s.vga = 2;
    });
    // clang-format off
    const FileCase cases[] = {
        {"only vga=2", "vga=2\n", with([](SettingsRecord &s) { s.vga = 2; }), 1, "./screens"},
        {"level=17 sets the screen", "level=17\n", with([](SettingsRecord &s) { s.level = 17; }), 17, "./screens"},
        {"a space before = is another name", "level =5\n", with([](SettingsRecord &s) { s.vga = 2; }), 1, "./screens"},
        {"an unknown name sets vga", "vga=2\nsound=1\n", SettingsRecord(), 1, "./screens"},
        {"vga=0", "vga=0\n", SettingsRecord(), 1, "./screens"},
        {"vga=-3", "vga=2\nvga=-3\n", SettingsRecord(), 1, "./screens"},
        {"vga=7", "vga=7\n", with([](SettingsRecord &s) { s.vga = 2; }), 1, "./screens"},
        {"not a number", "vga=2\nvga=two\nmidi=x\n", with([](SettingsRecord &s) { s.midi = 0; }), 1, "./screens"},
        {"every key", all, allValues, 9, "./easy"},
        {"every key, CR LF", allCrLf, allValues, 9, "./easy"},
        {"later lines win; value ends at a space", "pause2=  45 junk\nlevel=3\nlevel=4\n",
         with([](SettingsRecord &s) { s.pause2 = 45, s.level = 4; }), 4, "./screens"},
        {"lines without name or value are skipped", "vga=2\n\n=\n==\nlevel=\nlevel=   \nfoo\n=5\nvga=\r\nmidi=0\n",
         with([](SettingsRecord &s) { s.midi = 0, s.vga = 2; }), 1, "./screens"},
        {"a line of 99 characters ends a piece", std::string(99, 'x') + "midi=0\n",
         with([](SettingsRecord &s) { s.midi = 0; }), 1, "./screens"},
        {"98 characters do not", std::string(98, 'x') + "midi=0\n", SettingsRecord(), 1, "./screens"},
        {"directory other than 0 is the standard set", "directory=0\ndirectory=7\n", SettingsRecord(), 1,
         "./screens"},
        // Toggles become 0 or 1, so that the options menu can switch them off.
        {"toggles out of range", "sprite=5\naudio=2\nmidi=-2147483648\ndirectory=-1\n",
         with([](SettingsRecord &s) { s.sprite = 1; }), 1, "./screens"},
        {"toggles at zero", "sprite=0\naudio=0\nmidi=0\ndirectory=0\n",
         with([](SettingsRecord &s) { s.audio = 0, s.midi = 0, s.directory = 0; }), 1, "./easy"},
        // Pauses within the options menu's range: never a wait of days.
        {"pauses held in range", "pause1=2147483647\npause2=-7\n",
         with([](SettingsRecord &s) { s.pause1 = PauseMax, s.pause2 = 0; }), 1, "./screens"},
        {"huge level", "level=99999999999\n", with([](SettingsRecord &s) { s.level = LevelBound; }),
         LevelBound, "./screens"},
        {"very negative level", "level=-2147483648\n", with([](SettingsRecord &s) { s.level = -LevelBound; }),
         -LevelBound, "./screens"},
        {"level 0 and -5 stay", "level=-5\n", with([](SettingsRecord &s) { s.level = -5; }), -5, "./screens"},
        {"a 1 MB line is read in pieces", std::string(1 << 20, 'x') + "\nmidi=0\n",
         with([](SettingsRecord &s) { s.midi = 0; }), 1, "./screens"},
    };
    // clang-format on
    for (const FileCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Without this reset a level or directory from one row could pass into the next, such as
        // "./easy" into a row that expects "./screens".
        Settings = SettingsRecord();
        CurrentScreen = 1;
        strcpy(LevelDirectory, "./screens");
        write_file(SETTINGS_FILE_NAME, c.file);
        read_settings();
        EXPECT_EQ(describe(Settings), describe(c.expected));
        EXPECT_EQ(CurrentScreen, c.currentScreen);
        EXPECT_STREQ(LevelDirectory, c.levelDirectory);
        EXPECT_EQ(script.out, "");  // a file means no question
    }
}

// Only a lower-case y at the start selects 1 in these cases; a capital Y, an empty line and the
// end of input all select 2.
TEST_F(SettingsTest, NoFileAsksTheQuestion) {
    const struct {
        const char *input;
        int vga;
    } cases[] = {{"y\n", 1}, {"yes\n", 1}, {"Y\n", 2}, {"n\n", 2}, {"\n", 2}, {"", 2}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.input);
        Settings = SettingsRecord();
        // 0 is neither possible answer, so the check below proves that the question set the value;
        // the default of 1 would hide a missing "y".
        Settings.vga = 0;
        // Assigning to the same object keeps the pointer given to the platform valid while
        // clearing output and rests from the previous case.
        script = ScriptedPlatform();
        script.input = c.input;
        read_settings();
        EXPECT_EQ(Settings.vga, c.vga);
        EXPECT_EQ(script.rests, std::vector<int>{100});
    }
    // Holds the question just once, since every case began with a fresh script; this is the output
    // of the last one, with no input at all.
    EXPECT_EQ(script.out,
              "The game is designed to run in SVGA mode (640 x 480 x 8).\n"
              "Some video cards may not be able to run properly in SVGA mode\n"
              "in this game. If it is unable to switch to SVGA mode, then this\n"
              "game will revert to VGA mode (320 x 240 x 8) which is supported\n"
              "by all graphics boards. However, in some systems the game may\n"
              "crash on switching to SVGA mode. If this happens, then you should\n"
              "start the game in VGA mode.\n\n"
              "Do you wish to try the SVGA mode? Type y or n and press enter key:");
    EXPECT_EQ(read_file(SETTINGS_FILE_NAME), "<missing>");  // written only when leaving
}

TEST_F(SettingsTest, WrittenFileReadsBack) {
    // The answer n gives vga 2, which differs from the default, so the reading back below cannot
    // pass by accident.
    script.input = "n\n";
    read_settings();
    Settings.level = 12;
    Settings.pause1 = 25;
    char reason[WriteReasonSize];
    EXPECT_EQ(write_settings(reason), 0);
    EXPECT_EQ(read_file(SETTINGS_FILE_NAME),
              "level=12\nsprite=0\naudio=1\npause1=25\npause2=80\ndirectory=1\nmidi=1\nvga=2\n");
    // Copied before the reset, so the values compared afterwards can only have come from the file.
    SettingsRecord written = Settings;
    Settings = SettingsRecord();
    read_settings();
    EXPECT_EQ(describe(Settings), describe(written));
    EXPECT_EQ(CurrentScreen, 12);
}

TEST_F(SettingsTest, UnwritableFileGivesTheReason) {
    // A directory of that name cannot be replaced by the file.
    write_file(std::string(SETTINGS_FILE_NAME) + "/x", "kept");
    char reason[WriteReasonSize];
    // Failure is reported twice: by the return value of -1 and by the system's error text in the
    // caller's buffer.
    EXPECT_EQ(write_settings(reason), -1);
    EXPECT_STREQ(reason, strerror(EISDIR));
    EXPECT_EQ(read_file(std::string(SETTINGS_FILE_NAME) + "/x"), "kept");
}

// A name that is not a regular file is no settings file: the question is asked
// instead of a read that never ends (a FIFO without a writer, /dev/zero).
TEST_F(SettingsTest, NotARegularFileIsNoFile) {
    const char *targets[] = {"/dev/zero", "fifo", "dir"};
    mkfifo("fifo", 0600);
    mkdir("dir", 0700);
    for (const char *target : targets) {
        SCOPED_TRACE(target);
        // Removes the link and not its target. On the first pass there is nothing to remove, so
        // the result is not checked; later symlink would fail if the name still existed.
        unlink(SETTINGS_FILE_NAME);
        ASSERT_EQ(symlink(target, SETTINGS_FILE_NAME), 0);
        script = ScriptedPlatform();
        script.input = "y\n";
        Settings = SettingsRecord();
        Settings.vga = 0;
        read_settings();
        EXPECT_EQ(Settings.vga, 1);
        EXPECT_NE(script.out.find("Do you wish to try the SVGA mode?"), std::string::npos);
    }
}

// A settings file that is there but cannot be read (a loop of links here:
// unreadable even for root) is not taken for a missing one: no first-run
// question, the defaults, a line on stderr, and it is not replaced at the end.
TEST_F(SettingsTest, UnreadableFileIsLeftAlone) {
    // The link points to itself, so opening it fails with an error other than "no such file".
    ASSERT_EQ(symlink(SETTINGS_FILE_NAME, SETTINGS_FILE_NAME), 0);
    // An answer is ready, but y would give vga 1, the same as the default. The search for the
    // question in the output is therefore what shows that nothing was asked.
    script.input = "y\n";
    Settings = SettingsRecord();
    read_settings();
    SettingsFileUnreadable = 0;  // the next test starts as a run does
    EXPECT_EQ(script.out.find("Do you wish"), std::string::npos);
    EXPECT_EQ(script.err,
              "delvallg.ini cannot be read: Too many levels of symbolic links. The game uses the "
              "default settings and leaves the file as it is.\n");
    EXPECT_EQ(Settings.vga, 1);
    // With the flag set, write_settings returns 0, as for a successful write, yet must leave the
    // name untouched.
    SettingsFileUnreadable = 1;
    char reason[WriteReasonSize];
    EXPECT_EQ(write_settings(reason), 0);
    // Cleared before the ASSERT below, which leaves the test on failure and would otherwise carry
    // the flag into later tests.
    SettingsFileUnreadable = 0;
    struct stat st;
    // lstat looks at the link itself; stat would follow the loop and fail.
    ASSERT_EQ(lstat(SETTINGS_FILE_NAME, &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the file was replaced";
}

}  // namespace
