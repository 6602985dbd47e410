// SPDX-License-Identifier: GPL-2.0-or-later
// savegame.cpp: saved games, the binary snapshot of an attempt (keys S and R).
//
// A saved game holds, little-endian at fixed widths: a 16-byte header (screen
// number, score, audio setting, moves left, baby-monster count), the 656 bytes of
// the ScreenGrid, the ten integers of SavedExplorerState, one 28-byte record per
// active baby monster in MonsterList order, and the characters of ScreenName.
// Every field is written and read on its own, so the file does not depend on how
// the compiler lays out a struct.
//
// Two header fields that older saved games write as zero carry what those
// lacked, so that old files read as before and older games read new files:
// bytes 2-3 the high 16 bits of the screen number (bytes 0-1 its low bits), and
// bytes 14-15 the level set (1 standard, 2 training, 0 not known: an older
// file) plus the flag KeysFollow. With that flag the name is closed by its
// line feed and followed by the recording of the attempt from the screen's
// start: a 32-bit count and that many recorded bytes. A game restored from it
// goes on recording behind those keys, so that completing the screen stores a
// solution that replays from the start.
//
// read_saved_game reads and checks the whole file into local copies first and
// installs it only when it is complete and every value is one the game can play
// with; a refused file changes nothing. It replaces the grid, the explorer block,
// the MonsterList, ScreenName and the four header values it is given.
#include "engine/savegame.h"

#include "config/settings.h"
#include "engine/monsters.h"
#include "engine/recording.h"
#include "engine/state.h"
#include "platform/atomic_file.h"
#include "platform/regular_file.h"
#include "screen/grid.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

enum {
    HeaderBytes = 16,
    ExplorerBytes = SavedExplorerFields * 4,
    MonsterRecordBytes = 28,
    BodyStart = HeaderBytes + GridBytes + ExplorerBytes,  // 712
    MaxRecords = GridRows * GridCols,
    NameBufferSize = 512,
};

// --- fields: each write helper with its read helper --------------------------

void put16(std::vector<unsigned char> &out, int v) {
    out.push_back((unsigned char)(v & 0xff));
    out.push_back((unsigned char)((v >> 8) & 0xff));
}
// A 16-bit field widened with its sign.
int get16(const unsigned char *p) { return (int16_t)(uint16_t)(p[0] | (p[1] << 8)); }

void put32(std::vector<unsigned char> &out, int v) {
    uint32_t u = (uint32_t)v;
    for (int i = 0; i < 4; i++) out.push_back((unsigned char)((u >> (8 * i)) & 0xff));
}
int get32(const unsigned char *p) {
    return (int32_t)((uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) |
                     ((uint32_t)p[3] << 24));
}

struct Header {
    int screenNumber, score, audio, movesLeft, count;
    int flags;  // the level set in the low byte, KeysFollow
};

enum { StandardSet = 1, TrainingSet = 2, SetMask = 0xff, KeysFollow = 0x100 };

int level_set_in_force(void) { return strcmp(LevelDirectory, "./easy") == 0 ? TrainingSet : StandardSet; }
const char *level_set_name(int set) { return set == TrainingSet ? "training" : "standard"; }

enum { ScoreLimit = 1 << 30, CountLimit = 1 << 20 };
int clamp_count(int v, int low, int high) { return v < low ? low : (v > high ? high : v); }

// A value brought into a 16-bit field's range.
int clamp16(int v, int low) { return v < low ? low : (v > INT16_MAX ? INT16_MAX : v); }

void put_header(std::vector<unsigned char> &out, const Header &h) {
    const int screen = h.screenNumber < 1 ? 1 : h.screenNumber;
    put16(out, screen & 0xffff);          // low bits, as older games read them
    put16(out, (screen >> 16) & 0x7fff);  // high bits
    put32(out, h.score);
    put16(out, h.audio);
    put16(out, h.movesLeft < 0 ? -1 : clamp16(h.movesLeft, 0));  // negative: unlimited
    put16(out, h.count);
    put16(out, h.flags);
}
Header get_header(const unsigned char *p) {
    Header h;
    // An older file has no high bits and kept its number in 1..32767; a
    // negative low half there was a damaged number and stays one, as does a
    // number whose top bit is set.
    const bool highBits = p[2] != 0 || p[3] != 0;
    h.screenNumber = highBits ? get32(p + 0) : get16(p + 0);
    h.score = get32(p + 4);
    h.audio = get16(p + 8);
    h.movesLeft = get16(p + 10);
    h.count = get16(p + 12);
    h.flags = p[14] | (p[15] << 8);
    return h;
}

