// SPDX-License-Identifier: GPL-2.0-or-later
// Saved games: the file byte for byte, a round trip with baby monsters, the
// names and prompts, and every refused file leaving the game as it was.
#include <climits>
#include <unistd.h>
#include <sys/stat.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/tempdir.h"
#include "engine/monsters.h"
#include "engine/state.h"
#include "headless/headless.h"
#include "platform/platform.h"
#include "platform/scripted.h"
#include "screen/grid.h"
#include "engine/recording.h"
#include "play/play.h"
#include "config/settings.h"

namespace {

// The tests save a game into a temporary directory, check the file's bytes, and restore it over
// another game's state. SavedGames::SetUp builds the world that save_game writes: the grid, the
// name, the baby monsters and Game are globals, while the four numbers are passed in. The restore
// helper reads into the fixture's own members, and play_elsewhere runs between the two so that
// values left standing cannot pass for restored ones. Success and refusal are both judged by
// comparing Snapshots, and the window texts come from the events that Headless logs.
struct Baby {
    int x, y, dx, dy;
    char under;
    bool operator==(const Baby &o) const {
        return x == o.x && y == o.y && dx == o.dx && dy == o.dy && under == o.under;
    }
};

// Walks from the node after head up to and including lastActive. Nodes behind lastActive are left
// out, so spare nodes do not count as a difference. lastActive pointing at head means an empty
// list and gives an empty vector.
std::vector<Baby> babies(void) {
    std::vector<Baby> v;
    if (MonsterList.lastActive == &MonsterList.head) return v;
    for (BabyMonster *m = MonsterList.head.next; m; m = m->next) {
        v.push_back({m->x, m->y, m->dx, m->dy, m->under});
        if (m == MonsterList.lastActive) break;
    }
    return v;
}

// Everything a restore may replace, to compare before and after.
struct Snapshot {
    // The grid is held with its line feed column, so a damaged row end counts as a change too.
    std::string grid, name;
    std::vector<int> explorer;
    std::vector<Baby> monsters;
    int screen, score, audio, moves;
    bool operator==(const Snapshot &o) const {
        return grid == o.grid && name == o.name && explorer == o.explorer && monsters == o.monsters &&
               screen == o.screen && score == o.score && audio == o.audio && moves == o.moves;
    }
};

class SavedGames : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(temp.make("sg"));
        dir = temp.path;
        path = dir + "/game.sav";
        // The level set in force has the screens these games are saved on.
        ASSERT_LT(dir.size(), sizeof LevelDirectory);
        strcpy(LevelDirectory, dir.c_str());
        for (int n : {1, 2, 3, 4, 5, 9, 12, 300, 70003})
            write_file(dir + "/screen." + std::to_string(n), "@\n");
        if (!RecordBuffer) allocate_record_buffer();
        memset(RecordBuffer, 0, RecordBufferSize);
        RecordPos = RecordEnd = 0;
        setenv("SAVENAME", path.c_str(), 1);
        reset_headless();
        Headless.log = true;
        Headless.messagesToStderr = false;
        script = ScriptedPlatform();
        platform_use_script(&script);
        MonsterAllocationsAllowed = -1;
        discard_monster_list();
        // A screen with three baby monsters, saved in list order.
        for (int r = 0; r < GridRows; r++) {
            memset(ScreenGrid[r], r == 0 || r == GridRows - 1 ? '#' : ':', GridCols);
            ScreenGrid[r][GridCols] = '\n';
        }
        ScreenGrid[4][10] = '@';
        const Baby three[] = {{3, 2, 1, 0, ' '}, {1, 5, 0, -1, ':'}, {7, 7, -1, 0, '+'}};
        for (const Baby &b : three) {
            BabyMonster *m = add_baby_monster(b.x, b.y);
            ASSERT_NE(m, nullptr);
            m->dx = b.dx;
            m->dy = b.dy;
            m->under = b.under;
            ScreenGrid[b.y][b.x] = 'S';
        }
        strcpy(ScreenName, "The Pit\n");
        Game = GameState();
        Game.explorerX = Game.placedX = 10;
        Game.explorerY = Game.placedY = 4;
        Game.monsterX = Game.monsterY = -2;
        Game.diamondsNeeded = 12;
        Game.diamondsCollected = 5;
        explorer = Game;
        screen = 1;
        score = 0;
        audio = 1;
        moves = 0;
    }
    void TearDown() override {
        unsetenv("SAVENAME");
        MonsterAllocationsAllowed = -1;
        discard_monster_list();
        platform_use_terminal();
        strcpy(LevelDirectory, "./screens");
        RecordPos = RecordEnd = 0;
        temp.remove();
    }

    std::string read_file(const std::string &p) {
        std::ifstream in(p, std::ios::binary);
        // A marker instead of an empty string, so that a missing file cannot be taken for an empty
        // one.
        if (!in) return "<missing>";
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    void write_file(const std::string &p, const std::string &content) {
        // The stream is a temporary: it is flushed and closed at the end of this statement, before
        // a test reads the file again.
        std::ofstream(p, std::ios::binary) << content;
    }
    // Joins the texts of one kind of event with "|" in the order logged. An empty result means
    // there was no such event, or only ones without text.
    std::string messages(PresentEvent::Kind kind) {
        std::string s;
        for (const PresentEvent &e : Headless.events)
            if (e.kind == kind) s += (s.empty() ? "" : "|") + e.text;
        return s;
    }
    int restore(void) { return restore_game(&screen, &score, &audio, &moves, &explorer); }
    Snapshot snapshot(void) {
        const SavedExplorerState &e = explorer;
        // The length is given, so a zero byte in the grid does not end the copy early.
        return {std::string(&ScreenGrid[0][0], GridBytes),
                ScreenName,
                {e.explorerX, e.explorerY, e.placedX, e.placedY, e.arrivalX, e.arrivalY, e.monsterX,
                 e.monsterY, e.diamondsNeeded, e.diamondsCollected},
                babies(),
                screen,
                score,
                audio,
                moves};
    }
    // Makes the current state another game's: grid, name, monsters, explorer.
    void play_elsewhere(void) {
        // Only the 40 symbols of each row are overwritten; the line feeds from SetUp stay.
        for (int r = 0; r < GridRows; r++) memset(ScreenGrid[r], ' ', GridCols);
        strcpy(ScreenName, "Elsewhere\n");
        discard_monster_list();
        // Exactly one active node remains, which the allocation failure test counts on: a file
        // with three babies then needs two more.
        add_baby_monster(20, 9);
        explorer = SavedExplorerState();
        explorer.explorerX = explorer.placedX = 30;
        explorer.explorerY = explorer.placedY = 3;
        screen = 9;
        score = 77;
        audio = 0;
        moves = 12;
    }

    ScriptedPlatform script;
    TempDir temp;
    std::string dir, path;
    SavedExplorerState explorer;
    int screen, score, audio, moves;
};

