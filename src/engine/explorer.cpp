// SPDX-License-Identifier: GPL-2.0-or-later
// explorer.cpp: the explorer's move into the target cell of a move turn.
//
// The symbol in the target cell decides: step in (collecting dust, diamonds and
// time capsules), push a boulder, balloon, arrow or thingy one cell on, die on a
// mine or a monster, teleport, or complete the screen at the exit. After a change
// the cells around are handed to the physics to settle; every kill result adds
// to Game.killed. Keeps no state of its own.
#include "engine/explorer.h"
#include "engine/events.h"
#include "engine/physics.h"
#include "engine/recording.h"
#include "engine/state.h"
#include "platform/platform.h"
#include "screen/grid.h"
#include "config/settings.h"
#include "present/present.h"

namespace {

void sound(int effect) {
    if (Settings.audio) play_sound(effect);
}

void add_score(int points) { Game.score += points; }

// The explorer leaves (x, y) for (tx, ty); the physics then settles the vacated
// cell and the cells around it.
void step_in(int x, int y, int tx, int ty) {
    set_cell(x, y, ' ');
    set_cell(tx, ty, '@');
    draw_cell(y, x, ' ');
    draw_cell(ty, tx, '@');
    Game.killed += settle_around(x, y, tx - x, ty - y);
    Game.explorerX = tx;
    Game.explorerY = ty;
}

// A pushed boulder, arrow or thingy landing on the big monster crushes it.
void crush_monster_at(int bx, int by) {
    if (cell_at(bx, by) != 'M') return;
    raise_event(EventMonsterCrushed, bx, by);
    set_cell(bx, by, ' ');
    Game.monsterX = Game.monsterY = -1;
    add_score(100);
    show_score(Game.score);
}

// Moves the explorer to (tx, ty) and the pushed symbol to (bx, by).
void push_cells(int x, int y, int tx, int ty, int bx, int by, char pushed) {
    const WorldEventKind kind = pushed == 'O'   ? EventPushBoulder
                                : pushed == '^' ? EventPushBalloon
                                : pushed == '~' ? EventPushThingy
                                                : EventPushArrow;
    raise_step_event(kind, tx, ty, bx, by, pushed);
    set_cell(bx, by, pushed);
    set_cell(x, y, ' ');
    set_cell(tx, ty, '@');
    draw_cell(y, x, ' ');
    draw_cell(ty, tx, '@');
    draw_cell(by, bx, pushed);
}

void settle_cells(const int (*cells)[2], int count) {
    for (int i = 0; i < count; i++) Game.killed += settle_cell(cells[i][0], cells[i][1]);
}

// Boulder and balloon go sideways only: the cell past them is taken in the
// explorer's row, so an up or down push meets the explorer himself and stops.
void push_sideways(int x, int y, int tx, int ty, char pushed) {
    const int bx = 2 * tx - x;
    if (!in_field(bx, y)) return;
    const bool boulder = pushed == 'O';
    if (boulder) crush_monster_at(bx, y);
    if (cell_at(bx, y) != ' ') return;
    push_cells(x, y, tx, ty, bx, y, pushed);
    // The boulder may fall from its new cell, the balloon rise; then behind the
    // explorer, the vacated cell, and above and below it, in the mover's order.
    const int behind = 2 * x - tx;
    if (boulder) {
        const int cells[5][2] = {{bx, y + 1}, {behind, y}, {x, y}, {x, y - 1}, {x, y + 1}};
        settle_cells(cells, 5);
    } else {
        const int cells[5][2] = {{bx, y - 1}, {behind, y}, {x, y}, {x, y + 1}, {x, y - 1}};
        settle_cells(cells, 5);
    }
    Game.explorerX = tx;
    Game.explorerY = ty;
}

// Arrows go up or down only: the cell past them is taken in the explorer's
// column, so a sideways push meets the explorer himself and stops.
void push_arrow(int x, int y, int tx, int ty, char arrow) {
    const int by = 2 * ty - y;
    if (!in_field(x, by)) return;
    crush_monster_at(x, by);
    if (cell_at(x, by) != ' ') return;
    push_cells(x, y, tx, ty, x, by, arrow);
    const int r = ty > y ? y : y - 1;
    const int cells[5][2] = {{x, y}, {x - 1, r}, {x + 1, r}, {x - 1, by}, {x + 1, by}};
    settle_cells(cells, 5);
    Game.explorerX = tx;
    Game.explorerY = ty;
}

void push_thingy(int x, int y, int tx, int ty) {
    const int bx = 2 * tx - x, by = 2 * ty - y;
    if (!in_field(bx, by)) return;
    crush_monster_at(bx, by);
    if (cell_at(bx, by) != ' ') return;
    push_cells(x, y, tx, ty, bx, by, '~');
    Game.killed += settle_around(x, y, tx - x, ty - y);
    Game.explorerX = tx;
    Game.explorerY = ty;
}

// Each teleport works once. Without an arrival cell it only vanishes, with a note
// on the console that the display never shows; its cell is drawn empty at once,
// since a player who still saw it would take the next key at it for another
// try and walk into the cell. Nothing settles around it: what rested on it stays.
void teleport(int x, int y, int tx, int ty) {
    set_cell(tx, ty, ' ');
    if (Game.arrivalX == -1) {
        raise_event(EventTeleportOutOfOrder, tx, ty);
        console_note("Teleport out of order");
        draw_cell(ty, tx, ' ');
        return;
    }
    set_cell(x, y, ' ');
    raise_event(EventTeleport, Game.arrivalX, Game.arrivalY);
    Game.explorerX = Game.placedX = Game.arrivalX;
    Game.explorerY = Game.placedY = Game.arrivalY;
    set_cell(Game.arrivalX, Game.arrivalY, '@');
    add_score(20);
    show_score(Game.score);
    if (!teleport_left()) mark_arrival_cell(-1, -1);
    draw_grid(ScreenGrid, CurrentScreen);
    Game.teleported = 1;
    Game.killed += settle_cell(tx, ty);
    // Around the origin: the first kill stops the series.
    const int around[5][2] = {{x, y}, {x + 1, y - 1}, {x + 1, y + 1}, {x - 1, y + 1}, {x - 1, y - 1}};
    for (const auto &c : around) {
        if (Game.killed != 0) break;
        Game.killed = settle_cell(c[0], c[1]);
    }
}

// The last diamond opens the exit: its cells are drawn again, open.
void draw_open_exits(void) {
    for (int r = 0; r < GridRows; r++)
        for (int c = 0; c < GridCols; c++)
            if (ScreenGrid[r][c] == 'X') draw_cell(r, c, 'X');
}

// The world's part of a completion; the turn loop does the rest (the
// recording's end, the solution file and its box, the next level's music).
void complete_screen(void) {
    add_score(250);
    show_score(Game.score);  // the status agrees with the score the boxes report
}

}  // namespace

