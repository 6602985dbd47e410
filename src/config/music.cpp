// music.cpp: the music list, MusicList and MusicCount, read once at
// start-up from ./mids/index, and the choice of a screen's track from it.
//
// Written here only; the game's start_music and the headless twin read it.
#include "config/music.h"

#include "platform/regular_file.h"

#include <cctype>
#include <cstdio>
#include <cstring>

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
