// SPDX-License-Identifier: GPL-2.0-or-later
// physics.cpp: falling, rolling and flying objects, and the machine that runs
// the settling and the explosions.
//
// Nothing moves on its own: settle_cell looks at one cell and pulls into it
// whatever can come there, and every object that moves makes the next look
// along its path and around the cell it left. The looks nest: a fall or flight
// looks at its next cell from inside each step, and what the last step of one
// movement sets off runs inside that step. Each one-cell step is drawn,
// refreshed and followed by the pause1 wait, so that the player sees it move.
//
// The nesting can grow as long as the chains of movement a screen can hold (a
// few thousand steps end to end on a full field). So it is not run on the
// program's stack: every look, sweep of six cells and explosion is a Frame on a
// stack of our own, and a frame that looks at another cell pushes a frame for it
// and resumes where it left off when that one returns. The order of every look
// and step is exactly that of plain nested calls. On the deepest chains a field
// can hold (the depth test builds them), plain recursion needed about 150 KB of
// the program's stack in a release build and 673 KB with the address sanitizer;
// on this frame stack the same chains take under 1 KB (under 6 KB with the
// sanitizer), whatever a screen file holds.
#include "engine/physics.h"

#include <cstddef>
#include <vector>

#include "engine/events.h"
#include "engine/state.h"
#include "platform/platform.h"
#include "screen/grid.h"
#include "config/settings.h"
#include "present/present.h"

int InMotion = 0;

