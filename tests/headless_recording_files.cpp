// SPDX-License-Identifier: GPL-2.0-or-later
// Solution files: the screen's own file and named files, their messages, the
// stored solution of a completed screen and when it is replaced.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>

#include "support/tempdir.h"
#include "engine/recording.h"
#include "engine/state.h"
#include "headless/headless.h"
#include "config/settings.h"
#include "config/music.h"
#include "play/play.h"
#include "present/present.h"

namespace {

class SolutionFiles : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(temp.make("rc"));  // short enough for LevelDirectory
        dir = temp.path;
        ASSERT_LT(dir.size(), sizeof LevelDirectory);
        strcpy(LevelDirectory, dir.c_str());
        std::filesystem::create_directory(dir + "/solu");
        reset_play_state();
        reset_recording();
        SolutionStoreEnabled = 1;
        Settings = SettingsRecord();
        strcpy(KeyLetters, "kjhl");
        reset_headless();
        Headless.log = true;
        Headless.messagesToStderr = false;
    }
    void TearDown() override {
        temp.remove();
        strcpy(LevelDirectory, "./screens");
        strcpy(KeyLetters, "kjhl");
        RecordPos = RecordEnd = 0;
        SolutionStoreEnabled = 1;
    }

    std::string own(int n) { return dir + "/solu/path." + std::to_string(n); }
    void write_file(const std::string &path, const std::string &content) {
        std::ofstream(path, std::ios::binary) << content;
    }
    std::string read_file(const std::string &path) {
        std::ifstream in(path, std::ios::binary);
        if (!in) return "<missing>";
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Screen n: the explorer with the exit `steps` cells to his right, so that
    // that many l complete it from its start.
    void write_corridor(int n, int steps) {
        write_file(dir + "/screen." + std::to_string(n), "@" + std::string(steps - 1, ' ') + "X\n");
    }
    void record(const char *keys) {
        for (const char *k = keys; *k; k++) record_byte(*k);
    }
    // The events of one kind, as "text" (or the number for completions).
    std::string events(PresentEvent::Kind kind) {
        std::string s;
        for (const PresentEvent &e : Headless.events) {
            if (e.kind != kind) continue;
            if (!s.empty()) s += "|";
            s += kind == PresentEvent::Completion || kind == PresentEvent::Sound ? std::to_string(e.a)
                                                                                 : e.text;
        }
        return s;
    }

    TempDir temp;
    std::string dir;
};

// Loading: each outcome with its message, result and what it leaves in the buffer.
struct LoadCase {
    const char *name;
    int n;             // read_solution's argument; < 1 takes Headless.promptAnswer
    const char *file;  // "own", "typed", "missing", "dir"
    const char *content;
    int result;
    const char *message, *label;  // label: the prompt's caption comes first
    const char *bufferStart;      // the buffer's first bytes afterwards ('.' zero)
    int end;                      // RecordEnd afterwards (it starts at 3)
};
void PrintTo(const LoadCase &c, std::ostream *os) { *os << c.name; }

// clang-format off
const LoadCase LoadCases[] = {
    {"own_file", 4, "own", "lljjl)", 6, "", "Read in 6 moves.", "lljjl)).", 6},
    {"typed_name", 0, "typed", "k j", 3, "", "solution file name to load:|Read in 3 moves.", "k j).", 3},
    {"own_missing", 4, "missing", "", -1, "No solution file available yet.", "", "old", 3},
    {"typed_missing", 0, "missing", "", -1, "File cannot be opened for reading.",
     "solution file name to load:", "old", 3},
    // Nothing loaded: the recording stays as it was and no playback is offered.
    {"empty", 4, "own", "", -1, "File empty.", "", "old", 3},
    {"directory", 0, "dir", "", -1, "File cannot be opened for reading.", "solution file name to load:",
     "old", 3},
    {"fifo", 0, "fifo", "", -1, "File cannot be opened for reading.", "solution file name to load:",
     "old", 3},
    // Only what the game records: a shared "lS" must not become a save command.
    {"command_byte", 4, "own", "lS", -1, "Not a solution file: byte 2 is not a move.", "", "old", 3},
    {"escape_byte", 4, "own", "kk\033", -1, "Not a solution file: byte 3 is not a move.", "", "old", 3},
};
// clang-format on

