// SPDX-License-Identifier: GPL-2.0-or-later
// headless_physics_keys_test.cpp: the physics and the monsters through whole
// turns: a tiny screen (the rest rock), the keys typed, then the rows, score
// and outcome when the keys run out (ESC: "quitting the game") or he dies.
#include <string>
#include <vector>

#include "config/settings.h"
#include "support/cases.h"
#include "support/case_tables.h"
#include "support/headless_fixture.h"

namespace {

struct KeyCase {
    const char *name;
    CaseRows before;
    const char *keys;
    CaseRows after;
    int score;
    const char *outcome;
};

const char *const Quit = "quitting the game";

// clang-format off
const KeyCase KeyCases[] = {
    {"stepping down from under a boulder", {"#O#", "#@#", "# #", "###"}, "j",
     {"# #", "#O#", "#@#", "###"}, 0, "a falling boulder"},
    {"stepping aside from under a boulder", {"#O##", "#@ #", "# ##", "# ##", "####"}, "l",
     {"# ##", "# @#", "# ##", "#O##", "####"}, 0, Quit},
    {"a stack falls after him into the cell he left", {"#O##", "#O##", "#@ #", "# ##", "####"}, "l",
     {"# ##", "# ##", "#O@#", "#O##", "####"}, 0, Quit},
    {"stepping out of an arrow's line", {"# ###", ">@  #", "#####"}, "k",
     {"#@###", "   >#", "#####"}, 0, Quit},
    {"stepping on along an arrow's line", {">@ #"}, "l", {" >@#"}, 0, "a speeding arrow"},
    {"a boulder kills the monster, paid at its turn", {"#O####", "#@  ##", "# ####", "#M####"}, "l",
     {"# ####", "# @ ##", "# ####", "#O####"}, 100, Quit},
    {"the blast of a bomb he freed", {"#O###", "#@ ##", "#B ##", "#####"}, "l",
     {"# ###", "#  ##", "#  ##", "#####"}, 0, "an exploding bomb"},
    {"a baby monster walks into a cage", {"######", "#S+###", "######", "#@ ###"}, "l",
     {"######", "# *###", "######", "# @###"}, 20, Quit},
    {"a baby monster reaches him", {"####", "#S@#", "####"}, " ", {"####", "# S#", "####"}, 0,
     "the little monsters"},
    {"the monster reaches him in two turns", {"#####", "#@ M#", "#####"}, "  ",
     {"#####", "#M  #", "#####"}, 0, "a hungry monster"},
};
// clang-format on

class PhysicsKeysTest : public HeadlessTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(PhysicsKeysTest, EndsAsExpected) {
    const KeyCase &c = GetParam();
    load_screen(padded(c.before), '#');
    Attempt a = play(c.keys);
    EXPECT_EQ(a.outcome, c.outcome);
    EXPECT_EQ(a.score, c.score);
    std::vector<std::string> rows(a.grid.begin(), a.grid.begin() + c.after.size());
    EXPECT_EQ(rows, padded(c.after));
}

INSTANTIATE_TEST_SUITE_P(Turns, PhysicsKeysTest, ::testing::ValuesIn(KeyCases), CaseName());

using PhysicsTurnTest = HeadlessTest;

// The fall after a key: each cell drawn, refreshed and followed by the pause.
TEST_F(PhysicsTurnTest, FallAfterAKeyPausesAtEveryCell) {
    Settings.pause1 = 7;
    load_screen(padded({"#O##", "#@ #", "# ##", "# ##", "####"}), '#');
    Attempt a = play("l");
    EXPECT_EQ(a.waits, (std::vector<int>{7, 7, 7}));
    std::vector<PresentEvent> fall;
    for (const PresentEvent &e : a.events)
        if ((e.kind == PresentEvent::DrawCell && e.b == 1) || e.kind == PresentEvent::Wait ||
            (e.kind == PresentEvent::Sound && e.a == 11))
            fall.push_back(e);
    EXPECT_EQ(describe(fall),
              "cell 1 1  "  // the explorer leaves the cell below the boulder
              "|cell 0 1  |cell 1 1 O|sound 11|wait 7|cell 1 1  |cell 2 1 O|sound 11|wait 7"
              "|cell 2 1  |cell 3 1 O|sound 11|wait 7");
}

}  // namespace
