// search.cpp: best-first search over exact play states.
//
// States are kept as their canonical bytes in one arena, in the order found,
// so that each depth is a run of indices and a solution is read back through
// the parents. A hash table of indices finds duplicates; equal bytes are equal
// play states, so the search never merges two different ones.
#include "search.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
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
    // The state's own bytes: its payload when it was stored with one, else its key.
    const uint8_t *bytes(uint32_t i) const {
        return payloadAt_.empty() ? key_bytes(i) : payload_.data() + payloadAt_[i];
    }
    uint32_t parent(uint32_t i) const { return parent_[i]; }
    char key(uint32_t i) const { return key_[i]; }
    int keys(uint32_t i) const { return keys_[i]; }

    // Finds the state or adds it with its keys from the start and the way it
    // was reached. Returns its index; *added tells a new one from a known one.
    uint32_t find_or_add(const std::vector<uint8_t> &s, const std::vector<uint8_t> *payload, uint32_t parent,
                         char key, int keys, bool *added) {
        const uint64_t h = hash_bytes(s.data(), s.size());
        const uint32_t tag = (uint32_t)(h >> 32);
        const size_t mask = slots_.size() - 1;
        *added = false;
        size_t at = h & mask;
        for (;; at = (at + 1) & mask) {
            const uint32_t i = slots_[at];
            if (i == Empty) break;
            if (tag_[i] == tag && length(i) == s.size() && memcmp(key_bytes(i), s.data(), s.size()) == 0)
                return i;
        }
        const uint32_t i = size();
        slots_[at] = i;
        offset_.push_back(arena_.size());
        arena_.insert(arena_.end(), s.begin(), s.end());
        ends_.push_back(arena_.size());
        if (payload) {
            payloadAt_.push_back(payload_.size());
            payload_.insert(payload_.end(), payload->begin(), payload->end());
        }
        tag_.push_back(tag);
        parent_.push_back(parent);
        key_.push_back(key);
        keys_.push_back(keys);
        if (size() * 2 > slots_.size()) grow();
        *added = true;
        return i;
    }
    // A shorter way to a known state.
    void reroute(uint32_t i, uint32_t parent, char key, int keys) {
        parent_[i] = parent;
        key_[i] = key;
        keys_[i] = keys;
    }

private:
    static constexpr uint32_t Empty = 0xffffffffu;
    size_t length(uint32_t i) const { return ends_[i] - offset_[i]; }
    const uint8_t *key_bytes(uint32_t i) const { return arena_.data() + offset_[i]; }
    void grow() {
        std::vector<uint32_t> old(slots_.size() * 2, Empty);
        old.swap(slots_);
        const size_t mask = slots_.size() - 1;
        for (uint32_t i = 0; i < size(); i++) {
            size_t at = hash_bytes(key_bytes(i), length(i)) & mask;
            while (slots_[at] != Empty) at = (at + 1) & mask;
            slots_[at] = i;
        }
    }
    std::vector<uint8_t> arena_, payload_;
    std::vector<uint64_t> offset_, ends_, payloadAt_;
    std::vector<uint32_t> tag_, parent_, keys_;
    std::vector<char> key_;
    std::vector<uint32_t> slots_;
};