void put_grid(std::vector<unsigned char> &out, const char (*grid)[GridRowBytes]) {
    for (int r = 0; r < GridRows; r++)
        for (int c = 0; c < GridRowBytes; c++) out.push_back((unsigned char)grid[r][c]);
}
void get_grid(const unsigned char *p, char (*grid)[GridRowBytes]) {
    for (int r = 0; r < GridRows; r++)
        for (int c = 0; c < GridRowBytes; c++) grid[r][c] = (char)*p++;
}

void put_explorer(std::vector<unsigned char> &out, const SavedExplorerState &s) {
    const int fields[SavedExplorerFields] = {s.explorerX,      s.explorerY,        s.placedX,  s.placedY,
                                             s.arrivalX,       s.arrivalY,         s.monsterX, s.monsterY,
                                             s.diamondsNeeded, s.diamondsCollected};
    for (int v : fields) put32(out, v);
}
SavedExplorerState get_explorer(const unsigned char *p) {
    SavedExplorerState s;
    int *fields[SavedExplorerFields] = {&s.explorerX,      &s.explorerY,        &s.placedX,  &s.placedY,
                                        &s.arrivalX,       &s.arrivalY,         &s.monsterX, &s.monsterY,
                                        &s.diamondsNeeded, &s.diamondsCollected};
    for (int i = 0; i < SavedExplorerFields; i++) *fields[i] = get32(p + 4 * i);
    return s;
}

struct MonsterRecord {
    int x, y, dx, dy;
    char under;
};

void put_monster(std::vector<unsigned char> &out, const BabyMonster &m) {
    put32(out, m.x);
    put32(out, m.y);
    put32(out, m.dx);
    put32(out, m.dy);
    out.push_back((unsigned char)m.under);
    for (int i = 0; i < 3 + 8; i++) out.push_back(0);  // reserved, then the two links
}
MonsterRecord get_monster(const unsigned char *p) {
    MonsterRecord m;
    m.x = get32(p + 0);
    m.y = get32(p + 4);
    m.dx = get32(p + 8);
    m.dy = get32(p + 12);
    m.under = (char)p[16];
    return m;
}

// --- checks ------------------------------------------------------------------

bool grid_playable(const char (*grid)[GridRowBytes]) {
    for (int r = 0; r < GridRows; r++)
        for (int c = 0; c < GridCols; c++)
            if (grid[r][c] == 0) return false;
    return true;
}

// A cell the rules may index, or the "none" values the field allows.
bool cell_or(int x, int y, int none1, int none2) {
    if (in_field(x, y)) return true;
    return (x == none1 && y == none1) || (x == none2 && y == none2);
}

bool explorer_playable(const SavedExplorerState &s) {
    return in_field(s.explorerX, s.explorerY) && in_field(s.placedX, s.placedY) &&
           cell_or(s.arrivalX, s.arrivalY, -1, -1) && cell_or(s.monsterX, s.monsterY, -1, -2);
}

// The direction is compared, not summed, so that no value of the file can
// overflow the check.
bool one_step(int dx, int dy) {
    return (dx == 0 && (dy == 1 || dy == -1)) || (dy == 0 && (dx == 1 || dx == -1));
}

bool monster_playable(const MonsterRecord &m) {
    return in_field(m.x, m.y) && one_step(m.dx, m.dy) && m.under != 0;
}

void report(FileNotice *notice, const char *format, const char *name) {
    char text[NameBufferSize + 40];
    snprintf(text, sizeof text, format, name);
    set_notice(notice, FileNotice::MessageBox, "%s", text);
}

