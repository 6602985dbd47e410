// SPDX-License-Identifier: GPL-2.0-or-later
// playfield.h: drawing the ScreenGrid on the playfield bitmap and showing it
// (draw_cell, draw_grid, refresh_playfield and clear_below_playfield are the
// engine's, in present/present.h).
#pragma once
#include "present/present.h"

void show_full_view(void);
// Makes the next full-view refresh copy the whole field (something other than
// the playfield drew over it without the player taking a key).
void invalidate_playfield_view(void);
void show_zoomed_view(void);
