// search.cpp: breadth-first search over exact play states, and the bots.
//
// States are kept as their canonical bytes in one arena, in the order found,
// so that each depth is a run of indices and a solution is read back through
// the parents. A hash table of indices finds duplicates; equal bytes are equal
// play states, so the search never merges two different ones.
#include "search.h"

#include <chrono>
#include <cstring>
#include <deque>
#include <unordered_set>
#include <vector>

namespace tools {

namespace {

uint64_t hash_bytes(const uint8_t *p, size_t n) {
    uint64_t h = 0x9e3779b97f4a7c15ull ^ n;
    while (n >= 8) {
        uint64_t w;
        memcpy(&w, p, 8);
        h = (h ^ w) * 0xff51afd7ed558ccdull;
        h ^= h >> 32;
        p += 8;
        n -= 8;
    }
    uint64_t w = 0;
    memcpy(&w, p, n);
    h = (h ^ w) * 0xc4ceb9fe1a85ec53ull;
    h ^= h >> 29;
    return h;
}

class StateStore {
public:
    StateStore() { slots_.assign(1 << 16, Empty); }

    uint32_t size() const { return (uint32_t)parent_.size(); }
    const uint8_t *bytes(uint32_t i) const { return arena_.data() + offset_[i]; }
    uint32_t parent(uint32_t i) const { return parent_[i]; }
    char key(uint32_t i) const { return key_[i]; }