class SolutionLoad : public SolutionFiles, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(SolutionLoad, ReportsAndFills) {
    const LoadCase &c = GetParam();
    memcpy(RecordBuffer, "old", 3);
    RecordEnd = 3;
    RecordPos = 2;
    std::string path = c.n > 0 ? own(c.n) : dir + "/named";
    if (!strcmp(c.file, "dir"))
        std::filesystem::create_directory(path);
    else if (!strcmp(c.file, "fifo"))
        mkfifo(path.c_str(), 0600);
    else if (strcmp(c.file, "missing"))
        write_file(path, c.content);
    Headless.promptAnswer = path;

    EXPECT_EQ(read_solution(c.n), c.result);
    EXPECT_EQ(events(PresentEvent::Message), c.message);
    EXPECT_EQ(events(PresentEvent::Prompt), c.n > 0 ? "" : "solution file name to load:");
    // The prompt's caption, then the notice of what was read.
    std::string caption = events(PresentEvent::Label), notice = events(PresentEvent::Notice);
    EXPECT_EQ(caption.empty() || notice.empty() ? caption + notice : caption + "|" + notice, c.label);
    std::string start;
    for (size_t i = 0; i < strlen(c.bufferStart); i++) start += RecordBuffer[i] ? RecordBuffer[i] : '.';
    EXPECT_EQ(start, c.bufferStart);
    EXPECT_EQ(RecordEnd, c.end);
    EXPECT_EQ(RecordPos, 2) << "loading never moves RecordPos";
}

INSTANTIATE_TEST_SUITE_P(Cases, SolutionLoad, ::testing::ValuesIn(LoadCases),
                         [](const ::testing::TestParamInfo<LoadCase> &info) {
                             return std::string(info.param.name);
                         });

// The reader takes a file whole or not at all: SolutionReadMax bytes leave the
// last byte for the marker, one more is refused and the recording stays. The
// writer never makes a file the reader would refuse, nor an empty one.
TEST_F(SolutionFiles, FilesAreReadAndWrittenWholeOrNotAtAll) {
    write_file(own(2), std::string(SolutionReadMax, 'l') + "XYZ");
    memcpy(RecordBuffer, "jj", 2);
    EXPECT_EQ(read_solution(2), -1);
    EXPECT_EQ(events(PresentEvent::Message), "Not a solution file: more than 8191 moves.");
    EXPECT_EQ(std::string(RecordBuffer, 3), std::string("jj\0", 3));

    reset_headless();
    Headless.log = true;
    write_file(own(2), std::string(SolutionReadMax - 1, 'l') + ")");
    EXPECT_EQ(read_solution(2), SolutionReadMax);
    EXPECT_EQ(events(PresentEvent::Notice), "Read in 8191 moves.");
    EXPECT_EQ(RecordBuffer[SolutionReadMax], EndMarker);
    // Written back, it is the same file, byte for byte.
    std::filesystem::remove(own(2));
    EXPECT_EQ(write_solution(2), 0);
    EXPECT_EQ(read_file(own(2)), std::string(SolutionReadMax - 1, 'l') + ")");

    // A full recording is one byte too long for a file; an empty one has
    // nothing to write. Either way the kept file stays and the box says why.
    for (int end : {(int)RecordBufferSize, 0}) {
        reset_headless();
        Headless.log = true;
        memset(RecordBuffer, 'l', RecordBufferSize);
        RecordEnd = end;
        EXPECT_EQ(write_solution(2), -1);
        EXPECT_EQ(events(PresentEvent::Message),
                  end ? "More than 8191 moves recorded: too long for a solution file."
                      : "Nothing is recorded yet: no file written.");
        EXPECT_EQ(read_file(own(2)), std::string(SolutionReadMax - 1, 'l') + ")");
    }
}

