// turn.cpp: the turn loop and GameState.
#include "engine/state.h"
#include <cstdlib>
#include <cstring>

GameState Game;

void set_cause(const char *text) {
    strncpy(Game.causeText, text, CauseTextSize - 1);
    Game.causeText[CauseTextSize - 1] = 0;
}

int jump_target(ScreenOutcome outcome) {
    if (!outcome || outcome[0] != '~') return 0;
    return atoi(outcome + 1);
}

ScreenOutcome play_screen(int *, int *, int, const char *) { set_cause("quitting the game"); return Game.causeText; }  // TODO
