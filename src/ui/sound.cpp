// SPDX-License-Identifier: GPL-2.0-or-later
// sound.cpp: music and sound effects through the library.
//
// Owns CurrentMidi and MusicLoaded. The start-up sequence also uses CurrentMidi for
// the cover track, which it frees itself; from then on the variable holds the
// track of the screen being played. The library plays both from its own
// interrupts; this file only decides what to start and when to free it.
#include "ui/sound.h"

#include "ui/display.h"
#include "config/music.h"
#include "ui/dialogs.h"

#include "platform/manifest.h"
#include "platform/regular_file.h"
#include "platform/platform.h"

#include <allegro.h>
#include <cstdio>

MIDI *CurrentMidi = nullptr;
int MusicLoaded = 0;

// Object n of SampleData, or none when the file holds fewer objects or object n
// is no sample.
static SAMPLE *effect_sample(int n) {
    if (!SampleData || n < 0 || n >= SoundEffectCount) return nullptr;
    for (int i = 0; i <= n; i++)
        if (SampleData[i].type == DAT_END) return nullptr;
    if (SampleData[n].type != DAT_SAMPLE) return nullptr;
    return (SAMPLE *)SampleData[n].dat;
}

void present_play_sound(int n) {
    SAMPLE *s = effect_sample(n);
    // Volume 150 and pan 55 put the effects a little left of centre and below
    // the music; frequency 1000 is the sample's own pitch.
    if (s) play_sample(s, 150, 55, 1000, 0);
}

static void free_screen_track(void) {
    if (MusicLoaded && CurrentMidi) destroy_midi(CurrentMidi);  // stops it first
    if (MusicLoaded) CurrentMidi = nullptr;
    MusicLoaded = 0;
}

void start_music(int level) {
    free_screen_track();
    char path[64];
    if (music_track_path(level, path, (int)sizeof path) != 0) return;
    if (!exists(path)) {
        char text[96];
        snprintf(text, sizeof text, "can't find %s", path);
        message_box(text);
        return;
    }
    // A track the build made must be as it was made; one the player added is
    // loaded when it is a regular file (the library opens what it is given
    // blocking, and a FIFO would hang the game) whose chunks all lie within it
    // (the library's loader trusts their lengths). Either way a file that does
    // not load is named as such.
    if (!is_regular_file(path)) {
        char text[96];
        snprintf(text, sizeof text, "can't load %s: not a regular file", path);
        console_err("%s\n", text);
        message_box(text);
        return;
    }
    const bool listed = data_file_listed(path);
    MIDI *track = (listed ? data_file_intact(path) : track_file_loadable(path)) ? load_midi(path) : nullptr;
    if (!track) {
        char text[96];
        snprintf(text, sizeof text, "can't load %s: the file is damaged", path);
        console_err("%s\n", text);  // a damaged installation, worth a line in the log
        message_box(text);
        return;
    }
    CurrentMidi = track;
    play_midi(CurrentMidi, 0);  // once: silence after the track until the next screen
    MusicLoaded = 1;
}

void stop_music(void) { free_screen_track(); }
