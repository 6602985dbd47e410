// physics.h: falling, rolling and flying objects, and bomb explosions.
#pragma once

extern int InMotion;  // a boulder or arrow is between leaving its cell and its next look

// Examines cell (x, y) and moves into it whatever can come; returns a kill result.
int settle_cell(int x, int y);
// Settles a cell just left by a step (dx, dy) and five cells around it.
int settle_around(int x, int y, int dx, int dy);
// Explodes the bomb at (x, y); returns a kill result.
int explode_bomb(int x, int y);
