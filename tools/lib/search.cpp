// SPDX-License-Identifier: GPL-2.0-or-later
// search.cpp: best-first search over exact play states.
//
// A state is a fixed row of 32-bit words: a header (the explorer, the monster,
// the diamonds taken, the moves left, the baby monsters) and the cells that
// were not rock at the start, packed. Each half is kept as a balanced tree of
// interned pairs of words, so that parts equal between states (most of the
// grid, most of the time) are kept once; a state is the pair of its two tree
// roots, interned once more, and its index is its place in that last table.
// Equal words are equal play states, so the search never merges two different
// ones. Between a state and its successors few words change, and only the tree
// nodes above a changed word are interned again.
#include "search.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <unordered_set>
#include <vector>

#include "engine/monsters.h"

namespace tools {

namespace {

uint64_t mix(uint64_t h) {
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ull;
    h ^= h >> 33;
    return h;
}

// A growing array in blocks of fixed size: no copy on growth and never more
// than one block allocated beyond what it holds.
template <typename T>
class BlockArray {
public:
    uint32_t size() const { return size_; }
    T &operator[](uint32_t i) { return blocks_[i >> Shift][i & Mask]; }
    const T &operator[](uint32_t i) const { return blocks_[i >> Shift][i & Mask]; }
    void push_back(const T &v) {
        if ((size_ & Mask) == 0) blocks_.emplace_back(new T[Mask + 1]);
        (*this)[size_++] = v;
    }
    size_t bytes() const { return blocks_.size() * (Mask + 1) * sizeof(T); }

private:
    static constexpr uint32_t Shift = 12, Mask = (1u << Shift) - 1;
    std::vector<std::unique_ptr<T[]>> blocks_;
    uint32_t size_ = 0;
};

// Interned pairs of 32-bit values: equal pairs get one id, the index of the
// pair in the order first seen. The index table is open addressing with
// linear probing, grown by half once it is three quarters full. A slot holds
// the id in the low bits it needs until the next growth and some bits of the
// pair's hash above it, so that most slots of other pairs are passed over
// without reading their pair.
class PairTable {
public:
    PairTable() { rehash(1024); }
    uint32_t size() const { return pairs_.size(); }
    uint64_t pair(uint32_t id) const { return pairs_[id]; }
    uint32_t intern(uint64_t p, bool *added) {
        const size_t n = slots_.size();
        const uint64_t h = mix(p);
        const uint32_t tag = tag_of(h);
        size_t at = slot_of(h, n);
        for (;;) {
            const uint32_t s = slots_[at];
            if (s == Empty) break;
            if ((s & ~idMask_) == tag && pairs_[s & idMask_] == p) {
                *added = false;
                return s & idMask_;
            }
            if (++at == n) at = 0;
        }
        const uint32_t id = size();
        pairs_.push_back(p);
        slots_[at] = id | tag;
        if ((uint64_t)size() * 4 > (uint64_t)n * 3) rehash((size_t)size() * 2 + 1024);
        *added = true;
        return id;
    }
    // Fetches the memory a lookup of the pair will read.
    void prefetch(uint64_t p) const { __builtin_prefetch(&slots_[slot_of(mix(p), slots_.size())]); }
    uint32_t intern(uint32_t a, uint32_t b) {
        bool added;
        return intern((uint64_t)a | ((uint64_t)b << 32), &added);
    }
    size_t bytes() const { return pairs_.bytes() + slots_.capacity() * sizeof(uint32_t); }

private:
    static constexpr uint32_t Empty = 0xffffffffu;
    static size_t slot_of(uint64_t h, size_t n) { return (size_t)(((unsigned __int128)h * n) >> 64); }
    uint32_t tag_of(uint64_t h) const { return (uint32_t)h & ~idMask_; }
    void rehash(size_t n) {
        // Ids stay below three quarters of n (and below the mask itself, so
        // that no slot reads as Empty) until the next growth.
        idMask_ = 0;
        while ((uint64_t)idMask_ < (uint64_t)n * 3 / 4 + 1 && idMask_ != Empty) idMask_ = idMask_ << 1 | 1;
        std::vector<uint32_t>().swap(slots_);
        slots_.assign(n, Empty);
        for (uint32_t i = 0; i < size(); i++) {
            const uint64_t h = mix(pairs_[i]);
            size_t at = slot_of(h, n);
            while (slots_[at] != Empty)
                if (++at == n) at = 0;
            slots_[at] = i | tag_of(h);
        }
    }
    BlockArray<uint64_t> pairs_;
    std::vector<uint32_t> slots_;
    uint32_t idMask_ = 0;
};

// The shape of a balanced binary tree over a row of words: internal nodes in
// the order they are built (children first, so a node's index is above its
// children's), each with two references, a word index (>= 0) or an internal
// node (~index), and the node above each word and node (-1 at the root).
class TreeShape {
public:
    explicit TreeShape(int words) : words_(words), wordUp_(words, -1) {
        if (words > 1) build(0, words);
        nodeUp_.assign(kids_.size(), -1);
        for (int n = 0; n < nodes(); n++)
            for (int ref : {kids_[n].first, kids_[n].second}) (ref >= 0 ? wordUp_[ref] : nodeUp_[~ref]) = n;
    }
    int words() const { return words_; }
    int nodes() const { return (int)kids_.size(); }
    std::pair<int, int> kids(int node) const { return kids_[node]; }
    int above_word(int i) const { return wordUp_[i]; }
    int above_node(int n) const { return nodeUp_[n]; }

private:
    int build(int lo, int hi) {
        if (hi - lo == 1) return lo;
        const int mid = lo + (hi - lo) / 2;
        const int l = build(lo, mid), r = build(mid, hi);
        kids_.push_back({l, r});
        return ~((int)kids_.size() - 1);
    }
    int words_;
    std::vector<std::pair<int, int>> kids_;
    std::vector<int> wordUp_, nodeUp_;
};

// One row of words with the ids of its tree, kept in step with the pair table:
// words change, then update() interns the nodes above the changed ones only.
// Between try_changes() and undo() every change is logged, so that a successor
// is made on its parent's tree and the parent's tree is put back after.
class Tree {
public:
    explicit Tree(const TreeShape &shape)
        : shape_(&shape),
          words_(shape.words(), 0),
          ids_(shape.nodes(), NoId),
          changed_(shape.words(), 1),
          marked_(shape.nodes(), 0) {
        for (int i = 0; i < shape.words(); i++) touched_.push_back(i);
    }
    uint32_t word(int i) const { return words_[i]; }
    int words() const { return (int)words_.size(); }
    void set(int i, uint32_t w) {
        if (words_[i] == w) return;
        if (trying_) wordLog_.push_back({i, words_[i]});
        words_[i] = w;
        if (!changed_[i]) changed_[i] = 1, touched_.push_back(i);
    }
    // The tree's value: its root id, or its only word.
    uint32_t root() const { return ids_.empty() ? (words_.empty() ? 0 : words_[0]) : ids_.back(); }
    void update(PairTable &table) {
        nodes_.clear();
        for (int i : touched_)
            for (int n = shape_->above_word(i); n >= 0 && !marked_[n]; n = shape_->above_node(n)) {
                marked_[n] = 1;
                nodes_.push_back(n);
            }
        std::sort(nodes_.begin(), nodes_.end());
        for (int n : nodes_) {
            marked_[n] = 0;
            const std::pair<int, int> k = shape_->kids(n);
            const uint32_t id = table.intern(value(k.first), value(k.second));
            if (trying_) idLog_.push_back({n, ids_[n]});
            ids_[n] = id;
        }
        clean();
    }
    void try_changes() { trying_ = true; }
    void undo() {
        for (size_t k = idLog_.size(); k-- > 0;) ids_[idLog_[k].first] = idLog_[k].second;
        for (size_t k = wordLog_.size(); k-- > 0;) words_[wordLog_[k].first] = wordLog_[k].second;
        idLog_.clear();
        wordLog_.clear();
        clean();
        trying_ = false;
    }
    // The words of the tree whose value is root; only the subtrees that differ
    // from the words held now are read. The ids come with them: no update.
    void load(const PairTable &table, uint32_t root) {
        clean();
        if (shape_->nodes() == 0) {
            if (!words_.empty()) set(0, root);
            return;
        }
        load_node(table, shape_->nodes() - 1, root);
    }
    // Which words load() or set() changed since the last update() or clean().
    bool changed(int i) const { return changed_[i] != 0; }
    const std::vector<int> &changed_words() const { return touched_; }
    void clean() {
        for (int i : touched_) changed_[i] = 0;
        touched_.clear();
    }

private:
    uint32_t value(int ref) const { return ref >= 0 ? words_[ref] : ids_[~ref]; }
    void load_node(const PairTable &table, int n, uint32_t id) {
        if (ids_[n] == id) return;  // the words below are those of this subtree already
        ids_[n] = id;
        const uint64_t p = table.pair(id);
        const uint32_t v[2] = {(uint32_t)p, (uint32_t)(p >> 32)};
        const std::pair<int, int> k = shape_->kids(n);
        const int refs[2] = {k.first, k.second};
        for (int s = 0; s < 2; s++) {
            if (refs[s] >= 0)
                set(refs[s], v[s]);
            else
                load_node(table, ~refs[s], v[s]);
        }
    }
    static constexpr uint32_t NoId = 0xffffffffu;
    const TreeShape *shape_;
    std::vector<uint32_t> words_, ids_;
    std::vector<uint8_t> changed_, marked_;
    std::vector<int> touched_, nodes_;
    std::vector<std::pair<int, uint32_t>> wordLog_, idLog_;
    bool trying_ = false;
};

double since(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

enum { Unreachable = 1 << 20 };

// What the lower bound knows of a screen, from its start: the cells the
// explorer could ever enter (every cell that is not rock: whatever stands in
// one can move, be blown away or be walked over), the diamonds and cages to
// collect, the exits and the time capsules, and the fewest moves from every
// cell to each of them over those cells, teleports included (one move into a
// teleport ends on its arrival cell, as often as wanted). Rock never changes,
// so these distances never exceed the moves the explorer really needs. A
// search that refuses teleports or time capsules gets neither: no way through
// a teleport, no moves from a capsule.
class Layout {
public:
    enum { MaxTargets = 16 };
    Layout(const Snapshot &start, uint32_t forbidden) {
        for (int r = 0; r < GridRows; r++)
            for (int c = 0; c < GridCols; c++) {
                const char s = start.grid[r][c];
                const int at = r * GridRowBytes + c;
                if ((s == '*' || s == '+') && (int)targets_.size() < MaxTargets) targets_.push_back(at);
                if (s == 'X') exits_.push_back(at);
                if (s == 'C' && !(forbidden & event_bit(EventTimeCapsule))) capsules_.push_back(at);
            }
        const int arrival = start.game.arrivalX < 0 || (forbidden & event_bit(EventTeleport))
                                ? -1
                                : start.game.arrivalY * GridRowBytes + start.game.arrivalX;
        for (int t : targets_) toTarget_.push_back(distances_to({t}, start, arrival));
        toExit_ = distances_to(exits_, start, arrival);
        for (int c : capsules_) toCapsule_.push_back(distances_to({c}, start, arrival));
        tail_ = tails(toTarget_, targets_);
        // The same with each capsule as one more target, for the tours that
        // must take it.
        if ((int)targets_.size() < MaxTargets)
            for (size_t c = 0; c < capsules_.size() && c < MaxCapsuleTours; c++) {
                std::vector<int> cells = targets_;
                cells.push_back(capsules_[c]);
                std::vector<std::vector<int>> to = toTarget_;
                to.push_back(toCapsule_[c]);
                viaCapsule_.push_back(tails(to, cells));
            }
    }

    // The diamonds and cages left (a bit each), from the grid as it is.
    uint32_t left() const {
        const char *g = &ScreenGrid[0][0];
        uint32_t set = 0;
        for (size_t i = 0; i < targets_.size(); i++)
            if (g[targets_[i]] == '*' || g[targets_[i]] == '+') set |= 1u << i;
        return set;
    }
    bool exit_stands() const {
        const char *g = &ScreenGrid[0][0];
        for (int e : exits_)
            if (g[e] == 'X') return true;
        return false;
    }
    int capsules_left() const {
        const char *g = &ScreenGrid[0][0];
        int n = 0;
        for (int c : capsules_) n += g[c] == 'C';
        return n;
    }
    // The shortest tour from the explorer's cell through the targets left and
    // into an exit: a lower bound on the moves still needed. With fewer moves
    // left than that, he must take a time capsule on the way, one within reach
    // of the moves left: then the shortest tour that also passes one of those.
    int tour(int at, uint32_t set, int movesLeft = -1) const {
        const int plain = tour_from(at, set, tail_, toTarget_, nullptr);
        if (movesLeft < 0 || plain <= movesLeft) return plain;
        const char *g = &ScreenGrid[0][0];
        if (viaCapsule_.size() < capsules_.size())
            return plain;  // more capsules than tours: no sharper bound
        int best = Unreachable;
        for (size_t c = 0; c < capsules_.size(); c++)
            if (g[capsules_[c]] == 'C' && toCapsule_[c][at] <= movesLeft)
                best = std::min(best, tour_from(at, set | 1u << targets_.size(), viaCapsule_[c], toTarget_,
                                                &toCapsule_[c]));
        return best;
    }
    // The guided tour when the moves left do not reach the end of it: by the
    // nearest time capsule still there first.
    int greedy_tour(int at, uint32_t set, int movesLeft) const {
        const int tour = greedy_tour(at, set);
        if (movesLeft < 0 || tour <= movesLeft) return tour;
        const char *g = &ScreenGrid[0][0];
        int best = Unreachable;
        for (size_t c = 0; c < capsules_.size(); c++)
            if (g[capsules_[c]] == 'C' && toCapsule_[c][at] <= movesLeft)
                best = std::min(best, toCapsule_[c][at] + greedy_tour(capsules_[c], set));
        return best < Unreachable ? best : tour;
    }
    int greedy_tour(int at, uint32_t set) const {
        int total = 0;
        while (set) {
            int best = Unreachable, next = 0;
            for (int i = 0; i < (int)targets_.size(); i++)
                if ((set & (1u << i)) && toTarget_[i][at] < best) best = toTarget_[i][at], next = i;
            if (best >= Unreachable) return Unreachable;
            total += best;
            at = targets_[next];
            set &= ~(1u << next);
        }
        return std::min(total + toExit_[at], (int)Unreachable);
    }

private:
    enum { MaxCapsuleTours = 4 };
    // tail[set][i]: the fewest moves from target i through every target of
    // the set (which holds i) and into an exit.
    std::vector<int> tails(const std::vector<std::vector<int>> &to, const std::vector<int> &cells) const {
        const int n = (int)cells.size();
        std::vector<int> tail(((size_t)1 << n) * n, Unreachable);
        for (uint32_t set = 1; set < (1u << n); set++)
            for (int i = 0; i < n; i++) {
                if (!(set & (1u << i))) continue;
                const uint32_t rest = set & ~(1u << i);
                int best = Unreachable;
                if (!rest) best = toExit_[cells[i]];
                for (int j = 0; j < n; j++)
                    if (rest & (1u << j)) best = std::min(best, to[j][cells[i]] + tail[(size_t)rest * n + j]);
                tail[(size_t)set * n + i] = std::min(best, (int)Unreachable);
            }
        return tail;
    }
    // The tour from a cell through the set by a tail table: the diamonds'
    // distances, and the capsule's as the last target when there is one.
    int tour_from(int at, uint32_t set, const std::vector<int> &tail, const std::vector<std::vector<int>> &to,
                  const std::vector<int> *capsule) const {
        if (!set) return toExit_[at];
        const int n = (int)to.size() + (capsule ? 1 : 0);
        int best = Unreachable;
        for (int i = 0; i < n; i++)
            if (set & (1u << i)) {
                const int d = i < (int)to.size() ? to[i][at] : (*capsule)[at];
                best = std::min(best, d + tail[(size_t)set * n + i]);
            }
        return std::min(best, (int)Unreachable);
    }
    // The fewest moves from every cell into one of the goals, by breadth-first
    // search backwards: a cell reaches a goal's neighbour by a step, and a cell
    // beside a teleport reaches the arrival cell by one.
    static std::vector<int> distances_to(const std::vector<int> &goals, const Snapshot &start, int arrival) {
        std::vector<int> d(GridBytes, Unreachable);
        const char *cells = &start.grid[0][0];
        auto open = [&](int at) { return at % GridRowBytes < GridCols && cells[at] != '#'; };
        std::vector<int> teleportSides;
        for (int at = 0; at < GridBytes; at++) {
            if (!open(at) || cells[at] != 'T') continue;
            for (int n : neighbours(at))
                if (open(n)) teleportSides.push_back(n);
        }
        std::deque<int> queue;
        for (int g : goals) d[g] = 0, queue.push_back(g);
        while (!queue.empty()) {
            const int at = queue.front();
            queue.pop_front();
            auto reach = [&](int from) {
                if (open(from) && d[from] > d[at] + 1) d[from] = d[at] + 1, queue.push_back(from);
            };
            for (int n : neighbours(at)) reach(n);
            if (at == arrival)
                for (int s : teleportSides) reach(s);
        }
        return d;
    }
    static std::vector<int> neighbours(int at) {
        const int r = at / GridRowBytes, c = at % GridRowBytes;
        std::vector<int> n;
        if (r > 0) n.push_back(at - GridRowBytes);
        if (r < GridRows - 1) n.push_back(at + GridRowBytes);
        if (c > 0) n.push_back(at - 1);
        if (c < GridCols - 1) n.push_back(at + 1);
        return n;
    }
    std::vector<int> targets_, exits_, capsules_;
    std::vector<std::vector<int>> toTarget_;
    std::vector<int> toExit_;
    std::vector<std::vector<int>> toCapsule_;
    std::vector<std::vector<int>> viaCapsule_;  // tail tables with each capsule as a target
    std::vector<int> tail_;
};

// The fewest keys that can still complete the screen from the engine's
// current state, or Unreachable. Off, it only counts the move into the exit:
// the search is breadth-first. The exact one is the shortest tour over the
// layout, never more than the truth, so a search ordered by keys + estimate
// finds a shortest solution first; with a move limit, a state whose moves left
// (and the capsules' moves still to take) cannot cover that tour is dead. The
// guided one is a nearest-first tour, which can overstate what is left.
class Estimate {
public:
    Estimate(const Layout &layout, bool on, bool greedy) : layout_(&layout), on_(on), greedy_(greedy) {}
    int operator()() const {
        if (!layout_->exit_stands()) return Unreachable;  // a blast took the exit
        const int at = Game.explorerY * GridRowBytes + Game.explorerX;
        const uint32_t set = layout_->left();
        const int moves = layout_->tour(at, set, Game.movesLeft);
        if (moves >= Unreachable) return Unreachable;
        if (Game.movesLeft >= 0 && moves > Game.movesLeft + 250 * layout_->capsules_left())
            return Unreachable;
        if (!on_) return 1;  // only a move into the exit completes a screen
        return greedy_ ? layout_->greedy_tour(at, set, Game.movesLeft) : moves;
    }

private:
    const Layout *layout_;
    bool on_, greedy_;
};

// The play state as words, and back. The header holds what the grid does not:
// the explorer's and his start or arrival cell, the monster's, the diamonds
// taken, the moves left (only with a limit: without one the count only runs
// down and never matters) and each baby monster (there are never more than at
// the start: none joins later). The grid part holds the cells that were not
// rock at the start, four bits a cell where the screen has at most 16
// symbols, else a byte; a symbol gets its code when first seen. With rough
// grids (the guided search) dust reads as space: states that differ only in
// the dust dug share a key; every path such a search finds is a real one.
class Codec {
public:
    Codec(const Snapshot &start, bool limited, bool wide) : limited_(limited), wide_(wide) {
        for (int r = 0; r < GridRows; r++)
            for (int c = 0; c < GridCols; c++)
                if (start.grid[r][c] != '#') open_.push_back(r * GridRowBytes + c);
        babies_ = (int)start.babies.size();
        perWord_ = wide ? 4 : 8;
        memset(code_, 0xff, sizeof code_);
        for (char s : {' ', ':'}) code_of(s);
        for (int at : open_) code_of((&start.grid[0][0])[at]);
        slot_.assign(GridBytes, -1);
        for (int i = 0; i < (int)open_.size(); i++) slot_[open_[i]] = i;
        lay_out_header(start);
    }
    int header_words() const { return headerWords_; }
    int grid_words() const { return ((int)open_.size() + perWord_ - 1) / perWord_; }
    // A value the narrow fields cannot hold (a symbol beyond 16, a count out
    // of its range): the search starts again wide.
    bool overflowed() const { return overflow_; }

    void header_of(const GameState &g, Tree *h) {
        int *v = values_.data();
        int n = 0;
        for (int f : {g.explorerX, g.explorerY, g.placedX, g.placedY, g.monsterX, g.monsterY,
                      g.diamondsCollected, limited_ ? g.movesLeft : 0})
            v[n++] = f;
        int i = 0;
        if (MonsterList.lastActive != &MonsterList.head)
            for (BabyMonster *b = MonsterList.head.next; b && i < babies_; b = b->next) {
                v[n++] = b->x;
                v[n++] = b->y;
                v[n++] = ((b->dx + 1) << 2) | (b->dy + 1);
                v[n++] = (int)code_of(b->under);
                i++;
                if (b == MonsterList.lastActive) break;
            }
        for (; i < babies_; i++)
            for (int k = 0; k < 4; k++) v[n++] = k == 0 ? NoBaby : 0;
        // Mixed radix: each word holds as many fields as the product of their
        // ranges lets it.
        int k = 0;
        uint64_t word = 0, scale = 1;
        for (int f = 0; f < n; f++) {
            const uint64_t range = field_[f].range;
            // Wide, a field is the value's own 32 bits, negative ones too.
            const int64_t u = wide_ ? (int64_t)(uint32_t)v[f] : (int64_t)v[f] + field_[f].offset;
            if (u < 0 || (uint64_t)u >= range) overflow_ = true;
            if (range > WordRange / scale) h->set(k++, (uint32_t)word), word = 0, scale = 1;
            word += (uint64_t)u * scale;
            scale *= range;
        }
        h->set(k, (uint32_t)word);
    }
    // The cells of ScreenGrid that differ from before (the grid the words held).
    void grid_changes(const char *before, Tree *grid, Tree *rough) {
        const char *now = &ScreenGrid[0][0];
        for (int at = 0; at < GridBytes; at += 8) {
            uint64_t a, b;
            const int n = std::min(8, GridBytes - at);
            a = b = 0;
            memcpy(&a, before + at, n);
            memcpy(&b, now + at, n);
            if (a == b) continue;
            for (int k = 0; k < n; k++)
                if (before[at + k] != now[at + k] && slot_[at + k] >= 0)
                    put(slot_[at + k], now[at + k], grid, rough);
        }
    }
    void grid_of(const Snapshot &start, Tree *grid, Tree *rough) {
        const char *cells = &start.grid[0][0];
        for (int i = 0; i < (int)open_.size(); i++) put(i, cells[open_[i]], grid, rough);
        if (wide_) return;
        actors_of(start.game, start.babies.begin(), start.babies.end(), &actors_);
        for (const Actor &a : actors_) put(slot_[a.at], ' ', grid, rough);
    }
    // After grid_changes for the engine's state: the cells its actors left or
    // entered. The actors' own cells must show them, else the words could not
    // give the grid back: then the search starts again wide.
    void actor_changes(Tree *grid, Tree *rough) {
        if (wide_) return;
        std::vector<BabyMonster> &babies = babies_now_;
        babies.clear();
        if (MonsterList.lastActive != &MonsterList.head)
            for (BabyMonster *b = MonsterList.head.next; b; b = b->next) {
                babies.push_back(*b);
                if (b == MonsterList.lastActive) break;
            }
        actors_of(Game, babies.begin(), babies.end(), &next_);
        const char *now = &ScreenGrid[0][0];
        for (const Actor &a : actors_) {
            bool still = false;
            for (const Actor &b : next_) still = still || b.at == a.at;
            if (!still) put(slot_[a.at], now[a.at], grid, rough);
        }
        for (const Actor &a : next_) {
            if (now[a.at] != a.symbol || slot_[a.at] < 0)
                overflow_ = true;
            else
                put(slot_[a.at], ' ', grid, rough);
        }
    }
    // The rough word of an exact one.
    uint32_t rough_word(uint32_t w) const {
        const uint32_t dust = code_[(uint8_t)':'], space = code_[(uint8_t)' '];
        const int bits = 32 / perWord_;
        const uint32_t mask = (1u << bits) - 1;
        for (int k = 0; k < perWord_; k++)
            if (((w >> (k * bits)) & mask) == dust) w = (w & ~(mask << (k * bits))) | space << (k * bits);
        return w;
    }

    // The words of a tree as play state: the header into Game and the baby
    // monsters, the grid's changed words into the cells.
    void to_state(const Tree &header, const Tree &grid, Snapshot *s) {
        int *v = values_.data();
        const int n = (int)field_.size();
        int k = 0;
        uint64_t scale = 1;
        for (int f = 0; f < n; f++) {
            const uint64_t range = field_[f].range;
            if (range > WordRange / scale) k++, scale = 1;
            const uint64_t u = (header.word(k) / scale) % range;
            v[f] = wide_ ? (int)(int32_t)(uint32_t)u : (int)((int64_t)u - field_[f].offset);
            scale *= range;
        }
        GameState &g = s->game;
        g.explorerX = v[0];
        g.explorerY = v[1];
        g.placedX = v[2];
        g.placedY = v[3];
        g.monsterX = v[4];
        g.monsterY = v[5];
        g.diamondsCollected = v[6];
        g.movesLeft = limited_ ? v[7] : -1;
        s->babies.clear();
        for (int i = 0; i < babies_; i++) {
            const int *b = v + 8 + 4 * i;
            if (b[0] == NoBaby) break;
            BabyMonster m{};
            m.x = b[0];
            m.y = b[1];
            m.dx = ((b[2] >> 2) & 3) - 1;
            m.dy = (b[2] & 3) - 1;
            m.under = symbol_[b[3]];
            s->babies.push_back(m);
        }
        char *cells = &s->grid[0][0];
        const int bits = 32 / perWord_;
        const uint32_t mask = (1u << bits) - 1;
        for (int wi = 0; wi < grid.words(); wi++) {
            if (!grid.changed(wi)) continue;
            const uint32_t w = grid.word(wi);
            for (int k = 0; k < perWord_; k++) {
                const int i = wi * perWord_ + k;
                if (i >= (int)open_.size()) break;
                cells[open_[i]] = symbol_[(w >> (k * bits)) & mask];
            }
        }
        if (wide_) return;
        for (const Actor &a : actors_) cells[a.at] = symbol_at(grid, slot_[a.at]);
        actors_of(g, s->babies.begin(), s->babies.end(), &actors_);
        for (const Actor &a : actors_) cells[a.at] = a.symbol;
    }

private:
    // A header field: its values plus the offset lie in [0, range).
    struct Field {
        uint64_t range;
        int64_t offset;
    };
    static constexpr uint64_t WordRange = 1ull << 32;
    enum { NoBaby = GridCols };
    // The fields' ranges: cells of the field (the monster's -1 and -2 with
    // them), counts up to what the screen holds, and a single value for what
    // cannot change (no teleport: the start cell stays; no monster). Wide,
    // every field is a whole word.
    void lay_out_header(const Snapshot &start) {
        const GameState &g = start.game;
        const bool monster = g.monsterX >= 0;
        int capsules = 0;
        bool teleports = false;
        for (int at : open_) {
            const char c = (&start.grid[0][0])[at];
            capsules += c == 'C';
            teleports = teleports || c == 'T';
        }
        const uint64_t moves = limited_ ? (uint64_t)g.movesLeft + 250ull * capsules + 1 : 1;
        const Field narrow[8] = {{GridCols, 0},
                                 {GridRows, 0},
                                 teleports ? Field{GridCols, 0} : Field{1, -g.placedX},
                                 teleports ? Field{GridRows, 0} : Field{1, -g.placedY},
                                 monster ? Field{GridCols + 2, 2} : Field{1, 1},
                                 monster ? Field{GridRows + 2, 2} : Field{1, 1},
                                 {(uint64_t)g.diamondsNeeded + 1, 0},
                                 {moves, 0}};
        for (int f = 0; f < 8; f++) field_.push_back(wide_ ? Field{WordRange, 0} : narrow[f]);
        for (int i = 0; i < babies_; i++)
            for (Field f : {Field{GridCols + 1, 0}, Field{GridRows, 0}, Field{16, 0}, Field{16, 0}})
                field_.push_back(wide_ ? Field{WordRange, 0} : f);
        headerWords_ = 1;
        uint64_t scale = 1;
        for (const Field &f : field_) {
            if (f.range > WordRange / scale) headerWords_++, scale = 1;
            scale *= f.range;
        }
        values_.assign(field_.size(), 0);
    }
    uint32_t code_of(char s) {
        const uint8_t u = (uint8_t)s;
        if (code_[u] != 0xffffffffu) return code_[u];
        const uint32_t limit = wide_ ? 256 : 16;
        if (symbols_ >= limit) {
            overflow_ = true;
            return 0;
        }
        symbol_[symbols_] = s;
        return code_[u] = symbols_++;
    }
    // The explorer, the monster and the baby monsters, each on his cell. Their
    // cells are kept as space: the header holds where they stand, so the grid
    // stays the same while they only walk.
    struct Actor {
        int at;
        char symbol;
    };
    template <typename It>
    static void actors_of(const GameState &g, It b, It e, std::vector<Actor> *out) {
        out->clear();
        auto add = [&](int x, int y, char symbol) {
            if (in_field(x, y)) out->push_back({y * GridRowBytes + x, symbol});
        };
        add(g.explorerX, g.explorerY, '@');
        add(g.monsterX, g.monsterY, 'M');
        for (; b != e; ++b) add(b->x, b->y, 'S');
    }
    char symbol_at(const Tree &grid, int i) const {
        const int bits = 32 / perWord_;
        return symbol_[(grid.word(i / perWord_) >> ((i % perWord_) * bits)) & ((1u << bits) - 1)];
    }
    void put(int i, char s, Tree *grid, Tree *rough) {
        const int bits = 32 / perWord_;
        const int wi = i / perWord_, shift = (i % perWord_) * bits;
        const uint32_t mask = ((1u << bits) - 1) << shift;
        const uint32_t w = (grid->word(wi) & ~mask) | code_of(s) << shift;
        grid->set(wi, w);
        if (rough) rough->set(wi, rough_word(w));
    }
    std::vector<int> open_, slot_;
    std::vector<Field> field_;
    std::vector<int> values_;
    int headerWords_ = 1;
    std::vector<Actor> actors_, next_;  // of the state the words hold, of the engine's
    std::vector<BabyMonster> babies_now_;
    int babies_ = 0, perWord_ = 8;
    bool limited_, wide_, overflow_ = false;
    uint32_t code_[256];
    char symbol_[256] = {};
    uint32_t symbols_ = 0;
};

// The states found: each the pair of its tree roots (exact, or rough with
// the exact grid's root beside it), the state it was reached from, by which
// key, and in how many keys.
class StateStore {
public:
    explicit StateStore(bool withPayload) : payload_(withPayload) {}
    uint32_t size() const { return keys_.size(); }
    uint32_t find_or_add(uint32_t header, uint32_t grid, uint32_t exactGrid, uint32_t parent, char key,
                         int keys, bool *added) {
        const uint32_t i = roots_.intern((uint64_t)header | ((uint64_t)grid << 32), added);
        if (!*added) return i;
        if (payload_) exact_.push_back(exactGrid);
        parent_.push_back(parent);
        key_.push_back(key);
        keys_.push_back((uint16_t)keys);
        return i;
    }
    void prefetch(uint32_t header, uint32_t grid) const {
        roots_.prefetch((uint64_t)header | ((uint64_t)grid << 32));
    }
    void reroute(uint32_t i, uint32_t parent, char key, int keys) {
        parent_[i] = parent;
        key_[i] = key;
        keys_[i] = (uint16_t)keys;
    }
    uint32_t header(uint32_t i) const { return (uint32_t)roots_.pair(i); }
    uint32_t grid(uint32_t i) const { return payload_ ? exact_[i] : (uint32_t)(roots_.pair(i) >> 32); }
    uint32_t parent(uint32_t i) const { return parent_[i]; }
    char key(uint32_t i) const { return key_[i]; }
    int keys(uint32_t i) const { return keys_[i]; }
    size_t bytes() const {
        return roots_.bytes() + exact_.bytes() + parent_.bytes() + key_.bytes() + keys_.bytes();
    }

private:
    bool payload_;
    PairTable roots_;
    BlockArray<uint32_t> exact_, parent_;
    BlockArray<char> key_;
    BlockArray<uint16_t> keys_;
};

struct Phase {
    bool found = false;
    std::string keys;
    bool exhausted = false;
    int bound = 0;  // with an exact order: no solution has fewer keys
    const char *stop = "";
    bool wide = false;  // met more symbols than four-bit cells hold
};

enum { MaxKeys = 65535 };
const int StepX[4] = {0, 0, -1, 1},
          StepY[4] = {-1, 1, 0, 0};  // the moves of Keys  // keys from the start a state records

// One best-first search: states in buckets of keys + weight * estimate, the
// deepest first within a bucket. Weight 1 is exact (A*, or breadth-first
// without the estimate); a larger weight runs straight at a solution and
// proves nothing. With a shorter-than length, only solutions shorter than it
// are looked for: a state whose keys and lower bound reach it is dropped.
Phase search(Sim &sim, const Layout &layout, const SearchLimits &limits, int weight, bool estimate, bool wide,
             double seconds, std::chrono::steady_clock::time_point t0, SearchResult *res, int shorterThan) {
    Phase ph;
    const Snapshot &start = sim.start();
    const Estimate h(layout, estimate, weight > 1);
    const Estimate bound(layout, true, false);
    // The guided search merges states that differ only in dug dust.
    const bool rough = weight > 1;
    Codec codec(start, start.game.movesLeft >= 0, wide);
    if (codec.overflowed()) {
        ph.wide = true;
        return ph;
    }
    sim.restore(start);
    const int h0 = h();
    if (h0 >= Unreachable) {
        ph.exhausted = true;
        return ph;
    }
    const TreeShape headerShape(codec.header_words()), gridShape(codec.grid_words());
    PairTable nodes;
    StateStore store(rough);
    Tree header(headerShape), grid(gridShape), roughGrid(gridShape);
    codec.header_of(start.game, &header);
    codec.grid_of(start, &grid, &roughGrid);
    header.update(nodes);
    grid.update(nodes);
    if (rough) roughGrid.update(nodes);
    bool added = false;
    store.find_or_add(header.root(), rough ? roughGrid.root() : grid.root(), grid.root(), 0, 0, 0, &added);

    std::vector<std::vector<uint32_t>> buckets(weight * h0 + 1);
    buckets[weight * h0].push_back(0);
    size_t level = weight * h0;
    // The parent's play state: its grid is always the one the trees' words hold.
    Snapshot parent = start;
    const int keyCount = limits.waits ? KeyCount : KeyCount - 1;
    // Rock never changes: a cell that was rock at the start is rock for good.
    auto opens = [&](int x, int y) { return in_field(x, y) && start.grid[y][x] != '#'; };
    uint64_t expanded = 0;
    auto memory = [&] {
        size_t b = nodes.bytes() + store.bytes() + buckets.capacity() * sizeof buckets[0];
        for (const std::vector<uint32_t> &q : buckets) b += q.capacity() * sizeof(uint32_t);
        res->bytes = std::max<uint64_t>(res->bytes, b);
    };
    auto finish = [&] {
        res->states += store.size();
        memory();
        return ph;
    };
    auto path_to = [&](uint32_t i, char last) {
        std::string keys(1, last);
        for (; i != 0; i = store.parent(i)) keys.insert(keys.begin(), store.key(i));
        return keys;
    };

    for (;;) {
        while (level < buckets.size() && buckets[level].empty())
            std::vector<uint32_t>().swap(buckets[level++]);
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
        header.load(nodes, store.header(i));
        grid.load(nodes, store.grid(i));
        codec.to_state(header, grid, &parent);
        if (rough) {
            for (int w : grid.changed_words()) roughGrid.set(w, codec.rough_word(grid.word(w)));
            roughGrid.update(nodes);
        }
        header.clean();
        grid.clean();
        sim.restore(parent);
        // A state queued again after a shorter way to it was found is expanded
        // once, from its current bucket.
        if ((size_t)(g + weight * h()) != level) continue;
        if ((++expanded & 255) == 0) {
            if (since(t0) > seconds) {
                ph.stop = "time budget";
                break;
            }
            if ((expanded & 0xffff) == 0) memory();
        }
        if (g + 1 > MaxKeys) continue;
        // The successors are made first and looked up after, so that the
        // lookups' memory is fetched while the next turns are played.
        struct Successor {
            uint32_t header, grid, exactGrid;
            char key;
            int estimate;
        };
        Successor next[KeyCount];
        int count = 0;
        bool restored = true, completed = false;
        char completing = 0;
        for (int k = 0; k < keyCount; k++) {
            // A move into rock or off the field moves nothing the wait would
            // not, and uses a move where the wait uses none: with waits tried,
            // it reaches nothing better.
            if (limits.waits && k < 4 &&
                !opens(parent.game.explorerX + StepX[k], parent.game.explorerY + StepY[k]))
                continue;
            if (!restored) sim.restore(parent);
            restored = false;
            const StepResult r = sim.step(Keys[k]);
            res->turns++;
            if (sim.raised_events() & limits.forbidden) continue;
            if (r == Completed) {
                completed = true;
                completing = Keys[k];
                break;
            }
            if (r == Died) continue;
            const int hc = h();
            if (hc >= Unreachable) continue;
            if (shorterThan && g + 1 + (weight > 1 ? bound() : hc) >= shorterThan) continue;
            // The successor's words on the parent's trees, then the parent's back.
            for (Tree *t : {&header, &grid, &roughGrid}) t->try_changes();
            codec.header_of(Game, &header);
            codec.grid_changes(&parent.grid[0][0], &grid, rough ? &roughGrid : nullptr);
            codec.actor_changes(&grid, rough ? &roughGrid : nullptr);
            if (codec.overflowed()) {
                ph.wide = true;
                return finish();
            }
            header.update(nodes);
            grid.update(nodes);
            if (rough) roughGrid.update(nodes);
            Successor &n = next[count++];
            n = {header.root(), rough ? roughGrid.root() : grid.root(), grid.root(), Keys[k], hc};
            for (Tree *t : {&header, &grid, &roughGrid}) t->undo();
            store.prefetch(n.header, n.grid);
        }
        for (int s = 0; s < count; s++) {
            const Successor &n = next[s];
            const uint32_t c = store.find_or_add(n.header, n.grid, n.exactGrid, i, n.key, g + 1, &added);
            if (!added) {
                if (store.keys(c) <= g + 1) continue;
                store.reroute(c, i, n.key, g + 1);
            }
            const size_t f = (size_t)(g + 1 + weight * n.estimate);
            if (f >= buckets.size()) buckets.resize(f + 1);
            buckets[f].push_back(c);
            if (f < level) level = f;  // only after an estimate that fell by more than a key
            if (store.size() >= limits.maxStates) {
                ph.stop = "state limit";
                return finish();
            }
        }
        if (completed) {
            ph.found = true;
            ph.keys = path_to(i, completing);
            return finish();
        }
    }
    return finish();
}

// A search with four-bit cells, again with byte cells if the screen turns
// out to hold more symbols than four bits can tell apart.
Phase search(Sim &sim, const Layout &layout, const SearchLimits &limits, int weight, bool estimate,
             double seconds, std::chrono::steady_clock::time_point t0, SearchResult *res,
             int shorterThan = 0) {
    Phase ph = search(sim, layout, limits, weight, estimate, false, seconds, t0, res, shorterThan);
    if (ph.wide) ph = search(sim, layout, limits, weight, estimate, true, seconds, t0, res, shorterThan);
    return ph;
}

}  // namespace

int tour_bound(Sim &sim) {
    sim.restore(sim.start());
    const Layout layout(sim.start(), 0);
    if (!layout.exit_stands()) return -1;
    const int moves =
        layout.tour(Game.explorerY * GridRowBytes + Game.explorerX, layout.left(), Game.movesLeft);
    return moves >= Unreachable ? -1 : moves;
}

SearchResult solve(Sim &sim, const SearchLimits &limits) {
    const auto t0 = std::chrono::steady_clock::now();
    SearchResult res;
    // The exact search gets the whole budget when the guided one is off, else
    // half of it; the guided one the rest, from scratch.
    const double exactSeconds = limits.guided ? limits.seconds / 2 : limits.seconds;
    const Layout layout(sim.start(), limits.forbidden);
    Phase exact = search(sim, layout, limits, 1, limits.estimate, exactSeconds, t0, &res);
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
            Phase guided = search(sim, layout, limits, weight, true, limits.seconds, t0, &res,
                                  res.found ? (int)res.keys.size() : 0);
            if (guided.found) {
                res.found = true;
                res.keys = guided.keys;
            }
            if (!res.found || !limits.shorter) break;
        }
    }
    res.seconds = since(t0);
    return res;
}

}  // namespace tools
