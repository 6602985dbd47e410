// SPDX-License-Identifier: GPL-2.0-or-later
// physics.h: falling, rolling and flying objects, and bomb explosions.
#pragma once

extern int InMotion;  // a boulder or arrow is between leaving its cell and its next look

// Examines cell (x, y) and moves into it whatever can come; returns a kill result.
int settle_cell(int x, int y);
// Settles a cell just left by a step (dx, dy) and five cells around it.
int settle_around(int x, int y, int dx, int dy);
// Explodes the bomb at (x, y); returns a kill result.
int explode_bomb(int x, int y);

// The pieces of one explosion, which the settling machine runs in order: the
// bomb's cell is cleared, the nine cells of the block are visited row by row
// (a bomb there goes off before the visit goes on, then its cell is cleared),
// the blast is shown, and unless the explorer was hit the four sweeps follow.
enum { BlastSkipped, BlastCleared, BlastChain, BlastSweeps = 4 };
struct BlastSweep {
    int ox, oy, dx, dy;
};  // settle_around (x + ox, y + oy, dx, dy)
extern const BlastSweep BlastSweepTable[BlastSweeps];
void blast_start(int x, int y);
// Looks at one cell of the block: outside or rock is skipped; the explorer
// adds to *hits, the monster is killed; a bomb asks for a chained blast.
int blast_visit(int cx, int cy, int *hits);
// Clears a visited cell and draws the explosion mark on it.
void blast_clear(int cx, int cy);
// Shows the blast; returns false when the explorer was hit (the cause is set
// and the marks stay), else redraws the block empty.
bool blast_finish(int x, int y, int hits);
