// SPDX-License-Identifier: GPL-2.0-or-later
// gfx_fixture.h: the library without a display, for drawing tests on memory bitmaps.
//
// GfxTest puts the presentation into the state of a running game in one display
// mode: `screen` is a memory bitmap of the mode's size, ScaleFactor, CellSize and
// GameFont are set, SpriteData is a synthetic sprite set whose pixels tell the
// objects apart (and show which way a tile was flipped), the off-screen bitmaps
// exist and are clear, and the keyboard is a script (`keys`). GameFont is the real
// game font when <game>/dat/fonts.dat is built, the library's built-in font
// otherwise; tests compare text by drawing the expected string themselves.
#pragma once
#include <allegro.h>
#include <gtest/gtest.h>

#include "platform/scripted.h"

// Starts the library with SYSTEM_NONE, once per process.
void gfx_start_library(void);

// The synthetic sprite set, `cellSize` pixels a side, laid out as the game's
// sprite files: objects 0-15 and 17-22 cell sprites, 16 the palette, 23-27 tiles.
//  - cell sprite n: colour sprite_colour(n) inside a transparent 1-pixel frame;
//    object 6 (the empty cell) is transparent but for its bottom-right pixel;
//  - tile t: colour tile_colour(t), with tile_marker(t) at its top-left pixel
//    only, so the marker's corner tells the flip.
// It is built the way the library's loader builds one, so unload_datafile frees it.
DATAFILE *make_synthetic_sprites(int cellSize);
int sprite_colour(int object);  // 100 + object
int tile_colour(int object);    // 150 + object
int tile_marker(int object);    // 200 + object

// The game font of a mode (object 0 or 1 of the built fonts.dat), or the
// library's font when fonts.dat is not built. Loaded once, kept for the process.
FONT *fixture_font(int scale);
bool real_fonts_built(void);

struct PixelRect {
    int left, top, right, bottom;  // inclusive; left > right when empty
    bool operator==(const PixelRect &o) const {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
};
std::ostream &operator<<(std::ostream &os, const PixelRect &r);

// The smallest rectangle holding every pixel of colour c on b.
PixelRect bounding_box(BITMAP *b, int colour);
// Does every pixel of the rectangle have colour c?
bool rect_filled(BITMAP *b, PixelRect r, int colour);
// Number of pixels of colour c in the rectangle (clipped to b).
int count_colour(BITMAP *b, PixelRect r, int colour);
// Does b show `text` at (x, y) in `colour`, drawn with f over `background`
// (a solid colour: the text background, or what lay under transparent text)?
// Compares the text's whole cell box pixel by pixel.
bool shows_text(BITMAP *b, FONT *f, const char *text, int x, int y, int colour, int background);
// The library's current text background (text_mode), read without changing it.
int current_text_mode(void);

class GfxTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Switches every global of the presentation to display mode `scale` (1 or 2)
    // with fresh bitmaps cleared to colour 0 and a fresh synthetic sprite set.
    void set_mode(int scale);
    void free_mode(void);

    ScriptedPlatform keys;
    DATAFILE *synthetic = nullptr;
};