double since(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

enum { Unreachable = 1 << 20 };

// The fewest keys that can still complete the screen from the engine's
// current state: the explorer must reach every diamond left and then the
// exit, one cell a move, or through an unused teleport to its arrival cell.
// Never more than the truth, so a search ordered by keys + estimate finds a
// shortest solution first.
class Estimate {
public:
    // Off, it only counts the move into the exit: the search is breadth-first.
    // Tour: the walk from diamond to nearest diamond and on to the exit, which
    // can overstate the keys left; it guides, it proves nothing.
    explicit Estimate(bool on, bool tour = false) : on_(on), tour_(tour) {}
    int operator()() const {
        if (!on_) return 1;  // only a move into the exit completes a screen
        int ex = -1, ey = -1;
        teleports_.clear();
        diamonds_.clear();
        for (int r = 0; r < GridRows; r++)
            for (int c = 0; c < GridCols; c++) {
                const char s = ScreenGrid[r][c];
                if (s == '*')
                    diamonds_.push_back(r * 64 + c);
                else if (s == 'X')
                    ex = c, ey = r;
                else if (s == 'T')
                    teleports_.push_back(r * 64 + c);
            }
        if (ex < 0) return Unreachable;  // a blast took the exit
        const int px = Game.explorerX, py = Game.explorerY;
        if (tour_) return tour(px, py, ex, ey);
        int best = distance(px, py, ex, ey);
        for (int d : diamonds_) {
            const int dx = d % 64, dy = d / 64;
            const int via = distance(px, py, dx, dy) + distance(dx, dy, ex, ey);
            if (via > best) best = via;
        }
        return best;
    }

private:
    int tour(int x, int y, int ex, int ey) const {
        int total = 0;
        while (!diamonds_.empty()) {
            size_t nearest = 0;
            int best = Unreachable;
            for (size_t i = 0; i < diamonds_.size(); i++) {
                const int d = distance(x, y, diamonds_[i] % 64, diamonds_[i] / 64);
                if (d < best) best = d, nearest = i;
            }
            total += best;
            x = diamonds_[nearest] % 64;
            y = diamonds_[nearest] / 64;
            diamonds_[nearest] = diamonds_.back();
            diamonds_.pop_back();
        }
        return total + distance(x, y, ex, ey);
    }
    int distance(int ax, int ay, int bx, int by) const {
        int d = abs(ax - bx) + abs(ay - by);
        if (Game.arrivalX < 0) return d;
        for (int t : teleports_) {
            const int via =
                abs(ax - t % 64) + abs(ay - t / 64) + abs(Game.arrivalX - bx) + abs(Game.arrivalY - by);
            if (via < d) d = via;
        }
        return d;
    }
    bool on_, tour_;
    mutable std::vector<int> teleports_, diamonds_;
};

struct Phase {
    bool found = false;
    std::string keys;
    bool exhausted = false;
    int bound = 0;  // with an exact order: no solution has fewer keys
    const char *stop = "";
};

// One best-first search: states in buckets of keys + weight * estimate, the
// deepest first within a bucket. Weight 1 is exact (A*, or breadth-first
// without the estimate); a larger weight runs straight at a solution and
// proves nothing. With a shorter-than length, only solutions shorter than it
// are looked for: a state whose keys and lower bound reach it is dropped.
Phase search(Sim &sim, const SearchLimits &limits, int weight, bool estimate, double seconds,
             std::chrono::steady_clock::time_point t0, SearchResult *res, int shorterThan = 0) {
    Phase ph;
    StateStore store;
    Estimate h(estimate, weight > 1);
    Estimate bound(true);
    std::vector<uint8_t> bytes;
    sim.restore(sim.start());
    const int h0 = h();
    if (h0 >= Unreachable) {
        ph.exhausted = true;
        return ph;
    }
    bool added = false;
    // The guided search merges states that differ only in dug dust.
    const bool rough = weight > 1;
    std::vector<uint8_t> exact;
    sim.encode(sim.start(), &exact);
    if (rough) sim.encode_rough(sim.start(), &bytes);
    store.find_or_add(rough ? bytes : exact, rough ? &exact : nullptr, 0, 0, 0, &added);
    std::vector<std::vector<uint32_t>> buckets(weight * h0 + 1);
    buckets[weight * h0].push_back(0);
    size_t level = weight * h0;
    Snapshot parent, child;
    const int keyCount = limits.waits ? KeyCount : KeyCount - 1;
    uint64_t expanded = 0;

    auto path_to = [&](uint32_t i, char last) {
        std::string keys(1, last);
        for (; i != 0; i = store.parent(i)) keys.insert(keys.begin(), store.key(i));
        return keys;
    };

    for (;;) {
        while (level < buckets.size() && buckets[level].empty()) level++;
        if (level >= buckets.size()) {
            ph.exhausted = true;
            break;
        }
        // Some state on a shortest way is always waiting with keys + estimate
        // no more than that way's length, so the lowest bucket bounds it.
        if (weight == 1 && (int)level > ph.bound) ph.bound = (int)level;
        const uint32_t i = buckets[level].back();
        buckets[level].pop_back();
        const int g = store.keys(i);
        sim.decode(store.bytes(i), &parent);
        sim.restore(parent);
        // A state queued again after a shorter way to it was found is expanded
        // once, from its current bucket.
        if ((size_t)(g + weight * h()) != level) continue;
        if ((++expanded & 255) == 0 && since(t0) > seconds) {
            ph.stop = "time budget";
            break;
        }
        for (int k = 0; k < keyCount; k++) {
            sim.restore(parent);
            const StepResult r = sim.step(Keys[k]);
            res->turns++;
            if (r == Completed) {
                ph.found = true;
                ph.keys = path_to(i, Keys[k]);
                res->states += store.size();
                return ph;
            }
            if (r == Died) continue;
            const int hc = h();
            if (hc >= Unreachable) continue;
            if (shorterThan && g + 1 + (weight > 1 ? bound() : hc) >= shorterThan) continue;
            sim.save(&child);
            sim.encode(child, &exact);
            if (rough) sim.encode_rough(child, &bytes);
            const uint32_t c =
                store.find_or_add(rough ? bytes : exact, rough ? &exact : nullptr, i, Keys[k], g + 1, &added);
            if (!added) {
                if (store.keys(c) <= g + 1) continue;
                store.reroute(c, i, Keys[k], g + 1);
            }
            const size_t f = (size_t)(g + 1 + weight * hc);
            if (f >= buckets.size()) buckets.resize(f + 1);
            buckets[f].push_back(c);
            if (f < level) level = f;  // only after an estimate that fell by more than a key
            if (store.size() >= limits.maxStates) {
                ph.stop = "state limit";
                res->states += store.size();
                return ph;
            }
        }
    }
    res->states += store.size();
    return ph;
}

}  // namespace

SearchResult solve(Sim &sim, const SearchLimits &limits) {
    const auto t0 = std::chrono::steady_clock::now();
    SearchResult res;
    // The exact search gets the whole budget when the guided one is off, else
    // half of it; the guided one the rest, from scratch.
    const double exactSeconds = limits.guided ? limits.seconds / 2 : limits.seconds;
    Phase exact = search(sim, limits, 1, limits.estimate, exactSeconds, t0, &res);
    res.provenBelow = exact.bound;
    if (exact.found) {
        res.found = res.shortest = true;
        res.keys = exact.keys;
        res.provenBelow = (int)exact.keys.size();
    } else if (exact.exhausted) {
        res.exhausted = true;
        res.stop = "every reachable state seen";
    } else {
        res.stop = exact.stop;
        // Once the guided search has a solution, the time left goes to a
        // less hasty one that looks for a shorter solution only.
        for (int weight : {3, 2}) {
            if (!limits.guided || since(t0) >= limits.seconds) break;
            Phase guided = search(sim, limits, weight, true, limits.seconds, t0, &res,
                                  res.found ? (int)res.keys.size() : 0);
            if (guided.found) {
                res.found = true;
                res.keys = guided.keys;
            }
            if (!res.found) break;
        }
    }
    res.seconds = since(t0);
    return res;
}

}  // namespace tools
