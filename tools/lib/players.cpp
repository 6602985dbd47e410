// SPDX-License-Identifier: GPL-2.0-or-later
// players.cpp: the planless players on the game's engine.
#include "players.h"

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <unordered_map>
#include <vector>

#include "engine/state.h"
#include "random.h"
#include "screen/grid.h"

namespace tools {

namespace {

const int StepDx[4] = {0, 0, -1, 1}, StepDy[4] = {-1, 1, 0, 0};
const int Far = 1 << 20;
// A run that takes no diamond for this long is lost in the screen.
const int IdleTurns = 1000;

int at(int x, int y) { return y * GridCols + x; }

bool pushes(PlayerKind kind) {
    return kind == PushPlayer || kind == CarefulPushPlayer || kind == RandomPlayer;
}
bool careful(PlayerKind kind) { return kind == CarefulPlayer || kind == CarefulPushPlayer; }

// What the explorer can stand on once he has entered it: the cells a route
// runs over.
bool ground(char c) { return c == ' ' || c == ':' || c == '*' || c == 'C' || c == '@'; }

bool pushable(char c, int d, int beyondX, int beyondY) {
    const bool sideways = StepDy[d] == 0;
    const bool fits =
        ((c == 'O' || c == '^') && sideways) || ((c == '<' || c == '>') && !sideways) || c == '~';
    return fits && is_empty_cell(beyondX, beyondY);
}

// The cells a careful player keeps out of while he has another way: where a
// boulder falls, a balloon rises or an arrow flies the moment the cell next to
// it opens.
std::vector<bool> danger_cells() {
    std::vector<bool> danger(GridRows * GridCols, false);
    auto line = [&](int x, int y, int dx, int dy) {
        x += dx, y += dy;
        if (!in_field(x, y) || !ground(cell_at(x, y))) return;
        danger[at(x, y)] = true;
        for (x += dx, y += dy; is_empty_cell(x, y) || cell_at(x, y) == '@'; x += dx, y += dy)
            danger[at(x, y)] = true;
    };
    for (int y = 0; y < GridRows; y++)
        for (int x = 0; x < GridCols; x++) switch (ScreenGrid[y][x]) {
            case 'O': line(x, y, 0, 1); break;
            case '^': line(x, y, 0, -1); break;
            case '<': line(x, y, -1, 0); break;
            case '>': line(x, y, 1, 0); break;
            default: break;
            }
    return danger;
}

bool stands(PlayerKind kind, const std::vector<bool> &blocked, int x, int y) {
    if (!in_field(x, y) || blocked[at(x, y)]) return false;
    const char c = cell_at(x, y);
    return ground(c) || (pushes(kind) && (c == 'O' || c == '^' || c == '<' || c == '>' || c == '~'));
}

// Whether the explorer standing at (x, y) can step in direction d: into ground,
// the exit, a teleport, or (pushing) what goes out of his way.
bool enters(PlayerKind kind, int x, int y, int d) {
    const int vx = x + StepDx[d], vy = y + StepDy[d];
    const char c = cell_at(vx, vy);
    return ground(c) || c == 'X' || (c == 'T' && Game.arrivalX >= 0) ||
           (pushes(kind) && pushable(c, d, vx + StepDx[d], vy + StepDy[d]));
}

// For every cell, the keys still needed once the explorer has entered it to
// reach the nearest goal, by a breadth-first search backwards from the goals.
// Entering a working teleport counts as entering its arrival cell. Cells marked
// blocked are never stood on.
std::vector<int> keys_to_goal(PlayerKind kind, const std::vector<bool> &blocked,
                              const std::vector<bool> &goal) {
    std::vector<int> value(GridRows * GridCols, Far);
    std::vector<int> teleportCells;
    std::deque<int> queue;
    for (int i = 0; i < GridRows * GridCols; i++) {
        if (ScreenGrid[i / GridCols][i % GridCols] == 'T' && Game.arrivalX >= 0) teleportCells.push_back(i);
        if (goal[i]) {
            value[i] = 0;
            queue.push_back(i);
        }
    }
    while (!queue.empty()) {
        const int v = queue.front();
        queue.pop_front();
        const int vx = v % GridCols, vy = v / GridCols;
        for (int d = 0; d < 4; d++) {
            // The explorer at u steps in direction d into v.
            const int ux = vx - StepDx[d], uy = vy - StepDy[d];
            if (!stands(kind, blocked, ux, uy) || value[at(ux, uy)] <= value[v] + 1 ||
                !enters(kind, ux, uy, d))
                continue;
            value[at(ux, uy)] = value[v] + 1;
            queue.push_back(at(ux, uy));
            if (ux == Game.arrivalX && uy == Game.arrivalY)
                for (int t : teleportCells)
                    if (value[t] > value[at(ux, uy)]) {
                        value[t] = value[at(ux, uy)];
                        queue.push_back(t);
                    }
        }
    }
    return value;
}

// The diamonds left, or the exit once they are all taken.
std::vector<bool> goals(const std::vector<bool> &blocked) {
    const bool exitOpen = Game.diamondsCollected >= Game.diamondsNeeded;
    std::vector<bool> goal(GridRows * GridCols, false);
    for (int i = 0; i < GridRows * GridCols; i++) {
        const char c = ScreenGrid[i / GridCols][i % GridCols];
        goal[i] = (exitOpen ? c == 'X' : c == '*') && !blocked[i];
    }
    return goal;
}

// With no way to a goal, the cells he can reach that lie nearest one as the
// crow flies: he goes as close as he can and looks for a change from there.
std::vector<bool> nearest_approach(PlayerKind kind, const std::vector<bool> &blocked) {
    const std::vector<bool> goal = goals(blocked);
    std::vector<bool> seen(GridRows * GridCols, false);
    std::vector<int> queue = {at(Game.explorerX, Game.explorerY)};
    seen[queue[0]] = true;
    for (size_t q = 0; q < queue.size(); q++) {
        const int ux = queue[q] % GridCols, uy = queue[q] / GridCols;
        for (int d = 0; d < 4; d++) {
            if (!enters(kind, ux, uy, d)) continue;
            int vx = ux + StepDx[d], vy = uy + StepDy[d];
            if (cell_at(vx, vy) == 'T') vx = Game.arrivalX, vy = Game.arrivalY;
            if (!stands(kind, blocked, vx, vy) || seen[at(vx, vy)]) continue;
            seen[at(vx, vy)] = true;
            queue.push_back(at(vx, vy));
        }
    }
    std::vector<int> goalCells;
    for (int g = 0; g < GridRows * GridCols; g++)
        if (goal[g]) goalCells.push_back(g);
    std::vector<int> crow(GridRows * GridCols, Far);
    int best = Far;
    for (int c : queue)
        for (int g : goalCells) {
            crow[c] = std::min(crow[c], abs(c % GridCols - g % GridCols) + abs(c / GridCols - g / GridCols));
            best = std::min(best, crow[c]);
        }
    std::vector<bool> near(GridRows * GridCols, false);
    for (int c : queue) near[c] = best < Far && crow[c] == best;
    return near;
}

// The directions the explorer can take now, best first: the fewest keys to a
// goal after the step.
std::vector<int> ranked_steps(PlayerKind kind) {
    const int x = Game.explorerX, y = Game.explorerY;
    auto rank = [&](const std::vector<int> &value) {
        std::vector<std::pair<int, int>> steps;
        for (int d = 0; d < 4; d++) {
            const int tx = x + StepDx[d], ty = y + StepDy[d];
            if (in_field(tx, ty) && value[at(tx, ty)] < Far && enters(kind, x, y, d))
                steps.push_back({value[at(tx, ty)], d});
        }
        std::stable_sort(
            steps.begin(), steps.end(),
            [](const std::pair<int, int> &a, const std::pair<int, int> &b) { return a.first < b.first; });
        std::vector<int> dirs;
        for (const auto &s : steps) dirs.push_back(s.second);
        return dirs;
    };
    const std::vector<bool> open(GridRows * GridCols, false);
    if (careful(kind)) {
        std::vector<bool> danger = danger_cells();
        danger[at(x, y)] = false;
        const std::vector<int> value = keys_to_goal(kind, danger, goals(danger));
        if (value[at(x, y)] < Far) return rank(value);
    }
    const std::vector<int> value = keys_to_goal(kind, open, goals(open));
    if (value[at(x, y)] < Far) return rank(value);
    return rank(keys_to_goal(kind, open, nearest_approach(kind, open)));
}

bool monster_close() {
    const int x = Game.explorerX, y = Game.explorerY;
    for (int dy = -2; dy <= 2; dy++)
        for (int dx = -2; dx <= 2; dx++) {
            if (abs(dx) + abs(dy) > 2) continue;
            const char c = cell_at(x + dx, y + dy);
            if (c == 'M' || c == 'S') return true;
        }
    return false;
}

}  // namespace

const char *player_name(PlayerKind kind) {
    switch (kind) {
    case WalkPlayer: return "walk";
    case PushPlayer: return "push";
    case CarefulPlayer: return "careful";
    case CarefulPushPlayer: return "careful-push";
    case RandomPlayer: return "random";
    }
    return "?";
}

PlayerResult run_player(Sim &sim, PlayerKind kind, uint64_t seed, int maxTurns) {
    PlayerResult res;
    Random random(seed);
    sim.restore(sim.start());
    Snapshot now;
    // How often each play state was met: a walker back in a state takes the
    // next-best step from there, so a loop does not hold him for ever, and he
    // gives up once every step from it has been taken.
    std::unordered_map<std::string, int> visits;
    std::vector<uint8_t> bytes;
    int monsterWaits = 0, lastDiamonds = 0, since = 0;
    for (int turn = 0; turn < maxTurns; turn++, since++) {
        if (Game.diamondsCollected != lastDiamonds) lastDiamonds = Game.diamondsCollected, since = 0;
        if (since >= IdleTurns) {
            res.why = "takes no diamond for " + std::to_string(IdleTurns) + " turns";
            return res;
        }
        sim.save(&now);
        std::vector<int> steps = ranked_steps(kind == RandomPlayer ? PushPlayer : kind);
        int visit = 0;
        if (kind != RandomPlayer) {
            sim.encode(now, &bytes);
            visit = visits[std::string(bytes.begin(), bytes.end())]++;
            if (visit > (int)steps.size()) {
                // With one move left every movement key ends the attempt, so
                // he can only wait: the limit stopped him, not his route.
                res.why = Game.movesLeft == 1 ? "runs out of moves"
                          : steps.empty()     ? "finds no way to a diamond or the exit"
                                              : "goes round in circles";
                return res;
            }
        }
        auto play = [&](char key) {
            sim.restore(now);
            const StepResult r = sim.step(key);
            if (r == Died) sim.restore(now);
            return r;
        };
        auto took = [&](char key, StepResult r) {
            res.keys += key;
            res.completed = r == Completed;
            return res.completed;
        };

        if (kind == RandomPlayer && random.below(10) >= 7) {
            // A random key among those that do not kill this turn.
            int order[KeyCount] = {0, 1, 2, 3, 4};
            for (int i = KeyCount - 1; i > 0; i--) std::swap(order[i], order[random.below(i + 1)]);
            bool moved = false;
            for (int k : order) {
                const StepResult r = play(Keys[k]);
                if (r == Died) continue;
                if (took(Keys[k], r)) return res;
                moved = true;
                break;
            }
            if (moved) continue;
            res.why = "every key kills";
            return res;
        }

        if (careful(kind) && monster_close() && monsterWaits < 3) {
            const StepResult r = play(' ');
            if (r != Died) {
                monsterWaits++;
                if (took(' ', r)) return res;
                continue;
            }
        }
        monsterWaits = 0;

        // The route's step unless it kills; then the next-best one. On a
        // state met before, the list starts further down.
        bool moved = false;
        for (size_t i = 0; i < steps.size() && !moved; i++) {
            const int d = steps[(i + visit) % steps.size()];
            const StepResult r = play(Keys[d]);
            if (r == Died) continue;
            if (took(Keys[d], r)) return res;
            moved = true;
        }
        if (moved) continue;
        // No way on: the world may open one while he waits, or, when waiting
        // kills, while he steps anywhere he survives.
        for (char key : {' ', 'k', 'j', 'h', 'l'}) {
            const StepResult r = play(key);
            if (r == Died) continue;
            if (took(key, r)) return res;
            moved = true;
            break;
        }
        if (moved) continue;
        res.why = "every key kills";
        return res;
    }
    res.why = "runs out of turns";
    return res;
}

}  // namespace tools
