// SPDX-License-Identifier: GPL-2.0-or-later
// fuzz_settings: any bytes as delvallg.ini. Reading never fails; writing what
// was read and reading that back gives the same settings.
#include <cstring>

#include "fuzz/support.h"
#include "config/settings.h"
#include "config/settings.h"

namespace {
// Compares field by field, so a field added to SettingsRecord escapes the round-trip check until
// it is added here too.
bool same(const SettingsRecord &a, const SettingsRecord &b) {
    return a.level == b.level && a.sprite == b.sprite && a.audio == b.audio && a.pause1 == b.pause1 &&
           a.pause2 == b.pause2 && a.directory == b.directory && a.midi == b.midi && a.vga == b.vga;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzz_start();
    fuzz_write_file(SETTINGS_FILE_NAME, data, size);
    // Settings is global and outlives one input, so it goes back to its defaults before the first
    // read.
    Settings = SettingsRecord();
    read_settings();
    const SettingsRecord first = Settings;
    const int firstScreen = CurrentScreen;
    FUZZ_CHECK(Settings.vga == 1 || Settings.vga == 2, "vga outside 1..2");
    for (int toggle : {Settings.sprite, Settings.audio, Settings.directory, Settings.midi})
        FUZZ_CHECK(toggle == 0 || toggle == 1, "a toggle is neither 0 nor 1");
    FUZZ_CHECK(Settings.pause1 >= 0 && Settings.pause1 <= PauseMax, "pause1 outside the menu's range");
    FUZZ_CHECK(Settings.pause2 >= 0 && Settings.pause2 <= PauseMax, "pause2 outside the menu's range");

    char reason[WriteReasonSize];
    FUZZ_CHECK(write_settings(reason) == 0, "the settings could not be written");
    // Without this reset, a value missing from the written file would survive from the first read
    // and still compare equal.
    Settings = SettingsRecord();
    Settings.level = 777;  // so that a value the file lost shows
    CurrentScreen = -1;
    read_settings();
    FUZZ_CHECK(same(first, Settings), "writing and reading back changed the settings");
    // Binding only if the first read left CurrentScreen equal to the level: with both at 7, the
    // second read must bring it from -1 to 7, but with screen 3 and level 7 any result passes.
    FUZZ_CHECK(CurrentScreen == firstScreen || firstScreen != first.level,
               "the starting screen did not follow the level setting");
    return 0;
}
