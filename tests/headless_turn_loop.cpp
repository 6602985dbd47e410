// SPDX-License-Identifier: GPL-2.0-or-later
// The turn loop: the set-up scan, next_key's recording and move counting, the
// command keys and every way out of an attempt.
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include "engine/monsters.h"
#include "engine/recording.h"
#include "platform/platform.h"
#include "screen/grid.h"
#include "config/settings.h"
#include "config/music.h"
#include "present/present.h"
#include "support/headless_fixture.h"
#include "support/tempdir.h"

namespace {

int MoveTurns = 0;
void count_move_turn(int) { MoveTurns++; }

std::string recorded(void) { return std::string(RecordBuffer, RecordPos); }

class TurnLoop : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        MoveTurns = 0;
        MoveTurnHook = count_move_turn;
    }
    void TearDown() override { MoveTurnHook = nullptr; }
};

// --- set-up ------------------------------------------------------------------

TEST_F(TurnLoop, ScanFillsGameStateAndCleansArrivalAndGateBytes) {
    load_screen({"#####", "#*A-#", "#+@M#", "#:M*#"}, '#');
    Attempt a = play({GKEY_ESC}, 30, 7);
    EXPECT_EQ(a.outcome, "quitting the game");
    EXPECT_EQ(a.score, 7);
    EXPECT_EQ(a.state.scoreAtStart, 7);
    EXPECT_EQ(a.state.explorerX, 2);
    EXPECT_EQ(a.state.explorerY, 2);
    EXPECT_EQ(a.state.placedX, 2);
    EXPECT_EQ(a.state.placedY, 2);
    EXPECT_EQ(a.state.arrivalX, 2);
    EXPECT_EQ(a.state.arrivalY, 1);
    // Two monsters: the last in scan order (the higher column) stands.
    EXPECT_EQ(a.state.monsterX, 3);
    EXPECT_EQ(a.state.monsterY, 2);
    EXPECT_EQ(a.state.diamondsNeeded, 3);
    EXPECT_EQ(a.state.diamondsCollected, 0);
    EXPECT_EQ(a.state.movesLeft, 30);
    EXPECT_EQ(a.grid[1].substr(0, 5), "#*  #");
    // Set-up redraws the whole display, then the first turn refreshes.
    EXPECT_EQ(describe(a.only({PresentEvent::Redraw, PresentEvent::DrawGrid, PresentEvent::Refresh})),
              "redraw|grid|refresh");
}

