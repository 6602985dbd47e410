// SPDX-License-Identifier: GPL-2.0-or-later
// playfield.cpp: drawing the ScreenGrid on PlayfieldBitmap and showing it.
//
// Owns the background tile of the screen being played and the part of
// PlayfieldBitmap drawn since the display last showed it. Cells are only ever
// drawn on PlayfieldBitmap; the display changes only in refresh_playfield (one
// blit or one stretch_blit) and clear_below_playfield.
#include "ui/playfield.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/platform.h"
#include "screen/symbols.h"
#include "ui/display.h"

namespace {

int BackgroundTile = FirstTileObject + 1;  // set by draw_grid for its screen

enum { ArrivalMarkColour = 22 };

// Eight dots on a ring inside the cell: enough to find the spot, faint enough
// to read as a mark on the floor and not as an object.
void draw_arrival_mark(int x, int y) {
    const int c = CellSize / 2, r = CellSize / 4 + 1, d = (r * 7 + 5) / 10;
    const int dots[8][2] = {{r, 0}, {-r, 0}, {0, r}, {0, -r}, {d, d}, {-d, d}, {d, -d}, {-d, -d}};
    for (const auto &p : dots) putpixel(PlayfieldBitmap, x + c + p[0], y + c + p[1], ArrivalMarkColour);
}

enum { EmptyCellObject = 6 };

// Each view copies only the cells drawn since the last refresh: an animation
// step changes two or three cells, and copying the whole field for each step
// was most of the cost of a turn. The whole field is copied again whenever the
// display may have been drawn over since (every dialog, prompt, menu and help
// page says so through invalidate_playfield_view), when the display bitmap is
// a new one, when the view changes and when the zoomed window moves.
struct ShownState {
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;  // drawn, not yet shown (pixels)
    bool wholeField = true;
    BITMAP *display = nullptr;
    int view = -1;                      // FullView when last shown
    int zoomColumn = -1, zoomRow = -1;  // the zoomed window's first cell when last shown
};
ShownState Shown;

void mark_drawn(int x, int y) {
    if (x < Shown.x0) Shown.x0 = x;
    if (y < Shown.y0) Shown.y0 = y;
    if (x + CellSize - 1 > Shown.x1) Shown.x1 = x + CellSize - 1;
    if (y + CellSize - 1 > Shown.y1) Shown.y1 = y + CellSize - 1;
}

void mark_shown(int zoomColumn = -1, int zoomRow = -1) {
    Shown = ShownState();
    Shown.wholeField = false;
    Shown.display = screen;
    Shown.view = FullView;
    Shown.zoomColumn = zoomColumn;
    Shown.zoomRow = zoomRow;
}

bool must_copy_whole(void) { return Shown.wholeField || Shown.display != screen || Shown.view != FullView; }

// The zoomed view enlarges 320 x 192 field pixels (at 640 x 480) onto 640 x 386
// display pixels with the library's stretch. Which field pixel each display
// pixel shows is read once from the library itself, so that copying a part of
// the window gives exactly the pixels a whole stretch gives. A part copy is
// made for every animation step in the window, so everything it needs is made
// once per display mode: the maps both ways and the patch it is built in.
struct ZoomMap {
    int scale = 0;
    std::vector<int> column, row;  // display column/row -> field column/row within the window
    // field column/row v -> the first display column/row showing v or a later
    // one, and the last showing v or an earlier one (the stretch keeps order)
    std::vector<int> columnFrom, columnTo, rowFrom, rowTo;
    BITMAP *patch = nullptr;  // the zoomed window's size; each part is built in its own place
};
ZoomMap Zoom;

void probe_axis(int from, int to, bool vertical, std::vector<int> &map) {
    // Each source pixel holds its own index, split into low and high bytes.
    map.assign((size_t)to, 0);
    for (int part = 0; part < 2; part++) {
        BITMAP *src = vertical ? create_bitmap_ex(8, 1, from) : create_bitmap_ex(8, from, 1);
        BITMAP *dst = vertical ? create_bitmap_ex(8, 1, to) : create_bitmap_ex(8, to, 1);
        for (int i = 0; i < from; i++)
            putpixel(src, vertical ? 0 : i, vertical ? i : 0, part ? i >> 8 : i & 255);
        stretch_blit(src, dst, 0, 0, src->w, src->h, 0, 0, dst->w, dst->h);
        for (int i = 0; i < to; i++)
            map[(size_t)i] |= getpixel(dst, vertical ? 0 : i, vertical ? i : 0) << (part * 8);
        destroy_bitmap(src);
        destroy_bitmap(dst);
    }
}

// The display range of each field column or row (see ZoomMap).
void invert_axis(const std::vector<int> &map, int from, std::vector<int> &first, std::vector<int> &last) {
    const int n = (int)map.size();
    first.assign((size_t)from, n);
    last.assign((size_t)from, -1);
    for (int v = 0, i = 0; v < from; v++) {
        while (i < n && map[(size_t)i] < v) i++;
        first[(size_t)v] = i;
    }
    for (int v = from - 1, i = n - 1; v >= 0; v--) {
        while (i >= 0 && map[(size_t)i] > v) i--;
        last[(size_t)v] = i;
    }
}

const ZoomMap &zoom_map(void) {
    if (Zoom.scale != ScaleFactor) {
        int w = 320 / ScaleFactor, h = 192 / ScaleFactor;
        probe_axis(w, 640 / ScaleFactor, false, Zoom.column);
        probe_axis(h, 386 / ScaleFactor, true, Zoom.row);
        invert_axis(Zoom.column, w, Zoom.columnFrom, Zoom.columnTo);
        invert_axis(Zoom.row, h, Zoom.rowFrom, Zoom.rowTo);
        if (Zoom.patch) destroy_bitmap(Zoom.patch);
        Zoom.patch = create_bitmap_ex(8, (int)Zoom.column.size(), (int)Zoom.row.size());
        Zoom.scale = ScaleFactor;
    }
    return Zoom;
}

// Copies the zoomed window's display pixels that show field pixels x0..x1,
// y0..y1 (window-relative), through the patch bitmap, onto the display.
bool copy_zoomed_part(int fieldX, int fieldY, int x0, int y0, int x1, int y1) {
    const ZoomMap &z = zoom_map();
    if (!z.patch) return false;
    int dx0 = z.columnFrom[(size_t)x0], dx1 = z.columnTo[(size_t)x1];
    int dy0 = z.rowFrom[(size_t)y0], dy1 = z.rowTo[(size_t)y1];
    if (dx0 > dx1 || dy0 > dy1) return true;
    for (int dy = dy0; dy <= dy1; dy++) {
        unsigned char *dst = z.patch->line[dy];
        // Most field rows show twice: the second is a copy of the first.
        if (dy > dy0 && z.row[(size_t)dy] == z.row[(size_t)dy - 1]) {
            memcpy(dst + dx0, z.patch->line[dy - 1] + dx0, (size_t)(dx1 - dx0 + 1));
            continue;
        }
        const unsigned char *src = PlayfieldBitmap->line[fieldY + z.row[(size_t)dy]] + fieldX;
        for (int dx = dx0; dx <= dx1; dx++) dst[dx] = src[z.column[(size_t)dx]];
    }
    blit(z.patch, screen, dx0, dy0, dx0, 42 / ScaleFactor + dy0, dx1 - dx0 + 1, dy1 - dy0 + 1);
    return true;
}

BITMAP *sprite(int object) { return (BITMAP *)SpriteData[object].dat; }

}  // namespace