int count_active_monsters(void) {
    int n = 0;
    if (MonsterList.lastActive == &MonsterList.head) return 0;
    for (BabyMonster *m = MonsterList.head.next; m; m = m->next) {
        n++;
        if (m == MonsterList.lastActive) break;
    }
    return n;
}

// Nodes for count baby monsters, taken before anything is replaced: the nodes
// added here become spares again at once, so a failure leaves the list as it
// was, and the restore that follows reuses them without allocating.
bool reserve_monster_nodes(int count) {
    BabyMonster *lastActive = MonsterList.lastActive;
    bool ok = true;
    for (int i = 0; i < count && ok; i++) ok = add_baby_monster(0, 0) != nullptr;
    MonsterList.lastActive = lastActive;
    return ok;
}

}  // namespace

int write_saved_game(const char *name, int screenNumber, int score, int audio, int movesLeft,
                     FileNotice *notice) {
    std::vector<unsigned char> out;
    int count = count_active_monsters();
    put_header(out, Header{screenNumber, score, audio, movesLeft, count, level_set_in_force() | KeysFollow});
    put_grid(out, ScreenGrid);
    put_explorer(out, Game);
    if (count > 0) {
        for (BabyMonster *m = MonsterList.head.next; m; m = m->next) {
            put_monster(out, *m);
            if (m == MonsterList.lastActive) break;
        }
    }
    // The name ends where the reader stops (its line feed, or ScreenNameMax
    // characters), so that the keys behind it are found; an empty name is
    // written as the nameless "#".
    size_t nameLength = strlen(ScreenName);
    if (nameLength == 0) {
        out.push_back('#');
        out.push_back('\n');
    } else {
        out.insert(out.end(), ScreenName, ScreenName + nameLength);
        if (nameLength < ScreenNameMax && ScreenName[nameLength - 1] != '\n') out.push_back('\n');
    }
    const int keys = RecordPos < RecordBufferSize ? RecordPos : RecordBufferSize;
    put32(out, keys);
    out.insert(out.end(), RecordBuffer, RecordBuffer + keys);
    // The whole file is made first and replaces the old one only once it is
    // complete on the disk: a full disk or a crash keeps the old saved game.
    char reason[WriteReasonSize];
    if (write_file_atomically(name, out.data(), out.size(), 0644, reason) != 0) {
        set_notice(notice, FileNotice::Failure, "Write error on '%.*s': %s", (int)NameBufferSize, name,
                   reason);
        return -1;
    }
    set_notice(notice, FileNotice::StatusNotice, "Game saved.");
    return 0;
}

