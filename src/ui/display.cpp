// SPDX-License-Identifier: GPL-2.0-or-later
// display.cpp: the cover picture, the off-screen bitmaps and the data files
// of the game display (sprites, fonts, samples).
//
// Owns ScaleFactor, CellSize, GameFont, the two off-screen bitmaps and the loaded
// data files. Everything is made once at start-up in the game mode and lives to
// the end, except SpriteData, which the options menu replaces when the sprite set
// changes. A data file is checked where it enters: one that lacks an object the
// drawing code reads counts as not loaded.
#include "ui/display.h"

#include <allegro/internal/aintern.h>
#include <cstdlib>
#include <string>

#include "platform/manifest.h"
#include "platform/platform.h"
#include "ui/window.h"
#include "ui/dialogs.h"

int ScaleFactor = 1;
int CellSize = 16;
FONT *GameFont = nullptr;
DATAFILE *SpriteData = nullptr, *FontData = nullptr, *SampleData = nullptr;
BITMAP *PlayfieldBitmap = nullptr, *KeyBarBitmap = nullptr;
int LoadedSpriteSet = 0;
void (*StartupFailureExit)(void) = leave_after_startup_failure;
std::string StartupFailureLine;

namespace {

enum { SpriteObjects = SpriteObjectCount, FontObjects = 2, SampleObjects = 14 };

// Does d hold at least n objects, object i of type type(i)?
template <class TypeOf>
bool has_objects(const DATAFILE *d, int n, TypeOf type) {
    for (int i = 0; i < n; i++)
        if (d[i].type == DAT_END || d[i].type != type(i) || !d[i].dat) return false;
    return true;
}

// A sprite file fit for drawing: 28 cell-sized 8-bit sprites and the palette.
bool usable_sprite_set(const DATAFILE *d) {
    if (!has_objects(d, SpriteObjects, [](int i) { return i == PaletteObject ? DAT_PALETTE : DAT_BITMAP; }))
        return false;
    for (int i = 0; i < SpriteObjects; i++) {
        if (i == PaletteObject) continue;
        const BITMAP *b = (const BITMAP *)d[i].dat;
        if (bitmap_color_depth(const_cast<BITMAP *>(b)) != 8 || b->w != CellSize || b->h != CellSize)
            return false;
    }
    return true;
}

// Loads a data file and keeps it only when `usable` accepts it. The library's
// loader trusts its input, so a file is handed to it only when it is exactly
// the one the build made (the manifest's size and checksum).
DATAFILE *load_checked(const char *path, bool (*usable)(const DATAFILE *)) {
    if (!data_file_intact(path)) return nullptr;
    DATAFILE *d = load_datafile(path);
    if (d && !usable(d)) {
        unload_datafile(d);
        d = nullptr;
    }
    return d;
}

bool usable_fonts(const DATAFILE *d) {
    if (!has_objects(d, FontObjects, [](int) { return DAT_FONT; })) return false;
    for (int i = 0; i < FontObjects; i++)
        if (!font_drawable((const FONT *)d[i].dat)) return false;
    return true;
}

bool usable_samples(const DATAFILE *d) {
    return has_objects(d, SampleObjects, [](int) { return DAT_SAMPLE; });
}

// Shows the box and ends the game (or, under a test's hook, returns). The way
// out prints "delvirk: cannot start: " and what (the box's text when none is
// given) on stderr, for the launcher, a desktop or a script: the box is gone
// with the game.
void startup_failure(const std::string &message, const std::string &what = "") {
    StartupFailureLine = "delvirk: cannot start: " + (what.empty() ? message : what);
    early_message_box(message.c_str());
    StartupFailureExit();
}

// "<what> <path>", with why the manifest check refused it, or that the
// library could not use it.
std::string load_failure(const char *what, const char *path) {
    const char *problem = data_file_problem(path);
    return std::string(what) + " " + path + ": " + (problem ? problem : "the library cannot use it");
}

// The failure of the last sprite set that did not load.
std::string SpriteFailure;

std::string sprite_file(int spriteSet);

}  // namespace

// Every character the game draws (1-126, and the library's '^' for any
// other) must have a glyph of a drawable size, or drawing text would read
// through a null or wild pointer.
namespace {
enum { FirstDrawnChar = 1, LastDrawnChar = 126, GlyphMax = 64, RangeMax = 256 };

bool glyph_size_ok(int w, int h) { return w >= 0 && w <= GlyphMax && h > 0 && h <= GlyphMax; }
}  // namespace

