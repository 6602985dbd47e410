// SPDX-License-Identifier: GPL-2.0-or-later
// snapshot.cpp: copies of the world between turns: the grid, GameState and the
// MonsterList (between turns nothing is in motion, so that is all of it).
#include "engine/snapshot.h"

#include <cstring>

namespace {

// Calls f for each baby monster in its order of movement; the nodes after
// lastActive are spares, not baby monsters.
template <class F>
void each_baby_monster(F f) {
    if (MonsterList.lastActive == &MonsterList.head) return;
    for (BabyMonster *b = MonsterList.head.next; b; b = b->next) {
        f(*b);
        if (b == MonsterList.lastActive) break;
    }
}

}  // namespace

void take_snapshot(WorldSnapshot *s) {
    memcpy(s->grid, ScreenGrid, sizeof s->grid);
    s->game = Game;
    s->attemptKeys = AttemptKeys;
    s->babies.clear();
    each_baby_monster([s](const BabyMonster &b) { s->babies.push_back(b); });
}

int restore_snapshot(const WorldSnapshot &s) {
    clear_monster_list();
    for (const BabyMonster &b : s.babies) {
        BabyMonster *node = add_baby_monster(b.x, b.y);
        if (!node) {
            clear_monster_list();
            return -1;
        }
        node->dx = b.dx;
        node->dy = b.dy;
        node->under = b.under;
    }
    memcpy(ScreenGrid, s.grid, sizeof s.grid);
    Game = s.game;
    AttemptKeys = s.attemptKeys;
    return 0;
}

void pack_world(PackedWorld *p) {
    memcpy(p->grid, ScreenGrid, sizeof p->grid);
    p->game = Game;
    p->attemptKeys = AttemptKeys;
    p->babies.clear();
    each_baby_monster([p](const BabyMonster &b) {
        // A baby monster steps one cell at a time: dx and dy are -1, 0 or 1.
        const char packed[4] = {(char)b.x, (char)b.y, (char)((b.dx + 1) * 3 + (b.dy + 1)), b.under};
        p->babies.append(packed, 4);
    });
}

int restore_packed_world(const PackedWorld &p, WorldSnapshot *scratch) {
    memcpy(scratch->grid, p.grid, sizeof scratch->grid);
    scratch->game = p.game;
    scratch->attemptKeys = p.attemptKeys;
    scratch->babies.resize(p.babies.size() / 4);
    for (size_t i = 0; i < scratch->babies.size(); i++) {
        const char *q = p.babies.data() + 4 * i;
        BabyMonster &b = scratch->babies[i];
        b.x = (signed char)q[0];
        b.y = (signed char)q[1];
        b.dx = q[2] / 3 - 1;
        b.dy = q[2] % 3 - 1;
        b.under = q[3];
    }
    return restore_snapshot(*scratch);
}
