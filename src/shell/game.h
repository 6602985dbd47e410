// game.h: values of the program shell that every subsystem reads.
#pragma once

extern int CurrentScreen;      // the screen being played
extern char KeyLetters[5];     // up, down, left, right; "kjhl" by default

#define DELVIRK_VERSION "4.00"