bool font_drawable(const FONT *f) {
    if (!f || !f->data || f->height <= 0 || f->height > GlyphMax) return false;
    bool covered[LastDrawnChar + 1] = {false};
    int ranges = 0;
    if (f->vtable == font_vtable_mono) {
        for (const FONT_MONO_DATA *r = (const FONT_MONO_DATA *)f->data; r; r = r->next) {
            if (++ranges > RangeMax || r->begin < 0 || r->end <= r->begin || !r->glyphs) return false;
            for (int c = r->begin; c < r->end; c++) {
                const FONT_GLYPH *g = r->glyphs[c - r->begin];
                if (!g || !glyph_size_ok(g->w, g->h)) return false;
                if (c <= LastDrawnChar) covered[c] = true;
            }
        }
    } else if (f->vtable == font_vtable_color) {
        for (const FONT_COLOR_DATA *r = (const FONT_COLOR_DATA *)f->data; r; r = r->next) {
            if (++ranges > RangeMax || r->begin < 0 || r->end <= r->begin || !r->bitmaps) return false;
            for (int c = r->begin; c < r->end; c++) {
                BITMAP *b = r->bitmaps[c - r->begin];
                if (!b || !glyph_size_ok(b->w, b->h) || bitmap_color_depth(b) != 8) return false;
                if (c <= LastDrawnChar) covered[c] = true;
            }
        }
    } else {
        return false;
    }
    for (int c = FirstDrawnChar; c <= LastDrawnChar; c++)
        if (!covered[c]) return false;
    return true;
}

void show_cover(void (*onShown)(void)) {
    clear_to_color(screen, 0);
    PALETTE palette;
    BITMAP *picture = load_pcx("cover.pcx", palette);
    if (picture) {
        // The palette without the library's wait for a retrace: same pixels.
        set_palette_range(palette, 0, 255, FALSE);
        blit(picture, screen, 0, 0, 0, 0, 320, 240);
        destroy_bitmap(picture);
    }
    if (onShown) onShown();
    read_key();
    clear_to_color(screen, 0);
}

void create_offscreen_bitmaps(void) {
    PlayfieldBitmap = create_bitmap_ex(8, 640, 256);
    if (!PlayfieldBitmap) {
        startup_failure("Not enough memory to create bitmap", "not enough memory for the playfield bitmap");
        return;
    }
    KeyBarBitmap = create_bitmap_ex(8, 640, 40);
    if (!KeyBarBitmap) {
        startup_failure("Not enough memory to create bitmap", "not enough memory for the key bar bitmap");
        return;
    }
    clear_to_color(PlayfieldBitmap, 0);
    clear_to_color(KeyBarBitmap, 0);
}

void load_resources(int spriteSet) {
    CellSize = ScaleFactor == 2 ? 8 : 16;
    load_sprites(spriteSet);
    FontData = load_checked("dat/fonts.dat", usable_fonts);
    if (!FontData) {
        startup_failure(load_failure("unable to load file", "dat/fonts.dat"));
        return;
    }
    GameFont = (FONT *)FontData[ScaleFactor == 2 ? 1 : 0].dat;
    SampleData = load_checked("dat/samples.dat", usable_samples);
    if (!SpriteData) {
        // load_sprites has shown its box already.
        StartupFailureLine = "delvirk: cannot start: " + SpriteFailure;
        StartupFailureExit();
        return;
    }
    if (!SampleData) {
        startup_failure(load_failure("unable to load file", "dat/samples.dat"));
        return;
    }
    set_palette_range((RGB *)SpriteData[PaletteObject].dat, 0, 255, FALSE);
}

// The new set is loaded beside the old one and replaces it only when it loaded
// whole: a set that fails to load from the options menu leaves the game drawing
// with the set it had, instead of with no sprites at all. LoadedSpriteSet always
// names the set actually in SpriteData, so the options menu tries again next time.
namespace {
// The sprite file of the chosen set at the display's size.
std::string sprite_file(int spriteSet) {
    static const char *const files[2][2] = {
        {"dat/delvspr0.dat", "dat/vgaspr0.dat"},
        {"dat/delvspr1.dat", "dat/vgaspr1.dat"},
    };
    return files[spriteSet == 0 ? 0 : 1][ScaleFactor == 2 ? 1 : 0];
}
}  // namespace

int load_sprites(int spriteSet) {
    DATAFILE *loaded = load_checked(sprite_file(spriteSet).c_str(), usable_sprite_set);
    if (!loaded) {
        SpriteFailure = load_failure("unable to load file", sprite_file(spriteSet).c_str());
        early_message_box(SpriteFailure.c_str());
        return -1;
    }
    if (SpriteData) unload_datafile(SpriteData);
    SpriteData = loaded;
    LoadedSpriteSet = spriteSet;
    return 0;
}

void free_resources(void) {
    if (PlayfieldBitmap) destroy_bitmap(PlayfieldBitmap);
    if (KeyBarBitmap) destroy_bitmap(KeyBarBitmap);
    PlayfieldBitmap = KeyBarBitmap = nullptr;
    if (SpriteData) unload_datafile(SpriteData);
    if (FontData) unload_datafile(FontData);
    if (SampleData) unload_datafile(SampleData);
    SpriteData = FontData = SampleData = nullptr;
    GameFont = nullptr;
}

void leave_after_startup_failure(void) {
    // No voice may still be reading a sample that is freed below.
    remove_sound();
    free_resources();
    leave_window_mode();
    // A game that could not start did not succeed: the status says so to the
    // launcher, a desktop or a script, and the line names what was missing.
    console_err("%s\n", StartupFailureLine.c_str());
    exit(1);
}
