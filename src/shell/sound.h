// sound.h: background music and sound effects.
//
// The engine raises effects with play_sound only while the audio setting is on;
// play_sound itself does not test it. Music follows the midi setting.
#pragma once

enum SoundEffect {
    MonsterKilled = 0,
    TimeCapsule = 1,
    DiamondTaken = 2,
    ArrowHit = 3,
    MonsterCatch = 4,
    LandmineBlast = 5,
    BoulderHit = 6,
    BabyMonsterCatch = 7,
    ScreenCompleted = 8,
    MonsterCaged = 9,
    ArrowStep = 10,
    BoulderStep = 11,
    OutOfMoves = 12,
    TeleportArrival = 13,
    SoundEffectCount = 14
};

enum { MusicListMax = 20, MusicNameMax = 31 };
extern char MusicList[MusicListMax][MusicNameMax + 1];
extern int MusicCount;

// The loaded MIDI track (the cover track during start-up, then the screen track)
// and whether it is a screen track that start_music/stop_music own and free.
extern struct MIDI *CurrentMidi;
extern int MusicLoaded;

#define MUSIC_LIST_FILE "./mids/index"

// Reads ./mids/index into MusicList (before the library starts).
void read_music_list(void);
// The path "./mids/<name>" of the track for a level: entry (level - 1) mod count.
// Returns 0, or -1 when there is no track to play (an empty list, or a level
// below 1); path is then left empty.
int music_track_path(int level, char *path, int size);
// Plays sound effect n once.
void play_sound(int n);
// Frees the current screen track and plays the one for the level setting.
void start_music(void);
// Stops and frees the current screen track.
void stop_music(void);
