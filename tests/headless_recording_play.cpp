// SPDX-License-Identifier: GPL-2.0-or-later
// The recording in play: attempts at tiny screens through play_screen, with the
// deaths, restarts, playbacks, take-overs, loads and completions that write and
// read the recording and the screen's solution file.
#include <climits>
#include <unistd.h>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "present/present.h"
#include "support/tempdir.h"
#include "engine/recording.h"
#include "play/play.h"
#include "platform/platform.h"
#include "config/settings.h"
#include "support/headless_fixture.h"

namespace {

enum { CtrlL = 12 };

// Keys from a text, with specials appended by the callers.
std::vector<int> keys(const std::string &text, std::initializer_list<int> then = {}) {
    std::vector<int> k(text.begin(), text.end());
    k.insert(k.end(), then);
    return k;
}

struct PlayCase {
    const char *name;
    std::vector<std::string> rows;
    const char *keyLetters;
    const char *ownFile;  // the screen's solution file before the first attempt
    int moveLimit;
    std::vector<std::vector<int>> attempts;  // the screen is read again for each
    int takeOverAfter;                       // in the last attempt, the next key is typed ahead after
                                             // this many playback waits (-1: never)
    // After the last attempt (a completing explorer stays beside the exit):
    const char *outcome;  // "" = completed
    int explorerX, explorerY;
    const char *buffer;  // RecordBuffer's first bytes
    int available, mode;
    const char *storedFile;   // the solution file afterwards
    const char *completions;  // completion_screen kinds over all attempts
    int movesLeft;            // INT_MIN: not checked
};
void PrintTo(const PlayCase &c, std::ostream *os) { *os << c.name; }

const std::string Twenty = "     llllllllllllll)";              // 20 bytes that complete the corridor
const std::vector<std::string> Corridor = {"@:::::::::::::X"};  // the exit 14 steps right

// clang-format off
const PlayCase PlayCases[] = {
    // l, l, x, j and the j steps onto a mine: the replay stops after l, l.
    {"death_replays_all_but_the_last_two", {"@::", "::!"}, "kjhl", nullptr, 0,
     {keys("llxj"), keys("", {GKEY_F5, GKEY_ESC})}, -1,
     "quitting the game", 2, 0, "ll)j", 0, 1, "<missing>", "", INT_MIN},
    // l, j, F4: F5 replays both, then the typed h goes over the marker.
    {"restart_replay_then_type", {"@::", ":::"}, "kjhl", nullptr, 0,
     {keys("lj", {GKEY_F4}), keys("", {GKEY_F5, 'h', GKEY_ESC})}, -1,
     "quitting the game", 0, 1, "ljh", 0, 1, "<missing>", "", INT_MIN},
    // A key typed during the playback stops it and is recorded there.
    {"key_during_playback_takes_over", {"@::::", ":::::"}, "kjhl", nullptr, 0,
     {keys("llll", {GKEY_F4}), keys("", {GKEY_F5, 'j', GKEY_ESC})}, 2,
     "quitting the game", 2, 1, "lljl)", 0, 1, "<missing>", "", INT_MIN},
    // The first completion stores every key and the marker; loaded on the fresh
    // screen with Ctrl-L it replays to the exit, which stores nothing new and
    // says the kept solution stays.
    {"completion_stores_and_replays", {"@::", "  :", "  :X"}, "kjhl", nullptr, 0,
     {keys("lljjl"), keys("", {CtrlL, GKEY_F5})}, -1,
     "", 2, 2, "lljjl)", 0, 1, "lljjl)", "02", INT_MIN},
    {"twenty_bytes_kept_against_fifteen_keys", Corridor, "kjhl", Twenty.c_str(), 0,
     {keys("x" + std::string(14, 'l'))}, -1,
     "", 13, 0, " llllllllllllll)", 0, 1, Twenty.c_str(), "2", INT_MIN},
    {"twenty_bytes_replaced_by_fourteen_keys", Corridor, "kjhl", Twenty.c_str(), 0,
     {keys(std::string(14, 'l'))}, -1,
     "", 13, 0, "llllllllllllll)", 0, 1, "llllllllllllll)", "1", INT_MIN},
    // Under w, s, a, d a file's l and k move right and up, each using a move.
    {"file_letters_under_other_keys", {":::", "@::"}, "wsad", "lk", 10,
     {keys("", {CtrlL, GKEY_F5, GKEY_ESC})}, -1,
     "quitting the game", 1, 0, "lk)", 0, 1, "lk", "", 8},
    // Movement letters above 127 play back as the same keys that typed them.
    {"file_letters_under_high_letters", {":::", "@::"}, "\xe9\xe8\xe0\xf9", "lk", 10,
     {keys("", {CtrlL, GKEY_F5, GKEY_ESC})}, -1,
     "quitting the game", 1, 0, "lk)", 0, 1, "lk", "", 8},
};
// clang-format on

int WaitsLeft = -1;

// Makes the next scripted key a typed-ahead one after the given playback waits.
void take_over_hook(int) {
    if (WaitsLeft > 0 && --WaitsLeft == 0 && !test_script().keys.empty())
        test_script().keys.front().typedAhead = true;
}

class RecordingPlay : public HeadlessTest, public ::testing::WithParamInterface<PlayCase> {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        ASSERT_TRUE(temp.make("rp"));  // short enough for LevelDirectory
        dir = temp.path;
        strcpy(LevelDirectory, dir.c_str());
        std::filesystem::create_directory(dir + "/solu");
        SolutionStoreEnabled = 1;
    }
    void TearDown() override {
        temp.remove();
        strcpy(LevelDirectory, "./screens");
        strcpy(KeyLetters, "kjhl");
        WaitsLeft = -1;
    }
    std::string own_file(void) {
        std::ifstream in(dir + "/solu/path.1", std::ios::binary);
        if (!in) return "<missing>";
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    TempDir temp;
    std::string dir;
};

TEST_P(RecordingPlay, Attempts) {
    const PlayCase &c = GetParam();
    strcpy(KeyLetters, c.keyLetters);
    if (c.ownFile) std::ofstream(dir + "/solu/path.1", std::ios::binary) << c.ownFile;
    Attempt a;
    std::string completions;
    for (size_t i = 0; i < c.attempts.size(); i++) {
        load_screen(c.rows);
        write_screen_file(dir + "/screen.1", c.moveLimit);
        if (i + 1 == c.attempts.size() && c.takeOverAfter > 0) {
            WaitsLeft = c.takeOverAfter;
            test_script().waitHook = take_over_hook;
        }
        a = play(c.attempts[i], c.moveLimit);
        for (const PresentEvent &e : a.only({PresentEvent::Completion})) completions += std::to_string(e.a);
    }
    EXPECT_EQ(a.outcome, c.outcome);
    EXPECT_EQ(a.completed, !*c.outcome);
    EXPECT_EQ(a.state.explorerX, c.explorerX);
    EXPECT_EQ(a.state.explorerY, c.explorerY);
    EXPECT_EQ(std::string(RecordBuffer, strlen(c.buffer)), c.buffer);
    EXPECT_EQ(PlaybackAvailable, c.available);
    EXPECT_EQ(PlayMode, c.mode);
    EXPECT_EQ(own_file(), c.storedFile);
    EXPECT_EQ(completions, c.completions);
    if (c.movesLeft != INT_MIN) {
        EXPECT_EQ(a.state.movesLeft, c.movesLeft);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, RecordingPlay, ::testing::ValuesIn(PlayCases),
                         [](const ::testing::TestParamInfo<PlayCase> &info) {
                             return std::string(info.param.name);
                         });

// Past the buffer's end keys are no longer recorded, but a movement key still
// moves and uses its move.
class RecordingEdges : public HeadlessTest {};

TEST_F(RecordingEdges, FullRecordingStillMoves) {
    load_screen({"@:"});
    std::vector<int> k(RecordBufferSize, 'x');
    k.push_back('l');
    k.push_back(GKEY_ESC);
    Attempt a = play(k, 100);
    EXPECT_EQ(a.state.explorerX, 1);
    EXPECT_EQ(a.state.movesLeft, 99);
    EXPECT_EQ(RecordPos, RecordBufferSize);
    EXPECT_EQ(RecordBuffer[RecordBufferSize - 1], ' ');
}

// What a completion stores and says: the completion text only for a solution
// that was written; a recording too long to replay is never stored.
class CompletionStore : public RecordingPlay {};

TEST_F(CompletionStore, TextOnlyForAWrittenSolution) {
    load_screen({"@X"});
    write_screen_file(dir + "/screen.1");
    std::filesystem::remove_all(dir + "/solu");  // the solution cannot be written
    Attempt a = play("l");
    EXPECT_TRUE(a.completed);
    EXPECT_TRUE(a.only({PresentEvent::Completion}).empty()) << describe(a.events);
    auto boxes = a.only({PresentEvent::Message});
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Solution not saved in " + dir + "/solu/path.1: No such file or directory");

    std::filesystem::create_directory(dir + "/solu");
    load_screen({"@X"});
    write_screen_file(dir + "/screen.1");
    a = play("l");
    EXPECT_EQ(describe(a.only({PresentEvent::Completion})), "completion 0");
    EXPECT_EQ(own_file(), "l)");
}

// A 2 GiB (sparse) old solution: its size is held at INT_MAX, so the "old size
// - 5" rule cannot overflow, and any real solution is better.
TEST_F(CompletionStore, HugeOldSolutionIsReplaced) {
    std::string old = dir + "/solu/path.1";
    FILE *f = fopen(old.c_str(), "w");
    fclose(f);
    ASSERT_EQ(truncate(old.c_str(), 2147483648LL + 100), 0);
    EXPECT_EQ(solution_file_size(1), INT_MAX);
    load_screen({"@X"});
    write_screen_file(dir + "/screen.1");
    Attempt a = play("l");
    EXPECT_EQ(describe(a.only({PresentEvent::Completion})), "completion 1");
    EXPECT_EQ(own_file(), "l)");
}

TEST_F(CompletionStore, TooLongARecordingIsNotStoredAndTheBoxSaysSo) {
    load_screen({"@X"});
    write_screen_file(dir + "/screen.1");
    std::vector<int> k(RecordBufferSize, 'x');  // fills the buffer: the last key is lost
    k.push_back('l');
    Attempt a = play(k);
    EXPECT_TRUE(a.completed);
    EXPECT_EQ(describe(a.only({PresentEvent::Completion})), "completion " + std::to_string(SolutionTooLong));
    EXPECT_EQ(own_file(), "<missing>");

    // The longest file the reader takes whole: the keys and their marker in
    // SolutionReadMax bytes. One key more is not stored.
    for (int extra : {1, 0}) {
        load_screen({"@X"});
        std::vector<int> k(SolutionReadMax - 2 + extra, 'x');
        k.push_back('l');
        a = play(k);
        EXPECT_EQ(describe(a.only({PresentEvent::Completion})),
                  "completion " + std::to_string(extra ? SolutionTooLong : FirstSolution));
    }
    EXPECT_EQ(own_file().size(), (size_t)SolutionReadMax);
    RecordPos = 0;
    EXPECT_EQ(read_solution(1), SolutionReadMax);
}

// A restored game or a file loaded during the attempt: the keys of the
// completion must still replay from the screen's start before they replace a
// kept solution. The saved game carries the keys from the start, so a restored
// game that is completed stores them all; a mid-attempt load does not, and
// nothing is stored.
TEST_F(CompletionStore, RestoreOrLoadDuringTheAttemptStoresOnlyWhatReplays) {
    const std::vector<std::string> rows = {"########", "# @   *X"};
    const std::string kept = "       lllll)";  // completes in 12 keys
    std::ofstream(dir + "/solu/path.1", std::ios::binary) << kept;
    setenv("SAVENAME", (dir + "/game.sav").c_str(), 1);
    load_screen(rows, '#');
    write_screen_file(dir + "/screen.1");
    play(keys("llS", {GKEY_F4}));
    load_screen(rows, '#');
    Attempt a = play("Rlll");
    unsetenv("SAVENAME");
    EXPECT_TRUE(a.completed);
    EXPECT_EQ(describe(a.only({PresentEvent::Completion})), "completion " + std::to_string(BetterSolution));
    EXPECT_EQ(own_file(), "lllll)") << "the keys from the screen's start, not those since the restore";

    // l l, then a file loaded over the recording and played from where the
    // attempt stands: the recording now starts with the file's bytes.
    std::filesystem::remove(dir + "/solu/path.1");
    std::ofstream(dir + "/typed", std::ios::binary) << "  lllll)";
    Headless.promptAnswer = dir + "/typed";
    load_screen(rows, '#');
    a = play(keys("ll", {18, GKEY_F5}));
    EXPECT_TRUE(a.completed);
    EXPECT_EQ(describe(a.only({PresentEvent::Completion})),
              "completion " + std::to_string(SolutionNotFromStart));
    EXPECT_EQ(own_file(), "<missing>");
}

}  // namespace
