// SPDX-License-Identifier: GPL-2.0-or-later
// music.h: the music list read from ./mids/index and the choice of a screen's
// track from it. What plays the track is the presentation's (start_music).
#pragma once
#include <cstddef>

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

// A track the player added (not in the manifest) goes to the library's MIDI
// loader as it is, and that loader trusts the chunk lengths it reads: a track
// is loadable when it is a regular file of at most TrackFileMax bytes made of a
// header chunk ("MThd", 6 bytes, at most MidiTracksMax tracks) and track chunks
// ("MTrk") whose lengths all lie within the file.
enum { TrackFileMax = 1 << 22, MidiTracksMax = 32 };
bool track_file_loadable(const char *path);
bool track_bytes_loadable(const unsigned char *data, size_t size);
