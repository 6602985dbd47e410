// playfield.cpp: drawing the ScreenGrid on PlayfieldBitmap and showing it.
//
// Owns the background tile of the screen being played and the part of
// PlayfieldBitmap drawn since the display last showed it. Cells are only ever
// drawn on PlayfieldBitmap; the display changes only in refresh_playfield (one
// blit or one stretch_blit) and clear_below_playfield.
#include "ui/playfield.h"

#include <cstdio>

#include "config/settings.h"
#include "engine/state.h"
#include "platform/platform.h"
#include "screen/symbols.h"
#include "ui/display.h"

namespace {

int BackgroundTile = FirstTileObject + 1;  // set by draw_grid for CurrentScreen

enum { EmptyCellObject = 6 };

// The full view copies only the cells drawn since the last refresh: an
// animation step changes two or three cells, and copying the whole field for
// each step was most of the cost of a turn. The whole field is copied again
// whenever the display may have been drawn over since: every dialog, prompt,
// menu and help page waits for a key, so a key taken since the last refresh
// means "copy everything", as does a new display bitmap or a change of view.
struct ShownState {
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;  // drawn, not yet shown (pixels)
    bool wholeField = true;
    int keyReads = -1;
    BITMAP *display = nullptr;
};
ShownState Shown;

void mark_drawn(int x, int y) {
    if (x < Shown.x0) Shown.x0 = x;
    if (y < Shown.y0) Shown.y0 = y;
    if (x + CellSize - 1 > Shown.x1) Shown.x1 = x + CellSize - 1;
    if (y + CellSize - 1 > Shown.y1) Shown.y1 = y + CellSize - 1;
}

void mark_shown(void) {
    Shown = ShownState();
    Shown.wholeField = false;
    Shown.keyReads = key_reads();
    Shown.display = screen;
}

BITMAP *sprite(int object) { return (BITMAP *)SpriteData[object].dat; }

}  // namespace

void draw_cell(int row, int column, char symbol) {
    // Drawing without sprite data would read freed memory; the loader never
    // leaves the game without a set, but a cell asked for before it is loaded
    // simply stays as it was.
    if (!SpriteData || !PlayfieldBitmap) return;
    int x = column * CellSize, y = row * CellSize;
    mark_drawn(x, y);

    // The tile and its three mirror images fill every 2 x 2 block, so tiles
    // meet edge to mirrored edge and never show a seam.
    BITMAP *tile = sprite(BackgroundTile);
    switch ((row % 2) * 2 + column % 2) {
    case 0: draw_sprite(PlayfieldBitmap, tile, x, y); break;
    case 1: draw_sprite_h_flip(PlayfieldBitmap, tile, x, y); break;
    case 2: draw_sprite_v_flip(PlayfieldBitmap, tile, x, y); break;
    default: draw_sprite_vh_flip(PlayfieldBitmap, tile, x, y); break;
    }

    int object = symbol_sprite(symbol);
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
    Shown.wholeField = true;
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

void invalidate_playfield_view(void) { Shown.wholeField = true; }

void show_full_view(void) {
    int top = 42 / ScaleFactor;
    if (Shown.wholeField || Shown.keyReads != key_reads() || Shown.display != screen) {
        blit(PlayfieldBitmap, screen, 0, 0, 0, top, 640 / ScaleFactor, 256 / ScaleFactor);
    } else if (Shown.x1 >= 0) {
        int x1 = Shown.x1 < 640 / ScaleFactor ? Shown.x1 : 640 / ScaleFactor - 1;
        int y1 = Shown.y1 < 256 / ScaleFactor ? Shown.y1 : 256 / ScaleFactor - 1;
        blit(PlayfieldBitmap, screen, Shown.x0, Shown.y0, Shown.x0, top + Shown.y0,
             x1 - Shown.x0 + 1, y1 - Shown.y0 + 1);
    }
    mark_shown();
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
    // The window moves with the target, so it is always copied whole, and the
    // full view, when it comes back, starts from a whole copy too.
    Shown.wholeField = true;
}

void clear_below_playfield(void) {
    rectfill(screen, 0, 257 / ScaleFactor, 639 / ScaleFactor, 427 / ScaleFactor, 0);
    Shown.wholeField = true;
}