// Without the cast a byte such as 0xFF could widen as a negative char and spoil the bits above it.
unsigned u8(const std::string &f, size_t at) { return (unsigned char)f[at]; }
// The low byte comes first, and the cast to short brings back the sign: FF 7F gives 32767 and FF
// FF gives -1.
int le16(const std::string &f, size_t at) { return (short)(u8(f, at) | u8(f, at + 1) << 8); }
// Four bytes, lowest first: 123456 is 0x1E240 and stands in the file as 40 E2 01 00.
int le32(const std::string &f, size_t at) {
    return (int)(u8(f, at) | u8(f, at + 1) << 8 | u8(f, at + 2) << 16 | (unsigned)u8(f, at + 3) << 24);
}

TEST_F(SavedGames, FileLayoutByteForByte) {
    memcpy(RecordBuffer, "lj l", 4);
    RecordPos = 3;                        // the keys from the screen's start
    save_game(70000 + 3, 123456, 1, -1);  // a screen number beyond 16 bits
    std::string f = read_file(path);
    ASSERT_EQ(f.size(), 712u + 84u + 8u + 4u + 3u);
    EXPECT_EQ(le16(f, 0) & 0xffff, 70003 & 0xffff);
    EXPECT_EQ(le16(f, 2), 1);
    EXPECT_EQ(le32(f, 4), 123456);
    EXPECT_EQ(le16(f, 8), 1);
    EXPECT_EQ(le16(f, 10), -1);
    EXPECT_EQ(le16(f, 12), 3);
    EXPECT_EQ(le16(f, 14), 0x101) << "the standard set, keys follow";
    EXPECT_EQ(f.compare(16, GridBytes, std::string(&ScreenGrid[0][0], GridBytes)), 0);
    const int fields[] = {10, 4, 10, 4, -1, -1, -2, -2, 12, 5};
    for (int i = 0; i < 10; i++) EXPECT_EQ(le32(f, 672 + 4 * i), fields[i]) << "field " << i;
    // The second baby monster's record: x, y, dx, dy, under, then zeros.
    const size_t r = 712 + 28;
    EXPECT_EQ(le32(f, r), 1);
    EXPECT_EQ(le32(f, r + 4), 5);
    EXPECT_EQ(le32(f, r + 8), 0);
    EXPECT_EQ(le32(f, r + 12), -1);
    EXPECT_EQ(f[r + 16], ':');
    EXPECT_EQ(f.substr(r + 17, 11), std::string(11, '\0'));
    EXPECT_EQ(f.substr(712 + 84, 8), "The Pit\n");
    EXPECT_EQ(le32(f, 712 + 84 + 8), 3);
    EXPECT_EQ(f.substr(712 + 84 + 12), "lj ");
    EXPECT_EQ(messages(PresentEvent::Notice), "Game saved.");
    EXPECT_EQ(messages(PresentEvent::Prompt), "") << "SAVENAME names the file";
}

