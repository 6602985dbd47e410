// SPDX-License-Identifier: GPL-2.0-or-later
// measures.h: how hard a screen is to play, measured on its play states.
#pragma once
#include <cstdint>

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

}  // namespace tools
