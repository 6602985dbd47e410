// SPDX-License-Identifier: GPL-2.0-or-later
// fuzz_music: any bytes as the music list. Every entry stays a short string and
// every screen number, however large or small, gets a track name or none.
#include <climits>
#include <cstring>

#include "fuzz/support.h"
#include "config/music.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzz_start();
    fuzz_write_file(MUSIC_LIST_FILE, data, size);
    MusicCount = 0;
    read_music_list();
    FUZZ_CHECK(MusicCount >= 0 && MusicCount <= MusicListMax, "music count outside the list");
    for (int i = 0; i < MusicCount; i++)
        FUZZ_CHECK(memchr(MusicList[i], 0, MusicNameMax + 1) != nullptr, "an entry is not terminated");
    const int levels[] = {INT_MIN, -5, 0, 1, 2, 19, 20, 21, 1000, INT_MAX};
    for (int level : levels) {
        char path[64];
        int r = music_track_path(level, path, sizeof path);
        FUZZ_CHECK(r == 0 || path[0] == 0, "no track but a path");
        FUZZ_CHECK(memchr(path, 0, sizeof path) != nullptr, "the path is not terminated");
    }
    return 0;
}