// Saved, then restored over another game: everything comes back, the baby
// monsters in their order with their directions and covered symbols.
struct RoundTrip {
    const char *name;
    int screen, score, audio, moves;
    int restoredMoves;  // moves left keep 16 bits: unlimited stays so, a limit is held
};
void PrintTo(const RoundTrip &c, std::ostream *os) { *os << c.name; }
// clang-format off
const RoundTrip RoundTrips[] = {
    {"no_limit_stays_negative", 3, 1500, 1, -5, -1},
    {"no_limit_after_40000_moves", 3, 1500, 1, -40001, -1},
    {"audio_off_and_a_limit", 12, 0, 0, 250, 250},
    {"limit_beyond_16_bits", 12, 0, 0, 40000, 32767},
    {"large_screen_number", 300, -20, 1, 0, 0},
    {"screen_number_beyond_16_bits", 70003, 0, 1, 0, 0},
};
// clang-format on

class SavedGameRoundTrip : public SavedGames, public ::testing::WithParamInterface<RoundTrip> {};

TEST_P(SavedGameRoundTrip, RestoresWhatWasSaved) {
    const RoundTrip &c = GetParam();
    save_game(c.screen, c.score, c.audio, c.moves);
    // The members take the values expected after the restore, so the snapshot below is the
    // expectation. Only moves may differ from what was passed to save_game: 40000 is expected back
    // as 32767, and -40001 as -1.
    screen = c.screen;
    score = c.score;
    audio = c.audio;
    moves = c.restoredMoves;
    Snapshot saved = snapshot();
    play_elsewhere();
    ASSERT_EQ(restore(), 0) << messages(PresentEvent::Message);
    EXPECT_TRUE(snapshot() == saved);
    // Compared with literal values as well, because both snapshots depend on the same list. The
    // extra parentheses keep the commas inside the braces from splitting the macro's arguments.
    EXPECT_EQ(babies(), (std::vector<Baby>{{3, 2, 1, 0, ' '}, {1, 5, 0, -1, ':'}, {7, 7, -1, 0, '+'}}));
    EXPECT_EQ(messages(PresentEvent::Message), "");
}

INSTANTIATE_TEST_SUITE_P(Cases, SavedGameRoundTrip, ::testing::ValuesIn(RoundTrips),
                         [](const ::testing::TestParamInfo<RoundTrip> &info) {
                             // Used as part of the test's name, so a case name must be unique and
                             // made of letters, digits and underscores.
                             return std::string(info.param.name);
                         });

