// SPDX-License-Identifier: GPL-2.0-or-later
// bomb.cpp: bomb explosions.
//
// A blast clears the 3 x 3 block around the bomb (rock stands), kills what is in
// it and sets off the bombs in it at once, each running to its end before the
// visit goes on. The marks '%' are only drawn, never stored. When the explorer
// was hit the marks stay on the display and nothing settles; otherwise the
// block is redrawn empty and the 5 x 5 block around the bomb settles. The
// settling machine in physics.cpp runs these pieces in that order, since a
// chained blast and the sweeps nest like the rest of the settling.
#include "engine/physics.h"

#include "engine/events.h"
#include "engine/state.h"
#include "screen/grid.h"
#include "present/present.h"

// Four sweeps from the corners of the block cover the 24 cells around the
// bomb's own cell.
// clang-format off
const BlastSweep BlastSweepTable[BlastSweeps] = {
    {-1, -1, 1, 0},
    {-1, 1, 0, -1},
    {1, -1, 0, 1},
    {1, 1, -1, 0},
};
// clang-format on

void blast_start(int x, int y) {
    raise_event(EventBombBlast, x, y);
    set_cell(x, y, ' ');
}

int blast_visit(int cx, int cy, int *hits) {
    if (!in_field(cx, cy) || cell_at(cx, cy) == '#') return BlastSkipped;
    const char c = cell_at(cx, cy);
    if (c == '@') *hits += 1;
    if (c == '=') raise_event(EventWallBroken, cx, cy);
    if (c == '*') raise_event(EventDiamondDestroyed, cx, cy);
    if (c == 'T') raise_event(EventTeleportDestroyed, cx, cy);
    if (c == 'C') raise_event(EventCapsuleDestroyed, cx, cy);
    if (c == 'M') {
        raise_event(EventMonsterKilled, cx, cy, 'B');
        Game.monsterX = -2;
        Game.monsterY = -2;
    }
    return c == 'B' ? BlastChain : BlastCleared;
}

void blast_clear(int cx, int cy) {
    set_cell(cx, cy, ' ');
    draw_cell(cy, cx, '%');
}

bool blast_finish(int x, int y, int hits) {
    refresh_playfield();
    if (hits) {
        set_cause("an exploding bomb");
        return false;
    }
    for (int cy = y - 1; cy <= y + 1; ++cy)
        for (int cx = x - 1; cx <= x + 1; ++cx)
            if (in_field(cx, cy) && cell_at(cx, cy) != '#') draw_cell(cy, cx, ' ');
    refresh_playfield();
    return true;
}
