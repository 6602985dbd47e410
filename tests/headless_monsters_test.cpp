// SPDX-License-Identifier: GPL-2.0-or-later
// headless_monsters_test.cpp: the monster's step, the baby monsters' walk and the
// MonsterList, on tiny grids.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/monsters.h"
#include "engine/physics.h"
#include "engine/state.h"
#include "screen/grid.h"
#include "config/music.h"
#include "present/present.h"
#include "support/cases.h"
#include "support/case_tables.h"
#include "support/headless_fixture.h"

namespace {

// Loads the rows and takes the monster, the explorer and the baby monsters
// from them as the set-up does: baby monsters column by column, each column
// from the top.
void load(const std::vector<std::string> &rows, char fill) {
    load_screen(padded(rows, fill), fill);
    clear_monster_list();
    for (int x = 0; x < GridCols; ++x) {
        for (int y = 0; y < GridRows; ++y) {
            char c = ScreenGrid[y][x];
            if (c == 'M') Game.monsterX = x, Game.monsterY = y;
            if (c == '@') Game.explorerX = x, Game.explorerY = y;
            if (c == 'S') set_initial_direction(add_baby_monster(x, y));
        }
    }
}

std::vector<BabyMonster *> active() {
    std::vector<BabyMonster *> v;
    if (MonsterList.lastActive == &MonsterList.head) return v;
    for (BabyMonster *n = MonsterList.head.next; n; n = n->next) {
        v.push_back(n);
        if (n == MonsterList.lastActive) break;
    }
    return v;
}

std::string places() {
    std::string s;
    for (BabyMonster *n : active()) {
        if (!s.empty()) s += " ";
        s += std::to_string(n->x) + "," + std::to_string(n->y);
    }
    return s;
}

// ---- The monster ----------------------------------------------------------

struct MonsterCase {
    const char *name;
    CaseRows rows;
    CaseRows after;
    int result;
};

// clang-format off
const MonsterCase MonsterCases[] = {
    {"the larger distance first: three right, one up, steps left",
     {"      ", "    M ", " @    "}, {"      ", "   M  ", " @    "}, 0},
    {"above him on solid ground: steps right", {"    ", "  M ", "  # ", "  @ "},
     {"    ", "   M", "  # ", "  @ "}, 0},
    {"a tie: the vertical step first", {"     ", " M   ", "     ", "   @ "},
     {"     ", "     ", " M   ", "   @ "}, 0},
    {"in his row, sideways taken: steps down", {"     ", " @#M ", "     "},
     {"     ", " @#  ", "   M "}, 0},
    {"never enters dust or diamonds", {"  * ", ":@:M", "   :"}, {"  * ", ":@:M", "   :"}, 0},
    {"catches the explorer", {"     ", " @M  "}, {"     ", " M   "}, 1},
};
// clang-format on

class MonsterStepTest : public HeadlessTest, public ::testing::WithParamInterface<MonsterCase> {};

TEST_P(MonsterStepTest, StepsAsExpected) {
    const MonsterCase &c = GetParam();
    load(c.rows, ' ');
    EXPECT_EQ(move_monsters(), c.result);
    EXPECT_EQ(rows_now(c.after.size()), padded(c.after, ' '));
    EXPECT_STREQ(Game.causeText, c.result ? "a hungry monster" : "");
    EXPECT_EQ(sounds_played(), c.result ? std::vector<int>{MonsterCatch} : std::vector<int>{});
}

INSTANTIATE_TEST_SUITE_P(Monsters, MonsterStepTest, ::testing::ValuesIn(MonsterCases), CaseName());

using MonsterTest = HeadlessTest;

TEST_F(MonsterTest, StepIsDrawnAsLeaveThenEnter) {
    load({"    ", "  M ", "@   "}, ' ');
    move_monsters();
    EXPECT_EQ(describe(Headless.events), "cell 1 2  |refresh|cell 1 1 M|refresh");
    EXPECT_EQ(Game.monsterX, 1);
    EXPECT_EQ(Game.monsterY, 1);
}

TEST_F(MonsterTest, KilledByAnObjectPaysOnceAndNeverMovesAgain) {
    load({"   ", "@  "}, ' ');
    Game.monsterX = Game.monsterY = -2;
    Game.score = 5;
    EXPECT_EQ(move_monsters(), 0);
    EXPECT_EQ(move_monsters(), 0);
    EXPECT_EQ(Game.score, 105);
    EXPECT_EQ(describe(Headless.events), "score 105");
    EXPECT_EQ(Game.monsterX, -1);
}

TEST_F(MonsterTest, NoBabyMovesAfterTheMonsterCatches) {
    load({"#####", "#@M #", "#S  #", "#####"}, '#');
    EXPECT_EQ(move_monsters(), 1);
    EXPECT_EQ(places(), "1,2");
    EXPECT_EQ(rows_now(3), padded({"#####", "#M  #", "#S  #"}, '#'));
}

// ---- The baby monsters ----------------------------------------------------

struct WalkCase {
    const char *name;
    CaseRows rows;
    char fill;
    int dx, dy;         // the first baby's direction, when not 0, 0: as a restore gives it
    const char *track;  // the places of the active babies after each turn
    CaseRows after;
};

// clang-format off
const WalkCase WalkCases[] = {
    {"runs to the corridor's end and back", {"#####", "#S  #", "#####"}, '#', 0, 0,
     "2,1|3,1|2,1|1,1", {"#####", "#S  #", "#####"}},
    {"follows the outer wall round its corners",
     {"######", "# S  #", "# ## #", "# ## #", "#    #", "######"}, '#', 0, 0,
     "3,1|4,1|4,2|4,3|4,4|3,4|2,4|1,4|1,3|1,2|1,1|2,1",
     {"######", "# S  #", "# ## #", "# ## #", "#    #", "######"}},
    {"turns round the corners of a block on its left",
     {"######", "# S  #", "# ## #", "# ## #", "#    #", "######"}, '#', -1, 0,
     "1,1|1,2|1,3|1,4|2,4|3,4|4,4|4,3|4,2|4,1|3,1|2,1",
     {"######", "# S  #", "# ## #", "# ## #", "#    #", "######"}},
    {"away from walls circles a 2 x 2 block", {"", "", "", "", "", "     S"}, ' ', 0, 0,
     "5,4|4,4|4,5|5,5", {"", "", "", "", "", "     S"}},
    {"digs no dust away: what it covers comes back", {"#####", "#S::#", "#####"}, '#', 0, 0,
     "2,1|3,1|2,1|1,1", {"#####", "#S::#", "#####"}},
    // Head on: the second steps into the first one's cell, covers 'S' and puts
    // nothing back when it leaves.
    {"two meet", {"#####", "#S S#", "#####"}, '#', 0, 0, "2,1 2,1|3,1 1,1",
     {"#####", "#S S#", "#####"}},
    // The dust it leaves comes back, and nothing settles round it: the balloon
    // below stays.
    {"leaving dust settles nothing", {"#####", "#####", "#S::#", "## ##", "##^##"}, '#', 0, 0,
     "2,2|3,2", {"#####", "#####", "# :S#", "## ##", "##^##"}},
    {"boxed in: stays", {"###", "#S#", "###"}, '#', 0, 0, "1,1|1,1", {"###", "#S#", "###"}},
    {"boxed in at the field's corner: stays", {"S#", "##"}, '#', 0, 0, "0,0", {"S#", "##"}},
};
// clang-format on

class BabyWalkTest : public HeadlessTest, public ::testing::WithParamInterface<WalkCase> {};

TEST_P(BabyWalkTest, WalksAsExpected) {
    const WalkCase &c = GetParam();
    load(c.rows, c.fill);
    if (c.dx || c.dy) active()[0]->dx = c.dx, active()[0]->dy = c.dy;
    std::string track;
    for (int turns = 1 + (int)std::count(c.track, c.track + strlen(c.track), '|'); turns; --turns) {
        EXPECT_EQ(move_monsters(), 0);
        track += (track.empty() ? "" : "|") + places();
    }
    EXPECT_EQ(track, c.track);
    EXPECT_EQ(rows_now(c.after.size()), padded(c.after, c.fill));
}

INSTANTIATE_TEST_SUITE_P(Monsters, BabyWalkTest, ::testing::ValuesIn(WalkCases), CaseName());

TEST_F(MonsterTest, BoxedInBabyKeepsItsDirectionAndUnderAndDrawsNothing) {
    load({"###", "#S#", "###"}, '#');
    BabyMonster *b = active()[0];
    b->dx = 0, b->dy = -1, b->under = ':';
    EXPECT_EQ(move_monsters(), 0);
    EXPECT_EQ(b->x, 1);
    EXPECT_EQ(b->y, 1);
    EXPECT_EQ(b->dx, 0);
    EXPECT_EQ(b->dy, -1);
    EXPECT_EQ(b->under, ':');
    EXPECT_EQ(describe(Headless.events), "");
}

// The boulder falls into the vacated cell before the baby makes its step; a
// boulder falling into the cell it is about to enter is covered and put back.
TEST_F(MonsterTest, ObjectsSettleIntoTheVacatedCellFirst) {
    load({"#####", "#O###", "#S  #", "#####"}, '#');
    EXPECT_EQ(move_monsters(), 0);
    EXPECT_EQ(describe(Headless.events),
              "cell 2 1  |refresh|cell 1 1  |cell 2 1 O|sound 11|refresh|wait 0|cell 2 2 S|refresh");
    EXPECT_EQ(rows_now(3), padded({"#####", "# ###", "#OS #"}, '#'));
}

TEST_F(MonsterTest, BabyCoversABoulderThatFellIntoItsNextCell) {
    load({"#O#", "#S#", "# #", "###"}, '#');
    EXPECT_EQ(move_monsters(), 0);
    EXPECT_EQ(rows_now(3), padded({"# #", "# #", "#S#"}, '#'));
    EXPECT_EQ(active()[0]->under, 'O');
    EXPECT_EQ(move_monsters(), 0);
    EXPECT_EQ(rows_now(3), padded({"# #", "#S#", "#O#"}, '#'));
    EXPECT_EQ(active()[0]->under, ' ');
}

// Leaving a cell that another baby monster holds puts nothing back, but the
// cells around it still settle: the boulder falls behind it.
TEST_F(MonsterTest, LeavingAnotherBabysCellStillSettlesAroundIt) {
    load({"#O###", "# S #", "#####"}, '#');
    active()[0]->under = 'S';
    EXPECT_EQ(move_monsters(), 0);
    EXPECT_EQ(rows_now(3), padded({"# ###", "#OSS#", "#####"}, '#'));
    EXPECT_EQ(active()[0]->under, ' ');
}

// The arrow freed as it leaves kills him, and then it steps onto him: one kill.
TEST_F(MonsterTest, CatchAfterAKillInItsSettlingCountsOnce) {
    load({"####", ">S@#", "####"}, '#');
    EXPECT_EQ(move_monsters(), 1);
    EXPECT_STREQ(Game.causeText, "the little monsters");
    EXPECT_EQ(sounds_played(), (std::vector<int>{ArrowStep, ArrowHit, BabyMonsterCatch}));
    EXPECT_EQ(rows_now(2), padded({"####", " >S#"}, '#'));
}

TEST_F(MonsterTest, CagedBabyIsDrawnAndThenTheDiamond) {
    load({"####", "#S+#", "####"}, '#');
    EXPECT_EQ(move_monsters(), 0);
    EXPECT_EQ(describe(Headless.events),
              "cell 1 1  |refresh|cell 1 2 S|refresh|score 20|sound 9|cell 1 2 *|refresh");
}

TEST_F(MonsterTest, BabyCatchesTheExplorerAndTheRestStandStill) {
    load({"#####", "#S@##", "#S  #", "#####"}, '#');
    EXPECT_EQ(move_monsters(), 1);
    EXPECT_STREQ(Game.causeText, "the little monsters");
    EXPECT_EQ(sounds_played(), std::vector<int>{BabyMonsterCatch});
    EXPECT_EQ(places(), "2,1 1,2");
    EXPECT_EQ(active()[0]->under, ' ');
}

// Three babies; the second and third walk into cages. The second's node goes to
// the end of the chain, the third (the last active) stays where it is and
// lastActive moves back; the walk goes on with the node after each.
TEST_F(MonsterTest, CagesCatchBabiesAndKeepTheListInOrder) {
    load({"#########", "#S#S+#S+#", "# #######"}, '#');
    Game.score = 1;
    std::vector<BabyMonster *> n = active();
    ASSERT_EQ(n.size(), 3u);
    EXPECT_EQ(move_monsters(), 0);
    EXPECT_EQ(Game.score, 41);
    EXPECT_EQ(sounds_played(), (std::vector<int>{MonsterCaged, MonsterCaged}));
    EXPECT_EQ(rows_now(3), padded({"#########", "# # *# *#", "#S#######"}, '#'));
    EXPECT_EQ(MonsterList.lastActive, n[0]);
    EXPECT_EQ(MonsterList.head.next, n[0]);
    EXPECT_EQ(n[0]->next, n[2]);
    EXPECT_EQ(n[2]->next, n[1]);
    EXPECT_EQ(n[1]->prev, n[2]);
    EXPECT_EQ(n[1]->next, nullptr);
    EXPECT_EQ(MonsterList.chainEnd, n[1]);
    std::vector<PresentEvent> scores;
    for (const PresentEvent &e : Headless.events)
        if (e.kind == PresentEvent::Score) scores.push_back(e);
    EXPECT_EQ(describe(scores), "score 21|score 41");
}

// ---- The MonsterList ------------------------------------------------------

struct DirectionCase {
    const char *name;
    CaseRows rows;  // the baby is at (1, 1)
    int dx, dy;
};

// clang-format off
const DirectionCase DirectionCases[] = {
    {"wall above: right", {" # ", " S ", "   "}, 1, 0},
    {"wall right: down", {"   ", " S#", "   "}, 0, 1},
    {"wall below: left", {"   ", " S ", " * "}, -1, 0},
    {"wall left: up", {"   ", "OS ", "   "}, 0, -1},
    {"dust, cage, explorer and baby are open: right", {" : ", "+S@", " S "}, 1, 0},
    {"above and right both closed: the first wins", {" # ", " S#", "   "}, 1, 0},
};
// clang-format on

class InitialDirectionTest : public HeadlessTest, public ::testing::WithParamInterface<DirectionCase> {};

TEST_P(InitialDirectionTest, KeepsTheWallOnItsLeft) {
    const DirectionCase &c = GetParam();
    load_screen(padded(c.rows, ' '), ' ');
    clear_monster_list();
    BabyMonster *b = add_baby_monster(1, 1);
    set_initial_direction(b);
    EXPECT_EQ(b->dx, c.dx);
    EXPECT_EQ(b->dy, c.dy);
}

INSTANTIATE_TEST_SUITE_P(Monsters, InitialDirectionTest, ::testing::ValuesIn(DirectionCases), CaseName());

TEST_F(MonsterTest, SparesAreReusedInChainOrderAndAllocationCanFail) {
    clear_monster_list();
    BabyMonster *a = add_baby_monster(1, 2);
    BabyMonster *b = add_baby_monster(3, 4);
    BabyMonster *c = add_baby_monster(5, 6);
    remove_baby_monster(b);  // to the end of the chain: a c b
    b->dx = 0, b->dy = 1, b->under = ':';
    clear_monster_list();
    MonsterAllocationsAllowed = 0;
    EXPECT_EQ(add_baby_monster(7, 8), a);
    EXPECT_EQ(add_baby_monster(9, 10), c);
    BabyMonster *again = add_baby_monster(11, 12);
    EXPECT_EQ(again, b);
    EXPECT_EQ(again->x, 11);
    EXPECT_EQ(again->dx, 1);
    EXPECT_EQ(again->under, ' ');
    EXPECT_EQ(add_baby_monster(13, 14), nullptr);  // no spare left, and no memory
    EXPECT_EQ(MonsterList.lastActive, b);
    MonsterAllocationsAllowed = 1;
    BabyMonster *fresh = add_baby_monster(13, 14);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->prev, b);
    EXPECT_EQ(MonsterList.chainEnd, fresh);
    EXPECT_EQ(add_baby_monster(15, 16), nullptr);
    MonsterAllocationsAllowed = -1;

    discard_monster_list();
    EXPECT_EQ(MonsterList.head.next, nullptr);
    EXPECT_EQ(MonsterList.lastActive, &MonsterList.head);
    EXPECT_EQ(MonsterList.chainEnd, &MonsterList.head);
}

}  // namespace
