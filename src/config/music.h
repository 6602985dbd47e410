// music.h: the music list read from ./mids/index and the choice of a screen's
// track from it. What plays the track is the presentation's (start_music).
#pragma once

enum { MusicListMax = 20, MusicNameMax = 31 };
extern char MusicList[MusicListMax][MusicNameMax + 1];
extern int MusicCount;

#define MUSIC_LIST_FILE "./mids/index"

// Reads ./mids/index into MusicList (before the library starts).
void read_music_list(void);
// The path "./mids/<name>" of the track for a level: entry (level - 1) mod count.
// Returns 0, or -1 when there is no track to play (an empty list, or a level
// below 1); path is then left empty.
int music_track_path(int level, char *path, int size);
