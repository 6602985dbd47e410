// SPDX-License-Identifier: GPL-2.0-or-later
// monsters.h: the monster's and the baby monsters' turn, and the MonsterList.
#pragma once

struct BabyMonster {
    int x = 0, y = 0;
    int dx = 1, dy = 0;  // direction of its last step
    char under = ' ';    // the symbol it covers
    BabyMonster *next = nullptr;
    BabyMonster *prev = nullptr;
};

struct MonsterListRecord {
    BabyMonster head;                 // fixed first node; only next is used
    BabyMonster *lastActive = &head;  // last node that is a baby monster
    BabyMonster *chainEnd = &head;    // last node of the whole chain
};

extern MonsterListRecord MonsterList;

// Test hook: how many more nodes add_baby_monster may allocate before it fails
// as if memory had run out; negative (the default) means no limit. Lets tests
// reach the "out of memory" paths of the set-up and of a restore.
extern int MonsterAllocationsAllowed;

void clear_monster_list(void);
BabyMonster *add_baby_monster(int x, int y);
void set_initial_direction(BabyMonster *node);
void discard_monster_list(void);
void remove_baby_monster(BabyMonster *node);
void choose_baby_direction(int x, int y, int *dx, int *dy);
// The monsters' turn; returns its kill result.
int move_monsters(void);