int move_explorer(void) {
    const int x = Game.explorerX, y = Game.explorerY;
    const int tx = Game.targetX, ty = Game.targetY;

    // A time capsule is taken first and then entered as dust; its cell is not
    // drawn as dust, the explorer is drawn there at once.
    if (cell_at(tx, ty) == 'C') {
        raise_event(EventTimeCapsule, tx, ty);
        set_cell(tx, ty, ':');
        add_score(4);
        sound(TimeCapsule);
        if (Game.movesLeft >= 0) Game.movesLeft += 250;
    }

    const char symbol = cell_at(tx, ty);
    switch (symbol) {
    case '@': break;  // his own cell, or a second explorer, which blocks
    case ' ': step_in(x, y, tx, ty); break;
    case '*':
        add_score(9);
        Game.diamondsCollected++;
        show_diamonds(Game.diamondsCollected, Game.diamondsNeeded);
        if (Game.diamondsCollected == Game.diamondsNeeded) draw_open_exits();
        sound(DiamondTaken);
        add_score(1);
        show_score(Game.score);
        step_in(x, y, tx, ty);
        break;
    case ':':
        add_score(1);
        show_score(Game.score);
        step_in(x, y, tx, ty);
        break;
    case 'O':
    case '^': push_sideways(x, y, tx, ty, symbol); break;
    case '<':
    case '>': push_arrow(x, y, tx, ty, symbol); break;
    case '~': push_thingy(x, y, tx, ty); break;
    case '!':
        // Shown standing on the mine; the grid keeps the mine and his old cell.
        set_cause("an exploding landmine");
        Game.killed = 1;
        draw_cell(y, x, ' ');
        draw_cell(ty, tx, '@');
        sound(LandmineBlast);
        break;
    case 'X':
        if (Game.diamondsCollected != Game.diamondsNeeded) break;
        // The player sees him in the exit when the box comes up; the grid keeps
        // the exit, as the end of the attempt is recorded.
        draw_cell(y, x, ' ');
        draw_cell(ty, tx, '@');
        refresh_playfield();
        complete_screen();
        return 1;
    case 'T': teleport(x, y, tx, ty); break;
    case 'M':
        set_cause("a hungry monster");
        Game.killed = 1;
        draw_cell(y, x, ' ');
        sound(MonsterCatch);
        break;
    case 'S':
        set_cause("walking into a monster");
        Game.killed = 1;
        draw_cell(y, x, ' ');
        sound(BabyMonsterCatch);
        break;
    default: break;  // rock, deflectors, cages, bombs, = and every other byte
    }
    return 0;
}
