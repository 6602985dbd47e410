// SPDX-License-Identifier: GPL-2.0-or-later
// tools_test.cpp: the level designer's tools: the checker on small screens with
// one fault each, the search and the bots on tiny fields, each solution played
// back through the game's own turn loop.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "check.h"
#include "config/settings.h"
#include "events.h"
#include "measures.h"
#include "players.h"
#include "search.h"
#include "sim.h"
#include "support/headless_fixture.h"
#include "support/tempdir.h"

namespace {

// A screen file: the given rows from the top, padded with rock to 40 columns,
// rock below them, then the name and the limit line (none when empty).
std::string screen_text(const std::vector<std::string> &rows, const std::string &limit = "",
                        const std::string &name = "Test") {
    std::string t;
    for (int r = 0; r < 16; r++) {
        // Rows past the given ones start empty and so become 40 rocks.
        std::string row = r < (int)rows.size() ? rows[r] : "";
        // A longer row is left as it is, which lets a case put a 41st symbol into the file.
        if (row.size() < 40) row += std::string(40 - row.size(), '#');
        t += row + "\n";
    }
    t += name + "\n";
    if (!limit.empty()) t += limit + "\n";
    return t;
}

// Leaves out the file name, so that the cases hold only the place and the text, as in "1:5 a
// second explorer".
std::vector<std::string> described(const std::vector<tools::Problem> &problems) {
    std::vector<std::string> v;
    for (const tools::Problem &p : problems)
        v.push_back(std::to_string(p.line) + ":" + std::to_string(p.column) + " " + p.text);
    return v;
}

// ---- The checker -------------------------------------------------------------

struct CheckCase {
    const char *name;
    std::string text;
    std::vector<std::string> expected;  // "line:column text-prefix", in order
};

TEST(ScreenChecker, FindsEachProblemAtItsPlace) {
    const std::string ok = screen_text({"#@ * X#"});
    std::string crlf = ok;
    crlf.insert(crlf.find('\n'), "\r");
    std::string noFinalLf = ok.substr(0, ok.size() - 1);
    std::string shortRow = ok;
    shortRow.erase(38, 2);
    const std::vector<CheckCase> cases = {
        {"clean", ok, {}},
        {"clean with a limit", screen_text({"#@ * X#"}, "40"), {}},
        {"a 41st symbol",
         screen_text({"#@ * X##################################:"}),
         {"1:41 a 41st symbol ':'"}},
        {"a short row", shortRow, {"1:39 row 1 has 38 symbols"}},
        {"a carriage return", crlf, {"1:41 a carriage return"}},
        {"no line feed at the end", noFinalLf, {"17:0 the last line has no line feed"}},
        {"rows missing",
         "#@*X\n",
         {"1:5 row 1 has 4 symbols", "2:0 row 2 is missing", "3:0 row 3 is missing", "4:0 row 4 is missing",
          "5:0 row 5 is missing", "6:0 row 6 is missing", "7:0 row 7 is missing", "8:0 row 8 is missing",
          "9:0 row 9 is missing", "10:0 row 10 is missing", "11:0 row 11 is missing",
          "12:0 row 12 is missing", "13:0 row 13 is missing", "14:0 row 14 is missing",
          "15:0 row 15 is missing", "16:0 row 16 is missing", "17:0 no name line"}},
        {"no name", screen_text({"#@ * X#"}, "", "#"), {"17:1 the screen has no name"}},
        {"a limit that is no positive number", screen_text({"#@ * X#"}, "0"), {"18:1 the move limit '0'"}},
        {"a limit with letters", screen_text({"#@ * X#"}, "12a"), {"18:1 the move limit '12a'"}},
        {"the largest limit the game keeps", screen_text({"#@ * X#"}, "32767"), {}},
        {"a limit the game would cut",
         screen_text({"#@ * X#"}, "99999"),
         {"18:1 the move limit 99999 is above 32767"}},
        {"a line after the limit",
         screen_text({"#@ * X#"}, "40") + "more\n",
         {"19:1 a line after the move limit"}},
        {"an unknown symbol", screen_text({"#@ *QX#"}), {"1:5 the symbol 'Q' is not one of the game's"}},
        {"no explorer", screen_text({"# * X#"}), {"0:0 no explorer"}},
        {"two explorers", screen_text({"#@ *@X#"}), {"1:5 a second explorer"}},
        {"no exit", screen_text({"#@ * #"}), {"0:0 no exit"}},
        {"a teleport without arrival is out of order, no fault", screen_text({"#@T*X#"}), {}},
        {"two arrival points", screen_text({"#@T*X#", "#A  A#"}), {"2:5 a second arrival point"}},
        {"an arrival point without teleport",
         screen_text({"#@A*X#"}),
         {"1:3 an arrival point without a teleport"}},
        {"two teleports are fine", screen_text({"#@T*XT#", "#A    #"}), {}},
        {"two monsters", screen_text({"#@ *XM M#"}), {"1:8 a second monster"}},
        {"a cage without a baby monster", screen_text({"#@+*X#"}), {"1:3 a cage without a baby monster"}},
        {"a cage with one", screen_text({"#@+*X#", "#S   #"}), {}},
        {"a diamond in a blast",
         screen_text({"#@  B #", "#   *X#"}),
         {"2:5 a diamond inside the blast of the bomb at 1:5"}},
        {"sealed in rock",
         screen_text({"#@ :X#*#C#", "#=== ####+S"}),
         {"1:7 a diamond sealed in rock", "1:9 a time capsule sealed in rock", "2:10 a cage sealed in rock"}},
        {"walls a bomb can break are no seal", screen_text({"#@=*=X#", "#B    #"}), {}},
        {"walls with no bomb to break them",
         screen_text({"#@=*=X#"}),
         {"1:4 a diamond behind walls '=': the screen has no bomb", "1:6 the exit behind walls '='"}},
        {"a cell's place both ways",
         screen_text({"#@ *@X#"}),
         {"1:5 a second explorer: a screen has one (x 4 y 0)"}},
        {"the teleport reaches its arrival side", screen_text({"#@T#*X#", "####A##"}), {}},
    };
    for (const CheckCase &c : cases) {
        std::vector<std::string> got = described(tools::check_screen_text("f", c.text));
        ASSERT_EQ(got.size(), c.expected.size()) << c.name << ": " << ::testing::PrintToString(got);
        for (size_t i = 0; i < got.size(); i++)
            EXPECT_EQ(got[i].compare(0, c.expected[i].size(), c.expected[i]), 0)
                << c.name << ": got " << got[i] << ", expected " << c.expected[i];
    }
}

class LevelDirectoryCheck : public TempDirTest {};

// The numbers present are 1, 2 and 5. They are checked in ascending order, with the gaps 3 and 4
// reported just before 5, so the bad limit in screen.2 comes first in the list.
TEST_F(LevelDirectoryCheck, ReportsGapsInTheNumberingAndEachFilesProblems) {
    write_file("set/screen.1", screen_text({"#@*X#"}));
    write_file("set/screen.2", screen_text({"#@*X#"}, "0"));
    write_file("set/screen.5", screen_text({"#@*X#"}));
    // Neither name belongs to the set: a number may not begin with 0, and notes.txt lacks the
    // "screen." prefix.
    write_file("set/screen.05", "not a screen of the set");
    write_file("set/notes.txt", "not a screen either");
    std::vector<tools::Problem> problems;
    int screens = 0;
    ASSERT_TRUE(tools::check_level_directory("set", &problems, &screens));
    EXPECT_EQ(screens, 3);
    std::vector<std::string> got;
    for (const tools::Problem &p : problems) got.push_back(tools::format_problem(p));
    EXPECT_EQ(got, (std::vector<std::string>{"set/screen.2:18:1: the move limit '0' is not a positive number",
                                             "set/screen.3: missing: the set's numbering has a gap here",
                                             "set/screen.4: missing: the set's numbering has a gap here"}));
    // The checker appends to the list, so without this the three problems from above would still
    // be counted below.
    problems.clear();
    EXPECT_FALSE(tools::check_level_directory("no-such-set", &problems, &screens));
    ASSERT_EQ(problems.size(), 1u);
}

// ---- The search and the bots -------------------------------------------------

class Solver : public HeadlessTest {
protected:
    // Sets the rows up as a screen (rock around) and hands the engine to a Sim.
    void start(const std::vector<std::string> &rows, int limit = 0) {
        rows_ = rows;
        limit_ = limit;
        load_screen(rows_, '#');
        std::string error;
        ASSERT_TRUE(sim.set_up(limit, &error)) << error;
        Headless.log = false;  // a search plays many turns: nothing is kept of their drawing
    }
    // The keys played by the game's own turn loop from a fresh start.
    Attempt replay(const std::string &keys) {
        reset_engine();
        load_screen(rows_, '#');
        return play(keys.c_str(), limit_);
    }
    tools::Sim sim;
    std::vector<std::string> rows_;
    int limit_ = 0;
};

TEST_F(Solver, FindsTheShortestSolutionAndProvesIt) {
    // The exit is two cells away through rock; the only way round is down the
    // dust, past the diamond and up the far side: 6 keys.
    start({"#@#X#", "#:#:#", "#* :#"});
    // The answer must not depend on the estimate. The second pass has no start() of its own,
    // though replay() has reset the engine by then, so solve() must begin from the state kept in
    // sim.
    for (bool estimate : {true, false}) {
        tools::SearchLimits limits;
        limits.estimate = estimate;
        tools::SearchResult r = tools::solve(sim, limits);
        ASSERT_TRUE(r.found);
        EXPECT_TRUE(r.shortest);
        // Two keys down take the diamond, two right cross the bottom row, and two up reach the
        // exit.
        EXPECT_EQ(r.keys, "jjllkk");
        // The bound meets the length of the solution, 6, so nothing shorter is left open.
        EXPECT_EQ(r.provenBelow, 6);
        EXPECT_TRUE(replay(r.keys).completed);
    }
}

// The estimate orders the exact search; were it ever more than the keys really
// left, the search could meet a longer solution first. Each screen here offers
// a way the layout alone misjudges: a teleport, a boulder pushed out of the
// corridor, a time capsule whose moves the limit needs, a cage that becomes a
// diamond. The breadth-first search needs no estimate and is the referee; a
// search stopped early must not claim more than the shortest solution.
TEST_F(Solver, TheEstimateNeverOverstatesTheKeysLeft) {
    struct BoundCase {
        const char *name;
        std::vector<std::string> rows;
        int limit;
        size_t keys;  // the shortest solution
    };
    const std::vector<BoundCase> cases = {
        {"a teleport", {"#@T:::::::::::::::*X#", "#:###################", "#:::::::::::::A:::::#"}, 0, 34},
        {"a boulder in the way", {"#   *   #", "#@O    X#"}, 0, 8},
        {"a capsule the limit needs", {"#@:::C:::::::::::::*X#"}, 12, 19},
        {"a capsule off the way", {"#@::::::::::::::::*X#", "######C##############"}, 10, 20},
        {"a capsule beyond a diamond", {"#@:::::::::::::::::X#", "##*####C#############"}, 12, 22},
        {"a cage", {"#@:::::X#", "###:#####", "#S  +###"}, 0, 26},
        // More kinds of symbol than four bits tell apart: the states keep a
        // byte a cell.
        {"every kind of object", {"#@ :*: X#", "#########", "#O#<#>#^#/#\\#~#B#!#=#C#M#"}, 0, 6},
        // Sixteen kinds at the start, and the cage's diamond a seventeenth.
        {"a new kind of symbol",
         {"#@:::::X#", "###:#####", "#S  +###", "#########", "#O#<#>#^#/#\\#~#B#!#=#"},
         0,
         26},
    };
    for (const BoundCase &c : cases) {
        size_t lengths[2] = {0, 0};
        for (bool estimate : {true, false}) {
            start(c.rows, c.limit);
            tools::SearchLimits limits;
            limits.estimate = estimate;
            limits.guided = false;
            const tools::SearchResult r = tools::solve(sim, limits);
            ASSERT_TRUE(r.found && r.shortest) << c.name;
            EXPECT_TRUE(replay(r.keys).completed) << c.name << ": " << r.keys;
            lengths[estimate] = r.keys.size();
        }
        EXPECT_EQ(lengths[1], lengths[0]) << c.name;
        EXPECT_EQ(lengths[0], c.keys) << c.name;
        // Stopped early, the search proves what its lowest estimate says.
        for (uint64_t states : {1, 10, 100}) {
            start(c.rows, c.limit);
            tools::SearchLimits limits;
            limits.guided = false;
            limits.maxStates = states;
            const tools::SearchResult r = tools::solve(sim, limits);
            EXPECT_LE(r.provenBelow, (int)c.keys) << c.name << " after " << states << " states";
        }
    }
}

// A forbidden event makes every turn that raises it no successor: the search
// then answers whether a screen can be done without that interaction.
TEST_F(Solver, ForbiddenEventsAreNeverRaisedOnTheWay) {
    // The teleport saves a key on the way to the diamond; without it the
    // explorer walks the lower corridor.
    const std::vector<std::string> rows = {"#@T::::::::X#", "#:#########:#", "#::::*:::A:::#"};
    struct ForbidCase {
        uint32_t forbidden;
        size_t keys;  // 0: no solution at all
    };
    const std::vector<ForbidCase> cases = {
        {0, 13},
        {event_bit(EventTeleport), 14},
        {event_bit(EventTeleport) | event_bit(EventPushBoulder), 14},
    };
    for (const ForbidCase &c : cases) {
        start(rows);
        tools::SearchLimits limits;
        limits.forbidden = c.forbidden;
        const tools::SearchResult r = tools::solve(sim, limits);
        ASSERT_TRUE(r.found && r.shortest) << c.forbidden;
        EXPECT_EQ(r.keys.size(), c.keys) << r.keys;
        const tools::Trace t = tools::trace_solution(sim, r.keys);
        EXPECT_EQ(t.end, tools::Completed);
        for (const tools::TurnEvents &turn : t.turns) EXPECT_EQ(turn.raised & c.forbidden, 0u) << r.keys;
    }
    // The capsule's moves are the only way within the limit.
    start({"#@:::C:::::::::::::*X#"}, 12);
    tools::SearchLimits limits;
    limits.forbidden = event_bit(EventTimeCapsule);
    const tools::SearchResult r = tools::solve(sim, limits);
    EXPECT_FALSE(r.found) << r.keys;
    EXPECT_TRUE(r.exhausted);
}

TEST_F(Solver, StopsAtItsStateLimitWithABoundAndSeesWhenNothingCompletes) {
    // The exit lies 10 columns right of the explorer and 2 rows down, with the diamond just above
    // it. With estimate and guided off, 200 states are meant to run out before that walk is found.
    start({"#@   :::::: #", "#::::::::::*#", "#::::::::::X#"});
    tools::SearchLimits limits;
    limits.estimate = false;
    limits.guided = false;
    limits.maxStates = 200;
    tools::SearchResult r = tools::solve(sim, limits);
    EXPECT_FALSE(r.found);
    EXPECT_FALSE(r.exhausted);
    EXPECT_STREQ(r.stop, "state limit");
    EXPECT_GE(r.provenBelow, 3);
    EXPECT_LE(r.provenBelow, 12);  // the walk along the top and down is 12 keys

    // The diamond lies behind a wall that only a bomb could break.
    start({"#@ =*#", "#X####"});
    // The exit is right below the explorer, so only the diamond out of reach keeps the screen from
    // being completed. The default limits replace the 200 states used above.
    r = tools::solve(sim, tools::SearchLimits());
    EXPECT_FALSE(r.found);
    // Here the search ran out of states to try, which rules a solution out; above it merely
    // stopped at its limit and could say no more than a bound.
    EXPECT_TRUE(r.exhausted);
}

TEST_F(Solver, KeepsMonstersAndTheMoveLimitApartInItsStates) {
    // A baby monster paces the shaft that crosses the corridor; with 11 moves
    // the explorer has to let it pass once, and a wait uses no move.
    const std::vector<std::string> rows = {"####S####", "#### ####", "#@::   *X", "#### ####", "#### ####"};
    start(rows, 11);
    tools::SearchResult r = tools::solve(sim, tools::SearchLimits());
    ASSERT_TRUE(r.found);
    EXPECT_TRUE(r.shortest);
    // The straight way is 7 steps, from the second cell to the ninth. As 12 keys exceed the limit
    // of 11 moves, at least one of them must be a wait, which is the space looked for next.
    EXPECT_EQ(r.keys.size(), 12u);
    EXPECT_NE(r.keys.find(' '), std::string::npos) << r.keys;
    const Attempt a = replay(r.keys);
    EXPECT_TRUE(a.completed) << "keys '" << r.keys << "': " << a.outcome;

    start(rows, 11);
    tools::SearchLimits noWaits;
    // On the same field and limit the search must now run dry, which shows that the solution above
    // depends on waiting.
    noWaits.waits = false;
    tools::SearchResult w = tools::solve(sim, noWaits);
    EXPECT_FALSE(w.found) << w.keys;
    EXPECT_TRUE(w.exhausted);
}

TEST_F(Solver, PlanlessPlayersWalkPushAndKeepOutOfHarmsWay) {
    using tools::PlayerKind;
    struct PlayerCase {
        const char *name;
        std::vector<std::string> rows;
        bool walks, pushes;  // the walkers (plain and careful), the pushers
    };
    const std::vector<PlayerCase> cases = {
        {"open dust", {"#@::*::X#"}, true, true},
        {"a boulder in the corridor", {"#@O  *X#", "### ####"}, false, true},
        // The first step of the shortest way, down from under the boulder,
        // lets it fall on him; the way round on the right is as short and safe.
        {"a step that kills is refused", {"#O####", "#@ ###", "#: ###", "#  *X#"}, true, true},
        // The diamond lies beyond the teleport; its arrival cell is the only
        // way in.
        {"through a teleport", {"#@ T#A*X#"}, true, true},
        {"a diamond no one can reach", {"#@ =*X#"}, false, false},
        {"a way round a loop of dust", {"#@:::*X#", "#:####:#", "#::::::#"}, true, true},
    };
    for (const PlayerCase &c : cases) {
        for (int k = 0; k <= tools::RandomPlayer; k++) {
            const PlayerKind kind = (PlayerKind)k;
            const bool pushing = kind == tools::PushPlayer || kind == tools::CarefulPushPlayer;
            start(c.rows);
            tools::PlayerResult r = tools::run_player(sim, kind, 7);
            if (kind != tools::RandomPlayer) {
                EXPECT_EQ(r.completed, pushing ? c.pushes : c.walks)
                    << c.name << " (" << tools::player_name(kind) << "): " << r.why;
            }
            if (r.completed) {
                EXPECT_TRUE(replay(r.keys).completed) << c.name << " (" << tools::player_name(kind) << ")";
                EXPECT_NE(r.keys.substr(0, 1), "j") << c.name;
            } else {
                EXPECT_FALSE(r.why.empty());
            }
        }
    }
}

// A designer reads the reason to tune the move limit: a walker stopped by the
// limit says so, not that he walks in circles.
TEST_F(Solver, APlanlessPlayerStoppedByTheMoveLimitSaysSo) {
    for (int k = 0; k < tools::RandomPlayer; k++) {
        start({"#@:::::*X#"}, 3);
        tools::PlayerResult r = tools::run_player(sim, (tools::PlayerKind)k, 7);
        EXPECT_FALSE(r.completed);
        EXPECT_EQ(r.why, "runs out of moves") << tools::player_name((tools::PlayerKind)k);
    }
}

TEST_F(Solver, CarefulPlayersKeepOutOfTheLinesWhereThingsFallAndFly) {
    // The short way to the diamond runs under a boulder, in front of an arrow
    // and over a balloon; each time a way round exists. The walker takes the
    // short way, the careful one the long one.
    const std::vector<std::vector<std::string>> screens = {
        {"####O####", "#@:::::*X", "#:#####:#", "#:::::::#"},
        {"#@::::X", "#:###:#", "#  <#:#", "#:###:#", "#*::::#"},
        {"#@:::::*X", "#:###^#:#", "#:::::::#"},
    };
    for (const auto &rows : screens) {
        start(rows);
        const tools::PlayerResult walk = tools::run_player(sim, tools::WalkPlayer);
        start(rows);
        const tools::PlayerResult careful = tools::run_player(sim, tools::CarefulPlayer);
        ASSERT_TRUE(walk.completed) << rows[1] << ": " << walk.why;
        ASSERT_TRUE(careful.completed) << rows[1] << ": " << careful.why;
        EXPECT_GT(careful.keys.size(), walk.keys.size())
            << rows[1] << ": " << walk.keys << " / " << careful.keys;
        EXPECT_TRUE(replay(careful.keys).completed) << rows[1];
    }
}

TEST_F(Solver, TheRandomPlayerRepeatsItsRunForASeedAndVariesAcrossSeeds) {
    const std::vector<std::string> rows = {"#@::::::#", "#::::::*#", "#:::::::X"};
    std::set<std::string> runs;
    for (uint64_t seed = 1; seed <= 6; seed++) {
        start(rows);
        const tools::PlayerResult a = tools::run_player(sim, tools::RandomPlayer, seed);
        start(rows);
        const tools::PlayerResult b = tools::run_player(sim, tools::RandomPlayer, seed);
        EXPECT_EQ(a.keys, b.keys);
        ASSERT_TRUE(a.completed) << a.why;
        runs.insert(a.keys);
    }
    EXPECT_GT(runs.size(), 2u);
    // A run is bounded: on a screen with no way out it stops at its turn cap.
    start({"#@ =*X#"});
    const tools::PlayerResult stuck = tools::run_player(sim, tools::RandomPlayer, 1, 50);
    EXPECT_FALSE(stuck.completed);
    EXPECT_LE(stuck.keys.size(), 50u);
}

// The tour bound is the walk the layout allows, every cell that is not rock
// open; what a solution needs beyond it is the detour the screen forces.
TEST_F(Solver, TheTourBoundIsTheWalkThroughTheDiamondsThatRockAllows) {
    struct TourCase {
        const char *name;
        std::vector<std::string> rows;
        int limit;
        int tour;  // -1: no way at all
    };
    const std::vector<TourCase> cases = {
        // Round the wall of rock: the bound sees rock as the walk does.
        {"round a wall", {"#@#X#", "#:#:#", "#* :#"}, 0, 6},
        // The boulder's cell counts as open (a push clears it): 3 + 1 to the
        // diamond, 3 + 1 on to the exit.
        {"a boulder in the way", {"#   *   #", "#@O    X#"}, 0, 8},
        // The tour walks over the teleport's cell; the solution has to take it
        // to the far corridor and back round (34 keys): a detour of 16.
        {"a teleport", {"#@T:::::::::::::::*X#", "#:###################", "#:::::::::::::A:::::#"}, 0, 18},
        // 5 down to the cage and 7 back up to the exit; the baby monster has to
        // be waited for (26 keys): a detour of 14.
        {"a cage", {"#@:::::X#", "###:#####", "#S  +###"}, 0, 12},
        // Ten moves do not reach the diamond: the tour takes the capsule below
        // the corridor on the way, 6 + 13 + 1.
        {"a capsule the limit needs", {"#@::::::::::::::::*X#", "######C##############"}, 10, 20},
        {"a diamond sealed in rock", {"#@ X#*#"}, 0, -1},
    };
    for (const TourCase &c : cases) {
        start(c.rows, c.limit);
        EXPECT_EQ(tools::tour_bound(sim), c.tour) << c.name;
    }
}

// Step back from the dug cell under the boulder and it falls into the way,
// wedged against the diamond: a wander off the route that loses the screen.
TEST_F(Solver, ReachableStatesCountTheDeadEnds) {
    // Step back from the dug cell under the boulder and it falls into the way,
    // wedged against the diamond: the one state from which nothing completes.
    start({"##O###", "#@:*X#"});
    tools::StateGraph g = tools::reachable_states(sim, 1000);
    EXPECT_TRUE(g.whole);
    EXPECT_EQ(g.deadEnds, 1u);
    EXPECT_GT(g.states, 4u);
    // Past its bound the count stops and says nothing of the dead ends.
    start({"##O###", "#@:*X#"});
    g = tools::reachable_states(sim, 3);
    EXPECT_FALSE(g.whole);
    EXPECT_EQ(g.states, 3u);
}

TEST_F(Solver, SampledWandersFindTheDeadEndsAndRepeatForTheSameSeeds) {
    const std::vector<std::string> wedge = {"##O###", "#@:*X#"};
    start(wedge);
    const tools::DeadEnds d = tools::sample_dead_ends(sim, "lll", 64, 1000);
    EXPECT_EQ(d.samples, 64);
    EXPECT_EQ(d.undecided, 0);
    EXPECT_GT(d.dead, 0);
    EXPECT_LT(d.dead, 64);
    // The sampling leaves the Sim at the screen's start, and the same seeds
    // give the same verdicts.
    const tools::SearchResult r = tools::solve(sim, tools::SearchLimits());
    EXPECT_EQ(r.keys, "lll");
    const tools::DeadEnds again = tools::sample_dead_ends(sim, "lll", 64, 1000);
    EXPECT_EQ(again.dead, d.dead);
    // Open dust forgives every wander.
    start({"#@:::#", "#::*:#", "#::::X"});
    EXPECT_EQ(tools::sample_dead_ends(sim, "jllllj", 32, 1000).dead, 0);
    // Without a route the wanders start at the start; a search too small to
    // decide counts its state apart rather than as live or dead.
    start({"#@::::::::::::::::::::::::::::::::::::#", "#::::::::::::::::::::::::::::::::::::*X"});
    const tools::DeadEnds small = tools::sample_dead_ends(sim, "", 8, 2);
    EXPECT_EQ(small.samples, 8);
    EXPECT_GT(small.undecided, 0);
    EXPECT_EQ(small.dead, 0);
}

// ---- The event trace ----------------------------------------------------------

TEST_F(Solver, TracesWhatEachKindOfMoveSetsOff) {
    struct TraceCase {
        std::vector<std::string> rows;
        const char *keys;
        std::vector<std::string> events;  // each with its count, in name order
    };
    const std::vector<TraceCase> cases = {
        {{"#@O #", "### #"}, "l", {"boulder falls", "push boulder"}},
        {{"##O  #", "#@O  #", "#  ###"}, "j", {"boulder rolls off a boulder"}},
        {{"#@O  #", "###\\ #", "#### #"}, "l", {"boulder deflected by \\", "boulder falls", "push boulder"}},
        {{"#>@ #", "## ##"}, "j", {"arrow flies"}},
        {{"#    #", "# >/ #", "#  @ #", "#    #"}, "j", {"arrow deflected by /", "arrow flies"}},
        {{"#   #", "#>O@#", "### #"}, "j", {"arrow flies", "arrow glances off a boulder"}},
        {{"# @ #", "# ^ #"}, "h", {"balloon rises"}},
        {{"#   #", "# O@#", "# ^ #"}, "k", {"balloon passes a boulder", "balloon rises", "boulder falls"}},
        {{"#@/ #", "# ^ #"}, "j", {"balloon deflected by /"}},
        {{"#@ ~ #"}, "l", {}},
        {{"#@~ #"}, "l", {"push thingy"}},
        {{"#O  #", "#~  #", "#@  #"}, "l", {"thingy moved by a boulder"}},
        {{"#@O #", "### #", "###M#"}, "l", {"boulder falls", "monster killed by a boulder", "push boulder"}},
        {{"#@OM #"}, "l", {"monster crushed by a push", "push boulder"}},
        {{"#>@ B=#", "## #*##"}, "j", {"arrow flies", "bomb blast", "diamond destroyed", "wall broken"}},
        {{"#@T  X", "####A#"}, "l", {"teleport"}},
        {{"#S+##@ #"}, " ", {"cage catch"}},
        {{"#@C #"}, "l", {"time capsule"}},
        {{"#>@ ^#", "## ###"}, "j", {"arrow flies", "balloon popped by an arrow"}},
        // Without an arrival cell the teleport only vanishes, and nothing looks
        // at its cell: the boulder on it stays.
        {{"#O #", "#T@#", "####"}, "h", {"teleport out of order"}},
        {{"#>@ BT#", "## #C##"},
         "j",
         {"arrow flies", "bomb blast", "capsule destroyed", "teleport destroyed"}},
        // The baby's old cell settles first: the stone falls into the cell it
        // is stepping into, and rides under it.
        {{"#O## @#", "#S####", "# ####", "######"}, " ", {"baby covers a boulder", "boulder falls"}},
        // The push crushes the monster; the boulder then falls onto a bomb in
        // the same turn, which kills nothing.
        {{"#@OM #", "### ##", "###B##"},
         "l",
         {"bomb blast", "boulder falls", "monster crushed by a push", "push boulder"}},
    };
    for (const TraceCase &c : cases) {
        start(c.rows);
        tools::Trace t = tools::trace_solution(sim, c.keys);
        std::vector<std::string> got;
        for (const auto &e : t.counts) got.push_back(e.first);
        EXPECT_EQ(got, c.events) << c.rows[0] << " keys '" << c.keys << "'";
        for (const auto &e : t.counts) EXPECT_EQ(e.second, 1) << c.rows[0] << ": " << e.first;
        // The events come from the rules, not from what is drawn or heard: the
        // same trace with the presentation logging every call and the sound on.
        Headless.log = true;
        Settings.audio = 1;
        tools::Trace seen = tools::trace_solution(sim, c.keys);
        Headless.log = false;
        Settings.audio = 0;
        ASSERT_EQ(seen.turns.size(), t.turns.size()) << c.rows[0];
        for (size_t i = 0; i < t.turns.size(); i++) {
            EXPECT_EQ(seen.turns[i].events, t.turns[i].events) << c.rows[0];
            // What the tools ask a Sim: did the last step raise it?
            EXPECT_EQ(seen.turns[i].raised, t.turns[i].raised) << c.rows[0];
        }
    }
    // A whole solution: the turns in which something happened, and the end.
    start({"#@O  *X#", "### ####"});
    tools::Trace t = tools::trace_solution(sim, "lllll");
    EXPECT_EQ(t.end, tools::Completed);
    EXPECT_EQ(t.keysPlayed, 5);
    ASSERT_EQ(t.turns.size(), 1u);
    EXPECT_EQ(t.turns[0].turn, 1);
    EXPECT_EQ(t.turns[0].events, (std::vector<std::string>{"push boulder", "boulder falls"}));
    EXPECT_EQ(tools::element_summary(sim.start()), "*1 X1 O1");
    // A Sim answers for the step it played last.
    sim.restore(sim.start());
    sim.step('l');
    EXPECT_TRUE(sim.raised(EventPushBoulder));
    EXPECT_TRUE(sim.raised(EventBoulderFalls));
    EXPECT_FALSE(sim.raised(EventBombBlast));
    sim.step('l');
    EXPECT_FALSE(sim.raised(EventPushBoulder));
}

// A command line names events by short words: each kind has its own, without
// spaces, and the name gives the kind back.
TEST(EventNames, EachKindHasItsOwnWord) {
    std::set<std::string> seen;
    for (int k = 0; k < WorldEventKinds; k++) {
        const std::string name = tools::event_name((WorldEventKind)k);
        EXPECT_EQ(name.find_first_of(" ,"), std::string::npos) << name;
        EXPECT_TRUE(seen.insert(name).second) << name;
        EXPECT_EQ(tools::event_kind_named(name), k) << name;
    }
    EXPECT_EQ(tools::event_kind_named("push boulder"), -1);
}

}  // namespace