TEST_F(TurnLoop, LastExplorerInScanOrderIsTheOneThatMoves) {
    struct Case {
        const char *name;
        std::vector<std::string> rows;
        int x, y;
    } cases[] = {
        {"higher column wins", {"@  @ "}, 3, 0},
        {"lower row wins in one column", {"@", " ", "@", " "}, 0, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        reset_engine();
        load_screen(c.rows);
        Attempt a = play({GKEY_ESC});
        EXPECT_EQ(a.state.explorerX, c.x);
        EXPECT_EQ(a.state.explorerY, c.y);
    }
}

TEST_F(TurnLoop, SecondExplorerBlocks) {
    load_screen({"@ @"});
    Attempt a = play("hh");  // the second h meets the other @
    EXPECT_EQ(a.state.explorerX, 1);
    EXPECT_EQ(a.grid[0].substr(0, 3), "@@ ");
    EXPECT_EQ(MoveTurns, 2);
}

TEST_F(TurnLoop, BabyMonstersJoinTheListByColumnThenRow) {
    load_screen({"###S#", "#S# #", "# #@#", "#S###"}, '#');
    play({GKEY_ESC});
    std::vector<std::pair<int, int>> order;
    if (MonsterList.lastActive != &MonsterList.head)
        for (BabyMonster *m = MonsterList.head.next; m; m = m->next) {
            order.push_back({m->x, m->y});
            if (m == MonsterList.lastActive) break;
        }
    std::vector<std::pair<int, int>> expected = {{1, 1}, {1, 3}, {3, 0}};
    EXPECT_EQ(order, expected);
}

// A 41-symbol line leaves its last symbol in each row's end byte, which the
// grid keeps (saved games store it) but the set-up never counts.
TEST_F(TurnLoop, RowEndByteIsNeverScanned) {
    struct Case {
        const char *name;
        char endByte;
    } cases[] = {
        {"explorer", '@'}, {"diamond", '*'}, {"baby monster", 'S'}, {"monster", 'M'}, {"arrival", 'A'}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        reset_engine();
        load_screen({"@ X"});
        ScreenGrid[3][GridCols] = c.endByte;
        Attempt a = play("ll");  // onto the exit: completed, as no diamond is needed
        EXPECT_TRUE(a.completed);
        EXPECT_EQ(a.state.diamondsNeeded, 0);
        EXPECT_EQ(a.state.monsterX, -1);
        EXPECT_EQ(a.state.arrivalX, -1);
        EXPECT_EQ(MonsterList.lastActive, &MonsterList.head);
        EXPECT_EQ(ScreenGrid[3][GridCols], c.endByte);
    }
}

TEST_F(TurnLoop, NoExplorerIsADesignErrorWithNothingDrawn) {
    load_screen({"  *  "});
    Attempt a = play("l");
    EXPECT_EQ(a.outcome, "a screen design error");
    EXPECT_TRUE(a.events.empty());
    EXPECT_EQ(a.keysRead, 0);
}

TEST_F(TurnLoop, NoNodeForABabyMonsterEndsTheSetUpWhereTheScanStands) {
    load_screen({"A S-", "@ S-"}, '#');
    MonsterAllocationsAllowed = 1;
    Attempt a = play("l");
    EXPECT_EQ(a.outcome, "running out of memory");
    EXPECT_EQ(a.keysRead, 0);
    // Column 0 was scanned (the A is gone), column 3 was not (the - stays).
    EXPECT_EQ(a.grid[0].substr(0, 4), "  S-");
    EXPECT_EQ(a.grid[1].substr(0, 4), "@ S-");
}

// --- next_key: recording and moves -------------------------------------------

TEST_F(TurnLoop, RecordingAndMoveCounting) {
    struct Case {
        const char *name;
        std::vector<int> keys;
        int limit;
        const char *record;
        int movesLeft, x, moveTurns;
        int y = 1;
    } cases[] = {
        {"letter", {'l'}, 10, "l", 9, 6, 1},
        {"letter up", {'k'}, 10, "k", 9, 5, 1, 0},
        {"blocked letter still uses a move", {'j'}, 10, "j", 9, 5, 1, 1},
        {"space", {' '}, 10, " ", 10, 5, 1},
        {"lower-case x", {'x'}, 10, " ", 10, 5, 1},
        {"tab and enter wait, recorded as spaces", {GKEY_TAB, GKEY_ENTER}, 10, "  ", 10, 5, 2},
        {"cursor keys as letters", {GKEY_RIGHT, GKEY_LEFT, GKEY_DOWN, GKEY_UP}, 10, "lhjk", 6, 5, 4, 0},
        // An unlimited count is not counted down, so no number of moves can
        // turn it into a limit (or overflow it).
        {"unlimited stays unlimited", {'l', 'l', 'l'}, 0, "lll", -1, 8, 3},
        {"typed end marker is no turn", {')'}, 10, "", 10, 5, 0},
        {"F-keys are not recorded", {GKEY_F1, GKEY_F2, GKEY_F3, GKEY_F3}, 10, "", 10, 5, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        reset_engine();
        MoveTurns = 0;
        load_screen({"######", "#    #", "#    #", "#    #"}, ' ');
        set_cell(5, 0, ' ');
        set_cell(5, 1, '@');
        set_cell(5, 2, '#');
        // Explorer at (5,1), rock below, space above, open to the right.
        Attempt a = play(c.keys, c.limit);
        EXPECT_EQ(a.outcome, "quitting the game");
        EXPECT_EQ(recorded(), c.record);
        EXPECT_EQ(a.state.movesLeft, c.movesLeft);
        EXPECT_EQ(a.state.explorerX, c.x);
        EXPECT_EQ(a.state.explorerY, c.y);
        EXPECT_EQ(MoveTurns, c.moveTurns);
    }
}

TEST_F(TurnLoop, KeyAgainstTheEdgeUsesAMoveAndGivesATurn) {
    struct Case {
        int x, y, key;
    } cases[] = {{39, 0, 'l'}, {0, 0, 'h'}, {0, 15, 'j'}, {39, 0, 'k'}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key);
        reset_engine();
        MoveTurns = 0;
        load_screen({}, ' ');
        set_cell(c.x, c.y, '@');
        Attempt a = play({c.key}, 10);
        EXPECT_EQ(a.state.explorerX, c.x);
        EXPECT_EQ(a.state.explorerY, c.y);
        EXPECT_EQ(a.state.movesLeft, 9);
        EXPECT_EQ(MoveTurns, 1);
    }
}

TEST_F(TurnLoop, MovesLineAfterEachKeyAndMoveOnlyWhileLimited) {
    load_screen({"@  "});
    Attempt limited = play("ll", 5);
    // next_key shows the count, and the move turn shows it again once the
    // explorer reached his target; the final ESC shows it once more.
    EXPECT_EQ(describe(limited.only({PresentEvent::MovesLeft})), "moves 4|moves 4|moves 3|moves 3|moves 3");
    reset_engine();
    load_screen({"@  "});
    Attempt unlimited = play("ll", 0);
    EXPECT_TRUE(unlimited.only({PresentEvent::MovesLeft}).empty());
}

TEST_F(TurnLoop, TypedAheadKeysAreDropped) {
    load_screen({"@    "});
    test_script().type('l');
    test_script().type_ahead('l');
    test_script().type_ahead('l');
    test_script().type('l');
    Attempt a = play_script();
    EXPECT_EQ(a.state.explorerX, 2);
    EXPECT_EQ(recorded(), "ll");
}

TEST_F(TurnLoop, SaveKeyCostsNothingAndRestoreComesBackToTheRedraw) {
    char path[] = "/tmp/delvirk-turn-saveXXXXXX";
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    Headless.promptAnswer = path;
    TempDir levels;
    ASSERT_TRUE(levels.make("tl"));
    strcpy(LevelDirectory, levels.path.c_str());
    load_screen({"@:::"}, '#');
    write_screen_file(levels.path + "/screen.1", 20);
    // l (score 1), S saves, l l (score 3), R restores the explorer at column 1
    // and the recording as it was saved, with the keys from the screen's start.
    Attempt a = play({'l', 'S', 'l', 'l', 'R'}, 20);
    unlink(path);
    strcpy(LevelDirectory, "./screens");
    levels.remove();
    EXPECT_EQ(recorded(), "l");
    EXPECT_EQ(MoveTurns, 3);
    EXPECT_EQ(a.state.explorerX, 1);
    EXPECT_EQ(a.score, 1);
    EXPECT_EQ(a.state.movesLeft, 19);
    EXPECT_EQ(a.state.targetX, 1);
    EXPECT_EQ(a.grid[0].substr(0, 4), " @::");
    EXPECT_EQ(a.only({PresentEvent::Redraw}).size(), 2u);
}

TEST_F(TurnLoop, FailedRestoreStillRedrawsAndKeepsThePlay) {
    Headless.promptAnswer = "/nonexistent/delvirk/save";
    load_screen({"@:::"}, '#');
    Attempt a = play({'l', 'R', 'l'});
    EXPECT_EQ(a.state.explorerX, 2);
    EXPECT_EQ(a.score, 2);
    EXPECT_EQ(a.only({PresentEvent::Redraw}).size(), 2u);
    EXPECT_EQ(a.only({PresentEvent::Message}).size(), 1u);
}

// --- commands and ways out ------------------------------------------------------

TEST_F(TurnLoop, WaysOut) {
    struct Case {
        const char *name;
        std::vector<std::string> rows;
        std::vector<int> keys;
        int screen, limit, startScore;
        bool completed;
        const char *outcome;
        int score;
        int playbackAvailable;
    } cases[] = {
        {"escape", {"@:"}, {GKEY_ESC}, 1, 0, 5, false, "quitting the game", 5, 0},
        {"keys run out", {"@:"}, {'l'}, 1, 0, 5, false, "quitting the game", 6, 0},
        {"restart puts the score back", {"@::"}, {'l', 'l', GKEY_F4}, 3, 0, 5, false, "~3", 5, 1},
        {"restart before any key", {"@::"}, {GKEY_F4}, 200, 0, 5, false, "~200", 5, 0},
        {"death", {"@M"}, {'l'}, 1, 0, 5, false, "a hungry monster", 5, 1},
        {"out of moves", {"@   "}, {'l', 'l'}, 1, 2, 0, false, "running out of moves", 0, 1},
        {"completed", {"@:X"}, {'l', 'l'}, 4, 0, 5, true, "", 256, 0},
        {"completed with the last move", {"@X"}, {'l'}, 1, 1, 5, true, "", 255, 0},
        // The rest of the turn runs for a killed explorer: the last cause stands.
        {"mine with the last move", {"@!"}, {'l'}, 1, 1, 5, false, "running out of moves", 5, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        reset_engine();
        CurrentScreen = c.screen;
        load_screen(c.rows, '#');
        Attempt a = play(c.keys, c.limit, c.startScore);
        EXPECT_EQ(a.completed, c.completed);
        EXPECT_EQ(a.outcome, c.outcome);
        EXPECT_EQ(a.score, c.score);
        EXPECT_EQ(PlaybackAvailable, c.playbackAvailable);
    }
}

TEST_F(TurnLoop, OutOfMovesEndsAfterTheMonstersAndWithItsSound) {
    load_screen({"@  "});
    Attempt a = play({'l'}, 1);
    EXPECT_EQ(a.outcome, "running out of moves");
    EXPECT_EQ(a.sounds(), std::vector<int>{OutOfMoves});
    EXPECT_EQ(MoveTurns, 1);
    EXPECT_EQ(a.state.explorerX, 1);
    EXPECT_EQ(a.keysRead, 1);  // no further key is read
    // Sounds only while audio is on.
    reset_engine();
    Settings.audio = 0;
    load_screen({"@  "});
    EXPECT_TRUE(play({'l'}, 1).sounds().empty());
}

TEST_F(TurnLoop, CompletionSetsTheNextLevelAndStartsMusicWhenOn) {
    // Screen 6 of a set of 7, then screen 7, the last: after it the set starts
    // again at 1, with screen 1's music.
    TempDir dir;
    ASSERT_TRUE(dir.enter());
    mkdir("screens", 0755);
    mkdir("screens/solu", 0755);
    for (int n : {1, 6, 7}) {
        FILE *f = fopen(("screens/screen." + std::to_string(n)).c_str(), "w");
        fputs("@X\n", f);
        fclose(f);
    }
    struct Case {
        int screen, midi, next;
        const char *events;
    } cases[] = {
        {6, 0, 7, "sound 8|completion 2"},
        {6, 1, 7, "sound 8|completion 2|music 7"},
        {7, 1, 1, "sound 8|completion 2|music 1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.screen);
        reset_engine();
        strcpy(LevelDirectory, "./screens");
        Settings.midi = c.midi;
        CurrentScreen = c.screen;
        // A kept solution that is no longer than this one: the box says it stays.
        FILE *kept = fopen(("screens/solu/path." + std::to_string(c.screen)).c_str(), "w");
        ASSERT_TRUE(kept);
        fputs("l)", kept);
        fclose(kept);
        load_screen({"@X"}, '#');
        Attempt a = play("l");
        EXPECT_TRUE(a.completed);
        EXPECT_EQ(Settings.level, c.next);
        // The sound and the box come first, then the next level's music.
        EXPECT_EQ(describe(a.only({PresentEvent::Sound, PresentEvent::Completion, PresentEvent::Music})),
                  c.events);
        // He is drawn in the exit before the box; the grid keeps the exit, and
        // there is no further turn.
        EXPECT_EQ(describe(a.only({PresentEvent::DrawCell}).back()), "cell 0 1 @");
        EXPECT_EQ(a.state.explorerX, 0);
        EXPECT_EQ(MoveTurns, 0);
    }
    dir.remove();
}

TEST_F(TurnLoop, OptionsMenuJumpsOnlyWhenItAsksForAReload) {
    // The new level's music starts only when the set has that screen; for one it
    // lacks, the screen sequence starts screen 1 and its music.
    TempDir dir;
    ASSERT_TRUE(dir.enter());
    mkdir("screens", 0755);
    FILE *f = fopen("screens/screen.130", "w");
    fputs("@\n", f);
    fclose(f);
    struct Case {
        int reload, midi, level;
        const char *outcome;
        size_t music;
    } cases[] = {
        {0, 1, 130, "quitting the game", 0},
        {1, 0, 130, "~130", 0},
        {1, 1, 130, "~130", 1},
        {1, 1, 131, "~131", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.outcome);
        reset_engine();
        strcpy(LevelDirectory, "./screens");
        Settings.midi = c.midi;
        Headless.optionsReload = c.reload;
        Headless.optionsLevel = c.level;
        load_screen({"@:"});
        Attempt a = play({'l', GKEY_F6}, 0, 9);
        EXPECT_EQ(a.outcome, c.outcome);
        EXPECT_EQ(jump_target(a.outcome.c_str()), c.reload ? c.level : 0);
        EXPECT_EQ(a.score, 10);  // the score stays
        EXPECT_EQ(a.only({PresentEvent::Music}).size(), c.music);
    }
    dir.remove();
}

TEST_F(TurnLoop, ViewHelpAndAboutGiveNoTurn) {
    load_screen({"@ "});
    Attempt a = play({GKEY_F1, GKEY_F2, GKEY_F3});
    EXPECT_EQ(MoveTurns, 0);
    EXPECT_EQ(FullView, 0);
    EXPECT_EQ(describe(a.only({PresentEvent::Help, PresentEvent::About, PresentEvent::ClearBelow})),
              "help|about");
    Attempt b = play({GKEY_F3});  // back to the full view clears the band below it
    EXPECT_EQ(FullView, 1);
    EXPECT_EQ(b.only({PresentEvent::ClearBelow}).size(), 1u);
}

TEST_F(TurnLoop, LoadingTheOwnSolutionOnlyBeforeAnyKey) {
    load_screen({"@ "});
    Attempt a = play({'l', 12});
    EXPECT_EQ(describe(a.only({PresentEvent::Message})), "message First press F4 to restart");
}

TEST_F(TurnLoop, WrittenRecordingLoadsByNameAndPlaysBack) {
    char path[] = "/tmp/delvirk-turn-soluXXXXXX";
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    Headless.promptAnswer = path;
    load_screen({"@   "});
    Attempt written = play({'l', 'x', 'l', 23, GKEY_F4});  // Ctrl-W writes "l l", F4 marks the end
    EXPECT_EQ(describe(written.only({PresentEvent::Notice})), "notice Recording written.");
    memset(RecordBuffer, 0, RecordBufferSize);
    PlaybackAvailable = 0;
    load_screen({"@   "});
    MoveTurns = 0;
    Attempt a = play({18, GKEY_F5});  // Ctrl-R loads it by name, F5 plays it
    unlink(path);
    EXPECT_EQ(std::string(RecordBuffer, 3), "l l");
    EXPECT_EQ(a.state.explorerX, 2);
    EXPECT_EQ(MoveTurns, 3);                               // l, space, l
    EXPECT_EQ(a.only({PresentEvent::KeyBar}).size(), 2u);  // after the load and at F5
}

// --- playback -------------------------------------------------------------------

TEST_F(TurnLoop, PlaybackPlaysRecordedBytesThenHandsBackToTheKeyboard) {
    Settings.pause2 = 80;
    load_screen({"@    "});
    memcpy(RecordBuffer, "l l)", 4);
    PlaybackAvailable = 1;
    Attempt a = play({GKEY_F5, 'l'}, 10);
    // l, space, l played (two moves), the marker ends the playback, the typed l
    // is recorded over it.
    EXPECT_EQ(a.state.explorerX, 3);
    EXPECT_EQ(a.state.movesLeft, 7);
    EXPECT_EQ(PlayMode, KeyboardMode);
    EXPECT_EQ(recorded(), "l ll");
    EXPECT_EQ(a.waits, (std::vector<int>{80, 80, 80, 80}));
    EXPECT_EQ(MoveTurns, 4);
    EXPECT_EQ(AttemptKeys, 7);  // F5, l, space, l, ), l, ESC
}

ScriptedPlatform *Interrupting = nullptr;
void type_during_wait(int) {
    if (Interrupting->waits.size() == 1) Interrupting->type_ahead('j');
}

TEST_F(TurnLoop, AWaitingKeyStopsThePlaybackAndActsAsTyped) {
    load_screen({"@    ", "     "});
    memcpy(RecordBuffer, "llll)", 5);
    PlaybackAvailable = 1;
    Interrupting = &test_script();
    test_script().waitHook = type_during_wait;
    Attempt a = play({GKEY_F5});
    EXPECT_EQ(a.state.explorerX, 1);
    EXPECT_EQ(a.state.explorerY, 1);
    EXPECT_EQ(recorded(), "lj");
    EXPECT_EQ(PlayMode, KeyboardMode);
}

TEST_F(TurnLoop, DeathDuringPlaybackStaysInPlayback) {
    load_screen({"@ M"}, '#');
    memcpy(RecordBuffer, "ll)", 3);
    PlaybackAvailable = 1;
    Attempt a = play({GKEY_F5});
    EXPECT_EQ(a.outcome, "a hungry monster");
    EXPECT_EQ(PlayMode, PlaybackMode);
    EXPECT_EQ(PlaybackAvailable, 1);
    // The next attempt replays at once, from the start.
    load_screen({"@ M"}, '#');
    Attempt b = play_script();
    EXPECT_EQ(b.outcome, "a hungry monster");
    EXPECT_EQ(b.keysRead, 0);
}

TEST_F(TurnLoop, DeathInKeyboardModeLeavesTheLastTwoKeysOut) {
    load_screen({"@  !"}, '#');
    Attempt a = play("llxl");
    ASSERT_EQ(a.outcome, "an exploding landmine");
    EXPECT_EQ(std::string(RecordBuffer, 4), "ll)l");
    EXPECT_EQ(PlaybackAvailable, 1);
}

TEST_F(TurnLoop, RecordingModeErrorReadsNoKey) {
    load_screen({"@ "});
    PlayMode = 3;
    Attempt a = play("l");
    EXPECT_EQ(describe(a.only({PresentEvent::Message})), "message program error: recording not 1 or 2");
    // Back in keyboard mode, the next turn reads the l.
    EXPECT_EQ(a.state.explorerX, 1);
    EXPECT_EQ(MoveTurns, 1);
}

}  // namespace