// The writer keeps canonical letters, spaces and markers up to RecordEnd, and
// creates the file rw-r--r--.
TEST_F(SolutionFiles, WriteKeepsMovesUpToTheEnd) {
    memcpy(RecordBuffer, "lq\n j)kx)hh", 11);
    RecordEnd = 9;  // the last "hh" is behind the end
    mode_t old = umask(0);
    write_solution(3);
    umask(old);
    EXPECT_EQ(read_file(own(3)), "l j)k)");
    struct stat st;
    ASSERT_EQ(stat(own(3).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
    EXPECT_EQ(events(PresentEvent::Message), "");
}

TEST_F(SolutionFiles, WriteToATypedNameAndItsFailure) {
    record("lj");
    Headless.promptAnswer = dir + "/mine";
    write_solution(-1);
    EXPECT_EQ(events(PresentEvent::Prompt), "Save solution file name:");
    EXPECT_EQ(read_file(dir + "/mine"), "lj");

    Headless.promptAnswer = dir + "/no/such/dir/mine";
    EXPECT_EQ(write_solution(-1), -1);
    EXPECT_EQ(events(PresentEvent::Message),
              "Solution not saved in " + dir + "/no/such/dir/mine: No such file or directory");
}

// Recorded under other movement keys, the file holds k, j, h, l; loaded under
// w, s, a, d, its k plays as w and so moves up.
TEST_F(SolutionFiles, FilesKeepTheirMovesUnderOtherKeys) {
    strcpy(KeyLetters, "wsad");
    record("dsaw ");
    write_solution(5);
    EXPECT_EQ(read_file(own(5)), "ljhk ");

    write_file(own(6), "kl");
    ASSERT_EQ(read_solution(6), 2);
    PlayMode = PlaybackMode;
    RecordPos = 0;
    EXPECT_EQ(play_next_byte(), 'w');
    EXPECT_EQ(play_next_byte(), 'd');
    EXPECT_EQ(play_next_byte(), EndMarker);
}

// Completion stores the attempt's keys and the marker when there is no file,
// or when the old file is more than five bytes longer than the new keys, or no
// longer completes the screen; its box says which, or that the kept file stays.
struct CompleteCase {
    const char *name;
    const char *oldFile;  // nullptr: none
    int keys;             // keys of the completing attempt ('l' each)
    bool stored;
    const char *completion;  // completion_screen kinds shown
};
void PrintTo(const CompleteCase &c, std::ostream *os) { *os << c.name; }

// clang-format off
const CompleteCase CompleteCases[] = {
    {"first_solution", nullptr, 5, true, "0"},
    {"empty_file_counts_as_none", "", 5, true, "0"},
    {"twenty_against_fifteen", "    lllllllllllllll)", 15, false, "2"},
    {"twenty_against_fourteen", "    lllllllllllllll)", 14, true, "1"},
    // A kept file that no longer completes the screen counts as none.
    {"stale_twenty_against_fifteen", "jjjjjjjjjjjjjjjjjjj)", 15, true, "1"},
};
// clang-format on

class SolutionComplete : public SolutionFiles, public ::testing::WithParamInterface<CompleteCase> {};

TEST_P(SolutionComplete, StoresOnlyFirstOrBetter) {
    const CompleteCase &c = GetParam();
    if (c.oldFile) write_file(own(7), c.oldFile);
    write_corridor(7, c.keys);
    // An earlier, longer attempt left bytes behind; they are not stored.
    memset(RecordBuffer, 'k', 40);
    RecordEnd = 40;
    record(std::string(c.keys, 'l').c_str());
    PlayMode = PlaybackMode;
    PlaybackAvailable = 1;
    finish_completion(7);
    std::string expected = c.stored ? std::string(c.keys, 'l') + ")" : (c.oldFile ? c.oldFile : "<missing>");
    EXPECT_EQ(read_file(own(7)), expected);
    EXPECT_EQ(events(PresentEvent::Completion), c.completion);
    EXPECT_EQ(events(PresentEvent::Sound), std::to_string(ScreenCompleted));
    EXPECT_EQ(PlayMode, KeyboardMode);
    EXPECT_EQ(PlaybackAvailable, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, SolutionComplete, ::testing::ValuesIn(CompleteCases),
                         [](const ::testing::TestParamInfo<CompleteCase> &info) {
                             return std::string(info.param.name);
                         });

// The stored solution of l, l, j, j, l loads whole and replays to the exit.
TEST_F(SolutionFiles, StoredSolutionReplaysEveryKey) {
    write_file(dir + "/screen.1", "@::\n  :\n  :X\n");
    record("lljjl");
    finish_completion(1);
    EXPECT_EQ(solution_file_size(1), 6);
    RecordPos = 0;
    EXPECT_EQ(read_solution(1), 6);
    EXPECT_EQ(events(PresentEvent::Notice), "Read in 6 moves.");
    PlayMode = PlaybackMode;
    std::string played;
    for (int i = 0; i < 6; i++) played += (char)play_next_byte();
    EXPECT_EQ(played, "lljjl)");
}

// Without a store (the replay tool) the messages come as in the game, no file.
TEST_F(SolutionFiles, NoStoreWritesNothing) {
    SolutionStoreEnabled = 0;
    Settings.audio = 0;
    record("ll");
    finish_completion(8);
    EXPECT_EQ(read_file(own(8)), "<missing>");
    EXPECT_EQ(events(PresentEvent::Completion), "0");
    EXPECT_EQ(events(PresentEvent::Sound), "") << "no sound with audio off";
    EXPECT_EQ(solution_file_size(8), 0);
}

}  // namespace
