// SPDX-License-Identifier: GPL-2.0-or-later
// fuzz_track: any bytes as a screen track the player added to mids/index (not
// in the manifest): what the game's check lets through, the library's MIDI
// loader reads and what it loads is freed, without a crash, an allocation of
// a size the file does not have, or a read outside what it allocated.
#include <allegro.h>

#include "config/music.h"
#include "fuzz/support.h"
#include "support/gfx_fixture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzz_enter_directory();
    gfx_start_library();
    fuzz_write_file("mids/added.mid", data, size);
    if (!track_file_loadable("mids/added.mid")) return 0;
    MIDI *track = load_midi("mids/added.mid");
    if (track) {
        for (int i = 0; i < MIDI_TRACKS; i++)
            FUZZ_CHECK(track->track[i].len >= 0, "a track of negative length");
        destroy_midi(track);
    }
    return 0;
}