    // Adds the state unless it is known; returns true when it is new.
    bool add(const std::vector<uint8_t> &s, uint32_t parent, char key) {
        const uint64_t h = hash_bytes(s.data(), s.size());
        const uint32_t tag = (uint32_t)(h >> 32);
        size_t mask = slots_.size() - 1;
        for (size_t at = h & mask;; at = (at + 1) & mask) {
            const uint32_t i = slots_[at];
            if (i == Empty) {
                slots_[at] = size();
                break;
            }
            if (tag_[i] == tag && length(i) == s.size() && memcmp(bytes(i), s.data(), s.size()) == 0)
                return false;
        }
        offset_.push_back(arena_.size());
        arena_.insert(arena_.end(), s.begin(), s.end());
        ends_.push_back(arena_.size());
        tag_.push_back(tag);
        parent_.push_back(parent);
        key_.push_back(key);
        if (size() * 2 > slots_.size()) grow();
        return true;
    }

private:
    static const uint32_t Empty = 0xffffffffu;
    size_t length(uint32_t i) const { return ends_[i] - offset_[i]; }
    void grow() {
        std::vector<uint32_t> old(slots_.size() * 2, Empty);
        old.swap(slots_);
        const size_t mask = slots_.size() - 1;
        for (uint32_t i = 0; i < size(); i++) {
            size_t at = hash_bytes(bytes(i), length(i)) & mask;
            while (slots_[at] != Empty) at = (at + 1) & mask;
            slots_[at] = i;
        }
    }
    std::vector<uint8_t> arena_;
    std::vector<uint64_t> offset_, ends_;
    std::vector<uint32_t> tag_, parent_;
    std::vector<char> key_;
    std::vector<uint32_t> slots_;
};

double since(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

SearchResult solve(Sim &sim, const SearchLimits &limits) {
    const auto t0 = std::chrono::steady_clock::now();
    SearchResult res;
    StateStore store;
    std::vector<uint8_t> bytes;
    sim.encode(sim.start(), &bytes);
    store.add(bytes, 0, 0);
    Snapshot parent, child;
    const int keyCount = limits.waits ? KeyCount : KeyCount - 1;

    auto path_to = [&](uint32_t i, char last) {
        std::string keys(1, last);
        for (; i != 0; i = store.parent(i)) keys.insert(keys.begin(), store.key(i));
        return keys;
    };

    uint32_t layerStart = 0, layerEnd = 1;
    int depth = 0;  // the keys of the states in [layerStart, layerEnd)
    for (;;) {
        for (uint32_t i = layerStart; i < layerEnd; i++) {
            if ((i & 255) == 0 && since(t0) > limits.seconds) {
                res.stop = "time budget";
                goto out;
            }
            sim.decode(store.bytes(i), &parent);
            for (int k = 0; k < keyCount; k++) {
                sim.restore(parent);
                const StepResult r = sim.step(Keys[k]);
                res.turns++;
                if (r == Completed) {
                    res.found = true;
                    res.keys = path_to(i, Keys[k]);
                    goto out;
                }
                if (r == Died) continue;
                sim.save(&child);
                sim.encode(child, &bytes);
                store.add(bytes, i, Keys[k]);
                if (store.size() >= limits.maxStates) {
                    res.stop = "state limit";
                    goto out;
                }
            }
        }
        // Every state of depth keys was expanded: nothing of depth + 1 keys
        // completes the screen.
        depth++;
        res.provenBelow = depth + 1;
        layerStart = layerEnd;
        layerEnd = store.size();
        if (layerStart == layerEnd) {
            res.exhausted = true;
            res.stop = "every reachable state seen";
            break;
        }
    }
out:
    if (res.found) res.provenBelow = (int)res.keys.size();
    res.states = store.size();
    res.seconds = since(t0);
    return res;
}

// ---- Bots --------------------------------------------------------------------

namespace {

const int StepDx[4] = {0, 0, -1, 1}, StepDy[4] = {-1, 1, 0, 0};

bool walkable(char c) { return c == ' ' || c == ':' || c == '*' || c == 'C'; }

// Whether the explorer at (x, y) can go one cell in direction d with the grid
// as it is now: into a cell he can enter, or (shove bot) shoving what is there.
bool can_go(BotKind kind, int x, int y, int d, bool exitOpen) {
    const int tx = x + StepDx[d], ty = y + StepDy[d];
    if (!in_field(tx, ty)) return false;
    const char c = cell_at(tx, ty);
    if (walkable(c) || (c == 'X' && exitOpen)) return true;
    if (kind != ShoveBot) return false;
    const bool sideways = StepDy[d] == 0;
    const bool pushable = ((c == 'O' || c == '^') && sideways) || ((c == '<' || c == '>') && !sideways) || c == '~';
    return pushable && is_empty_cell(tx + StepDx[d], ty + StepDy[d]);
}

// The first steps of the shortest paths to the nearest goal, best first.
std::vector<int> first_steps(BotKind kind, const std::vector<bool> &avoid) {
    const bool exitOpen = Game.diamondsCollected >= Game.diamondsNeeded;
    auto goal = [&](int x, int y) {
        const char c = cell_at(x, y);
        return exitOpen ? c == 'X' : c == '*';
    };
    std::vector<int> first(GridRows * GridCols, -1);
    std::deque<int> queue;
    const int sx = Game.explorerX, sy = Game.explorerY;
    first[sy * GridCols + sx] = 4;
    queue.push_back(sy * GridCols + sx);
    while (!queue.empty()) {
        const int at = queue.front();
        queue.pop_front();
        const int x = at % GridCols, y = at / GridCols;
        if (at != sy * GridCols + sx && goal(x, y)) return {first[at]};
        // The path goes on through entered cells only, never through a goal of
        // the other kind; pushed things are passed as if they moved away.
        for (int d = 0; d < 4; d++) {
            if (!can_go(kind, x, y, d, exitOpen)) continue;
            const int n = (y + StepDy[d]) * GridCols + x + StepDx[d];
            if (first[n] != -1 || avoid[n]) continue;
            first[n] = at == sy * GridCols + sx ? d : first[at];
            queue.push_back(n);
        }
    }
    return {};
}

}  // namespace

const char *bot_name(BotKind kind) { return kind == WalkBot ? "walk" : "shove"; }

BotResult run_bot(Sim &sim, BotKind kind, int maxTurns) {
    BotResult res;
    sim.restore(sim.start());
    Snapshot now, seen;
    std::unordered_set<std::string> visited;
    std::vector<uint8_t> bytes;
    bool waited = false;  // the last key was a wait for want of a path
    for (int turn = 0; turn < maxTurns; turn++) {
        sim.save(&now);
        sim.encode(now, &bytes);
        if (!visited.insert(std::string(bytes.begin(), bytes.end())).second) {
            res.why = waited ? "finds no path to a diamond or the exit" : "goes round in circles";
            return res;
        }
        // The path's first step, unless it kills at once; then a path round
        // that cell, and so on. With no path left, a wait if it is safe.
        std::vector<bool> avoid(GridRows * GridCols, false);
        bool moved = false, anyPath = false;
        for (int tries = 0; tries < 16 && !moved; tries++) {
            std::vector<int> step = first_steps(kind, avoid);
            if (step.empty()) break;
            anyPath = true;
            const int d = step[0];
            sim.restore(now);
            const StepResult r = sim.step(Keys[d]);
            if (r == Died) {
                sim.restore(now);
                avoid[(Game.explorerY + StepDy[d]) * GridCols + Game.explorerX + StepDx[d]] = true;
                continue;
            }
            res.keys += Keys[d];
            if (r == Completed) {
                res.completed = true;
                return res;
            }
            moved = true;
        }
        waited = false;
        if (moved) continue;
        sim.restore(now);
        if (sim.step(' ') == Alive) {
            res.keys += ' ';
            waited = !anyPath;
            continue;
        }
        res.why = anyPath ? "every way on kills" : "finds no path to a diamond or the exit";
        return res;
    }
    res.why = "runs out of turns";
    return res;
}

}  // namespace tools
