// SPDX-License-Identifier: GPL-2.0-or-later
// events.h: what a solution makes happen, turn by turn: pushes, falls, rolls,
// deflections, glances, blasts, teleports, cage catches, things moved by
// falling and flying objects, and the monster's end.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/events.h"
#include "sim.h"

namespace tools {

struct TurnEvents {
    int turn = 0;  // 1-based
    char key = 0;
    std::vector<std::string> events;  // event names, in the order they happened
    uint32_t raised = 0;              // event_bit of each kind the turn raised
};

struct Trace {
    std::vector<TurnEvents> turns;  // only the turns where something happened
    StepResult end = Alive;         // how the last key played ended
    int keysPlayed = 0;
    std::string cause;                  // the cause of a death
    std::map<std::string, int> counts;  // each event name and how often it happened
};

// Plays keys from the start and names the events the rules raise. The names are fixed words, e.g. "push boulder",
// "boulder falls", "boulder rolls off a boulder", "arrow deflected by /",
// "thingy moved by a boulder", "bomb blast", "teleport", "cage catch",
// "monster killed by an arrow".
Trace trace_solution(Sim &sim, const std::string &keys);

// The short name of an event kind, for command lines ("push-boulder",
// "bomb-blast", "diamond-destroyed", ...), and the kind of a name, or -1.
const char *event_name(WorldEventKind kind);
int event_kind_named(const std::string &name);

// The symbols a screen uses and how many of each, e.g. "O12 *8 B3" (space,
// dust and rock left out), from the start of the attempt.
std::string element_summary(const Snapshot &start);

}  // namespace tools