TEST_F(SavedGames, RestoreSwitchesTheCurrentScreen) {
    save_game(5, 0, 1, -1);
    CurrentScreen = 2;
    // Passes the game's own globals instead of the fixture's members, so the restore itself moves
    // the game from screen 2 to screen 5.
    ASSERT_EQ(restore_game(&CurrentScreen, &score, &Settings.audio, &moves, &explorer), 0);
    EXPECT_EQ(CurrentScreen, 5);
    // TearDown does not reset this global, so it is put back here for later tests.
    CurrentScreen = 1;
}

TEST_F(SavedGames, FileEndingAfterTheRecordsIsNameless) {
    save_game(1, 0, 1, -1);
    std::string f = read_file(path);
    write_file(path, f.substr(0, 712 + 84));  // no name, and so no keys either
    strcpy(ScreenName, "Old name\n");
    ASSERT_EQ(restore(), 0);
    EXPECT_EQ(ScreenName[0], '#');
}

TEST_F(SavedGames, NameLineStopsAtItsLineFeedOrSixtyCharacters) {
    save_game(1, 0, 1, -1);
    std::string f = read_file(path).substr(0, 712 + 84);
    f[15] = 0;  // an older file: the name runs to the end
    write_file(path, f + "Two\nlines");
    ASSERT_EQ(restore(), 0);
    EXPECT_STREQ(ScreenName, "Two\n");
    write_file(path, f + std::string(70, 'n'));
    ASSERT_EQ(restore(), 0);
    EXPECT_EQ(std::string(ScreenName), std::string(60, 'n'));
}

// Each refused file: its message, the result -1, and nothing changed.
struct Refusal {
    const char *name;
    size_t length;  // the file cut to this length (0: whole)
    size_t at;      // a 32-bit field to set, or a byte when width is 1
    int width, value;
    const char *message;  // %s: the file name
};
void PrintTo(const Refusal &c, std::ostream *os) { *os << c.name; }

const size_t Explorer = 672, Records = 712;
// clang-format off
const Refusal Refusals[] = {
    {"short_header", 15, 0, 0, 0, "Read error on %s"},
    {"short_grid", 100, 0, 0, 0, "Read error on %s"},
    {"short_explorer_state", 711, 0, 0, 0, "Read error on %s"},
    {"short_record", Records + 28 + 27, 0, 0, 0, "Monster read error"},
    {"records_missing", Records, 0, 0, 0, "Monster read error"},
    {"explorer_outside", 0, Explorer + 0, 4, 40, "Read error on %s"},
    {"explorer_none", 0, Explorer + 4, 4, -1, "Read error on %s"},
    {"placed_outside", 0, Explorer + 12, 4, 16, "Read error on %s"},
    {"arrival_half_none", 0, Explorer + 16, 4, 3, "Read error on %s"},
    {"monster_bad_none", 0, Explorer + 24, 4, -3, "Read error on %s"},
    {"monster_half_killed", 0, Explorer + 28, 4, 5, "Read error on %s"},
    {"record_outside", 0, Records + 28 + 4, 4, 16, "Read error on %s"},
    {"record_diagonal", 0, Records + 12, 4, 1, "Read error on %s"},  // dx 1, dy 1
    {"record_standing", 0, Records + 8, 4, 0, "Read error on %s"},   // dx 0, dy 0
    // |dx| + |dy| of these would overflow; the direction must still be refused.
    {"record_dx_int_max", 0, Records + 8, 4, INT_MAX, "Read error on %s"},
    {"record_dx_int_min", 0, Records + 8, 4, INT_MIN, "Read error on %s"},
    {"record_covers_zero", 0, Records + 56 + 16, 1, 0, "Read error on %s"},
    {"more_records_than_cells", 0, 12, 2, 641, "Read error on %s"},
    {"negative_count", 0, 12, 2, -1, "Read error on %s"},
    // A screen number below 1 would open the solution-name prompt at completion.
    {"screen_number_zero", 0, 0, 2, 0, "Read error on %s"},
    {"screen_number_negative", 0, 0, 2, -3, "Read error on %s"},
    // A game goes on only as the screen it was saved on.
    {"screen_not_in_the_set", 0, 0, 2, 8, "Cannot restore %s: this level set has no screen 8."},
    {"screen_high_bits", 0, 2, 2, 0x10, "Cannot restore %s: this level set has no screen 1048580."},
    {"other_level_set", 0, 14, 2, 0x102, "Cannot restore %s: it is a game of the training levels."},
    {"keys_cut_short", 712 + 84 + 8 + 4 + 1, 0, 0, 0, "Read error on %s"},
    {"keys_count_beyond_the_buffer", 0, 712 + 84 + 8, 4, 8193, "Read error on %s"},
    {"keys_count_negative", 0, 712 + 84 + 8, 4, -1, "Read error on %s"},
    {"key_no_move", 0, 712 + 84 + 8 + 4, 1, 'x', "Read error on %s"},
    {"grid_byte_zero", 0, 16 + 41 * 7 + 39, 1, 0, "Read error on %s"},
};
// clang-format on

