// SPDX-License-Identifier: GPL-2.0-or-later
// The explorer's moves: what each symbol in the target cell does, the pushes and
// the order they settle the cells around, teleports and the exit.
#include <string>
#include <vector>
#include "engine/physics.h"
#include "platform/platform.h"
#include "screen/grid.h"
#include "config/settings.h"
#include "config/music.h"
#include "present/present.h"
#include "support/case_tables.h"
#include "support/headless_fixture.h"

namespace {

struct MoveCase {
    const char *name;
    CaseRows rows;  // from (0, 0); the rest of the field is rock
    const char *keys;
    int limit;
    const char *outcome;  // "" = completed
    int score;
    int x, y;        // the explorer's cell afterwards
    CaseRows after;  // the same rows afterwards
    CaseInts sounds;
    int movesLeft = -99;  // checked unless -99
};
void PrintTo(const MoveCase &c, std::ostream *os) { *os << c.name; }

class ExplorerMoves : public HeadlessTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(ExplorerMoves, EndsAsExpected) {
    const MoveCase &c = GetParam();
    load_screen(c.rows, '#');
    Attempt a = play(c.keys, c.limit);
    EXPECT_EQ(a.outcome, c.outcome);
    EXPECT_EQ(a.completed, std::string(c.outcome).empty());
    EXPECT_EQ(a.score, c.score);
    EXPECT_EQ(a.state.explorerX, c.x);
    EXPECT_EQ(a.state.explorerY, c.y);
    for (size_t r = 0; r < c.after.size(); r++) {
        std::string want = c.after.row[r];
        EXPECT_EQ(a.grid[r].substr(0, want.size()), want) << "row " << r;
    }
    EXPECT_EQ(a.sounds(), c.sounds.list());
    if (c.movesLeft != -99) {
        EXPECT_EQ(a.state.movesLeft, c.movesLeft);
    }
}

// A row of 40 cells: rock up to the explorer and a boulder at column 39.
#define EDGE_ROW "######################################@O"

// clang-format off
const MoveCase MoveCases[] = {
    // Collecting.
    {"dust scores one", {"@:"}, "l", 0, "quitting the game", 1, 1, 0, {" @"}, {}},
    {"diamond scores ten", {"@*"}, "l", 0, "quitting the game", 10, 1, 0, {" @"}, {DiamondTaken}},
    {"capsule with a limit adds 250 moves", {"@C"}, "l", 5, "quitting the game", 5, 1, 0, {" @"},
             {TimeCapsule}, 254},
    {"capsule on the last move keeps the game going", {"@C "}, "l", 1, "quitting the game", 5, 1, 0,
             {" @ "}, {TimeCapsule}, 250},
    {"capsule without a limit adds nothing", {"@C"}, "l", 0, "quitting the game", 5, 1, 0, {" @"},
             {TimeCapsule}, -1},
    {"space", {"@ "}, "l", 0, "quitting the game", 0, 1, 0, {" @"}, {}},
    {"rock, deflectors, cage, bomb and = block",
             {" # ", "/@\\", " + ", "B= "}, "kjhl", 10, "quitting the game", 0, 1, 1, {" # ", "/@\\", " + "}, {}, 6},

    // Pushing a boulder or balloon sideways.
    {"boulder into space", {"@O "}, "l", 0, "quitting the game", 0, 1, 0, {" @O"}, {}},
    {"boulder into dust is blocked", {"@O:"}, "l", 3, "quitting the game", 0, 0, 0, {"@O:"}, {}, 2},
    {"boulder into a diamond is blocked", {"@O*"}, "l", 0, "quitting the game", 0, 0, 0, {"@O*"}, {}},
    {"boulder into rock is blocked", {"@O#"}, "l", 0, "quitting the game", 0, 0, 0, {"@O#"}, {}},
    {"boulder into a boulder is blocked", {"@OO "}, "l", 0, "quitting the game", 0, 0, 0, {"@OO "}, {}},
    {"boulder left", {" O@"}, "h", 0, "quitting the game", 0, 1, 0, {"O@ "}, {}},
    {"boulder left at column 0 is blocked", {"O@"}, "h", 0, "quitting the game", 0, 1, 0, {"O@"}, {}},
    {"boulder right at column 39 is blocked", {EDGE_ROW}, "l", 0, "quitting the game", 0, 38, 0,
             {EDGE_ROW}, {}},
    {"boulder crushes the monster", {"@OM"}, "l", 0, "quitting the game", 100, 1, 0, {" @O"}, {}},
    {"boulder up is blocked", {"O", "@"}, "k", 0, "quitting the game", 0, 0, 1, {"O", "@"}, {}},
    {"balloon into space", {"@^ "}, "l", 0, "quitting the game", 0, 1, 0, {" @^"}, {}},
    {"balloon into the monster is blocked", {"@^M"}, "l", 0, "quitting the game", 0, 0, 0, {"@^M"}, {}},
    {"balloon down is blocked", {"@", "^"}, "j", 0, "quitting the game", 0, 0, 0, {"@", "^"}, {}},

    // Pushing an arrow up or down.
    {"arrow up", {" ", ">", "@"}, "k", 0, "quitting the game", 0, 0, 1, {">", "@", " "}, {}},
    {"arrow down", {"@", "<", " "}, "j", 0, "quitting the game", 0, 0, 1, {" ", "@", "<"}, {}},
    {"arrow up at row 0 is blocked", {">", "@"}, "k", 0, "quitting the game", 0, 0, 1, {">", "@"}, {}},
    {"arrow sideways is blocked", {"@> "}, "l", 0, "quitting the game", 0, 0, 0, {"@> "}, {}},
    // Beside the arrow's old cell the push looks in the explorer's new row when
    // it goes up and in his old row when it goes down: the boulder falls there.
    {"arrow up looks beside the explorer's new cell", {"####", "# O#", "#< #", "#@##"}, "k", 0,
             "quitting the game", 0, 1, 2, {"####", "#< #", "#@O#", "# ##"}, {BoulderStep}},
    {"arrow down looks beside the explorer's old cell", {"##O#", "#@ #", "#<##", "# ##"}, "j", 0,
             "quitting the game", 0, 1, 2, {"## #", "# O#", "#@##", "#<##"}, {BoulderStep}},
    {"arrow crushes the monster", {"@", ">", "M"}, "j", 0, "quitting the game", 100, 0, 1,
             {" ", "@", ">"}, {}},

    // Pushing a thingy in any direction.
    {"thingy right", {"@~ "}, "l", 0, "quitting the game", 0, 1, 0, {" @~"}, {}},
    {"thingy left", {" ~@"}, "h", 0, "quitting the game", 0, 1, 0, {"~@ "}, {}},
    {"thingy up", {" ", "~", "@"}, "k", 0, "quitting the game", 0, 0, 1, {"~", "@", " "}, {}},
    {"thingy down", {"@", "~", " "}, "j", 0, "quitting the game", 0, 0, 1, {" ", "@", "~"}, {}},
    {"thingy crushes the monster", {"@~M"}, "l", 0, "quitting the game", 100, 1, 0, {" @~"}, {}},
    {"thingy into dust is blocked", {"@~:"}, "l", 0, "quitting the game", 0, 0, 0, {"@~:"}, {}},

    // Deaths: the grid keeps the explorer's old cell.
    {"mine", {"@!"}, "l", 0, "an exploding landmine", 0, 0, 0, {"@!"}, {LandmineBlast}},

    // The exit.
    {"exit with a diamond missing is blocked", {"*@X"}, "l", 4, "quitting the game", 0, 1, 0,
             {"*@X"}, {}, 3},
    {"exit with a cage left is blocked", {"+@X"}, "l", 0, "quitting the game", 0, 1, 0, {"+@X"}, {}},
    {"exit with all diamonds", {"@*X"}, "ll", 0, "", 260, 1, 0, {" @X"}, {DiamondTaken, ScreenCompleted}},
    {"exit on a screen without diamonds", {"@X"}, "l", 0, "", 250, 0, 0, {"@X"}, {ScreenCompleted}},

    // Teleports.
    {"teleport", {"@T A"}, "l", 0, "quitting the game", 20, 3, 0, {"   @"}, {TeleportArrival}},
    {"teleport is used up", {"@T A"}, "lhh", 0, "quitting the game", 20, 1, 0, {" @  "},
             {TeleportArrival}},
    // Round the origin only while nobody is killed: the boulder over the
    // teleport falls on the arrival cell, so the one left of the origin stays.
    {"teleport kill stops the settling round the origin", {"####", "###O", "#O@T", "# #A"}, "l", 0,
             "a falling boulder", 20, 3, 3, {"####", "### ", "#O O", "# #@"}, {BoulderStep, BoulderHit, TeleportArrival}},
    {"teleport settles round the origin", {"####", "####", "#O@T", "# #A"}, "l", 0,
             "quitting the game", 20, 3, 3, {"####", "####", "#   ", "#O#@"}, {BoulderStep, TeleportArrival}},
    {"arrival on a boulder", {"@OA#", "#T##"}, "lj", 0, "quitting the game", 20, 2, 0, {"  @#", "# ##"},
             {TeleportArrival}},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Explorer, ExplorerMoves, ::testing::ValuesIn(MoveCases));

// Walking into a monster kills at once; the monsters still take their turn,
// and a later cause is written over the first.
TEST_F(HeadlessTest, WalkingIntoAMonster) {
    struct Case {
        const char *rows, *outcome;
        int sound;
    } cases[] = {
        {"@M", "a hungry monster", MonsterCatch},
        {"@S", "the little monsters", BabyMonsterCatch},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rows);
        reset_engine();
        load_screen({c.rows}, '#');
        Attempt a = play("l");
        EXPECT_EQ(a.outcome, c.outcome);
        EXPECT_EQ(a.state.explorerX, 0);
        ASSERT_FALSE(a.sounds().empty());
        EXPECT_EQ(a.sounds()[0], c.sound);
        // The explorer's picture goes first; move_explorer leaves the grid alone.
        ASSERT_FALSE(a.only({PresentEvent::DrawCell}).empty());
        EXPECT_EQ(describe(a.only({PresentEvent::DrawCell})[0]), "cell 0 0  ");
    }
}

