// playfield.cpp: drawing the ScreenGrid on PlayfieldBitmap and showing it.
//
// Owns FullView and the background tile of the screen being played. Cells are
// only ever drawn on PlayfieldBitmap; the display changes only in
// refresh_playfield (one blit or one stretch_blit) and clear_below_playfield.
#include "ui/playfield.h"

#include <cstdio>

#include "engine/state.h"
#include "shell/display.h"
#include "shell/game.h"

int FullView = 1;

namespace {

int BackgroundTile = FirstTileObject + 1;  // set by draw_grid for CurrentScreen

// Sprite object of each symbol; -1 for a symbol without a sprite of its own.
struct SymbolTable {
    signed char object[256];
    SymbolTable() {
        for (int i = 0; i < 256; i++) object[i] = -1;
        const char *symbols = "A<>S\\^ BO+*:X@!M";  // objects 0-15
        for (int i = 0; symbols[i]; i++) object[(unsigned char)symbols[i]] = (signed char)i;
        const char *more = "#=/T~C";                  // objects 17-22
        for (int i = 0; more[i]; i++) object[(unsigned char)more[i]] = (signed char)(17 + i);
    }
};
const SymbolTable Symbols;

enum { EmptyCellObject = 6 };

BITMAP *sprite(int object) { return (BITMAP *)SpriteData[object].dat; }

}  // namespace

int background_tile(int screenNumber) { return FirstTileObject + screenNumber % 5; }

void draw_cell(int row, int column, char symbol) {
    // Drawing without sprite data would read freed memory; the loader never
    // leaves the game without a set, but a cell asked for before it is loaded
    // simply stays as it was.
    if (!SpriteData || !PlayfieldBitmap) return;
    int x = column * CellSize, y = row * CellSize;

    // The tile and its three mirror images fill every 2 x 2 block, so tiles
    // meet edge to mirrored edge and never show a seam.
    BITMAP *tile = sprite(BackgroundTile);
    switch ((row % 2) * 2 + column % 2) {
    case 0: draw_sprite(PlayfieldBitmap, tile, x, y); break;
    case 1: draw_sprite_h_flip(PlayfieldBitmap, tile, x, y); break;
    case 2: draw_sprite_v_flip(PlayfieldBitmap, tile, x, y); break;
    default: draw_sprite_vh_flip(PlayfieldBitmap, tile, x, y); break;
    }

    int object = Symbols.object[(unsigned char)symbol];
    if (object >= 0) {
        draw_sprite(PlayfieldBitmap, sprite(object), x, y);
        return;
    }
    // A symbol the sprite set does not know shows as itself, under the empty
    // cell's sprite, so a damaged screen file is still readable on the field.
    char text[2];
    snprintf(text, sizeof text, "%c", symbol);
    text_mode(-1);
    textout(PlayfieldBitmap, GameFont ? GameFont : font, text, x, y, 1);
    text_mode(1);
    draw_sprite(PlayfieldBitmap, sprite(EmptyCellObject), x, y);
}

void draw_grid(const char (*grid)[GridRowBytes]) {
    BackgroundTile = background_tile(CurrentScreen);
    for (int row = 0; row < GridRows; row++)
        for (int column = 0; column < GridCols; column++) draw_cell(row, column, grid[row][column]);
    refresh_playfield();
}

void refresh_playfield(void) {
    if (FullView)
        show_full_view();
    else
        show_zoomed_view();
}

void show_full_view(void) {
    blit(PlayfieldBitmap, screen, 0, 0, 0, 42 / ScaleFactor, 640 / ScaleFactor, 256 / ScaleFactor);
}

// The window is 20 x 12 cells around the cell the current key aims at. Its first
// row uses the same offset of 10 as its first column, not half of its 12 rows, so
// a target in rows 10 to 14 sits in the window's 11th row rather than centred.
void show_zoomed_view(void) {
    int firstColumn = Game.targetX - 10;
    if (firstColumn < 0) firstColumn = 0;
    if (firstColumn > 20) firstColumn = 20;
    int firstRow = Game.targetY - 10;
    if (firstRow < 0) firstRow = 0;
    if (firstRow > 4) firstRow = 4;
    // 192 source rows become 386 display rows, a touch more than double.
    stretch_blit(PlayfieldBitmap, screen, firstColumn * CellSize, firstRow * CellSize,
                 320 / ScaleFactor, 192 / ScaleFactor, 0, 42 / ScaleFactor, 640 / ScaleFactor,
                 386 / ScaleFactor);
}

void clear_below_playfield(void) {
    rectfill(screen, 0, 257 / ScaleFactor, 639 / ScaleFactor, 427 / ScaleFactor, 0);
}
