// SPDX-License-Identifier: GPL-2.0-or-later
// search.h: the shortest solution of a screen by a best-first search over
// exact play states.
//
// The exact search orders states by keys so far plus a lower bound on the keys
// still needed (or keys alone, breadth-first), so the first solution it meets is
// a shortest one and, when it stops early, the order it reached is a proven
// bound. When it gives up, a guided search that weighs the estimate three times
// looks for any solution in the rest of the budget.
#pragma once
#include <cstdint>
#include <string>

#include "sim.h"

namespace tools {

struct SearchLimits {
    double seconds = 60;
    uint64_t maxStates = 16000000;  // distinct states kept; each costs 25 to 40 bytes
    bool waits = true;              // also try the wait (space) at every turn
    bool estimate = true;           // order the exact search by keys + an estimate of the keys left
    bool guided = true;             // when the exact search gives up, look for any solution
    bool shorter = true;            // once the guided search has one, look for a shorter one
    uint32_t forbidden = 0;  // event_bit of each kind a turn may not raise: such a turn is no successor
};

struct SearchResult {
    bool found = false;
    bool shortest = false;   // found by the exact search: no solution is shorter
    std::string keys;        // the solution when found
    bool exhausted = false;  // every reachable state was seen: no solution at all
    int provenBelow = 0;     // no solution has fewer keys than this (the exact search's bound)
    uint64_t states = 0;     // distinct states kept
    uint64_t turns = 0;      // turns played
    uint64_t bytes = 0;      // the most memory the states took in one search
    double seconds = 0;
    const char *stop = "";  // why the search stopped without an answer
};

SearchResult solve(Sim &sim, const SearchLimits &limits);

// The fewest keys the layout alone asks for: the shortest tour from the
// explorer's start through every diamond and cage and into an exit, over every
// cell that is not rock and through the teleports (past 16 diamonds, through
// the first 16), by a capsule when the move limit is shorter than the plain
// tour. It is the bound the exact search starts from: what a solution needs
// beyond it is what the screen's constructions force (waits, pushes, ways
// round). -1 when the layout itself leaves no way.
int tour_bound(Sim &sim);

}  // namespace tools
