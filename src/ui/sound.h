// SPDX-License-Identifier: GPL-2.0-or-later
// sound.h: the library's side of music and sound effects (play_sound,
// start_music and stop_music are in present/present.h).
#pragma once
#include "config/music.h"
#include "present/present.h"

// The loaded MIDI track (the cover track during start-up, then the screen track)
// and whether it is a screen track that start_music/stop_music own and free.
extern struct MIDI *CurrentMidi;
extern int MusicLoaded;
