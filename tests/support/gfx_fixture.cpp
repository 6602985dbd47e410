// SPDX-License-Identifier: GPL-2.0-or-later
// gfx_fixture.cpp: the library without a display, a synthetic sprite set and
// pixel helpers for the drawing tests.
#include "support/gfx_fixture.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ostream>

#include "engine/recording.h"
#include "platform/platform.h"
#include "engine/state.h"
#include "ui/display.h"
#include "config/settings.h"
#include "ui/playfield.h"

#ifndef GAME_DIR
// Runs Allegro without a display and puts the drawing globals into one display mode, on memory
// bitmaps that tests can read back pixel by pixel. SetUp resets the settings and game state, then
// set_mode frees what the last mode left and builds new bitmaps and a datafile of plain coloured
// sprites; TearDown frees them again. The pixel helpers work on whichever bitmap they are given
// and keep no state.
#define GAME_DIR "."
#endif

namespace {

bool started = false;
// Kept apart from builtFonts so that a missing file or a failed load is remembered too, and tried
// only once.
bool fontsTried = false;
DATAFILE *builtFonts = nullptr;

}  // namespace

void gfx_start_library(void) {
    if (started) return;
    // Without a display: memory bitmaps, text and datafiles work; the timer must
    // not be installed (it crashes with SYSTEM_NONE), so rest() returns at once.
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) {
        fprintf(stderr, "gfx_fixture: install_allegro failed: %s\n", allegro_error);
        abort();
    }
    set_color_depth(8);
    started = true;
}

// With the objects numbered 0 to 27, sprites get colours 100 to 122, tiles 173 to 177 and markers
// 223 to 227, so no two objects share a colour and none uses 0.
int sprite_colour(int object) { return 100 + object; }
int tile_colour(int object) { return 150 + object; }
int tile_marker(int object) { return 200 + object; }

DATAFILE *make_synthetic_sprites(int cs) {
    gfx_start_library();
    // malloc'd like the loader's own objects, so unload_datafile can free it.
    DATAFILE *d = (DATAFILE *)calloc(SpriteObjectCount + 1, sizeof(DATAFILE));
    for (int n = 0; n < SpriteObjectCount; n++) {
        if (n == PaletteObject) {
            RGB *pal = (RGB *)malloc(sizeof(PALETTE));
            for (int i = 0; i < 256; i++) {
                // Components stay within Allegro's 0 to 63. Entry 10, for example, becomes (10, 6,
                // 2).
                pal[i].r = (unsigned char)(i % 64);
                pal[i].g = (unsigned char)((i * 7) % 64);
                pal[i].b = (unsigned char)((i * 13) % 64);
                pal[i].filler = 0;
            }
            d[n].dat = pal;
            d[n].type = DAT_PALETTE;
            d[n].size = sizeof(PALETTE);
            continue;
        }
        BITMAP *b = create_bitmap_ex(8, cs, cs);
        if (n >= FirstTileObject && n < OpenExitObject) {
            clear_to_color(b, tile_colour(n));
            // A horizontal flip moves this pixel to (cs - 1, 0), a vertical one to (0, cs - 1).
            putpixel(b, 0, 0, tile_marker(n));
        } else if (n == 6) {
            clear_to_color(b, 0);
            putpixel(b, cs - 1, cs - 1, sprite_colour(n));
        } else {
            clear_to_color(b, 0);
            // With 16-pixel cells this fills 1 to 14 each way; the frame stays colour 0, which
            // Allegro skips when drawing an 8-bit sprite.
            rectfill(b, 1, 1, cs - 2, cs - 2, sprite_colour(n));
        }
        d[n].dat = b;
        d[n].type = DAT_BITMAP;
        d[n].size = cs * cs;
    }
    // unload_datafile walks the array until it meets DAT_END, which is why one entry more than the
    // objects was allocated.
    d[SpriteObjectCount].type = DAT_END;
    return d;
}

bool real_fonts_built(void) {
    if (!fontsTried) {
        fontsTried = true;
        gfx_start_library();
        if (exists(GAME_DIR "/dat/fonts.dat")) builtFonts = load_datafile(GAME_DIR "/dat/fonts.dat");
    }
    return builtFonts != nullptr;
}

FONT *fixture_font(int scale) {
    if (!real_fonts_built()) return font;
    // The font still belongs to builtFonts, so callers must not destroy it.
    return (FONT *)builtFonts[scale == 2 ? 1 : 0].dat;
}

std::ostream &operator<<(std::ostream &os, const PixelRect &r) {
    return os << "(" << r.left << ", " << r.top << ")-(" << r.right << ", " << r.bottom << ")";
}

