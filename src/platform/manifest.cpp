// SPDX-License-Identifier: GPL-2.0-or-later
// manifest.cpp: the checksum and the manifest lookup. The manifest is read once
// and kept; each check reads its file whole.
#include "platform/manifest.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <map>
#include <sys/stat.h>

#include "platform/regular_file.h"

namespace {

// Checks data files against the sizes and checksums in the manifest. The first lookup reads the
// manifest into a map held in file-level state, and later lookups use that map until it is
// forgotten. A check finds the entry under the normalised name, compares the size cheaply with
// stat, and only then streams the file through DataChecksum. That class gives the same result
// however its input is split, so a whole buffer and a file read in chunks agree.
struct Entry {
    long long size;
    uint64_t sum;
};

bool loaded = false;
bool manifestRead = false;  // the manifest was there and read
std::map<std::string, Entry> entries;

std::string plain_name(const char *name) {
    while (name[0] == '.' && name[1] == '/') name += 2;
    return name;
}

void load_manifest(void) {
    if (loaded) return;
    // Set before the open, so a missing manifest is not tried again at each lookup, only after
    // forget_data_manifest.
    loaded = true;
    entries.clear();
    manifestRead = false;
    FILE *f = open_regular_file(DATA_MANIFEST_FILE);
    if (!f) return;
    manifestRead = true;
    char name[256];
    long long size;
    uint64_t sum;
    // A handful of lines; anything beyond a few thousand is not this game's.
    for (int line = 0; line < 4096 && fscanf(f, "%255s %lld %" SCNx64, name, &size, &sum) == 3; line++)
        entries[name] = Entry{size, sum};
    fclose(f);
}

}  // namespace

namespace {

const uint64_t Prime = 0x100000001b3ull;

uint64_t step(uint64_t state, uint64_t word) {
    // Multiplication carries only upwards, so the shift brings the high bits back down into the
    // low half.
    state = (state ^ word) * Prime;
    return state ^ (state >> 32);
}

// A word as its bytes in file order, least significant first, on any machine.
uint64_t word_at(const unsigned char *p) {
    uint64_t w;
    memcpy(&w, p, sizeof w);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    w = __builtin_bswap64(w);
#endif
    return w;
}

}  // namespace

void DataChecksum::add_blocks(const unsigned char *p, size_t blocks) {
    uint64_t a = lane[0], b = lane[1], c = lane[2], d = lane[3];
    for (size_t i = 0; i < blocks; i++, p += BlockBytes) {
        a = step(a, word_at(p));
        b = step(b, word_at(p + 8));
        c = step(c, word_at(p + 16));
        d = step(d, word_at(p + 24));
    }
    lane[0] = a, lane[1] = b, lane[2] = c, lane[3] = d;
}

// Bytes short of a 32-byte block wait in carry for the next call. Adding 70 bytes runs two blocks
// and carries 6; adding 30 more takes 26 to fill that block, runs it and carries 4.
void DataChecksum::add(const unsigned char *data, size_t size) {
    total += size;
    if (carried > 0) {
        size_t n = BlockBytes - carried < size ? BlockBytes - carried : size;
        memcpy(carry + carried, data, n);
        carried += n;
        data += n;
        size -= n;
        if (carried < BlockBytes) return;
        add_blocks(carry, 1);
        carried = 0;
    }
    add_blocks(data, size / BlockBytes);
    carried = size % BlockBytes;
    memcpy(carry, data + size - carried, carried);
}

// Changes no state, so more data may be added afterwards.
uint64_t DataChecksum::value(void) const {
    // The bytes short of a block, then the lanes and the length, one step each.
    uint64_t sum = total;
    for (size_t i = 0; i < carried; i++) sum = step(sum, carry[i]);
    for (uint64_t l : lane) sum = step(sum, l);
    return step(sum, total);
}

uint64_t data_checksum(const unsigned char *data, size_t size) {
    DataChecksum sum;
    sum.add(data, size);
    return sum.value();
}

bool file_checksum(const char *path, uint64_t *sum, long long *size) {
    FILE *f = open_regular_file(path);
    if (!f) return false;
    unsigned char buffer[65536];
    DataChecksum s;
    long long total = 0;
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, f)) > 0) {
        s.add(buffer, n);
        total += (long long)n;
    }
    // fread returns 0 both at the end and on an error; only ferror tells them apart.
    bool ok = !ferror(f);
    fclose(f);
    *sum = s.value();
    *size = total;
    return ok;
}

bool data_file_intact(const char *name) {
    load_manifest();
    auto e = entries.find(plain_name(name));
    if (e == entries.end()) return false;
    struct stat st;
    if (stat(name, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size != e->second.size) return false;
    uint64_t sum;
    long long size;
    // The size is compared again because the file may have changed between stat and the read.
    return file_checksum(name, &sum, &size) && size == e->second.size && sum == e->second.sum;
}

const char *data_file_problem(const char *name) {
    // This call also loads the manifest, so manifestRead is current for the next test.
    if (data_file_intact(name)) return nullptr;
    if (!manifestRead) return DATA_MANIFEST_FILE " is missing or cannot be read";
    if (!data_file_listed(name)) return DATA_MANIFEST_FILE " does not list it";
    struct stat st;
    if (stat(name, &st) != 0) return "it is missing";
    return "it is not the file the build made";
}

bool data_file_listed(const char *name) {
    load_manifest();
    return entries.count(plain_name(name)) > 0;
}

// The old entries stay in the map until the next lookup, when load_manifest clears them.
void forget_data_manifest(void) { loaded = false; }

std::string manifest_line(const char *name, long long size, uint64_t sum) {
    char line[400];
    // The name is normalised as in the lookups, so the line is found again with or without a
    // leading "./".
    snprintf(line, sizeof line, "%s %lld %016" PRIx64 "\n", plain_name(name).c_str(), size, sum);
    return line;
}
