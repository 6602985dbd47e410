// SPDX-License-Identifier: GPL-2.0-or-later
// window.h: the game's picture and the window that shows it enlarged.
//
// The game draws exactly as it would on a window of its display mode (640 x 480
// or 320 x 240, or the 320 x 240 cover): into a picture of that size, which
// `screen` names while it is up. The window is that picture enlarged by a whole
// number, every picture pixel a square block of window pixels (no smoothing),
// so a modern desktop shows the game at a size a player can read. At scale 1
// there is no picture: `screen` is the window itself, exactly as before.
#pragma once
#include <allegro.h>

#include "platform/atomic_file.h"

// The player's window choices, kept between starts in display.ini beside
// delvallg.ini (whose reader would take any line it does not know for vga):
// the scale (0 automatic, else 1 to MaxWindowScale, held to what fits) and the
// borderless full-screen window (F11 or Alt+Enter).
struct WindowChoices {
    int scale = 0;
    bool fullscreen = false;
};
extern WindowChoices WindowPrefs;
#define WINDOW_CHOICES_FILE "display.ini"
// Reads display.ini, if there is one (unknown lines and values are ignored).
void read_window_choices(void);
// Writes it; 0, or -1 with the system's reason.
int write_window_choices(char reason[WriteReasonSize]);

// The environment variable that forces the scale (a whole number from 1).
#define SCALE_VARIABLE "DELVIRK_SCALE"
enum { MaxWindowScale = 8 };

// The scale for a picture of width x height: DELVIRK_SCALE when it holds a whole
// number from 1 to MaxWindowScale, else the player's scale where it fits, else
// the largest whole number at which the window fits the desktop's work area
// (at least 1).
int window_scale_for(int width, int height);
// That largest fitting scale.
int largest_window_scale(int width, int height);
// Was the scale forced to 1 (today's windows exactly, the cover in its own
// 320 x 240 window)?
bool window_scale_forced_to_one(void);

// Shows a picture of width x height in a window scale times its size (or, with
// the full-screen choice, in a window of the whole screen at the largest whole
// scale, centred on black), setting a new window mode only when the window
// changes. A picture of the size already shown is kept, with the palette.
// Returns 0, or the library's failure with allegro_error saying why (the old
// window is gone then).
int open_picture_window(int width, int height, int scale);
// F11 / Alt+Enter: the full-screen choice flipped and the window opened again
// for the same picture. Returns what open_picture_window returns.
int toggle_fullscreen(void);
// The window opened again at the scale the choices now give.
int rescale_window(void);
// Hands the library its own screen back: before any other mode change and
// before the library shuts down.
void close_picture_window(void);
// Closes the window for the library's text mode (before leaving the game).
void leave_window_mode(void);

// Copies what changed in the picture since it was last shown onto the window.
void show_picture(void);

// The picture is enlarged onto the window a band of rows at a time, through
// one reused band bitmap as wide as the window and this many picture rows high
// (scale times as many window rows): a whole window-sized copy would cost a
// byte per window pixel, 4.7 MiB at 640 x 480 enlarged 4 times.
enum { EnlargeBandRows = 16 };

// What show_picture does, on any bitmaps: finds the rectangle in which `picture`
// differs from `last` (all of it when `whole`), enlarges it band by band through
// `band` (window wide, a whole number of scale rows high) onto `window`, and
// brings `last` up to date. The enlarged picture lands at (ox, oy) of the window.
void copy_picture_changes(BITMAP *picture, BITMAP *last, BITMAP *band, BITMAP *window, int scale, bool whole,
                          int ox = 0, int oy = 0);
// The enlargement itself, on memory bitmaps: copies the picture's rectangle
// (x, y, w, h) scale times enlarged onto `to` at (x * scale, toRow).
void enlarge_rect(BITMAP *picture, BITMAP *to, int scale, int x, int y, int w, int h, int toRow);
