// physics.cpp: falling, rolling and flying objects.
//
// Nothing moves on its own: settle_cell looks at one cell and pulls into it
// whatever can come there, and every object that moves makes the next look
// along its path and around the cell it left. The recursion ends when
// everything near the change is at rest. Each one-cell step is drawn, refreshed
// and followed by the pause1 wait, so that the player sees the fall or flight.
#include "engine/physics.h"

#include "engine/state.h"
#include "platform/platform.h"
#include "screen/grid.h"
#include "shell/settings.h"
#include "shell/sound.h"
#include "ui/playfield.h"

int InMotion = 0;

namespace {

// The four movers, in the order in which settle_cell lets them in.
struct Mover {
    char symbol;
    int dx, dy;           // direction of travel
    const char *enters;   // symbols it may enter
    bool kills;           // boulders and arrows: kill, set InMotion, set off bombs
    int stepSound;        // -1: silent
    const char *killText;
    int killSound;
};

enum { Boulder, LeftArrow, RightArrow, Balloon, MoverCount };

const Mover Movers[MoverCount] = {
    {'O', 0, 1, " MB", true, BoulderStep, "a falling boulder", BoulderHit},
    {'<', -1, 0, " ^MB", true, ArrowStep, "a speeding arrow", ArrowHit},
    {'>', 1, 0, " ^MB", true, ArrowStep, "a speeding arrow", ArrowHit},
    {'^', 0, -1, " ", false, -1, nullptr, -1},
};

void effect(int n) {
    if (Settings.audio) play_sound(n);
}

bool may_enter(const Mover &m, char symbol) {
    for (const char *p = m.enters; *p; ++p)
        if (*p == symbol) return true;
    return false;
}

struct Cell {
    int x, y;
    bool some;  // false: no landing cell
};

// Where each mover coming towards E = (x, y) would land, from E's symbol and the
// cells around it as they are now. A boulder rolls left first, an arrow glances
// upwards first, a balloon passes left first; a deflector is a mirror and the
// corner the mover cuts must be empty.
void landing_cells(int x, int y, char e, Cell land[MoverCount]) {
    for (int i = 0; i < MoverCount; ++i) land[i] = {0, 0, false};
    auto at = [](int cx, int cy) { return Cell{cx, cy, true}; };
    auto empty = is_empty_cell;
    switch (e) {
    case ' ': case 'M': case '@': case '^': case 'B':
        for (int i = 0; i < MoverCount; ++i) land[i] = at(x, y);
        break;
    case 'O':
        if (empty(x - 1, y) && empty(x - 1, y - 1)) land[Boulder] = at(x - 1, y);
        else if (empty(x + 1, y) && empty(x + 1, y - 1)) land[Boulder] = at(x + 1, y);
        if (empty(x, y - 1) && empty(x + 1, y - 1)) land[LeftArrow] = at(x, y - 1);
        else if (empty(x, y + 1) && empty(x + 1, y + 1)) land[LeftArrow] = at(x, y + 1);
        if (empty(x, y - 1) && empty(x - 1, y - 1)) land[RightArrow] = at(x, y - 1);
        else if (empty(x, y + 1) && empty(x - 1, y + 1)) land[RightArrow] = at(x, y + 1);
        if (empty(x - 1, y) && empty(x - 1, y + 1)) land[Balloon] = at(x - 1, y);
        else if (empty(x + 1, y) && empty(x + 1, y + 1)) land[Balloon] = at(x + 1, y);
        break;
    case '\\':
        if (empty(x + 1, y - 1)) land[Boulder] = at(x + 1, y);
        if (empty(x + 1, y - 1)) land[LeftArrow] = at(x, y - 1);
        if (empty(x - 1, y + 1)) land[RightArrow] = at(x, y + 1);
        if (empty(x - 1, y + 1)) land[Balloon] = at(x - 1, y);
        break;
    case '/':
        if (empty(x - 1, y - 1)) land[Boulder] = at(x - 1, y);
        if (empty(x + 1, y + 1)) land[LeftArrow] = at(x, y + 1);
        if (empty(x - 1, y - 1)) land[RightArrow] = at(x, y - 1);
        if (empty(x + 1, y + 1)) land[Balloon] = at(x + 1, y);
        break;
    }
}

void draw(int x, int y, char symbol) { draw_cell(y, x, symbol); }

void show_step() {
    refresh_playfield();
    wait_ms(Settings.pause1);
}

void kill_monster() {
    Game.monsterX = -2;
    Game.monsterY = -2;
}

enum { GoOn = -1 };

// One mover's step into E's landing cell L from its source S. Returns GoOn when
// settle_cell carries on with its next step, or the value settle_cell returns at
// once (a bomb was reached, or the mover came to rest next to the explorer).
int mover_step(const Mover &m, Cell s, Cell l, int &kills) {
    if (!l.some || !may_enter(m, cell_at(l.x, l.y))) return GoOn;
    if (cell_at(s.x, s.y) != m.symbol) return GoOn;
    if (m.kills) InMotion = 1;
    set_cell(s.x, s.y, ' ');
    if (cell_at(l.x, l.y) == 'M') {
        kill_monster();
        set_cell(l.x, l.y, ' ');
        effect(MonsterKilled);
    }
    if (cell_at(l.x, l.y) == 'B') {
        // The flag is cleared before the blast, so that a boulder or arrow resting
        // next to a bomb never sets it off in a later look.
        InMotion = 0;
        return kills + explode_bomb(l.x, l.y);  // the blast redraws S
    }
    set_cell(l.x, l.y, m.symbol);
    draw(s.x, s.y, ' ');
    draw(l.x, l.y, m.symbol);
    if (m.stepSound >= 0) effect(m.stepSound);
    show_step();

    int nx = l.x + m.dx, ny = l.y + m.dy;
    kills += settle_cell(nx, ny);
    if (m.kills) InMotion = 0;
    kills += settle_around(s.x, s.y, m.dx, m.dy);

    if (m.kills && in_field(nx, ny)) {
        if (cell_at(nx, ny) == '@') {
            set_cause(m.killText);
            effect(m.killSound);
            return 1;
        }
        if (cell_at(nx, ny) == 'M') {
            kill_monster();
            set_cell(nx, ny, ' ');
            draw(nx, ny, ' ');
            effect(MonsterKilled);
        }
    }
    return GoOn;
}

// A boulder above, an arrow beside or a balloon below pushes a thingy into the
// empty cell E; the pusher takes the thingy's cell and keeps pushing while it can.
void thingy_push(int x, int y, int &kills) {
    static const struct { int tx, ty, px, py; char pusher; } Patterns[] = {
        {0, -1, 0, -2, 'O'},  // pushed down
        {-1, 0, -2, 0, '>'},  // pushed right
        {1, 0, 2, 0, '<'},    // pushed left
        {0, 1, 0, 2, '^'},    // pushed up
    };
    for (const auto &p : Patterns) {
        int tx = x + p.tx, ty = y + p.ty, px = x + p.px, py = y + p.py;
        if (!in_field(tx, ty) || !in_field(px, py)) continue;
        if (cell_at(tx, ty) != '~' || cell_at(px, py) != p.pusher) continue;
        set_cell(x, y, '~');
        set_cell(tx, ty, p.pusher);
        set_cell(px, py, ' ');
        draw(px, py, ' ');
        draw(tx, ty, p.pusher);
        draw(x, y, '~');
        show_step();
        // The push goes from T to E; the cell beyond E is where it goes on, and the
        // pusher's old cell was left in the reverse of that step (E to T).
        int pushDx = -p.tx, pushDy = -p.ty;
        kills += settle_cell(x + pushDx, y + pushDy);
        kills += settle_around(px, py, p.tx, p.ty);
        return;
    }
}

bool passes_gate(char e) {
    switch (e) {
    case ' ': case 'O': case 'M': case '\\': case '/': case '@': case '^': case 'B':
        return true;
    default:
        return false;
    }
}

}  // namespace