int read_saved_game(const char *name, int *screenNumber, int *score, int *audio, int *movesLeft,
                    SavedExplorerState *explorer, FileNotice *notice) {
    FILE *f = open_regular_file(name);  // never a FIFO or a device
    if (!f) {
        // A missing file is the common case and keeps its short text; any other
        // failure (no permission, a FIFO, a loop of links) gives its reason.
        if (errno == ENOENT)
            report(notice, "Cannot find file %s", name);
        else
            set_notice(notice, FileNotice::MessageBox, "Cannot read %.*s: %s", (int)NameBufferSize, name,
                       errno == EINVAL ? "not a regular file" : strerror(errno));
        return -1;
    }
    // The longest file the game can use: every cell a baby monster, a full name,
    // a full recording.
    std::vector<unsigned char> data(BodyStart + MaxRecords * MonsterRecordBytes + ScreenNameMax + 4 +
                                    RecordBufferSize);
    size_t size = fread(data.data(), 1, data.size(), f);
    bool failed = ferror(f) != 0;
    const int readError = errno;
    fclose(f);
    if (failed) {
        char text[NameBufferSize + WriteReasonSize + 40];
        snprintf(text, sizeof text, "Read error on %.*s: %s", (int)NameBufferSize, name, strerror(readError));
        set_notice(notice, FileNotice::MessageBox, "%s", text);
        return -1;
    }
    if (size < (size_t)BodyStart) {
        report(notice, "Read error on %s", name);
        return -1;
    }

    Header h = get_header(data.data());
    char grid[GridRows][GridRowBytes];
    get_grid(data.data() + HeaderBytes, grid);
    SavedExplorerState state = get_explorer(data.data() + HeaderBytes + GridBytes);
    if (h.screenNumber < 1 || h.count < 0 || h.count > MaxRecords || !grid_playable(grid) ||
        !explorer_playable(state)) {
        report(notice, "Read error on %s", name);
        return -1;
    }
    // A game of the other level set, or of a screen this set does not have,
    // would go on (and store its solution) as a screen it is not.
    const int set = h.flags & SetMask;
    if (set != 0 && set != level_set_in_force()) {
        set_notice(notice, FileNotice::MessageBox, "Cannot restore %.*s: it is a game of the %s levels.",
                   (int)NameBufferSize, name, level_set_name(set));
        return -1;
    }
    if (h.screenNumber > LevelBound || !screen_file_exists(h.screenNumber)) {
        set_notice(notice, FileNotice::MessageBox, "Cannot restore %.*s: this level set has no screen %d.",
                   (int)NameBufferSize, name, h.screenNumber);
        return -1;
    }
    // Values the game only adds to are brought into a range where no screen's
    // worth of additions can overflow them.
    h.score = clamp_count(h.score, -ScoreLimit, ScoreLimit);
    state.diamondsNeeded = clamp_count(state.diamondsNeeded, 0, CountLimit);
    state.diamondsCollected = clamp_count(state.diamondsCollected, 0, CountLimit);
    std::vector<MonsterRecord> monsters;
    size_t at = BodyStart;
    for (int i = 0; i < h.count; i++, at += MonsterRecordBytes) {
        if (size < at + MonsterRecordBytes) {
            set_notice(notice, FileNotice::MessageBox, "Monster read error");
            return -1;
        }
        monsters.push_back(get_monster(data.data() + at));
        if (!monster_playable(monsters.back())) {
            report(notice, "Read error on %s", name);
            return -1;
        }
    }
    // The rest is the name line, its line feed included.
    char screenName[ScreenNameSize];
    memcpy(screenName, ScreenName, sizeof screenName);
    if (at >= size) {
        screenName[0] = '#';  // no name: the screen counts as nameless
    } else {
        int n = 0;
        while (at < size && n < ScreenNameMax) {
            char c = (char)data[at++];
            screenName[n++] = c;
            if (c == '\n') break;
        }
        screenName[n] = 0;
    }
    // The recording from the screen's start, when the file has one.
    std::vector<char> keys;
    // A file cut right after its records or its name has none.
    const bool hasKeys = (h.flags & KeysFollow) != 0 && at < size;
    if (hasKeys) {
        int n = size >= at + 4 ? get32(data.data() + at) : -1;
        at += 4;
        if (n < 0 || n > RecordBufferSize || size < at + n) {
            report(notice, "Read error on %s", name);
            return -1;
        }
        keys.assign(data.begin() + at, data.begin() + at + n);
        for (char b : keys)
            if (!recordable_byte(b)) {
                report(notice, "Read error on %s", name);
                return -1;
            }
    }
    if (!reserve_monster_nodes(h.count)) {
        set_notice(notice, FileNotice::MessageBox, "Monster alloc error");
        return -1;
    }

    // Everything is read and checked: install it.
    memcpy(ScreenGrid, grid, sizeof grid);
    *explorer = state;
    clear_monster_list();
    for (const MonsterRecord &m : monsters) {
        BabyMonster *node = add_baby_monster(m.x, m.y);  // reserved above, cannot fail
        node->x = m.x;
        node->y = m.y;
        node->dx = m.dx;
        node->dy = m.dy;
        node->under = m.under;
    }
    memcpy(ScreenName, screenName, sizeof screenName);
    if (hasKeys) {
        memset(RecordBuffer, 0, RecordBufferSize);
        if (!keys.empty()) memcpy(RecordBuffer, keys.data(), keys.size());
        RecordPos = RecordEnd = (int)keys.size();
        PlayMode = KeyboardMode;
        PlaybackAvailable = 0;
    }
    *screenNumber = h.screenNumber;
    *score = h.score;
    *audio = h.audio;
    *movesLeft = h.movesLeft;
    return 0;
}
