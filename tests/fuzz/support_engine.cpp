// SPDX-License-Identifier: GPL-2.0-or-later
// support_engine.cpp: the engine's reset and the checks of the play state.
#include "fuzz/support.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/monsters.h"
#include "engine/recording.h"
#include "screen/grid.h"
#include "support/headless_fixture.h"

// Puts the engine into its start state for fuzzing and checks the play state against its
// invariants. The directory is entered before the engine is reset. The check walks the baby
// monster chain from its head, comparing links, active range and both ends, then the two recording
// positions. The mixed screen loads a fixed layout.
void fuzz_start(void) {
    fuzz_enter_directory();
    reset_engine();
    Headless.log = false;  // nothing reads the log; keeping it only costs time
}

void check_play_state(void) {
    bool sawLastActive = MonsterList.lastActive == &MonsterList.head;
    // The head is no monster. When lastActive points at it, nothing is active and the field and
    // direction checks are skipped.
    bool active = !sawLastActive;
    int nodes = 0;
    BabyMonster *prev = &MonsterList.head, *last = &MonsterList.head;
    for (BabyMonster *m = MonsterList.head.next; m; m = m->next) {
        // The cap makes a cyclic chain fail instead of looping for ever.
        FUZZ_CHECK(++nodes <= 4 * GridRows * GridCols, "the monster chain has no end");
        FUZZ_CHECK(m->prev == prev, "a back link is wrong");
        if (active) {
            FUZZ_CHECK(in_field(m->x, m->y), "an active baby monster is off the field");
            FUZZ_CHECK(abs(m->dx) + abs(m->dy) == 1, "a baby monster has no one-step direction");
        }
        // Switched off after the checks, so the node at lastActive still counts as active.
        if (m == MonsterList.lastActive) {
            sawLastActive = true;
            active = false;
        }
        prev = last = m;
    }
    FUZZ_CHECK(sawLastActive, "lastActive is not on the chain");
    FUZZ_CHECK(MonsterList.chainEnd == last, "chainEnd is not the chain's last node");
    FUZZ_CHECK(RecordPos >= 0 && RecordPos <= RecordBufferSize, "RecordPos outside the buffer");
    FUZZ_CHECK(RecordEnd >= 0 && RecordEnd <= RecordBufferSize, "RecordEnd outside the buffer");
}

const char *const MixedScreen[] = {
    "@:*:O:::*::#   T    ", ":::O*O:::::#  ~     ", ":!:::::+:::# ^  <   ", "::::*::::::#    /   ",
    ":C:::::::::#  M  S  ", "::T:::*:=::#  ::::  ", ":::::::::::#  *B*   ", "::::::::X::#        ",
};

void load_mixed_screen(void) {
    std::vector<std::string> rows(MixedScreen, MixedScreen + MixedScreenRows);
    load_screen(rows, '#');
}
