// SPDX-License-Identifier: GPL-2.0-or-later
// snapshot.h: the whole world of an attempt between two turns, copied out and
// put back. Undo starts again from one (the attempt's start, or a restored
// game) and replays the turns that followed it.
#pragma once
#include <string>
#include <vector>

#include "engine/monsters.h"
#include "engine/state.h"
#include "screen/grid.h"

struct WorldSnapshot {
    char grid[GridRows][GridRowBytes] = {};
    GameState game;
    int attemptKeys = 0;
    std::vector<BabyMonster> babies;  // in their order of movement; links unused
};

void take_snapshot(WorldSnapshot *s);
// Puts the world back; returns -1 (the world as it was) when the baby monsters'
// nodes cannot be allocated.
int restore_snapshot(const WorldSnapshot &s);

// The same world packed small, for copies kept by the hundred: each baby
// monster in four bytes (column, row, direction, covered symbol).
struct PackedWorld {
    char grid[GridRows][GridRowBytes];
    GameState game;
    int attemptKeys;
    std::string babies;
};
void pack_world(PackedWorld *p);
// Unpacks into *scratch (its storage reused) and puts that world back; as
// restore_snapshot.
int restore_packed_world(const PackedWorld &p, WorldSnapshot *scratch);
