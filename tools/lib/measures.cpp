// SPDX-License-Identifier: GPL-2.0-or-later
// measures.cpp: the dead ends of a screen, counted over its whole graph of
// play states where that fits, else estimated by samples.
//
// The reachable graph of most real screens runs to far more states than a
// count could keep (every pattern of dug dust is a state of its own); there
// the share of dead ends is estimated from states a player meets when he
// wanders off the route, each decided by a search of its own. A state the
// search cannot decide within its states stays out of the share and is
// counted apart.
#include "measures.h"

#include <string>
#include <unordered_map>
#include <vector>

#include "random.h"
#include "search.h"

namespace tools {

StateGraph reachable_states(Sim &sim, uint64_t maxStates) {
    StateGraph g;
    std::unordered_map<std::string, uint32_t> index;
    std::vector<const std::string *> order;  // the states in the order found (the map's own keys)
    // Ways back: for every state, the states it was reached from.
    std::vector<std::vector<uint32_t>> from;
    std::vector<bool> live;  // the screen can still be completed from it
    std::vector<uint8_t> bytes;
    Snapshot now, next;
    sim.encode(sim.start(), &bytes);
    order.push_back(&index.emplace(std::string(bytes.begin(), bytes.end()), 0).first->first);
    from.emplace_back();
    live.push_back(false);
    std::vector<uint32_t> finishing;
    for (size_t i = 0; i < order.size(); i++) {
        sim.decode(reinterpret_cast<const uint8_t *>(order[i]->data()), &now);
        for (int k = 0; k < KeyCount; k++) {
            sim.restore(now);
            const StepResult r = sim.step(Keys[k]);
            if (r == Died) continue;
            if (r == Completed) {
                if (!live[i]) finishing.push_back((uint32_t)i);
                live[i] = true;
                continue;
            }
            sim.save(&next);
            sim.encode(next, &bytes);
            auto found = index.emplace(std::string(bytes.begin(), bytes.end()), (uint32_t)order.size());
            if (found.second) {
                if (order.size() >= maxStates) {
                    g.states = order.size();
                    return g;
                }
                order.push_back(&found.first->first);
                from.emplace_back();
                live.push_back(false);
            }
            from[found.first->second].push_back((uint32_t)i);
        }
    }
    // Back from the states that complete the screen in one key.
    for (size_t q = 0; q < finishing.size(); q++)
        for (uint32_t p : from[finishing[q]])
            if (!live[p]) {
                live[p] = true;
                finishing.push_back(p);
            }
    g.whole = true;
    g.states = order.size();
    for (bool l : live) g.deadEnds += !l;
    return g;
}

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
