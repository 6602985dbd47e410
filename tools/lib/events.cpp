// SPDX-License-Identifier: GPL-2.0-or-later
// events.cpp: the event trace, heard from the rules as they act.
//
// The engine raises an event for every step of a mover; the trace names a
// movement once, at its first straight step: a step that starts where the same
// mover's last step ended goes on with that movement, unless the last one was
// a roll or deflection. A blast that clears several cells of wall or several
// diamonds is named once a turn for each.
#include "events.h"

#include <cstring>

namespace tools {

namespace {

// The names of the event kinds on a command line, in the engine's order.
const char *const KindNames[WorldEventKinds] = {
    "push-boulder",       "push-balloon",      "push-arrow",        "push-thingy",
    "boulder-falls",      "boulder-rolls",     "boulder-deflected", "arrow-flies",
    "arrow-glances",      "arrow-deflected",   "balloon-rises",     "balloon-passes",
    "balloon-deflected",  "balloon-popped",    "thingy-moved",      "bomb-blast",
    "wall-broken",        "diamond-destroyed", "teleport",          "cage-catch",
    "monster-killed",     "monster-crushed",   "time-capsule",      "teleport-out-of-order",
    "teleport-destroyed", "capsule-destroyed", "baby-covers",
};

const char *with_article(char s) {
    switch (s) {
    case 'O': return "a boulder";
    case '<':
    case '>': return "an arrow";
    case '^': return "a balloon";
    case '~': return "a thingy";
    case 'B': return "a blast";
    default: return "something";
    }
}

// The trace's words for an event.
std::string event_text(const WorldEvent &e) {
    switch (e.kind) {
    case EventPushBoulder: return "push boulder";
    case EventPushBalloon: return "push balloon";
    case EventPushArrow: return "push arrow";
    case EventPushThingy: return "push thingy";
    case EventBoulderFalls: return "boulder falls";
    case EventBoulderRolls: return "boulder rolls off a boulder";
    case EventBoulderDeflected: return std::string("boulder deflected by ") + e.by;
    case EventArrowFlies: return "arrow flies";
    case EventArrowGlances: return "arrow glances off a boulder";
    case EventArrowDeflected: return std::string("arrow deflected by ") + e.by;
    case EventBalloonRises: return "balloon rises";
    case EventBalloonPasses: return "balloon passes a boulder";
    case EventBalloonDeflected: return std::string("balloon deflected by ") + e.by;
    case EventBalloonPopped: return "balloon popped by an arrow";
    case EventThingyMoved: return std::string("thingy moved by ") + with_article(e.by);
    case EventBombBlast: return "bomb blast";
    case EventWallBroken: return "wall broken";
    case EventDiamondDestroyed: return "diamond destroyed";
    case EventTeleport: return "teleport";
    case EventCageCatch: return "cage catch";
    case EventMonsterKilled: return std::string("monster killed by ") + with_article(e.by);
    case EventMonsterCrushed: return "monster crushed by a push";
    case EventTimeCapsule: return "time capsule";
    case EventTeleportOutOfOrder: return "teleport out of order";
    case EventTeleportDestroyed: return "teleport destroyed";
    case EventCapsuleDestroyed: return "capsule destroyed";
    case EventBabyCovers: return std::string("baby covers ") + with_article(e.by);
    default: return "event";
    }
}

bool is_straight_step(WorldEventKind k) {
    return k == EventBoulderFalls || k == EventArrowFlies || k == EventBalloonRises;
}
bool is_step(WorldEventKind k) { return k >= EventBoulderFalls && k <= EventBalloonDeflected; }
// Which kind of mover a step event is of.
char step_mover(WorldEventKind k) {
    return k <= EventBoulderDeflected ? 'O' : k <= EventArrowDeflected ? '>' : '^';
}

// The turn being traced: what the listener hears goes here.
struct Listening {
    TurnEvents *turn = nullptr;
    int lastX = -99, lastY = -99;  // where the last mover step ended
    char lastMover = 0;
    bool straightNamed = false;  // the movement going on has been named
};
Listening Heard;

void hear(const WorldEvent &e) {
    Listening &h = Heard;
    if (!h.turn) return;
    h.turn->raised |= event_bit(e.kind);
    const std::string text = event_text(e);
    if (is_step(e.kind)) {
        const char mover = step_mover(e.kind);
        const bool goesOn = mover == h.lastMover && e.fromX == h.lastX && e.fromY == h.lastY;
        const bool straight = is_straight_step(e.kind);
        if (!straight || !goesOn || !h.straightNamed) h.turn->events.push_back(text);
        h.straightNamed = straight;
        h.lastX = e.x, h.lastY = e.y, h.lastMover = mover;
        return;
    }
    if (e.kind == EventWallBroken || e.kind == EventDiamondDestroyed)
        for (const std::string &named : h.turn->events)
            if (named == text) return;
    h.turn->events.push_back(text);
}

int count(const char (*grid)[GridRowBytes], char s) {
    int n = 0;
    for (int r = 0; r < GridRows; r++)
        for (int c = 0; c < GridCols; c++) n += grid[r][c] == s;
    return n;
}

}  // namespace

std::string element_summary(const Snapshot &start) {
    // The order of the game's legend, then the rest.
    const char order[] = "@*XO<>/\\:!CT^MS+B~=A-";
    std::string out;
    for (const char *p = order; *p; p++) {
        if (*p == ':' || *p == '@') continue;
        int n = count(start.grid, *p);
        if (*p == 'A' && start.game.arrivalX >= 0) n = 1;  // cleared at set-up
        if (*p == 'S') n = (int)start.babies.size();
        if (n == 0) continue;
        if (!out.empty()) out += ' ';
        out += *p;
        out += std::to_string(n);
    }
    return out;
}

Trace trace_solution(Sim &sim, const std::string &keys) {
    Trace t;
    sim.restore(sim.start());
    WorldEvents.listener = hear;
    for (size_t k = 0; k < keys.size(); k++) {
        TurnEvents te;
        te.turn = (int)k + 1;
        te.key = keys[k];
        Heard = Listening();
        Heard.turn = &te;
        const StepResult r = sim.step(keys[k]);
        Heard.turn = nullptr;
        t.keysPlayed++;
        for (const std::string &e : te.events) t.counts[e]++;
        if (!te.events.empty()) t.turns.push_back(te);
        if (r != Alive) {
            t.end = r;
            if (r == Died) t.cause = Game.causeText;
            break;
        }
    }
    WorldEvents.listener = nullptr;
    return t;
}

const char *event_name(WorldEventKind kind) { return kind < WorldEventKinds ? KindNames[kind] : "?"; }

int event_kind_named(const std::string &name) {
    for (int k = 0; k < WorldEventKinds; k++)
        if (name == KindNames[k]) return k;
    return -1;
}

}  // namespace tools
