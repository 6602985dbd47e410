// SPDX-License-Identifier: GPL-2.0-or-later
// headless_bomb_test.cpp: explosions set off by a falling boulder or a flying
// arrow, on tiny grids (the rest of the field is rock).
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

// The explosion marks drawn, in order.
std::string marks() {
    std::vector<PresentEvent> v;
    for (const PresentEvent &e : Headless.events)
        if (e.kind == PresentEvent::DrawCell && e.symbol == '%') v.push_back(e);
    return describe(v);
}

struct BombCase {
    const char *name;
    CaseRows before;
    int x, y;  // the cell settled: the mover next to it sets the bomb off
    CaseRows after;
    int result;
    const char *cause;
    const char *marks;
};

// clang-format off
const BombCase BombCases[] = {
    {"in the corner only the part inside the field", {"B <##", "::###"}, 1, 0,
     {"   ##", "  ###"}, 0, "", "cell 0 0 %|cell 0 1 %|cell 1 0 %|cell 1 1 %"},
    {"rock around: the bomb's cell and the boulder's", {"#O#", "# #", "#B#", "###"}, 1, 1,
     {"# #", "# #", "# #", "###"}, 0, "", "cell 1 1 %|cell 2 1 %"},
    {"a mine, a diamond and the monster are cleared", {"#O##", "# M#", "!B*#", "####"}, 1, 1,
     {"# ##", "#  #", "   #", "####"}, 0, "",
     "cell 1 1 %|cell 1 2 %|cell 2 0 %|cell 2 1 %|cell 2 2 %"},
    {"a boulder above the block falls into it", {"#OO#", "# :#", "#B #", "####"}, 1, 1,
     {"#  #", "#  #", "# O#", "####"}, 0, "", "cell 1 1 %|cell 1 2 %|cell 2 1 %|cell 2 2 %"},
    {"three in a row go off together", {"#O####", "# ####", "#BBB #", "######"}, 1, 1,
     {"# ####", "# ####", "#    #", "######"}, 0, "",
     "cell 1 1 %|cell 2 1 %"                 // the first, up to the second
     "|cell 1 1 %|cell 2 1 %|cell 2 2 %"     // the second, up to the third
     "|cell 2 2 %|cell 2 3 %|cell 2 4 %"     // the third, whole
     "|cell 2 3 %"                           // the second ends
     "|cell 2 2 %"},                         // the first ends
    {"a bomb two cells away stays", {"#O###", "# ###", "#B B#", "#####"}, 1, 1,
     {"# ###", "# ###", "#  B#", "#####"}, 0, "", "cell 1 1 %|cell 2 1 %|cell 2 2 %"},
    {"the explorer in the block: the marks stay, nothing settles",
     {"#OO#", "# :#", "#B@#", "####"}, 1, 1,
     {"# O#", "#  #", "#  #", "####"}, 1, "an exploding bomb",
     "cell 1 1 %|cell 1 2 %|cell 2 1 %|cell 2 2 %"},
    // He is in the second bomb's block only: its hit is the first one's too.
    {"a chained blast that hits him", {"#O###", "# ###", "#BB@#", "#####"}, 1, 1,
     {"# ###", "# ###", "#   #", "#####"}, 1, "an exploding bomb",
     "cell 1 1 %|cell 2 1 %|cell 1 1 %|cell 2 1 %|cell 2 2 %|cell 2 3 %|cell 2 2 %"},
    // A boulder freed by the blast falls and stops on his head.
    {"a kill in the settling after the blast", {"#OO#", "# :#", "#B #", "## #", "##@#"}, 1, 1,
     {"#  #", "#  #", "#  #", "##O#", "##@#"}, 1, "a falling boulder",
     "cell 1 1 %|cell 1 2 %|cell 2 1 %|cell 2 2 %|cell 3 2 %"},
};
// clang-format on

class BombTest : public HeadlessTest, public ::testing::WithParamInterface<BombCase> {};

