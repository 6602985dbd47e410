// SPDX-License-Identifier: GPL-2.0-or-later
// music.cpp: the music list, MusicList and MusicCount, read once at
// start-up from ./mids/index, and the choice of a screen's track from it.
//
// Written here only; the game's start_music and the headless twin read it.
#include "config/music.h"

#include "platform/regular_file.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

char MusicList[MusicListMax][MusicNameMax + 1];
int MusicCount = 0;

void read_music_list(void) {
    FILE *f = open_regular_file(MUSIC_LIST_FILE);
    if (!f) return;  // no list: the game plays no screen music
    MusicCount = 0;
    // A read holds at most MusicNameMax characters; a longer line is read in
    // pieces and each piece counts as a line of its own.
    char line[MusicNameMax + 1];
    while (MusicCount < MusicListMax && fgets(line, sizeof line, f)) {
        char *entry = MusicList[MusicCount];
        const char *p = line;
        int n = 0;
        while (*p && !isspace((unsigned char)*p) && n < MusicNameMax) entry[n++] = *p++;
        entry[n] = '\0';  // a line without a word leaves its entry empty
        MusicCount++;
    }
    fclose(f);
}

int music_track_path(int level, char *path, int size) {
    if (size > 0) path[0] = '\0';
    // The index needs a name to choose from and a screen number of 1 or more.
    if (MusicCount <= 0 || level < 1) return -1;
    snprintf(path, (size_t)size, "./mids/%s", MusicList[(level - 1) % MusicCount]);
    return 0;
}

namespace {
unsigned long be32(const unsigned char *p) {
    return (unsigned long)p[0] << 24 | (unsigned long)p[1] << 16 | (unsigned long)p[2] << 8 | p[3];
}
}  // namespace

bool track_bytes_loadable(const unsigned char *data, size_t size) {
    if (size < 14 || memcmp(data, "MThd", 4) != 0 || be32(data + 4) != 6) return false;
    const unsigned tracks = (unsigned)data[10] << 8 | data[11];
    if (tracks < 1 || tracks > MidiTracksMax) return false;
    size_t at = 14;
    for (unsigned t = 0; t < tracks; t++) {
        if (size - at < 8 || memcmp(data + at, "MTrk", 4) != 0) return false;
        const unsigned long length = be32(data + at + 4);
        at += 8;
        if (length > size - at) return false;
        at += length;
    }
    return true;
}

bool track_file_loadable(const char *path) {
    FILE *f = open_regular_file(path);
    if (!f) return false;
    std::vector<unsigned char> data(TrackFileMax + 1);
    size_t size = fread(data.data(), 1, data.size(), f);
    const bool failed = ferror(f) != 0;
    fclose(f);
    return !failed && size <= TrackFileMax && track_bytes_loadable(data.data(), size);
}