PixelRect bounding_box(BITMAP *b, int colour) {
    // Starts inside out, so the first match sets all four sides: a lone pixel at (3, 5) gives (3,
    // 5)-(3, 5), and no match leaves left above right.
    PixelRect r = {b->w, b->h, -1, -1};
    for (int y = 0; y < b->h; y++)
        for (int x = 0; x < b->w; x++)
            if (getpixel(b, x, y) == colour) {
                if (x < r.left) r.left = x;
                if (y < r.top) r.top = y;
                if (x > r.right) r.right = x;
                if (y > r.bottom) r.bottom = y;
            }
    return r;
}

int count_colour(BITMAP *b, PixelRect r, int colour) {
    int n = 0;
    for (int y = r.top; y <= r.bottom; y++)
        for (int x = r.left; x <= r.right; x++)
            if (x >= 0 && y >= 0 && x < b->w && y < b->h && getpixel(b, x, y) == colour) n++;
    return n;
}

bool rect_filled(BITMAP *b, PixelRect r, int colour) {
    // The area is not clipped, so a rectangle reaching off the bitmap is never filled. Nor is the
    // empty box of an 8 by 8 bitmap, (8, 8)-(-1, -1): 0 pixels against -8 * -8 = 64.
    return count_colour(b, r, colour) == (r.right - r.left + 1) * (r.bottom - r.top + 1);
}

bool shows_text(BITMAP *b, FONT *f, const char *text, int x, int y, int colour, int background) {
    int w = text_length(f, text), h = text_height(f);
    BITMAP *want = create_bitmap_ex(8, w, h);
    clear_to_color(want, background);
    textout_ex(want, f, text, 0, 0, colour, -1);
    bool same = true;
    for (int j = 0; j < h && same; j++)
        for (int i = 0; i < w && same; i++) {
            int px = x + i, py = y + j;
            if (px < 0 || py < 0 || px >= b->w || py >= b->h) continue;  // clipped
            same = getpixel(b, px, py) == getpixel(want, i, j);
        }
    destroy_bitmap(want);
    return same;
}

int current_text_mode(void) {
    // text_mode returns the mode it replaces, so reading it means setting one and putting the old
    // one back.
    int mode = text_mode(0);
    text_mode(mode);
    return mode;
}

void GfxTest::SetUp() {
    gfx_start_library();
    platform_use_script(&keys);
    Settings = SettingsRecord();
    Game = GameState();
    CurrentScreen = 1;
    PlaybackAvailable = 0;
    reset_presentation_state();
    // Comes after the Settings reset, because it writes Settings.vga and reads Settings.sprite.
    set_mode(1);
}

void GfxTest::TearDown() {
    free_mode();
    // The script is a member of this fixture, so the platform has to leave it before the fixture
    // is destroyed.
    platform_use_terminal();
}

void GfxTest::free_mode(void) {
    // The code under test may have replaced SpriteData (unloading ours).
    if (SpriteData) unload_datafile(SpriteData);
    // synthetic is only a second pointer to the set made by set_mode; freeing goes through
    // SpriteData alone, or the set could be freed twice.
    SpriteData = synthetic = nullptr;
    if (PlayfieldBitmap) destroy_bitmap(PlayfieldBitmap);
    if (KeyBarBitmap) destroy_bitmap(KeyBarBitmap);
    PlayfieldBitmap = KeyBarBitmap = nullptr;
    if (screen) destroy_bitmap(screen);
    // Cleared pointers let this run again at once, as it does when TearDown follows a set_mode.
    screen = nullptr;
}

void GfxTest::set_mode(int scale) {
    free_mode();
    ScaleFactor = scale;
    Settings.vga = scale;
    CellSize = scale == 2 ? 8 : 16;
    GameFont = fixture_font(scale);
    FontData = nullptr;
    screen = create_bitmap_ex(8, 640 / scale, 480 / scale);
    clear_to_color(screen, 0);
    // Holds 40 by 16 cells of 16 pixels. The size is the same at scale 2, where 8-pixel cells
    // cover only 320 by 128 of it.
    PlayfieldBitmap = create_bitmap_ex(8, 640, 256);
    KeyBarBitmap = create_bitmap_ex(8, 640, 40);
    clear_to_color(PlayfieldBitmap, 0);
    clear_to_color(KeyBarBitmap, 0);
    synthetic = SpriteData = make_synthetic_sprites(CellSize);
    LoadedSpriteSet = Settings.sprite;
    text_mode(0);  // the game starts with a solid colour-0 text background
}
