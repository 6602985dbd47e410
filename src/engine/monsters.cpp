// SPDX-License-Identifier: GPL-2.0-or-later
// monsters.cpp: the monster, the baby monsters and the MonsterList.
//
// The monster steps towards the explorer; each baby monster steps along the
// walls with a wall on its left. The baby monsters move in list order, which is
// the set-up scan's order (by column, then by row). A caught baby monster's node
// becomes a spare without disturbing the walk, and no node is freed during play:
// spares are reused by later attempts and screens.
#include "engine/monsters.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "engine/events.h"
#include "engine/physics.h"
#include "engine/state.h"
#include "screen/grid.h"
#include "config/settings.h"
#include "present/present.h"

MonsterListRecord MonsterList;
int MonsterAllocationsAllowed = -1;

namespace {

void effect(int n) {
    if (Settings.audio) play_sound(n);
}

// Open for a baby monster: a space, dust, the explorer, a cage or another baby.
bool open_cell(int x, int y) {
    if (!in_field(x, y)) return false;
    switch (cell_at(x, y)) {
    case ' ':
    case ':':
    case '@':
    case '+':
    case 'S': return true;
    default: return false;
    }
}

// Free for the monster: a space or the explorer.
bool free_cell(int x, int y) { return in_field(x, y) && (cell_at(x, y) == ' ' || cell_at(x, y) == '@'); }

void show(int x, int y, char symbol) {
    draw_cell(y, x, symbol);
    refresh_playfield();
}

int move_big_monster(void) {
    int kills = 0;
    if (Game.monsterX == -2) {  // killed by an object or a blast since its last turn
        Game.score += 100;
        show_score(Game.score);
        Game.monsterX = -1;
        Game.monsterY = -1;
    }
    if (Game.monsterX == -1) return 0;

    int mx = Game.monsterX, my = Game.monsterY;
    set_cell(mx, my, ' ');
    show(mx, my, ' ');

    // The larger distance first; on a tie, or with the sideways step blocked, the
    // vertical step is tried first.
    int h = mx > Game.explorerX ? -1 : 1;
    int v = my > Game.explorerY ? -1 : 1;
    int ax = abs(mx - Game.explorerX), ay = abs(my - Game.explorerY);
    if (ax > ay && free_cell(mx + h, my))
        mx += h;
    else if (free_cell(mx, my + v))
        my += v;
    else if (free_cell(mx + h, my))
        mx += h;

    show(mx, my, 'M');
    if (cell_at(mx, my) == '@') {
        set_cause("a hungry monster");
        kills = 1;
        effect(MonsterCatch);
    }
    set_cell(mx, my, 'M');
    Game.monsterX = mx;
    Game.monsterY = my;
    return kills;
}

// One baby monster's step; adds to kills.
void move_baby(BabyMonster *n, int &kills) {
    int dx = n->dx, dy = n->dy;
    choose_baby_direction(n->x, n->y, &dx, &dy);
    // Boxed in on all four sides (the reverse direction is not open either): it
    // stays, with its cell, under symbol and direction as they are.
    if (!open_cell(n->x + dx, n->y + dy)) return;

    if (n->under == 'S') {
        n->under = ' ';  // another baby monster is shown in the old cell
    } else {
        set_cell(n->x, n->y, n->under);
        show(n->x, n->y, n->under);
    }
    // Objects may fall or fly into the vacated cell before the step is made.
    if (n->under == ' ') kills += settle_around(n->x, n->y, dx, dy);

    n->dx = dx;
    n->dy = dy;
    n->x += dx;
    n->y += dy;

    n->under = cell_at(n->x, n->y);
    // The cell was open when the step was chosen; anything else in it now fell
    // or flew there while the old cell settled, and rides under the baby.
    if (!strchr(" :@+S", n->under)) raise_event(EventBabyCovers, n->x, n->y, n->under);
    set_cell(n->x, n->y, 'S');
    show(n->x, n->y, 'S');
    if (n->under == '@') {
        set_cause("the little monsters");
        kills = 1;
        effect(BabyMonsterCatch);
        n->under = ' ';
    }
    if (n->under == '+') {
        raise_event(EventCageCatch, n->x, n->y);
        Game.score += 20;
        show_score(Game.score);
        effect(MonsterCaged);
        remove_baby_monster(n);
        set_cell(n->x, n->y, '*');
        show(n->x, n->y, '*');
    }
}

}  // namespace

void clear_monster_list(void) { MonsterList.lastActive = &MonsterList.head; }

BabyMonster *add_baby_monster(int x, int y) {
    MonsterListRecord &l = MonsterList;
    if (!l.lastActive->next) {
        if (MonsterAllocationsAllowed == 0) return nullptr;
        BabyMonster *node = new (std::nothrow) BabyMonster;
        if (!node) return nullptr;
        if (MonsterAllocationsAllowed > 0) --MonsterAllocationsAllowed;
        l.lastActive->next = node;
        node->prev = l.lastActive;
        node->next = nullptr;
        l.chainEnd = node;
    }
    BabyMonster *n = l.lastActive = l.lastActive->next;
    n->x = x;
    n->y = y;
    n->dx = 1;
    n->dy = 0;
    n->under = ' ';
    return n;
}

void set_initial_direction(BabyMonster *n) {
    int x = n->x, y = n->y;
    // The first closed neighbour, looking round from above, becomes the wall on
    // its left; with all four open it moves right.
    n->dx = 1, n->dy = 0;
    if (!open_cell(x, y - 1))
        n->dx = 1, n->dy = 0;
    else if (!open_cell(x + 1, y))
        n->dx = 0, n->dy = 1;
    else if (!open_cell(x, y + 1))
        n->dx = -1, n->dy = 0;
    else if (!open_cell(x - 1, y))
        n->dx = 0, n->dy = -1;
}

void discard_monster_list(void) {
    MonsterListRecord &l = MonsterList;
    BabyMonster *n = l.head.next;
    while (n) {
        BabyMonster *next = n->next;
        delete n;
        n = next;
    }
    l.head = BabyMonster();
    l.lastActive = l.chainEnd = &l.head;
}

void remove_baby_monster(BabyMonster *n) {
    MonsterListRecord &l = MonsterList;
    BabyMonster *p = n->prev;
    if (n == l.lastActive) {
        l.lastActive = p;  // n stays in place as the first spare
        return;
    }
    p->next = n->next;
    n->next->prev = p;
    n->next = nullptr;
    n->prev = l.chainEnd;
    l.chainEnd->next = n;
    l.chainEnd = n;
}

void choose_baby_direction(int x, int y, int *dx, int *dy) {
    // Left hand on the wall: left, straight on, right, back (rows grow downwards,
    // so left of a step to the right is up).
    const int ddx = *dx, ddy = *dy;
    const int tries[4][2] = {{ddy, -ddx}, {ddx, ddy}, {-ddy, ddx}, {-ddx, -ddy}};
    for (const auto &t : tries) {
        if (open_cell(x + t[0], y + t[1])) {
            *dx = t[0];
            *dy = t[1];
            return;
        }
    }
    *dx = -ddx;
    *dy = -ddy;
}

int move_monsters(void) {
    int kills = move_big_monster();
    // After a catch, by the monster or a baby monster, no further baby moves.
    MonsterListRecord &l = MonsterList;
    if (l.lastActive == &l.head) return kills;
    BabyMonster *n = l.head.next;
    while (n && !kills) {
        BabyMonster *following = n == l.lastActive ? nullptr : n->next;
        move_baby(n, kills);
        n = following;
    }
    return kills;
}
