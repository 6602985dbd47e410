// SPDX-License-Identifier: GPL-2.0-or-later
// startup.h: the start-up steps that need the library, the game window's close
// button and the way out of the game.
#pragma once

// Starts the library, its timer and its sound, and sets the volumes. Returns -1,
// after saying why on the console, when the library cannot start (no X display).
int start_library(void);
// The cover: the first window (320 x 240), the library's keyboard, the cover
// music and the cover picture.
void show_title(void);
// The game display: 640 x 480 when vga is 1, falling back to 320 x 240 (vga 2).
void set_game_display(void);

// The options menu's display item: the game display in the other mode at once
// (its window, font and sprites); the caller draws the attempt again. A mode
// whose sprites cannot be loaded leaves the old one (after the loader's box).
void switch_display_mode(int vga);
// The closing line printed when the game ends.
void print_closing_line(void);
// The screen whose number every way out of the game writes as the next start's
// level (the one being played; main hands it in once).
void keep_level_of(const int *screenNumber);
// The game's way out (settings, text mode, closing line, status 0); also what
// closing the game window does. Does not return.
void leave_game(void);

// Set (to anything) to make the 640 x 480 mode fail, so that tests can take the
// fallback to 320 x 240.
#define REFUSE_640X480_VARIABLE "DELVIRK_TEST_REFUSE_640X480"