class SavedGameRefusal : public SavedGames, public ::testing::WithParamInterface<Refusal> {};

TEST_P(SavedGameRefusal, ChangesNothing) {
    const Refusal &c = GetParam();
    memcpy(RecordBuffer, "ll", 2);
    RecordPos = 2;
    save_game(4, 900, 1, 30);
    RecordPos = 0;
    std::string f = read_file(path);
    if (c.length) f = f.substr(0, c.length);
    for (int i = 0; i < c.width; i++) f[c.at + i] = (char)((unsigned)c.value >> (8 * i));
    write_file(path, f);
    play_elsewhere();
    Snapshot before = snapshot();
    Headless.events.clear();

    EXPECT_EQ(restore(), -1);
    char expected[600];
    snprintf(expected, sizeof expected, c.message, path.c_str());
    EXPECT_EQ(messages(PresentEvent::Message), expected);
    EXPECT_TRUE(snapshot() == before);
    EXPECT_EQ(RecordPos, 0) << "the recording is untouched";
}

INSTANTIATE_TEST_SUITE_P(Cases, SavedGameRefusal, ::testing::ValuesIn(Refusals),
                         [](const ::testing::TestParamInfo<Refusal> &info) {
                             return std::string(info.param.name);
                         });

TEST_F(SavedGames, MonsterAllocFailureChangesNothing) {
    save_game(4, 900, 1, 30);
    play_elsewhere();  // one node in the list: two more are needed
    // One allocation is granted where two are needed. The list must compare equal even if the
    // first had already succeeded.
    MonsterAllocationsAllowed = 1;
    Snapshot before = snapshot();
    EXPECT_EQ(restore(), -1);
    EXPECT_EQ(messages(PresentEvent::Message), "Monster alloc error");
    EXPECT_TRUE(snapshot() == before);
}

TEST_F(SavedGames, MissingFileAndFailedWrites) {
    // Nothing has been saved yet in this test, so the path names no file.
    EXPECT_EQ(restore(), -1);
    EXPECT_EQ(messages(PresentEvent::Message), "Cannot find file " + path);

    // A directory that does not exist: the system's reason in the window and
    // on stderr, and no "Game saved.".
    std::string bad = dir + "/no/such.sav";
    setenv("SAVENAME", bad.c_str(), 1);
    Headless.events.clear();
    save_game(1, 0, 1, -1);
    EXPECT_EQ(script.err, "Write error on '" + bad + "': No such file or directory\n");
    EXPECT_EQ(messages(PresentEvent::Message), "Write error on '" + bad + "': No such file or directory");
    EXPECT_EQ(messages(PresentEvent::Notice), "");
    // A failed save must not create the missing directory either.
    EXPECT_FALSE(std::filesystem::exists(dir + "/no"));

    // A device is never replaced by a saved game.
    Headless.events.clear();
    setenv("SAVENAME", "/dev/full", 1);
    save_game(1, 0, 1, -1);
    EXPECT_EQ(messages(PresentEvent::Message), "Write error on '/dev/full': not a regular file");
    EXPECT_EQ(messages(PresentEvent::Notice), "");
    struct stat st;
    ASSERT_EQ(stat("/dev/full", &st), 0);
    // Still a character device: a save that renamed a finished file over the name would have left
    // a regular file here.
    EXPECT_TRUE(S_ISCHR(st.st_mode));
}

