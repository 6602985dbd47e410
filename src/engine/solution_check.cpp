// SPDX-License-Identifier: GPL-2.0-or-later
// solution_check.cpp: does a recording complete its screen from the start?
//
// A kept solution file is only worth keeping if it replays: the player may have
// restored a game or loaded a file in the middle of the attempt, and then the
// keys in the recording do not start where the screen starts. Before a file
// replaces a kept one, the keys are played once more from the screen file, as
// an undo catches up: nothing drawn, paused, heard or stored, and the world of
// the running attempt put back afterwards.
#include "engine/recording.h"

#include <cstring>

#include "present/present.h"
#include "engine/physics.h"
#include "engine/snapshot.h"
#include "engine/state.h"
#include "screen/grid.h"

int recorded_keys_complete(int screenNumber, const char *keys, int count) {
    WorldSnapshot world;
    take_snapshot(&world);
    char name[ScreenNameSize];
    memcpy(name, ScreenName, sizeof name);
    const int recordPos = RecordPos, recordEnd = RecordEnd, playMode = PlayMode;
    const int held = PresentationHeld, inMotion = InMotion;
    void (*hook)(int) = MoveTurnHook;
    PresentationHeld = 1;
    MoveTurnHook = nullptr;

    int completed = 0, limit = 0;
    FileNotice notice;  // a screen that cannot be read is no screen to complete: never shown
    if (load_screen_file(screenNumber, &limit, &notice) == 0 && begin_attempt(0, limit) == nullptr) {
        // A completion only ends the turn here: what follows it in play (the
        // file, the box, the next level) is the turn loop's.
        for (int i = 0; i < count; i++) {
            if (keys[i] == EndMarker || keys[i] == 0) break;
            if (world_turn(recorded_key(keys[i]), keys[i] != KEY_WAIT)) {
                completed = 1;
                break;
            }
            if (Game.killed != 0) break;
        }
    }

    MoveTurnHook = hook;
    PresentationHeld = held;
    InMotion = inMotion;
    RecordPos = recordPos;
    RecordEnd = recordEnd;
    PlayMode = playMode;
    memcpy(ScreenName, name, sizeof name);
    if (restore_snapshot(world) != 0) completed = 0;  // cannot happen: the nodes were there before
    return completed;
}
