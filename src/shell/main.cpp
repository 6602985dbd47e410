// SPDX-License-Identifier: GPL-2.0-or-later
// main.cpp: the game's entry point: the start-up in its fixed order, then the
// screen sequence until the player leaves on the death screen.
#include "config/music.h"
#include "config/settings.h"
#include "present/present.h"
#include "engine/recording.h"
#include "platform/atomic_file.h"
#include "play/play.h"
#include "screen/grid.h"
#include "shell/shell.h"
#include "ui/display.h"
#include "ui/startup.h"

#include <allegro.h>
#include <cstdlib>

int main(int argc, char **argv) {
    allocate_record_buffer();
    keep_level_of(&CurrentScreen);
    int status = handle_command_line(argc, argv);
    if (status >= 0) return status;
    take_key_letters(getenv("NEWKEYS"));
    // The launcher names the installed data it linked into the game directory.
    set_installed_data(getenv("DELVIRK_DATA"));
    remove_stale_writes();
    // The display first: without one the first-run question would be asked
    // and its answer thrown away.
    if (start_library() != 0) return 1;
    read_settings();
    if (PlayedScreenFile[0]) {
        // The designer's file is screen 1 of a set of one; the settings file
        // keeps its own starting level.
        LevelBeforePlayedFile = Settings.level;
        keep_level_of(&LevelBeforePlayedFile);
        Settings.level = CurrentScreen = 1;
    }
    read_music_list();

    show_title();
    set_game_display();
    create_offscreen_bitmaps();
    load_resources(Settings.sprite);
    PlayMode = KeyboardMode;
    // A starting level the set does not have: the sequence starts screen 1 and
    // its music.
    if (Settings.midi != 0 && screen_file_exists(Settings.level)) start_music(Settings.level);

    run_screen_sequence(play_screen);
    leave_game();
}
END_OF_MAIN()
