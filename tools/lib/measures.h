// SPDX-License-Identifier: GPL-2.0-or-later
// measures.h: how hard a screen is to play, measured on its play states.
#pragma once
#include <cstdint>
#include <string>

#include "sim.h"

namespace tools {

struct StateGraph {
    bool whole = false;     // every reachable state was seen within the bound
    uint64_t states = 0;    // distinct states reached (the start included)
    uint64_t deadEnds = 0;  // of those, the ones from which the screen can no longer be completed
};

// Every play state reachable from the start by the keys (the wait included),
// up to maxStates, and, when the whole graph fits, how many of them are dead
// ends. A death is no state; a completion ends a way.
StateGraph reachable_states(Sim &sim, uint64_t maxStates);

// How many of the states a player reaches by wandering off the route are dead
// ends: the screen can no longer be completed from them.
struct DeadEnds {
    int samples = 0;    // states drawn
    int dead = 0;       // proven dead: the search from it saw every state it reaches
    int undecided = 0;  // the search from it met its state bound before a finish or the last state
    int decided() const { return samples - undecided; }
};

// Draws samples states with the seeds 1 to samples, each a point of the route
// (keys from the start, a solution; none: the start) taken at random and then
// 1 to MaxWander random keys that neither kill nor complete, and tells each one
// live or dead by a search for a finish from it within statesEach states.
// Being fixed, the seeds give the same figures on every run; bounded by states
// rather than by time, so do the searches. A wander of up to 128 keys reaches
// the states far from the route that make up most of a reachable graph (a
// few keys only test the route's own neighbourhood), and under a tight move
// limit it spends the spare moves as a real wander does.
enum { MaxWander = 128 };
DeadEnds sample_dead_ends(Sim &sim, const std::string &route, int samples, uint64_t statesEach);

}  // namespace tools
