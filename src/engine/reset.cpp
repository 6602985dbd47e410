// SPDX-License-Identifier: GPL-2.0-or-later
// reset.cpp: the play state as a run starts, and the start of a headless run
// for the replay tool, the designer's tools, the tests and the benchmarks, which
// play many independent runs in one process.
#include <cstring>

#include "config/settings.h"
#include "engine/events.h"
#include "engine/monsters.h"
#include "engine/physics.h"
#include "present/present.h"
#include "engine/recording.h"
#include "engine/state.h"
#include "platform/platform.h"
#include "platform/scripted.h"
#include "screen/grid.h"

void reset_play_state(void) {
    Game = GameState();
    AttemptKeys = 0;
    memset(ScreenGrid, 0, sizeof ScreenGrid);
    memset(ScreenName, 0, sizeof ScreenName);
    discard_monster_list();
    MonsterAllocationsAllowed = -1;
    InMotion = 0;
    WorldEvents.raised = 0;  // the hook and the listener stay: they are their setter's
}

void begin_headless_run(ScriptedPlatform *script) {
    reset_play_state();
    reset_recording();
    reset_presentation_state();
    Settings = SettingsRecord();
    Settings.pause1 = 0;
    Settings.pause2 = 0;
    SolutionStoreEnabled = 0;
    CurrentScreen = 1;
    strcpy(KeyLetters, "kjhl");
    *script = ScriptedPlatform();
    platform_use_script(script);
}