int settle_cell(int x, int y) {
    if (!in_field(x, y)) return 0;
    int kills = 0;

    // A thingy lets the cells around it settle first: it may be pushed into one.
    if (cell_at(x, y) == '~') {
        static const int Around[4][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
        for (const auto &d : Around)
            if (is_empty_cell(x + d[0], y + d[1])) kills += settle_cell(x + d[0], y + d[1]);
    }

    char e = cell_at(x, y);
    if (!passes_gate(e)) return kills ? 1 : 0;
    if (e == 'B' && !InMotion) return 0;

    // Landing cells are worked out once, before anything moves; each step below
    // re-checks its own landing cell, so the boulder wins a tie with an arrow.
    Cell land[MoverCount];
    landing_cells(x, y, e, land);
    for (int i = 0; i < MoverCount; ++i) {
        const Mover &m = Movers[i];
        Cell source = {x - m.dx, y - m.dy, true};
        int r = mover_step(m, source, land[i], kills);
        if (r != GoOn) return r;
    }

    if (cell_at(x, y) == ' ') thingy_push(x, y, kills);
    return kills ? 1 : 0;
}

int settle_around(int x, int y, int dx, int dy) {
    // The vacated cell, the cell behind it, the two side cells, then the two
    // cells diagonally behind; in this order, each seeing what the last moved.
    const int cells[6][2] = {
        {x, y}, {x - dx, y - dy}, {x - dy, y - dx}, {x + dy, y + dx},
        {x - dx - dy, y - dy - dx}, {x - dx + dy, y - dy + dx},
    };
    int kills = 0;
    for (const auto &c : cells) kills += settle_cell(c[0], c[1]);
    return kills;
}
