// SPDX-License-Identifier: GPL-2.0-or-later
// events.h: what the rules of the world make happen in a turn, raised by each
// rule where it acts (a push, a mover's step, a blast, a teleport, a catch...).
//
// The world's turn clears the set of kinds raised at its start, so that "did
// this turn raise E" is one bit test; a listener, when one is set, hears every
// event in the order the rules act. The game sets none; the designer's tools
// build their traces and their searches on them.
#pragma once
#include <cstdint>

enum WorldEventKind : unsigned char {
    EventPushBoulder,       // the explorer pushes a boulder
    EventPushBalloon,       // ... a balloon
    EventPushArrow,         // ... an arrow
    EventPushThingy,        // ... a thingy
    EventBoulderFalls,      // a boulder's straight step
    EventBoulderRolls,      // a boulder rolls off a boulder
    EventBoulderDeflected,  // a boulder passes a deflector (by: the deflector)
    EventArrowFlies,
    EventArrowGlances,  // an arrow glances off a boulder
    EventArrowDeflected,
    EventBalloonRises,
    EventBalloonPasses,  // a balloon passes a boulder
    EventBalloonDeflected,
    EventBalloonPopped,     // an arrow flies into a balloon
    EventThingyMoved,       // a mover pushes a thingy (by: the mover)
    EventBombBlast,         // a bomb goes off
    EventWallBroken,        // a blast clears a cell of wall
    EventDiamondDestroyed,  // a blast clears a diamond
    EventTeleport,          // the explorer arrives at the arrival point
    EventCageCatch,         // a baby monster walks into a cage
    EventMonsterKilled,     // by a mover (by: its symbol) or a blast (by: 'B')
    EventMonsterCrushed,    // a pushed thing lands on the monster
    EventTimeCapsule,
    EventTeleportOutOfOrder,  // a teleport on a screen without an arrival cell vanishes
    EventTeleportDestroyed,   // a blast clears a teleport
    EventCapsuleDestroyed,    // a blast clears a time capsule
    EventBabyCovers,          // a baby monster steps onto what fell into its next cell (by: it)
    WorldEventKinds
};

struct WorldEvent {
    WorldEventKind kind;
    int x, y;          // the cell it happened in: a step's or push's landing cell
    int fromX, fromY;  // a step's or push's start cell; else x, y
    char by;           // the mover, the deflector or the pushed symbol; else 0
};

struct WorldEventRecord {
    uint32_t raised = 0;                             // bit 1 << kind for each kind raised this turn
    void (*listener)(const WorldEvent &) = nullptr;  // hears every event; none in the game
};
extern WorldEventRecord WorldEvents;

inline uint32_t event_bit(WorldEventKind kind) { return uint32_t(1) << kind; }

// Marks the kind as raised this turn and tells the listener.
void raise_event(WorldEventKind kind, int x, int y, char by = 0);
void raise_step_event(WorldEventKind kind, int fromX, int fromY, int x, int y, char by);
