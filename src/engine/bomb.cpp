// bomb.cpp: bomb explosions.
//
// A blast clears the 3 x 3 block around the bomb (rock stands), kills what is in
// it and sets off the bombs in it at once, each running to its end before the
// visit goes on. The marks '%' are only drawn, never stored. When the explorer
// was hit the marks stay on the display and nothing settles; otherwise the
// block is redrawn empty and the 5 x 5 block around the bomb settles.
#include "engine/physics.h"

#include "engine/state.h"
#include "screen/grid.h"
#include "ui/playfield.h"

int explode_bomb(int x, int y) {
    int hits = 0;
    set_cell(x, y, ' ');
    for (int cy = y - 1; cy <= y + 1; ++cy) {
        for (int cx = x - 1; cx <= x + 1; ++cx) {
            if (!in_field(cx, cy) || cell_at(cx, cy) == '#') continue;
            char c = cell_at(cx, cy);
            if (c == '@') hits += 1;
            if (c == 'M') {
                Game.monsterX = -2;
                Game.monsterY = -2;
            }
            if (c == 'B') hits += explode_bomb(cx, cy);
            set_cell(cx, cy, ' ');
            draw_cell(cy, cx, '%');
        }
    }
    refresh_playfield();
    if (hits) {
        set_cause("an exploding bomb");
        return 1;
    }

    for (int cy = y - 1; cy <= y + 1; ++cy)
        for (int cx = x - 1; cx <= x + 1; ++cx)
            if (in_field(cx, cy) && cell_at(cx, cy) != '#') draw_cell(cy, cx, ' ');
    refresh_playfield();

    // Four sweeps from the corners of the block cover the 24 cells around the
    // bomb's own cell.
    int kills = settle_around(x - 1, y - 1, 1, 0);
    kills += settle_around(x - 1, y + 1, 0, -1);
    kills += settle_around(x + 1, y - 1, 0, 1);
    kills += settle_around(x + 1, y + 1, -1, 0);
    return kills;
}
