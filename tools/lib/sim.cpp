// SPDX-License-Identifier: GPL-2.0-or-later
// sim.cpp: the engine driven turn by turn for the tools.
#include "sim.h"

#include <cstring>

#include "engine/monsters.h"
#include "engine/physics.h"
#include "engine/recording.h"
#include "headless/headless.h"
#include "platform/platform.h"
#include "platform/scripted.h"
#include "play/play.h"
#include "config/settings.h"

namespace tools {

// The first four stand in the same order as the letters set_up copies into KeyLetters, so the
// engine reads 'k' as up and 'l' as right. The array has no terminating zero, so it cannot be
// passed as a C string.
const char Keys[5] = {'k', 'j', 'h', 'l', ' '};

namespace {

ScriptedPlatform Script;

// The engine's globals as a run starts: no pauses, no sound, no music, no
// solution store, messages kept quiet.
void reset_engine(void) {
    begin_headless_run(&Script);
    Settings.audio = 0;
    Settings.midi = 0;
    reset_headless();
    Headless.messagesToStderr = false;
}

// Cell codes of the packed grid: two bits a cell, the commonest three symbols
// and an escape to a byte that follows the bits.
int cell_code(char c) {
    switch (c) {
    case ' ': return 0;
    case ':': return 1;
    case '*': return 2;
    default: return 3;
    }
}
// The inverse of cell_code for codes 0 to 2, so the two change together. Code 3 has no entry:
// decode takes that symbol from the bytes after the bits.
const char CodeSymbol[3] = {' ', ':', '*'};

// Low byte first, and only the low 16 bits: -1 goes out as ff ff.
void put16(std::vector<uint8_t> *out, int v) {
    out->push_back((uint8_t)(v & 0xff));
    out->push_back((uint8_t)((v >> 8) & 0xff));
}
// Sign-extends, so ff ff comes back as -1, and moves p past the two bytes. Callers that want an
// unsigned value mask the result with 0xffff.
int get16(const uint8_t *&p) {
    int v = (int16_t)(uint16_t)(p[0] | (p[1] << 8));
    p += 2;
    return v;
}

}  // namespace

bool Sim::load(const std::string &path, int moveLimit, std::string *error) {
    reset_engine();
    int fileLimit = 0;
    if (load_screen_path(path.c_str(), &fileLimit) != 0) {
        *error = "cannot read " + path;
        return false;
    }
    return set_up(moveLimit < 0 ? fileLimit : moveLimit, error);
}

bool Sim::set_up(int moveLimit, std::string *error) {
    name_ = ScreenName;
    while (!name_.empty() && (name_.back() == '\n' || name_.back() == '\r')) name_.pop_back();
    strcpy(KeyLetters, "kjhl");  // the letters of Keys
    if (const char *cause = begin_attempt(0, moveLimit)) {
        *error = std::string("the screen cannot start: ") + cause;
        return false;
    }
    moveLimit_ = moveLimit;
    // Asked of the engine after begin_attempt, which has turned moveLimit into a count; a negative
    // count means no limit. The flag decides whether the encoding has the four bytes of movesLeft,
    // so encode and decode must see the same value.
    limited_ = Game.movesLeft >= 0;
    // Taken before open_ is built from it. It is also the template of decode, which copies from it
    // the rock and the game fields the bytes leave out.
    save(&start_);
    open_.clear();
    for (int r = 0; r < GridRows; r++)
        for (int c = 0; c < GridCols; c++)
            if (start_.grid[r][c] != '#') open_.push_back(r * GridRowBytes + c);
    return true;
}

void Sim::save(Snapshot *s) const { take_snapshot(s); }

void Sim::restore(const Snapshot &s) {
    // Out of memory for the baby monsters leaves the state as it was: the
    // search then explores from there, never crashes.
    restore_snapshot(s);
    // Cleared after the restore, so the next turn does not begin with what an earlier one left
    // here.
    InMotion = 0;
}

StepResult Sim::step(char key) {
    Script.waits.clear();
    Script.out.clear();
    Script.err.clear();
    // A letter uses a move, the wait does not.
    if (world_turn((unsigned char)key, key != ' ')) return Completed;
    return Game.killed ? Died : Alive;
}

void Sim::encode(const Snapshot &s, std::vector<uint8_t> *out) const { encode_as(s, out, false); }
void Sim::encode_rough(const Snapshot &s, std::vector<uint8_t> *out) const { encode_as(s, out, true); }

void Sim::encode_as(const Snapshot &s, std::vector<uint8_t> *out, bool rough) const {
    out->clear();
    const GameState &g = s.game;
    // One signed byte each, in the order decode reads them back; -1 is stored as 255 and returns
    // as -1.
    const int fields[] = {g.explorerX, g.explorerY, g.placedX, g.placedY, g.monsterX, g.monsterY};
    for (int f : fields) out->push_back((uint8_t)(int8_t)f);
    put16(out, g.diamondsCollected);
    // Without a limit the count only runs down and never matters.
    if (limited_) {
        // Low half, then high half: 70000 is stored as 4464 and 1, and decode joins them as 4464 +
        // 1 * 65536.
        put16(out, g.movesLeft & 0xffff);
        put16(out, (g.movesLeft >> 16) & 0xffff);
    }
    put16(out, (int)s.babies.size());
    // The list order is kept, not sorted: it is the order of movement, so two orders are two
    // different states.
    for (const BabyMonster &b : s.babies) {
        out->push_back((uint8_t)b.x);
        out->push_back((uint8_t)b.y);
        // Each direction is -1, 0 or 1 and is shifted to 0..2 to fit two bits: dx 1, dy -1 gives
        // (2 << 2) | 0 = 8.
        out->push_back((uint8_t)(((b.dx + 1) << 2) | (b.dy + 1)));
        out->push_back((uint8_t)b.under);
    }
    const char *grid = &s.grid[0][0];
    const size_t bitsAt = out->size();
    // Four cells to a byte, rounded up: 10 open cells take 3 bytes. The zero fill matters because
    // the codes are ORed in.
    out->resize(bitsAt + (open_.size() + 3) / 4, 0);
    for (size_t i = 0; i < open_.size(); i++) {
        const char c = rough && grid[open_[i]] == ':' ? ' ' : grid[open_[i]];
        const int code = cell_code(c);
        (*out)[bitsAt + i / 4] |= (uint8_t)(code << (2 * (i % 4)));
        // Escaped symbols follow in cell order. This may move the vector's storage, which is why
        // the bits are reached by index and not through a kept pointer.
        if (code == 3) out->push_back((uint8_t)c);
    }
}

// The data carries no length or layout mark: it must come from encode on a Sim with the same open_
// and limited_.
void Sim::decode(const uint8_t *p, Snapshot *s) const {
    memcpy(s->grid, start_.grid, sizeof s->grid);
    s->game = start_.game;
    GameState &g = s->game;
    int *fields[] = {&g.explorerX, &g.explorerY, &g.placedX, &g.placedY, &g.monsterX, &g.monsterY};
    for (int *f : fields) *f = (int8_t)*p++;
    g.diamondsCollected = get16(p);
    if (limited_) {
        int lo = get16(p) & 0xffff, hi = get16(p) & 0xffff;
        g.movesLeft = (int)((unsigned)lo | ((unsigned)hi << 16));
    } else {
        g.movesLeft = -1;
    }
    const int babies = get16(p) & 0xffff;
    s->babies.resize(babies);
    for (BabyMonster &b : s->babies) {
        b.x = (signed char)*p++;
        b.y = (signed char)*p++;
        const int d = *p++;
        b.dx = (d >> 2) - 1;
        b.dy = (d & 3) - 1;
        b.under = (char)*p++;
    }
    const uint8_t *bits = p;
    const uint8_t *extra = p + (open_.size() + 3) / 4;
    char *grid = &s->grid[0][0];
    for (size_t i = 0; i < open_.size(); i++) {
        const int code = (bits[i / 4] >> (2 * (i % 4))) & 3;
        grid[open_[i]] = code == 3 ? (char)*extra++ : CodeSymbol[code];
    }
}

// With no keys the result is Alive and *played is 0.
StepResult play_keys(Sim &sim, const std::string &keys, int *played) {
    sim.restore(sim.start());
    StepResult r = Alive;
    *played = 0;
    for (char k : keys) {
        r = sim.step(k);
        ++*played;
        if (r != Alive) break;
    }
    return r;
}

bool turn_loop_completes(const std::string &path, int moveLimit, const std::string &keys,
                         std::string *outcome) {
    reset_engine();
    strcpy(KeyLetters, "kjhl");
    CurrentScreen = 1;
    int fileLimit = 0;
    if (load_screen_path(path.c_str(), &fileLimit) != 0) {
        *outcome = "cannot read " + path;
        return false;
    }
    // Queued before play_screen, which takes them as its keyboard input.
    for (char k : keys) Script.type((unsigned char)k);
    int score = 0;
    const ScreenOutcome end = play_screen(&score, moveLimit < 0 ? fileLimit : moveLimit);
    *outcome = end ? end : "completed";
    return !end;
}

std::string solution_text(const std::string &keys) { return keys + ")"; }

}  // namespace tools
