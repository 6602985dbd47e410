// events.cpp: the event trace, read from the headless presentation's log.
//
// Every one-cell step of a mover is drawn as a space where it was and its
// symbol where it went; a push by the explorer draws his two cells and then the
// pushed thing; a thingy moved by a mover draws the mover's old cell, the
// mover on the thingy's cell and the thingy beyond. A shadow of the grid,
// updated by every draw, tells what a mover passed: a boulder or a deflector.
// Sounds tell of caught baby monsters and of a monster killed; the grids
// before and after the turn tell of bombs, walls and teleports.
#include "events.h"

#include <cstring>

#include "headless/headless.h"
#include "engine/present.h"

namespace tools {

namespace {

const char *mover_name(char s) {
    switch (s) {
    case 'O': return "boulder";
    case '<':
    case '>': return "arrow";
    case '^': return "balloon";
    case '~': return "thingy";
    default: return "thing";
    }
}

const char *with_article(char s) {
    switch (s) {
    case 'O': return "a boulder";
    case '<':
    case '>': return "an arrow";
    case '^': return "a balloon";
    default: return "something";
    }
}

// The mover's own direction.
void direction(char s, int *dx, int *dy) {
    *dx = s == '<' ? -1 : s == '>' ? 1 : 0;
    *dy = s == 'O' ? 1 : s == '^' ? -1 : 0;
}

bool is_mover(char s) { return s == 'O' || s == '<' || s == '>' || s == '^'; }

int count(const char (*grid)[GridRowBytes], char s) {
    int n = 0;
    for (int r = 0; r < GridRows; r++)
        for (int c = 0; c < GridCols; c++) n += grid[r][c] == s;
    return n;
}

}  // namespace

std::string element_summary(const Snapshot &start) {
    // The order of the game's legend, then the rest.
    const char order[] = "@*XO<>/\\:!CT^MS+B~=A-";
    std::string out;
    for (const char *p = order; *p; p++) {
        if (*p == ':' || *p == '@') continue;
        int n = count(start.grid, *p);
        if (*p == 'A' && start.game.arrivalX >= 0) n = 1;  // cleared at set-up
        if (*p == 'S') n = (int)start.babies.size();
        if (n == 0) continue;
        if (!out.empty()) out += ' ';
        out += *p;
        out += std::to_string(n);
    }
    return out;
}

Trace trace_solution(Sim &sim, const std::string &keys) {
    Trace t;
    sim.restore(sim.start());
    sim.set_logging(true);
    char shadow[GridRows][GridRowBytes];
    Snapshot before;
    for (size_t k = 0; k < keys.size(); k++) {
        sim.save(&before);
        memcpy(shadow, ScreenGrid, sizeof shadow);
        Headless.events.clear();
        const StepResult r = sim.step(keys[k]);
        t.keysPlayed++;

        TurnEvents te;
        te.turn = (int)k + 1;
        te.key = keys[k];
        auto add = [&](const std::string &e) { te.events.push_back(e); };
        const std::vector<PresentEvent> &ev = Headless.events;
        // The end of the last mover step, to tell a movement from its next step.
        int lastX = -99, lastY = -99;
        char lastSymbol = 0;
        bool straightLogged = false;
        char lastKiller = 0;       // the last mover to move, or '%' for a blast
        bool killPending = false;  // the monster was killed by the next mover to step
        auto draw = [&](const PresentEvent &e) { shadow[e.a][e.b] = e.symbol == '%' ? ' ' : e.symbol; };
        for (size_t i = 0; i < ev.size(); i++) {
            const PresentEvent &e = ev[i];
            if (e.kind == PresentEvent::Sound) {
                if (e.a == MonsterCaged) add("cage catch");
                // A mover that lands next to the monster kills it after its
                // step (the monster's cell was just drawn empty); one that
                // steps onto it kills it before the step is drawn.
                if (e.a == MonsterKilled) {
                    const bool after =
                        i > 0 && ev[i - 1].kind == PresentEvent::DrawCell && ev[i - 1].symbol == ' ';
                    if (after && lastKiller)
                        add(std::string("monster killed by ") + with_article(lastKiller));
                    else
                        killPending = true;
                }
                if (e.a == TimeCapsule) add("time capsule");
                continue;
            }
            if (e.kind != PresentEvent::DrawCell) continue;
            if (e.symbol == '%') {
                lastKiller = '%';
                draw(e);
                continue;
            }
            const PresentEvent *n1 =
                i + 1 < ev.size() && ev[i + 1].kind == PresentEvent::DrawCell ? &ev[i + 1] : nullptr;
            const PresentEvent *n2 =
                n1 && i + 2 < ev.size() && ev[i + 2].kind == PresentEvent::DrawCell ? &ev[i + 2] : nullptr;
            // The explorer's push: his old cell, his new cell, the pushed thing
            // one cell further on.
            if (e.symbol == ' ' && n1 && n1->symbol == '@' && n2 && strchr("O^<>~", n2->symbol) &&
                n2->a == 2 * n1->a - e.a && n2->b == 2 * n1->b - e.b && (n1->a != e.a || n1->b != e.b)) {
                add(std::string("push ") + mover_name(n2->symbol));
                draw(e), draw(*n1), draw(*n2);
                i += 2;
                continue;
            }
            // A thingy moved by a mover.
            if (e.symbol == ' ' && n1 && is_mover(n1->symbol) && n2 && n2->symbol == '~') {
                add(std::string("thingy moved by ") + with_article(n1->symbol));
                draw(e), draw(*n1), draw(*n2);
                lastKiller = n1->symbol;
                i += 2;
                continue;
            }
            // A mover's step.
            if (e.symbol == ' ' && n1 && is_mover(n1->symbol)) {
                const char s = n1->symbol;
                int dx, dy;
                direction(s, &dx, &dy);
                const int sx = e.b, sy = e.a, lx = n1->b, ly = n1->a;
                const bool goesOn = s == lastSymbol && sx == lastX && sy == lastY;
                if (lx == sx + dx && ly == sy + dy) {
                    if (!goesOn || !straightLogged)
                        add(std::string(mover_name(s)) + (s == 'O'   ? " falls"
                                                          : s == '^' ? " rises"
                                                                     : " flies"));
                    straightLogged = true;
                } else {
                    // It passed the cell in its way diagonally.
                    const char passed = in_field(sx + dx, sy + dy) ? shadow[sy + dy][sx + dx] : '#';
                    if (passed == '/' || passed == '\\')
                        add(std::string(mover_name(s)) + " deflected by " + passed);
                    else if (s == 'O')
                        add("boulder rolls off a boulder");
                    else if (s == '^')
                        add("balloon passes a boulder");
                    else
                        add("arrow glances off a boulder");
                    straightLogged = false;
                }
                if (killPending) add(std::string("monster killed by ") + with_article(s));
                killPending = false;
                draw(e), draw(*n1);
                lastX = lx, lastY = ly, lastSymbol = s, lastKiller = s;
                i += 1;
                continue;
            }
            draw(e);
        }

        if (killPending) add("monster killed");
        // What the grids before and after tell.
        const int bombs = count(before.grid, 'B') - count(ScreenGrid, 'B');
        for (int b = 0; b < bombs; b++) add("bomb blast");
        if (bombs > 0) {
            const int walls = count(before.grid, '=') - count(ScreenGrid, '=');
            if (walls > 0) add("wall broken");
            const int lost = count(before.grid, '*') - count(ScreenGrid, '*') -
                             (Game.diamondsCollected - before.game.diamondsCollected);
            if (lost > 0) add("diamond destroyed");
        }
        if (count(ScreenGrid, 'T') < count(before.grid, 'T') && r != Died &&
            (Game.explorerX != before.game.explorerX || Game.explorerY != before.game.explorerY) &&
            Game.explorerX == Game.arrivalX && Game.explorerY == Game.arrivalY)
            add("teleport");
        if (before.game.monsterX >= 0 && Game.monsterX == -1 && Game.monsterY == -1 && r != Died) {
            bool heard = false;
            for (const std::string &e : te.events) heard = heard || e.compare(0, 14, "monster killed") == 0;
            if (!heard) add(bombs > 0 ? "monster killed by a blast" : "monster crushed by a push");
        }
        for (const std::string &e : te.events) t.counts[e]++;
        if (!te.events.empty()) t.turns.push_back(te);
        if (r != Alive) {
            t.end = r;
            if (r == Died) t.cause = Game.causeText;
            break;
        }
    }
    sim.set_logging(false);
    return t;
}

}  // namespace tools