TEST_F(HeadlessTest, SoundsOnlyWhileAudioIsOn) {
    Settings.audio = 0;
    load_screen({"@*C!"}, '#');
    EXPECT_TRUE(play("lll").sounds().empty());
}

TEST_F(HeadlessTest, StepDrawsAfterTheScoreAndBeforeTheNextRefresh) {
    load_screen({"@*:"}, '#');
    Attempt a = play("l");
    EXPECT_EQ(describe(a.only({PresentEvent::DrawCell, PresentEvent::Score, PresentEvent::Diamonds,
                               PresentEvent::Refresh, PresentEvent::Sound})),
              "refresh|diamonds 1/1|sound 2|score 10|cell 0 0  |cell 0 1 @|refresh");
}

TEST_F(HeadlessTest, MineShowsTheExplorerOnIt) {
    load_screen({"@!"}, '#');
    Attempt a = play("l");
    EXPECT_EQ(describe(a.only({PresentEvent::DrawCell, PresentEvent::Sound})),
              "cell 0 0  |cell 0 1 @|sound 5");
}

TEST_F(HeadlessTest, TeleportRedrawsTheGridThenArrivesAtTheEndOfTheTurn) {
    load_screen({"@T A"}, '#');
    Attempt a = play("l");
    EXPECT_EQ(describe(a.only({PresentEvent::DrawCell, PresentEvent::DrawGrid, PresentEvent::Score,
                               PresentEvent::Sound, PresentEvent::Refresh})),
              "grid|refresh|score 20|grid|cell 0 3 @|sound 13|refresh");
    EXPECT_EQ(a.state.placedX, 3);
    EXPECT_EQ(a.state.targetX, 3);
}

