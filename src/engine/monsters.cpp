// monsters.cpp: the monster and the baby monsters.
#include "engine/monsters.h"

MonsterListRecord MonsterList;

void clear_monster_list(void) {}  // TODO
BabyMonster *add_baby_monster(int, int) { return nullptr; }
void set_initial_direction(BabyMonster *) {}
void discard_monster_list(void) {}
void remove_baby_monster(BabyMonster *) {}
void choose_baby_direction(int, int, int *, int *) {}
int move_monsters(void) { return 0; }
