// SPDX-License-Identifier: GPL-2.0-or-later
// sim.h: one screen under the game's own rules, driven turn by turn, for the
// level designer's tools (solver, bots, event trace).
//
// A Sim owns the engine's globals while it runs: it loads a screen file of any
// name, sets up the attempt, and can take a snapshot of the whole play state
// (grid, Game, the baby monsters in their order of movement), put it back and
// play one move turn from it. Snapshots encode to a compact, canonical byte
// string, so equal play states give equal bytes and a search can hash them.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/events.h"
#include "engine/snapshot.h"
#include "engine/state.h"
#include "screen/grid.h"

namespace tools {

// The keys a tool plays: up, down, left, right and the wait.
extern const char Keys[5];
enum { KeyCount = 5 };

// The whole play state between turns, as undo keeps it.
using Snapshot = WorldSnapshot;

enum StepResult { Alive, Died, Completed };

class Sim {
public:
    // Loads the screen file at path; moveLimit < 0 takes the file's own limit.
    // Returns false with *error set when the file cannot be read or the screen
    // cannot be set up (no explorer).
    bool load(const std::string &path, int moveLimit, std::string *error);
    // Sets up from the grid already in ScreenGrid (as a test fixture leaves it).
    bool set_up(int moveLimit, std::string *error);

    const Snapshot &start() const { return start_; }
    // Makes a state reached in play the one the searches start from (a
    // sample of the screen's states, say); the cells that were rock stay the
    // ones the encoding leaves out, as rock never changes.
    void start_from(const Snapshot &s) { start_ = s; }
    int move_limit() const { return moveLimit_; }
    const std::string &name() const { return name_; }

    void save(Snapshot *s) const;
    void restore(const Snapshot &s);
    // One turn for one of Keys, from the engine's current state.
    StepResult step(char key);

    // The canonical bytes of a snapshot, and back. Rock never changes, so only
    // the cells that were not rock at the start are kept.
    void encode(const Snapshot &s, std::vector<uint8_t> *out) const;
    // The same with dust read as space: states that differ only in the dust dug
    // share a key. Such keys do not decode, and a search that merges states by
    // them may miss solutions, but every path it finds is a real one.
    void encode_rough(const Snapshot &s, std::vector<uint8_t> *out) const;
    void decode(const uint8_t *data, Snapshot *s) const;

    // Did the last step raise an event of this kind (engine/events.h)?
    bool raised(WorldEventKind kind) const { return (WorldEvents.raised & event_bit(kind)) != 0; }
    // event_bit of every kind the last step raised.
    uint32_t raised_events() const { return WorldEvents.raised; }

private:
    void encode_as(const Snapshot &s, std::vector<uint8_t> *out, bool rough) const;
    Snapshot start_;
    std::vector<int> open_;  // indices r * GridRowBytes + c of the cells that are not rock
    int moveLimit_ = 0;
    bool limited_ = false;
    std::string name_;
};

// Plays keys from the start; returns the result of the last turn played and
// the number of keys played (a death or completion stops it).
StepResult play_keys(Sim &sim, const std::string &keys, int *played);

// Plays keys at the screen file through the game's own turn loop, as the
// replay tool does, and tells whether they complete it: a check of what a Sim
// found that does not go through the Sim. Any Sim must be loaded again
// afterwards.
bool turn_loop_completes(const std::string &path, int moveLimit, const std::string &keys,
                         std::string *outcome);

// A screen file's text as a kept solution: the keys, then the end mark.
std::string solution_text(const std::string &keys);

}  // namespace tools
