// playfield.h: drawing the ScreenGrid on the playfield bitmap and showing it.
#pragma once
#include "screen/grid.h"

extern int FullView;  // 1 whole field 1:1, 0 zoomed window around the target cell

// Draws one cell on the playfield bitmap (not the display).
void draw_cell(int row, int column, char symbol);
// Chooses the background tile for CurrentScreen, draws every cell, refreshes.
void draw_grid(const char (*grid)[GridRowBytes]);
// Shows the playfield in the current view.
void refresh_playfield(void);
void show_full_view(void);
// Makes the next full-view refresh copy the whole field (something other than
// the playfield drew over it without the player taking a key).
void invalidate_playfield_view(void);
void show_zoomed_view(void);
// Clears the band below the full view that the zoomed view covers.
void clear_below_playfield(void);
// Sprite object of the background tile for a screen: 23 + screen mod 5.
int background_tile(int screenNumber);
