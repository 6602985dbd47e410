// SPDX-License-Identifier: GPL-2.0-or-later
// display.h: the display mode, the off-screen bitmaps and the loaded data files.
//
// Every layout coordinate of the presentation is written for 640 x 480 and divided
// by ScaleFactor (1 in 640 x 480, 2 in 320 x 240) with integer division.
#pragma once
#include <string>
#include <allegro.h>

extern int ScaleFactor;       // equal to the vga setting once the game display is set
extern int CellSize;          // 16, or 8 at ScaleFactor 2
extern FONT *GameFont;        // object 0 of FontData, or object 1 at ScaleFactor 2
extern DATAFILE *SpriteData;  // objects 0-27; object 16 is the palette
extern DATAFILE *FontData;
extern DATAFILE *SampleData;     // object n is sound effect n
extern BITMAP *PlayfieldBitmap;  // 640 x 256
extern BITMAP *KeyBarBitmap;     // 640 x 40
extern int LoadedSpriteSet;      // the sprite setting SpriteData was loaded for

#include "screen/symbols.h"  // PaletteObject, FirstTileObject

// Shows cover.pcx until a key; onShown, when given, runs once the picture is
// on the window, before the key wait.
void show_cover(void (*onShown)(void) = nullptr);
void create_offscreen_bitmaps(void);
// The sprites of the set (0 or 1), the fonts and the samples for the mode.
void load_resources(int spriteSet);
// (Re)loads SpriteData for the sprite set and the mode; returns 0 or -1.
int load_sprites(int spriteSet);
// Can every character the game draws be drawn with f? A font that loads but
// lacks a glyph or has a glyph of no sane size is refused at load.
bool font_drawable(const FONT *f);
// Frees the bitmaps and data files before the library shuts down.
void free_resources(void);

// How a failed start-up step ends the game once its box has been answered: free
// what was made, leave graphics mode, print one line naming the file on stderr
// and exit with status 1 (the settings file is not written). Tests put a function of their own here; when it returns, the
// failed step returns at once.
extern void (*StartupFailureExit)(void);
// What the failed start-up step could not do, "delvirk: cannot start: ...", for
// the line on stderr that a shell or a desktop's log keeps after the window has
// gone (leave_after_startup_failure prints it).
extern std::string StartupFailureLine;
void leave_after_startup_failure(void);
