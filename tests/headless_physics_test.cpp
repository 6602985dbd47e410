// SPDX-License-Identifier: GPL-2.0-or-later
// headless_physics_test.cpp: falling, rolling, flying and pushing, on tiny grids.
//
// Each case loads a few rows (the rest of the field is rock), settles one cell
// and compares the rows, the result, the cause and the sounds.
#include <string>
#include <vector>

#include "engine/physics.h"
#include "engine/state.h"
#include "screen/grid.h"
#include "config/settings.h"
#include "config/music.h"
#include "present/present.h"
#include "support/cases.h"
#include "support/case_tables.h"
#include "support/headless_fixture.h"

namespace {

struct SettleCase {
    const char *name;
    CaseRows before;
    int x, y;  // the cell examined
    CaseRows after;
    int result;
    const char *cause;
    CaseInts sounds;
};

// clang-format off
const SettleCase SettleCases[] = {
    {"boulder falls to rest", {"#O#", "# #", "# #", "###"}, 1, 1,
     {"# #", "# #", "#O#", "###"}, 0, "", {BoulderStep, BoulderStep}},
    {"boulder rolls left first", {"  O  ", "  O  ", "#####"}, 2, 1,
     {"     ", " OO  ", "#####"}, 0, "", {BoulderStep}},
    {"boulder rolls right when the upper left is taken", {" #O  ", "  O  ", "#####"}, 2, 1,
     {" #   ", "  OO ", "#####"}, 0, "", {BoulderStep}},
    {"boulder stays when both sides are taken", {" #O# ", "  O  ", "#####"}, 2, 1,
     {" #O# ", "  O  ", "#####"}, 0, "", {}},
    {"boulder rolls and falls on", {"  O ", "  O ", "  # ", "    ", "####"}, 2, 1,
     {"    ", "  O ", "  # ", " O  ", "####"}, 0, "", {BoulderStep, BoulderStep, BoulderStep}},
    // Deflectors, for each mover; the cell at the corner cut must be empty.
    {"boulder, backslash: to the right", {"#O #", "#\\ #", "## #", "####"}, 1, 1,
     {"#  #", "#\\ #", "##O#", "####"}, 0, "", {BoulderStep, BoulderStep}},
    {"boulder, slash: to the left", {"# O#", "# /#", "# ##", "####"}, 2, 1,
     {"#  #", "# /#", "#O##", "####"}, 0, "", {BoulderStep, BoulderStep}},
    {"boulder, backslash with the corner taken", {"#O##", "#\\ #", "## #"}, 1, 1,
     {"#O##", "#\\ #", "## #"}, 0, "", {}},
    {"left arrow, backslash: upwards", {"#   #", "##\\<#", "#####"}, 2, 1,
     {"#<  #", "##\\ #", "#####"}, 0, "", {ArrowStep, ArrowStep}},
    {"left arrow, slash: downwards", {"##/<#", "#   #", "#####"}, 2, 0,
     {"##/ #", "#<  #", "#####"}, 0, "", {ArrowStep, ArrowStep}},
    {"right arrow, backslash: downwards", {"#>\\##", "#   #", "#####"}, 2, 0,
     {"# \\##", "#  >#", "#####"}, 0, "", {ArrowStep, ArrowStep}},
    {"right arrow, slash: upwards", {"#   #", "#>/##", "#####"}, 2, 1,
     {"#  >#", "# /##", "#####"}, 0, "", {ArrowStep, ArrowStep}},
    {"balloon, backslash: to the left", {"# ##", "# \\#", "# ^#", "####"}, 2, 1,
     {"#^##", "# \\#", "#  #", "####"}, 0, "", {}},
    {"balloon, slash: to the right", {"## #", "#/ #", "#^ #", "####"}, 1, 1,
     {"##^#", "#/ #", "#  #", "####"}, 0, "", {}},
    {"left arrow glances up off a boulder first", {"   #", " O<#", "   #", "####"}, 1, 1,
     {"<  #", " O #", "   #", "####"}, 0, "", {ArrowStep, ArrowStep}},
    // The boulder then falls into the cell the arrow or balloon passed through.
    {"left arrow glances down when up is taken", {" # #", " O<#", "   #", "####"}, 1, 1,
     {" # #", "   #", "<O #", "####"}, 0, "", {ArrowStep, ArrowStep, BoulderStep}},
    {"right arrow glances up off a boulder", {"#   ", "#>O ", "#   ", "####"}, 2, 1,
     {"#  >", "# O ", "#   ", "####"}, 0, "", {ArrowStep, ArrowStep}},
    {"balloon passes a boulder on the left first", {"   #", " O #", " ^ #", "####"}, 1, 1,
     {"^  #", "   #", " O #", "####"}, 0, "", {BoulderStep}},
    // Kills: only a mover that has moved, coming to rest next to the explorer.
    {"boulder falls and stops on the explorer's head", {"#O#", "# #", "#@#"}, 1, 1,
     {"# #", "#O#", "#@#"}, 1, "a falling boulder", {BoulderStep, BoulderHit}},
    {"boulder resting on the explorer does no harm", {"#O#", "#@#", "# #"}, 1, 1,
     {"#O#", "#@#", "# #"}, 0, "", {}},
    {"arrow flies and stops beside the explorer", {"> @#"}, 1, 0,
     {" >@#"}, 1, "a speeding arrow", {ArrowStep, ArrowHit}},
    {"arrow resting beside the explorer does no harm", {">@ #"}, 1, 0,
     {">@ #"}, 0, "", {}},
    {"balloon stops under the explorer and never kills", {"@#", " #", "^#", "##"}, 0, 1,
     {"@#", "^#", " #", "##"}, 0, "", {}},
    {"arrow destroys a balloon and flies on", {">^  #"}, 1, 0,
     {"   >#"}, 0, "", {ArrowStep, ArrowStep, ArrowStep}},
    {"boulder does not enter a balloon", {"#O#", "#^#"}, 1, 1,
     {"#O#", "#^#"}, 0, "", {}},
    {"boulder falls onto the monster", {"#O#", "# #", "#M#", "###"}, 1, 1,
     {"# #", "# #", "#O#", "###"}, 0, "", {BoulderStep, MonsterKilled, BoulderStep}},
    // Ties: the boulder comes first; landing cells are worked out before moving.
    {"boulder and arrow: the boulder takes the cell", {"#O##", "# <#", "####"}, 1, 1,
     {"# ##", "#O<#", "####"}, 0, "", {BoulderStep}},
    {"boulder falls through, the arrow flies after it", {"#O##", "# <#", "# ##", "####"}, 1, 1,
     {"# ##", "#< #", "#O##", "####"}, 0, "", {BoulderStep, BoulderStep, ArrowStep}},
    // Thingies: each pusher pushes while it can, without a sound.
    {"boulder pushes a thingy down", {"O#", "~#", " #", " #", "##"}, 0, 2,
     {" #", " #", "O#", "~#", "##"}, 0, "", {}},
    {"right arrow pushes a thingy right", {">~  #"}, 2, 0,
     {"  >~#"}, 0, "", {}},
    {"left arrow pushes a thingy left", {"#  ~<"}, 2, 0,
     {"#~<  "}, 0, "", {}},
    {"balloon pushes a thingy up", {" #", " #", "~#", "^#"}, 0, 1,
     {"~#", "^#", " #", " #"}, 0, "", {}},
    {"a thingy looks around it first", {"O#", "~#", " #", "##"}, 0, 1,
     {" #", "O#", "~#", "##"}, 0, "", {}},
    // After a push to the right the pusher's old cell is settled as if left by a
    // step to the left, so the cell below the thingy's old cell is looked at and
    // the balloon rises into it.
    {"the pusher's cell settles in the reverse direction", {">~ #", "# ##", "#^##"}, 2, 0,
     {" >~#", "#^##", "# ##"}, 0, "", {}},
    {"a push never kills the explorer", {"O#", "~#", " #", "@#"}, 0, 2,
     {" #", "O#", "~#", "@#"}, 0, "", {}},
    // Bombs are looked at only while a boulder or arrow is on its way.
    {"resting boulder does not set off a bomb", {"#O#", "#B#", "###"}, 1, 1,
     {"#O#", "#B#", "###"}, 0, "", {}},
    {"falling boulder sets off the bomb below", {"#O#", "# #", "#B#", "# #", "###"}, 1, 1,
     {"# #", "# #", "# #", "# #", "###"}, 0, "", {BoulderStep}},
    {"the look behind a fall does not set off a bomb", {"##O#", "#OB#", "# ##"}, 1, 2,
     {"##O#", "# B#", "#O##"}, 0, "", {BoulderStep}},
    {"bomb's settling leaves a boulder resting on another bomb",
     {"##O###", "## ###", "## #O#", "##B#B#", "######"}, 2, 1,
     {"## ###", "## ###", "## #O#", "## #B#", "######"}, 0, "", {BoulderStep, BoulderStep}},
    {"outside the field nothing happens", {"O"}, -1, 0, {"O"}, 0, "", {}},
    {"left arrow destroys a balloon and flies on", {"#  ^<"}, 3, 0,
     {"#<   "}, 0, "", {ArrowStep, ArrowStep, ArrowStep}},
    // The landing cells are those of the moment the look began: the boulder
    // rolling away frees the way up, but the arrow still glances down.
    {"landing cells are worked out before the boulder rolls", {"  O #", "# O<#", "##  #"}, 2, 1,
     {"    #", "#OO #", "##< #"}, 0, "", {BoulderStep, ArrowStep}},
    // A kill ends the look at once: the right arrow that could glance down stays.
    {"a kill ends the look at once", {"##O #", "#>O #", "#  @#"}, 2, 1,
     {"##  #", "#>OO#", "#  @#"}, 1, "a falling boulder", {BoulderStep, BoulderHit}},
    // Kills that come about deeper down count for the look that set them off.
    {"a kill in the look behind a fall counts", {"@O<#", "# ##"}, 1, 1,
     {"@< #", "#O##"}, 1, "a speeding arrow", {BoulderStep, ArrowStep, ArrowHit}},
    {"a kill beyond a pushed thingy counts", {"#O##", "#~##", "# ##", "@ <#"}, 1, 2,
     {"# ##", "#O##", "#~##", "@< #"}, 1, "a speeding arrow", {ArrowStep, ArrowHit}},
    {"a kill behind a pusher counts", {"@O<#", "#~##", "# ##"}, 1, 2,
     {"@< #", "#O##", "#~##"}, 1, "a speeding arrow", {ArrowStep, ArrowHit}},
    // Two kills in the look behind a fall, or around a thingy: still 1, with the
    // later cause.
    {"kills behind a fall count once", {"#O###", "# ###", "#@O<#", "## ##"}, 2, 3,
     {"# ###", "#O###", "#@< #", "##O##"}, 1, "a falling boulder",
     {BoulderStep, ArrowStep, ArrowHit, BoulderStep, BoulderHit}},
    {"kills in a thingy's look-around count once", {"#O##", "# ~#", "#@ <"}, 2, 1,
     {"# ##", "#O~#", "#@< "}, 1, "a falling boulder", {ArrowStep, ArrowHit, BoulderStep, BoulderHit}},
    // The thingy looks above, below, left, then right of itself.
    {"a thingy looks above before below", {"#O#", "# #", "#~#", "> #"}, 1, 2,
     {"# #", "#O#", "#~#", " >#"}, 0, "", {BoulderStep, ArrowStep}},
    {"a thingy looks left before right", {"O###", " ~ <"}, 1, 1,
     {" ###", "O~< "}, 0, "", {BoulderStep, ArrowStep}},
    // With several pushers the first pattern wins: above, left, right, below.
    {"a thingy pushed down wins over the others", {"##O##", "##~##", ">~ ~<", "##~##", "##^##"}, 2, 2,
     {"## ##", "##O##", ">~~~<", "##~##", "##^##"}, 0, "", {}},
    {"then one pushed right", {"#####", "#####", ">~ ~<", "##~##", "##^##"}, 2, 2,
     {"#####", "#####", " >~~<", "##~##", "##^##"}, 0, "", {}},
    {"then one pushed left", {"#####", "#####", "## ~<", "##~##", "##^##"}, 2, 2,
     {"#####", "#####", "##~< ", "##~##", "##^##"}, 0, "", {}},
};
// clang-format on

// A mover whose way past a boulder or deflector has the cell at the corner it
// would cut taken stays where it is (the cell it would land in is free).
struct StaysCase {
    const char *name;
    CaseRows rows;
    int x, y;  // the boulder or deflector
};

// clang-format off
const StaysCase StaysCases[] = {
    {"left arrow, boulder: both corners taken", {"# ##", "#O<#", "# ##"}, 1, 1},
    {"right arrow, boulder: both corners taken", {"## #", "#>O#", "## #"}, 2, 1},
    {"balloon, boulder: both corners taken", {"###", " O ", "#^#"}, 1, 1},
    {"left arrow, backslash: corner taken", {"# ##", "#\\<#", "####"}, 1, 1},
    {"right arrow, backslash: corner taken", {"####", "#>\\#", "## #"}, 2, 1},
    {"balloon, backslash: corner taken", {"###", " \\#", "#^#"}, 1, 1},
    {"boulder, slash: corner taken", {"#O#", " /#", "###"}, 1, 1},
    {"left arrow, slash: corner taken", {"####", "#/<#", "# ##"}, 1, 1},
    {"right arrow, slash: corner taken", {"## #", "#>/#", "####"}, 2, 1},
    {"balloon, slash: corner taken", {"###", "#/ ", "#^#"}, 1, 1},
};
// clang-format on

class StaysTest : public HeadlessTest, public ::testing::WithParamInterface<StaysCase> {};

TEST_P(StaysTest, NothingMoves) {
    const StaysCase &c = GetParam();
    load_screen(padded(c.rows), '#');
    EXPECT_EQ(settle_cell(c.x, c.y), 0);
    EXPECT_EQ(rows_now(c.rows.size()), padded(c.rows));
    EXPECT_EQ(describe(Headless.events), "");
}

class SettleCellTest : public HeadlessTest, public ::testing::WithParamInterface<SettleCase> {};

TEST_P(SettleCellTest, EndsAsExpected) {
    const SettleCase &c = GetParam();
    load_screen(padded(c.before), '#');
    int r = settle_cell(c.x, c.y);
    EXPECT_EQ(rows_now(c.after.size()), padded(c.after));
    EXPECT_EQ(r, c.result);
    EXPECT_STREQ(Game.causeText, c.cause);
    EXPECT_EQ(sounds_played(), c.sounds.list());
    EXPECT_EQ(InMotion, 0);
}

INSTANTIATE_TEST_SUITE_P(Physics, SettleCellTest, ::testing::ValuesIn(SettleCases), CaseName());
INSTANTIATE_TEST_SUITE_P(Physics, StaysTest, ::testing::ValuesIn(StaysCases), CaseName());

using PhysicsTest = HeadlessTest;

TEST_F(PhysicsTest, FallingBoulderIsDrawnAndPausedAtEveryCell) {
    Settings.pause1 = 7;
    load_screen(padded({"#O#", "# #", "# #", "# #", "###"}), '#');
    EXPECT_EQ(settle_cell(1, 1), 0);
    std::string step = "|sound 11|refresh|wait 7";
    EXPECT_EQ(describe(Headless.events), "cell 0 1  |cell 1 1 O" + step + "|cell 1 1  |cell 2 1 O" + step +
                                             "|cell 2 1  |cell 3 1 O" + step);
}

TEST_F(PhysicsTest, NoSoundsWithAudioOff) {
    Settings.audio = 0;
    load_screen(padded({"#O#", "# #", "#M#", "# #", "#@#"}), '#');
    EXPECT_EQ(settle_cell(1, 1), 1);
    EXPECT_STREQ(Game.causeText, "a falling boulder");
    EXPECT_EQ(sounds_played(), std::vector<int>{});
}

TEST_F(PhysicsTest, ThingyPushIsDrawnAsOneStep) {
    Settings.pause1 = 5;
    load_screen(padded({"O#", "~#", " #", "##"}), '#');
    EXPECT_EQ(settle_cell(0, 2), 0);
    EXPECT_EQ(describe(Headless.events), "cell 0 0  |cell 1 0 O|cell 2 0 ~|refresh|wait 5");
}

TEST_F(PhysicsTest, BoulderKillsTheMonsterSetsItsPlaceToMinusTwo) {
    Game.monsterX = 1;
    Game.monsterY = 2;
    load_screen(padded({"#O#", "# #", "#M#", "###"}), '#');
    settle_cell(1, 1);
    EXPECT_EQ(Game.monsterX, -2);
    EXPECT_EQ(Game.monsterY, -2);
}

struct AroundCase {
    const char *name;
    CaseRows before;
    int x, y, dx, dy;
    CaseRows after;
    CaseInts sounds;
    int result;
};

// Which of the six cells is looked at first decides who moves into a cell
// that two movers could reach.
// clang-format off
const AroundCase AroundCases[] = {
    // Left by a step to the right: the side cell below comes before the cell
    // diagonally behind it, so the arrow takes the cell below before the boulder
    // can pass the deflector into it.
    {"side cells before the diagonals", {"####", "O ##", "\\ <#", "####"}, 1, 1, 1, 0,
     {"####", "O ##", "\\< #", "####"}, {ArrowStep}, 0},
    {"a cell outside the field is passed over", {" O", "  "}, 0, 0, 0, -1, {"  ", " O"},
     {BoulderStep}, 0},
    // Left by a step to the right: the side cell above before the one below...
    {"the upper side cell before the lower", {"#O##", "# ##", "####", "> ##"}, 1, 2, 1, 0,
     {"# ##", "#O##", "####", " >##"}, {BoulderStep, ArrowStep}, 0},
    // ...and the upper cell diagonally behind before the lower.
    {"the upper diagonal before the lower", {"O###", " ###", "####", " <##"}, 1, 2, 1, 0,
     {" ###", "O###", "####", "< ##"}, {BoulderStep, ArrowStep}, 0},
    // The six results add up: a boulder stops on his head, an arrow beside him.
    {"kills add up", {"##O##", "## ##", "##@ <"}, 2, 1, -1, 0, {"## ##", "##O##", "##@< "},
     {BoulderStep, BoulderHit, ArrowStep, ArrowHit}, 2},
};
// clang-format on

class SettleAroundTest : public HeadlessTest, public ::testing::WithParamInterface<AroundCase> {};

TEST_P(SettleAroundTest, EndsAsExpected) {
    const AroundCase &c = GetParam();
    load_screen(padded(c.before), '#');
    EXPECT_EQ(settle_around(c.x, c.y, c.dx, c.dy), c.result);
    EXPECT_EQ(rows_now(c.after.size()), padded(c.after));
    EXPECT_EQ(sounds_played(), c.sounds.list());
}

INSTANTIATE_TEST_SUITE_P(Physics, SettleAroundTest, ::testing::ValuesIn(AroundCases), CaseName());

}  // namespace