TEST_F(HeadlessTest, TeleportOutOfOrderVanishesWithANoteOnTheConsole) {
    load_screen({"@T "}, '#');
    Attempt a = play("l", 5);
    EXPECT_EQ(a.out, "Teleport out of order");
    EXPECT_EQ(a.grid[0].substr(0, 3), "@  ");
    EXPECT_EQ(a.state.explorerX, 0);
    // Its cell is drawn empty, so the player sees it go.
    EXPECT_EQ(describe(a.only({PresentEvent::DrawCell})), "cell 0 1  ");
    EXPECT_EQ(a.score, 0);
    // The key used a move; the moves line is not shown for a move that failed.
    EXPECT_EQ(describe(a.only({PresentEvent::MovesLeft})), "moves 4|moves 4");
}

// A push draws the explorer's old cell, then the explorer, then the object in
// its new cell (rows and columns as draw_cell takes them).
TEST_F(HeadlessTest, PushDrawsOldCellExplorerThenObject) {
    struct Case {
        const char *name;
        std::vector<std::string> rows;
        const char *keys, *draws;
    } cases[] = {
        {"boulder", {"@O "}, "l", "cell 0 0  |cell 0 1 @|cell 0 2 O"},
        {"balloon", {" ^@"}, "h", "cell 0 2  |cell 0 1 @|cell 0 0 ^"},
        {"arrow", {"@", "<", " "}, "j", "cell 0 0  |cell 1 0 @|cell 2 0 <"},
        {"thingy", {" ", "~", "@"}, "k", "cell 2 0  |cell 1 0 @|cell 0 0 ~"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        reset_engine();
        load_screen(c.rows, '#');
        EXPECT_EQ(describe(play(c.keys).only({PresentEvent::DrawCell})), c.draws);
    }
}

// The cells a push hands to the physics, seen through which boulders and
// balloons start to move first: each one falls (or rises) into a cell only when
// that cell is looked at.
std::vector<int> columns_moving(const Attempt &a, char mover) {
    std::vector<int> cols;
    for (const PresentEvent &e : a.events)
        if (e.kind == PresentEvent::DrawCell && e.symbol == mover && (cols.empty() || cols.back() != e.b))
            cols.push_back(e.b);
    return cols;
}

TEST_F(HeadlessTest, BoulderPushSettlesBelowItThenBehindThenTheVacatedCell) {
    // The explorer at (5,5) pushes the boulder to (7,5), with an open shaft below
    // it; (4,5) behind him has a boulder above it, and a boulder rests on him.
    load_screen(
        {"########", "########", "########", "########", "####OO##", "#### @O #", "####:##  ", "#######  "},
        '#');
    set_cell(4, 5, ' ');
    Attempt a = play("l");
    // The pushed boulder's draw (column 7) comes first, then the falls in the
    // order of the look-ups: below the pushed boulder (7), behind the old cell
    // (4), the vacated cell (5).
    EXPECT_EQ(columns_moving(a, 'O'), (std::vector<int>{7, 4, 5}));
    EXPECT_EQ(a.at(7, 7), 'O');
    EXPECT_EQ(a.at(4, 5), 'O');
    EXPECT_EQ(a.at(5, 5), 'O');
}

TEST_F(HeadlessTest, BalloonPushSettlesAboveItThenBehindThenTheVacatedCell) {
    load_screen({"########", "########", "#######  ", "#######  ", "####:##  ", "#### @^ #", "####^^##"},
                '#');
    set_cell(4, 5, ' ');
    Attempt a = play("l");
    EXPECT_EQ(columns_moving(a, '^'), (std::vector<int>{7, 4, 5}));
    EXPECT_EQ(a.at(7, 2), '^');
    EXPECT_EQ(a.at(4, 5), '^');
    EXPECT_EQ(a.at(5, 5), '^');
}

TEST_F(HeadlessTest, ArrowPushedDownFliesOffFromItsNewCell) {
    // The arrow's new row is looked at on both sides: a right arrow flies right.
    load_screen({"@", ">   "}, '#');
    set_cell(0, 2, ' ');
    set_cell(0, 1, '>');
    set_cell(1, 1, '#');
    for (int c = 1; c < 4; c++) set_cell(c, 2, ' ');
    Attempt a = play("j");
    EXPECT_EQ(a.grid[2].substr(0, 5), "   >#");
    EXPECT_EQ(a.state.explorerY, 1);
}

}  // namespace
