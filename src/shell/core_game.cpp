// core_game.cpp: the shell's shared values.
#include "shell/game.h"

int CurrentScreen = 1;
char KeyLetters[5] = "kjhl";
