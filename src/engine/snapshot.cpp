// snapshot.cpp: copies of the world between turns: the grid, GameState and the
// MonsterList (between turns nothing is in motion, so that is all of it).
#include "engine/snapshot.h"

#include <cstring>

void take_snapshot(WorldSnapshot *s) {
    memcpy(s->grid, ScreenGrid, sizeof s->grid);
    s->game = Game;
    s->attemptKeys = AttemptKeys;
    s->babies.clear();
    // The nodes after lastActive are spares, not baby monsters.
    if (MonsterList.lastActive == &MonsterList.head) return;
    for (BabyMonster *b = MonsterList.head.next; b; b = b->next) {
        s->babies.push_back(*b);
        if (b == MonsterList.lastActive) break;
    }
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