void present_draw_cell(int row, int column, char symbol) {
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

    if (symbol == ' ' && column == play_view().arrivalX && row == play_view().arrivalY)
        draw_arrival_mark(x, y);
    int object = symbol_sprite(symbol);
    // The exit shows open once every diamond is taken, so the player sees it.
    if (symbol == 'X' && play_view().exitOpen) object = OpenExitObject;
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

void present_draw_grid(const char (*grid)[GridRowBytes], int screenNumber) {
    BackgroundTile = background_tile(screenNumber);
    Shown.wholeField = true;
    for (int row = 0; row < GridRows; row++)
        for (int column = 0; column < GridCols; column++) draw_cell(row, column, grid[row][column]);
    refresh_playfield();
}

void present_refresh_playfield(void) {
    if (FullView)
        show_full_view();
    else
        show_zoomed_view();
}

void invalidate_playfield_view(void) { Shown.wholeField = true; }

void show_full_view(void) {
    int top = 42 / ScaleFactor;
    if (must_copy_whole()) {
        blit(PlayfieldBitmap, screen, 0, 0, 0, top, 640 / ScaleFactor, 256 / ScaleFactor);
    } else if (Shown.x1 >= 0) {
        int x1 = Shown.x1 < 640 / ScaleFactor ? Shown.x1 : 640 / ScaleFactor - 1;
        int y1 = Shown.y1 < 256 / ScaleFactor ? Shown.y1 : 256 / ScaleFactor - 1;
        blit(PlayfieldBitmap, screen, Shown.x0, Shown.y0, Shown.x0, top + Shown.y0, x1 - Shown.x0 + 1,
             y1 - Shown.y0 + 1);
    }
    mark_shown();
}

// The window is 20 x 12 cells around the cell the current key aims at. Its first
// row uses the same offset of 10 as its first column, not half of its 12 rows, so
// a target in rows 10 to 14 sits in the window's 11th row rather than centred.
void show_zoomed_view(void) {
    int firstColumn = play_view().targetX - 10;
    if (firstColumn < 0) firstColumn = 0;
    if (firstColumn > 20) firstColumn = 20;
    int firstRow = play_view().targetY - 10;
    if (firstRow < 0) firstRow = 0;
    if (firstRow > 4) firstRow = 4;
    // 192 source rows become 386 display rows, a touch more than double.
    int x = firstColumn * CellSize, y = firstRow * CellSize;
    int w = 320 / ScaleFactor, h = 192 / ScaleFactor;
    bool copied = true;
    if (must_copy_whole() || Shown.zoomColumn != firstColumn || Shown.zoomRow != firstRow) {
        stretch_blit(PlayfieldBitmap, screen, x, y, w, h, 0, 42 / ScaleFactor, 640 / ScaleFactor,
                     386 / ScaleFactor);
    } else if (Shown.x1 >= 0) {
        // Only the drawn cells that lie inside the window.
        int x0 = Shown.x0 > x ? Shown.x0 : x, y0 = Shown.y0 > y ? Shown.y0 : y;
        int x1 = Shown.x1 < x + w - 1 ? Shown.x1 : x + w - 1,
            y1 = Shown.y1 < y + h - 1 ? Shown.y1 : y + h - 1;
        if (x0 <= x1 && y0 <= y1) copied = copy_zoomed_part(x, y, x0 - x, y0 - y, x1 - x, y1 - y);
    }
    mark_shown(firstColumn, firstRow);
    // Without memory for the part copy the next refresh copies the whole window.
    Shown.wholeField = !copied;
}

void clear_below_playfield(void) {
    rectfill(screen, 0, 257 / ScaleFactor, 639 / ScaleFactor, 427 / ScaleFactor, 0);
    Shown.wholeField = true;
}
