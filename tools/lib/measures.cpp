// SPDX-License-Identifier: GPL-2.0-or-later
// measures.cpp: the reachable play states of a screen and its dead ends.
#include "measures.h"

#include <string>
#include <unordered_map>
#include <vector>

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

}  // namespace tools