// Without SAVENAME the prompts ask for the names, used as typed.
TEST_F(SavedGames, PromptsWithoutSavename) {
    unsetenv("SAVENAME");
    Headless.promptAnswer = dir + "/typed.sav";
    save_game(2, 10, 1, -1);
    EXPECT_EQ(messages(PresentEvent::Prompt), "Save game file name:");
    EXPECT_EQ(read_file(dir + "/typed.sav").size(), 712u + 84u + 8u + 4u);
    EXPECT_EQ(restore(), 0);
    EXPECT_EQ(messages(PresentEvent::Prompt), "Save game file name:|Restore game file name:");
    EXPECT_EQ(screen, 2);
}

// ESC at the prompt: nothing is written or read, and no box follows.
TEST_F(SavedGames, EscapedPromptsDoNothing) {
    unsetenv("SAVENAME");
    Headless.promptAnswer = "\033";
    save_game(2, 10, 1, -1);
    Snapshot before = snapshot();
    EXPECT_EQ(restore(), -1);
    EXPECT_TRUE(snapshot() == before);
    EXPECT_EQ(messages(PresentEvent::Message), "");
    EXPECT_EQ(messages(PresentEvent::Label), "Save game file name:|Restore game file name:");
    for (const auto &entry : std::filesystem::directory_iterator(dir))
        EXPECT_EQ(entry.path().filename().string().rfind("screen.", 0), 0u) << "a file was written";
}

// A FIFO where the saved game should be is not waited on; score and diamond
// counts near int's limits are held where the game's additions cannot overflow.
TEST_F(SavedGames, FifoIsRefusedAndHugeCountsAreHeld) {
    unlink(path.c_str());
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    EXPECT_EQ(restore(), -1);
    EXPECT_EQ(messages(PresentEvent::Message), "Cannot read " + path + ": not a regular file");
    unlink(path.c_str());

    save_game(4, 900, 1, 30);
    std::string f = read_file(path);
    for (size_t at : {(size_t)4, Explorer + 32, Explorer + 36})
        for (int i = 0; i < 4; i++) f[at + i] = (char)((unsigned)INT_MAX >> (8 * i));
    write_file(path, f);
    ASSERT_EQ(restore(), 0);
    EXPECT_EQ(score, 1 << 30);
    EXPECT_EQ(explorer.diamondsNeeded, 1 << 20);
    EXPECT_EQ(explorer.diamondsCollected, 1 << 20);
}

// The recording from the screen's start comes back with the game, and play
// records behind it; a file of an older game (no level set, no keys, the
// reserved fields zero) restores as it did and leaves the recording alone.
TEST_F(SavedGames, KeysComeBackAndOlderFilesRestoreAsBefore) {
    memcpy(RecordBuffer, "llj", 3);
    RecordPos = 3;
    save_game(4, 900, 1, 30);
    memcpy(RecordBuffer, "kkkkkk", 6);
    RecordPos = RecordEnd = 6;
    PlaybackAvailable = 1;
    ASSERT_EQ(restore(), 0);
    EXPECT_EQ(std::string(RecordBuffer, 4), std::string("llj\0", 4));
    EXPECT_EQ(RecordPos, 3);
    EXPECT_EQ(RecordEnd, 3);
    EXPECT_EQ(PlaybackAvailable, 0);

    std::string f = read_file(path).substr(0, 712 + 84 + 8);
    f[14] = f[15] = 0;
    write_file(path, f);
    memcpy(RecordBuffer, "kkkkkk", 6);
    RecordPos = 6;
    ASSERT_EQ(restore(), 0);
    EXPECT_EQ(screen, 4);
    EXPECT_STREQ(ScreenName, "The Pit\n");
    EXPECT_EQ(std::string(RecordBuffer, 6), "kkkkkk");
    EXPECT_EQ(RecordPos, 6);
}

// A saved game that cannot be read gives the system's reason, not "cannot find".
TEST_F(SavedGames, UnreadableFileGivesTheReason) {
    ASSERT_EQ(symlink(path.c_str(), path.c_str()), 0);  // a link to itself: ELOOP even for root
    EXPECT_EQ(restore(), -1);
    EXPECT_EQ(messages(PresentEvent::Message), "Cannot read " + path + ": Too many levels of symbolic links");
}

}  // namespace
