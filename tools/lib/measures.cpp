// SPDX-License-Identifier: GPL-2.0-or-later
// measures.cpp: the dead ends of a screen, by samples of its play states.
//
// The reachable graph of a real screen runs to far more states than any
// count could keep (every pattern of dug dust is a state of its own), so the
// share of dead ends is estimated: states a player meets when he wanders off
// the route, each decided by a search of its own. A state the search cannot
// decide within its states stays out of the share and is counted apart.
#include "measures.h"

#include <vector>

#include "random.h"
#include "search.h"

namespace tools {

DeadEnds sample_dead_ends(Sim &sim, const std::string &route, int samples, uint64_t statesEach) {
    DeadEnds d;
    const Snapshot start = sim.start();
    // The states along the route, before each of its keys.
    std::vector<Snapshot> along(1, start);
    sim.restore(start);
    for (size_t i = 0; i + 1 < route.size(); i++) {
        if (sim.step(route[i]) != Alive) break;
        along.emplace_back();
        sim.save(&along.back());
    }
    SearchLimits limits;
    limits.seconds = 1e9;  // the states bound each search, so the verdicts do not depend on the machine
    limits.maxStates = statesEach;
    limits.shorter = false;  // any finish tells a live state
    Snapshot at;
    for (int seed = 1; seed <= samples; seed++) {
        Random random((uint64_t)seed);
        at = along[random.below((int)along.size())];
        for (int wander = 1 + random.below(MaxWander); wander > 0; wander--) {
            int open[KeyCount], count = 0;
            for (int k = 0; k < KeyCount; k++) {
                sim.restore(at);
                if (sim.step(Keys[k]) == Alive) open[count++] = k;
            }
            if (!count) break;
            sim.restore(at);
            sim.step(Keys[open[random.below(count)]]);
            sim.save(&at);
        }
        sim.start_from(at);
        const SearchResult r = solve(sim, limits);
        d.samples++;
        if (r.exhausted)
            d.dead++;
        else if (!r.found)
            d.undecided++;
    }
    sim.start_from(start);
    sim.restore(start);
    return d;
}

}  // namespace tools