namespace {

// The four movers, in the order in which settle_cell lets them in.
struct Mover {
    char symbol;
    int dx, dy;          // direction of travel
    const char *enters;  // symbols it may enter
    bool kills;          // boulders and arrows: kill, set InMotion, set off bombs
    int stepSound;       // -1: silent
    const char *killText;
    int killSound;
    // What its step is: straight on, past a boulder, past a deflector.
    WorldEventKind straight, pastBoulder, deflected;
};

enum { Boulder, LeftArrow, RightArrow, Balloon, MoverCount };

// clang-format off
const Mover Movers[MoverCount] = {
    {'O', 0, 1, " MB", true, BoulderStep, "a falling boulder", BoulderHit,
     EventBoulderFalls, EventBoulderRolls, EventBoulderDeflected},
    {'<', -1, 0, " ^MB", true, ArrowStep, "a speeding arrow", ArrowHit,
     EventArrowFlies, EventArrowGlances, EventArrowDeflected},
    {'>', 1, 0, " ^MB", true, ArrowStep, "a speeding arrow", ArrowHit,
     EventArrowFlies, EventArrowGlances, EventArrowDeflected},
    {'^', 0, -1, " ", false, -1, nullptr, -1,
     EventBalloonRises, EventBalloonPasses, EventBalloonDeflected},
};
// clang-format on

// A thingy at T next to the examined cell E, with its pusher at P beyond it.
struct PushPattern {
    int tx, ty, px, py;  // offsets from E
    char pusher;
};
// clang-format off
const PushPattern PushPatterns[4] = {
    {0, -1, 0, -2, 'O'},  // pushed down
    {-1, 0, -2, 0, '>'},  // pushed right
    {1, 0, 2, 0, '<'},    // pushed left
    {0, 1, 0, 2, '^'},    // pushed up
};
// clang-format on

// The thingy's look-around: above, below, left, right.
const int Around[4][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};

void effect(int n) {
    if (Settings.audio) play_sound(n);
}

bool may_enter(const Mover &m, char symbol) {
    for (const char *p = m.enters; *p; ++p)
        if (*p == symbol) return true;
    return false;
}

void draw(int x, int y, char symbol) { draw_cell(y, x, symbol); }

void show_step() {
    if (PresentationHeld) return;  // an undo catching up shows no step
    refresh_playfield();
    wait_ms(Settings.pause1);
}

void kill_monster_at(int x, int y, char by) {
    raise_event(EventMonsterKilled, x, y, by);
    Game.monsterX = -2;
    Game.monsterY = -2;
    set_cell(x, y, ' ');
}

bool passes_gate(char e) {
    switch (e) {
    case ' ':
    case 'O':
    case 'M':
    case '\\':
    case '/':
    case '@':
    case '^':
    case 'B': return true;
    default: return false;
    }
}

// A mover's step from S to L past E, the cell in its way: straight on when L
// is E, else past the boulder or deflector E holds. An arrow landing on a
// balloon pops it.
void raise_step(const Mover &m, int ex, int ey, int sx, int sy, int lx, int ly) {
    const bool pops = m.symbol != 'O' && m.symbol != '^' && cell_at(lx, ly) == '^';
    const char passed = cell_at(ex, ey);
    const bool deflector = passed == '/' || passed == '\\';
    if (lx == ex && ly == ey)
        raise_step_event(m.straight, sx, sy, lx, ly, m.symbol);
    else
        raise_step_event(deflector ? m.deflected : m.pastBoulder, sx, sy, lx, ly,
                         deflector ? passed : m.symbol);
    if (pops) raise_event(EventBalloonPopped, lx, ly, m.symbol);
}

enum { NoLanding = -128 };

// Where each mover coming towards E = (x, y) would land, as offsets from E, from
// E's symbol and the cells around it as they are now. A boulder rolls left
// first, an arrow glances upwards first, a balloon passes left first; a
// deflector is a mirror, and the corner the mover cuts must be empty.
void landing_cells(int x, int y, signed char lx[MoverCount], signed char ly[MoverCount]) {
    auto empty = is_empty_cell;
    auto set = [&](int m, int ox, int oy) { lx[m] = (signed char)ox, ly[m] = (signed char)oy; };
    for (int m = 0; m < MoverCount; ++m) set(m, NoLanding, 0);
    switch (cell_at(x, y)) {
    case ' ':
    case 'M':
    case '@':
    case '^':
    case 'B':
        for (int m = 0; m < MoverCount; ++m) set(m, 0, 0);
        break;
    case 'O':
        if (empty(x - 1, y) && empty(x - 1, y - 1))
            set(Boulder, -1, 0);
        else if (empty(x + 1, y) && empty(x + 1, y - 1))
            set(Boulder, 1, 0);
        if (empty(x, y - 1) && empty(x + 1, y - 1))
            set(LeftArrow, 0, -1);
        else if (empty(x, y + 1) && empty(x + 1, y + 1))
            set(LeftArrow, 0, 1);
        if (empty(x, y - 1) && empty(x - 1, y - 1))
            set(RightArrow, 0, -1);
        else if (empty(x, y + 1) && empty(x - 1, y + 1))
            set(RightArrow, 0, 1);
        if (empty(x - 1, y) && empty(x - 1, y + 1))
            set(Balloon, -1, 0);
        else if (empty(x + 1, y) && empty(x + 1, y + 1))
            set(Balloon, 1, 0);
        break;
    case '\\':
        if (empty(x + 1, y - 1)) set(Boulder, 1, 0);
        if (empty(x + 1, y - 1)) set(LeftArrow, 0, -1);
        if (empty(x - 1, y + 1)) set(RightArrow, 0, 1);
        if (empty(x - 1, y + 1)) set(Balloon, -1, 0);
        break;
    case '/':
        if (empty(x - 1, y - 1)) set(Boulder, -1, 0);
        if (empty(x + 1, y + 1)) set(LeftArrow, 0, 1);
        if (empty(x - 1, y - 1)) set(RightArrow, 0, -1);
        if (empty(x + 1, y + 1)) set(Balloon, 1, 0);
        break;
    }
}

// ---- The machine -----------------------------------------------------------

enum Op : unsigned char { LookAt, Sweep, Blast };

// Where a frame resumes.
enum Pc : unsigned char {
    Start,
    LookedAround,  // LookAt: a neighbour of a thingy was settled
    MoverNext,     // LookAt: a mover's next cell along its path was settled
    MoverBehind,   // LookAt: the cell a mover left was swept
    MoverBlast,    // LookAt: the bomb a mover reached has gone off
    PushBeyond,    // LookAt: the cell beyond a pushed thingy was settled
    PushBehind,    // LookAt: the pusher's old cell was swept
    SweptCell,     // Sweep: one of the six cells was settled
    ChainBlast,    // Blast: a bomb in the block has gone off
    BlastSwept,    // Blast: one of the four sweeps after the blast is done
};

struct Frame {
    Op op;
    Pc pc;
    signed char x, y;    // the cell looked at, swept round, or the bomb
    signed char dx, dy;  // Sweep: the step that left the cell
    signed char i;       // the neighbour, mover, pattern, sweep cell or blast cell in hand
    int kills;           // the kill count (hits, for a blast) so far
    signed char lx[MoverCount], ly[MoverCount];  // LookAt: landing offsets
};

std::vector<Frame> Frames;

Frame frame(Op op, int x, int y, int dx = 0, int dy = 0) {
    Frame f = {};
    f.op = op;
    f.pc = Start;
    f.x = (signed char)x;
    f.y = (signed char)y;
    f.dx = (signed char)dx;
    f.dy = (signed char)dy;
    return f;
}

// What running a frame came to: it called another (pushed on top of it) or it
// returned a value.
struct Outcome {
    bool called;
    int value;
};
Outcome call(Frame f) {
    Frames.push_back(f);
    return {true, 0};
}
Outcome done(int value) { return {false, value}; }

// The mover steps of settle_cell from mover f.i on, and then the thingy push.
Outcome movers_from(std::size_t at);
Outcome thingy_push(std::size_t at);
Frame blast_sweep(std::size_t at);

// settle_cell, resumed with the result r of the frame it called last.
Outcome look_at(std::size_t at, int r) {
    Frame &f = Frames[at];
    const int x = f.x, y = f.y;
    switch (f.pc) {
    case Start:
        if (!in_field(x, y)) return done(0);
        f.kills = 0;
        f.i = cell_at(x, y) == '~' ? 0 : 4;
        break;
    case LookedAround:
        f.kills += r;
        ++f.i;
        break;
    case MoverNext: {
        const Mover &m = Movers[(int)f.i];
        f.kills += r;
        if (m.kills) InMotion = 0;
        f.pc = MoverBehind;
        return call(frame(Sweep, x - m.dx, y - m.dy, m.dx, m.dy));
    }
    case MoverBehind: {
        const Mover &m = Movers[(int)f.i];
        f.kills += r;
        const int nx = x + f.lx[(int)f.i] + m.dx, ny = y + f.ly[(int)f.i] + m.dy;
        if (m.kills && in_field(nx, ny)) {
            if (cell_at(nx, ny) == '@') {
                set_cause(m.killText);
                effect(m.killSound);
                return done(1);
            }
            if (cell_at(nx, ny) == 'M') {
                kill_monster_at(nx, ny, m.symbol);
                draw(nx, ny, ' ');
                effect(MonsterKilled);
            }
        }
        ++f.i;
        return movers_from(at);
    }
    case MoverBlast: return done(f.kills + r);
    case PushBeyond: {
        const PushPattern &p = PushPatterns[(int)f.i];
        f.kills += r;
        f.pc = PushBehind;
        // The pusher's old cell was left in the reverse of the push, from E to T.
        return call(frame(Sweep, x + p.px, y + p.py, p.tx, p.ty));
    }
    case PushBehind: f.kills += r; return done(f.kills ? 1 : 0);
    default: break;
    }

    // A thingy lets the empty cells around it settle first: it may be pushed.
    for (; f.i < 4; ++f.i) {
        const int ax = x + Around[(int)f.i][0], ay = y + Around[(int)f.i][1];
        if (is_empty_cell(ax, ay)) {
            f.pc = LookedAround;
            return call(frame(LookAt, ax, ay));
        }
    }

    const char e = cell_at(x, y);
    if (!passes_gate(e)) return done(f.kills ? 1 : 0);
    if (e == 'B' && !InMotion) return done(0);
    // Landing cells are worked out once, before anything moves; each step
    // re-checks its own, so the boulder wins a tie with an arrow.
    landing_cells(x, y, f.lx, f.ly);
    f.i = 0;
    return movers_from(at);
}

Outcome movers_from(std::size_t at) {
    Frame &f = Frames[at];
    const int x = f.x, y = f.y;
    for (; f.i < MoverCount; ++f.i) {
        const Mover &m = Movers[(int)f.i];
        if (f.lx[(int)f.i] == NoLanding) continue;
        const int lx = x + f.lx[(int)f.i], ly = y + f.ly[(int)f.i];
        const int sx = x - m.dx, sy = y - m.dy;
        if (!may_enter(m, cell_at(lx, ly))) continue;
        if (cell_at(sx, sy) != m.symbol) continue;
        if (m.kills) InMotion = 1;
        set_cell(sx, sy, ' ');
        if (cell_at(lx, ly) == 'M') {
            kill_monster_at(lx, ly, m.symbol);
            effect(MonsterKilled);
        }
        if (cell_at(lx, ly) == 'B') {
            // Cleared before the blast, so that a boulder or arrow resting next to
            // a bomb never sets it off in a later look. The blast redraws S.
            InMotion = 0;
            f.pc = MoverBlast;
            return call(frame(Blast, lx, ly));
        }
        raise_step(m, x, y, sx, sy, lx, ly);
        set_cell(lx, ly, m.symbol);
        draw(sx, sy, ' ');
        draw(lx, ly, m.symbol);
        if (m.stepSound >= 0) effect(m.stepSound);
        show_step();
        f.pc = MoverNext;  // the mover keeps moving while it can
        return call(frame(LookAt, lx + m.dx, ly + m.dy));
    }
    return thingy_push(at);
}

// A boulder above, an arrow beside or a balloon below pushes a thingy into the
// empty cell E; the pusher takes the thingy's cell and pushes on while it can.
Outcome thingy_push(std::size_t at) {
    Frame &f = Frames[at];
    const int x = f.x, y = f.y;
    if (cell_at(x, y) == ' ') {
        for (int i = 0; i < 4; ++i) {
            const PushPattern &p = PushPatterns[i];
            const int tx = x + p.tx, ty = y + p.ty, px = x + p.px, py = y + p.py;
            if (!in_field(tx, ty) || !in_field(px, py)) continue;
            if (cell_at(tx, ty) != '~' || cell_at(px, py) != p.pusher) continue;
            raise_step_event(EventThingyMoved, tx, ty, x, y, p.pusher);
            set_cell(x, y, '~');
            set_cell(tx, ty, p.pusher);
            set_cell(px, py, ' ');
            draw(px, py, ' ');
            draw(tx, ty, p.pusher);
            draw(x, y, '~');
            show_step();
            f.i = (signed char)i;
            f.pc = PushBeyond;
            return call(frame(LookAt, x - p.tx, y - p.ty));
        }
    }
    return done(f.kills ? 1 : 0);
}

// settle_around: the vacated cell, the cell behind it, the two side cells,
// then the two cells diagonally behind, each seeing what the last moved.
Outcome sweep(std::size_t at, int r) {
    Frame &f = Frames[at];
    if (f.pc == Start)
        f.kills = 0, f.i = 0;
    else
        f.kills += r, ++f.i;
    if (f.i == 6) return done(f.kills);
    const int x = f.x, y = f.y, dx = f.dx, dy = f.dy;
    int cx = x, cy = y;
    switch (f.i) {
    case 1: cx = x - dx, cy = y - dy; break;
    case 2: cx = x - dy, cy = y - dx; break;
    case 3: cx = x + dy, cy = y + dx; break;
    case 4: cx = x - dx - dy, cy = y - dy - dx; break;
    case 5: cx = x - dx + dy, cy = y - dy + dx; break;
    }
    f.pc = SweptCell;
    return call(frame(LookAt, cx, cy));
}

// explode_bomb: the visit of the block, row by row, with a bomb in it going off
// at once; then the marks stay (explorer hit) or the four sweeps settle.
Outcome blast(std::size_t at, int r) {
    Frame &f = Frames[at];
    const int x = f.x, y = f.y;
    switch (f.pc) {
    case Start:
        f.kills = 0;
        f.i = 0;
        blast_start(x, y);
        break;
    case ChainBlast:
        f.kills += r;
        blast_clear(x - 1 + f.i % 3, y - 1 + f.i / 3);
        ++f.i;
        break;
    case BlastSwept:
        f.kills += r;
        if (++f.i == BlastSweeps) return done(f.kills);
        return call(blast_sweep(at));
    default: break;
    }
    for (; f.i < 9; ++f.i) {
        const int cx = x - 1 + f.i % 3, cy = y - 1 + f.i / 3;
        int visit = blast_visit(cx, cy, &f.kills);
        if (visit == BlastChain) {
            f.pc = ChainBlast;
            return call(frame(Blast, cx, cy));
        }
        if (visit == BlastCleared) blast_clear(cx, cy);
    }
    if (!blast_finish(x, y, f.kills)) return done(1);
    f.kills = 0;
    f.i = 0;
    f.pc = BlastSwept;
    return call(blast_sweep(at));
}

Frame blast_sweep(std::size_t at) {
    const Frame &f = Frames[at];
    const BlastSweep &s = BlastSweepTable[(int)f.i];
    return frame(Sweep, f.x + s.ox, f.y + s.oy, s.dx, s.dy);
}

// Runs a frame and everything it calls; returns its value.
int run(Frame first) {
    if (Frames.capacity() == 0) Frames.reserve(1024);
    const std::size_t base = Frames.size();
    Frames.push_back(first);
    int r = 0;
    while (Frames.size() > base) {
        const std::size_t at = Frames.size() - 1;
        Outcome o;
        switch (Frames[at].op) {
        case LookAt: o = look_at(at, r); break;
        case Sweep: o = sweep(at, r); break;
        default: o = blast(at, r); break;
        }
        if (o.called) {
            r = 0;
            continue;
        }
        r = o.value;
        Frames.pop_back();
    }
    return r;
}

}  // namespace

int settle_cell(int x, int y) {
    if (!in_field(x, y)) return 0;
    return run(frame(LookAt, x, y));
}

int settle_around(int x, int y, int dx, int dy) {
    // The cells of a sweep may lie outside the field; each is passed over there.
    if (x < -2 || x > GridCols + 1 || y < -2 || y > GridRows + 1) return 0;
    return run(frame(Sweep, x, y, dx, dy));
}

int explode_bomb(int x, int y) { return run(frame(Blast, x, y)); }