TEST_P(BombTest, EndsAsExpected) {
    const BombCase &c = GetParam();
    load_screen(padded(c.before), '#');
    EXPECT_EQ(settle_cell(c.x, c.y), c.result);
    EXPECT_EQ(rows_now(c.after.size()), padded(c.after));
    EXPECT_STREQ(Game.causeText, c.cause);
    EXPECT_EQ(marks(), c.marks);
    EXPECT_EQ(InMotion, 0);
}

INSTANTIATE_TEST_SUITE_P(Bombs, BombTest, ::testing::ValuesIn(BombCases), CaseName());

using BombOrderTest = HeadlessTest;

// The second bomb goes off inside the first one's visit: its marks, its empty
// redraw and its refreshes come before the first blast marks its own cell.
TEST_F(BombOrderTest, SideBySideChainRunsInsideTheVisit) {
    load_screen(padded({"#O####", "# ####", "#BB ##", "######"}), '#');
    EXPECT_EQ(settle_cell(1, 1), 0);
    std::vector<PresentEvent> blast;
    bool started = false;
    for (const PresentEvent &e : Headless.events) {
        if (e.kind == PresentEvent::DrawCell && e.symbol == '%') started = true;
        if (started && (e.kind == PresentEvent::DrawCell || e.kind == PresentEvent::Refresh))
            blast.push_back(e);
    }
    EXPECT_EQ(describe(blast),
              "cell 1 1 %|cell 2 1 %"                                 // first: up to the bomb beside it
              "|cell 1 1 %|cell 2 1 %|cell 2 2 %|cell 2 3 %|refresh"  // second blast
              "|cell 1 1  |cell 2 1  |cell 2 2  |cell 2 3  |refresh"  // second shown empty
              "|cell 2 2 %|refresh"                                   // first goes on
              "|cell 1 1  |cell 2 1  |cell 2 2  |refresh");
    EXPECT_EQ(rows_now(3), padded({"# ####", "# ####", "#   ##"}));
}

// After the blast the surroundings settle from the upper left, lower left,
// upper right and lower right corners of the block, each swept as if left by a
// step clockwise round the block. One mover waits at each corner; the balloon
// rises only if the lower left sweep looks at the cell below its corner.
TEST_F(BombOrderTest, SurroundingsSettleFromTheFourCornersInOrder) {
    load_screen(padded({"########", "########", "###O#O##", "###   ##", "####B###", "##> # <#", "### ####",
                        "###^####", "########"}),
                '#');
    EXPECT_EQ(explode_bomb(4, 4), 0);
    std::vector<int> sounds;
    for (const PresentEvent &e : Headless.events)
        if (e.kind == PresentEvent::Sound) sounds.push_back(e.a);
    EXPECT_EQ(sounds, (std::vector<int>{BoulderStep, ArrowStep, BoulderStep, ArrowStep}));
    EXPECT_EQ(rows_now(8), padded({"########", "########", "### # ##", "###O O##", "#### ###", "## >#< #",
                                   "###^####", "### ####"}));
}

TEST_F(BombOrderTest, MonsterInTheBlastPaysItsBonusAtItsNextTurn) {
    load_screen(padded({"#O#@#", "# M #", "#B  #", "#####"}), '#');
    Game.monsterX = 2;
    Game.monsterY = 1;
    Game.explorerX = 3;
    Game.explorerY = 0;
    Game.score = 7;
    EXPECT_EQ(settle_cell(1, 1), 0);
    EXPECT_EQ(Game.monsterX, -2);
    EXPECT_EQ(Game.monsterY, -2);
    Headless.events.clear();
    EXPECT_EQ(move_monsters(), 0);
    EXPECT_EQ(Game.score, 107);
    EXPECT_EQ(describe(Headless.events), "score 107");
    EXPECT_EQ(Game.monsterX, -1);
    EXPECT_EQ(Game.monsterY, -1);
}

}  // namespace
