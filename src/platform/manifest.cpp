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

uint64_t data_checksum(const unsigned char *data, size_t size, uint64_t state) {
    for (size_t i = 0; i < size; i++) {
        state ^= data[i];
        state *= 0x100000001b3ull;
    }
    return state;
}

bool file_checksum(const char *path, uint64_t *sum, long long *size) {
    FILE *f = open_regular_file(path);
    if (!f) return false;
    unsigned char buffer[65536];
    uint64_t s = 0xcbf29ce484222325ull;
    long long total = 0;
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, f)) > 0) {
        s = data_checksum(buffer, n, s);
        total += (long long)n;
    }
    bool ok = !ferror(f);
    fclose(f);
    *sum = s;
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
    return file_checksum(name, &sum, &size) && size == e->second.size && sum == e->second.sum;
}

const char *data_file_problem(const char *name) {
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

void forget_data_manifest(void) { loaded = false; }

std::string manifest_line(const char *name, long long size, uint64_t sum) {
    char line[400];
    snprintf(line, sizeof line, "%s %lld %016" PRIx64 "\n", plain_name(name).c_str(), size, sum);
    return line;
}
