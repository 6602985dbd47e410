// SPDX-License-Identifier: GPL-2.0-or-later
// Playfield drawing on memory bitmaps: tiles, sprites, the two views.
#include "support/gfx_fixture.h"

#include <cstring>

#include "engine/state.h"
#include "ui/display.h"
#include "config/settings.h"
#include "ui/playfield.h"

namespace {

using Playfield = GfxTest;

// The pixel of cell (row, column) at offset (dx, dy) inside it.
int cell_pixel(int row, int column, int dx, int dy) {
    return getpixel(PlayfieldBitmap, column * CellSize + dx, row * CellSize + dy);
}

TEST_F(Playfield, TileIsFlippedByParityOfRowAndColumn) {
    struct Case {
        int row, column;
        int markerX, markerY;
    } cases[] = {
        {0, 0, 0, 0},  // as drawn
        {0, 1, 1, 0},  // mirrored left to right
        {1, 0, 0, 1},  // mirrored top to bottom
        {1, 1, 1, 1},  // both
        {14, 39, 1, 0}, {15, 38, 0, 1},
    };
    for (int scale : {1, 2}) {
        set_mode(scale);
        int last = CellSize - 1;
        for (const Case &c : cases) {
            SCOPED_TRACE(testing::Message() << "scale " << scale << " cell " << c.row << "," << c.column);
            draw_cell(c.row, c.column, '#');  // rock: its frame lets the tile's corners show
            int tile = background_tile(CurrentScreen);
            EXPECT_EQ(cell_pixel(c.row, c.column, c.markerX * last, c.markerY * last), tile_marker(tile));
            EXPECT_EQ(cell_pixel(c.row, c.column, (1 - c.markerX) * last, c.markerY * last),
                      tile_colour(tile));
        }
    }
}

TEST_F(Playfield, EverySymbolOfTheTableDrawsItsOwnSprite) {
    // Objects 0 to 22 in order, without the palette (16); space is the empty cell.
    // The exit is closed while a diamond is missing.
    const char symbols[] = "A<>S\\^ BO+*:X@!M?#=/T~C";
    show_diamonds(0, 1);
    for (int scale : {1, 2}) {
        set_mode(scale);
        for (int object = 0; object <= 22; object++) {
            if (object == PaletteObject || object == 6) continue;
            SCOPED_TRACE(testing::Message() << "scale " << scale << " symbol " << symbols[object]);
            draw_cell(3, 5, symbols[object]);
            EXPECT_EQ(cell_pixel(3, 5, CellSize / 2, CellSize / 2), sprite_colour(object));
            EXPECT_EQ(cell_pixel(3, 5, 0, CellSize / 2), tile_colour(background_tile(CurrentScreen)))
                << "sprite not drawn masked over the tile";
        }
        // Once the last diamond is taken the exit is drawn open.
        show_diamonds(1, 1);
        draw_cell(3, 5, 'X');
        EXPECT_EQ(cell_pixel(3, 5, CellSize / 2, CellSize / 2), sprite_colour(OpenExitObject));
        show_diamonds(0, 1);
        draw_cell(3, 5, ' ');
        EXPECT_EQ(cell_pixel(3, 5, CellSize - 1, CellSize - 1), sprite_colour(6));
        EXPECT_EQ(cell_pixel(3, 5, CellSize / 2, CellSize / 2), tile_colour(background_tile(CurrentScreen)));
    }
}

TEST_F(Playfield, SymbolOutsideTheTableShowsAsCharacterUnderTheEmptyCell) {
    for (int scale : {1, 2}) {
        set_mode(scale);
        text_mode(0);
        draw_cell(2, 2, 'Z');  // an unflipped tile: its marker stays at (0, 0)
        int x = 2 * CellSize, y = 2 * CellSize, tile = background_tile(CurrentScreen);
        // The letter in colour 1 on the tile (a transparent text background), and
        // the empty cell's own pixel drawn over it.
        BITMAP *want = create_bitmap_ex(8, CellSize, CellSize);
        clear_to_color(want, tile_colour(tile));
        textout_ex(want, GameFont, "Z", 0, 0, 1, -1);
        int letterPixels = 0;
        for (int j = 0; j < CellSize; j++)
            for (int i = 0; i < CellSize; i++) {
                if (i == CellSize - 1 && j == CellSize - 1) continue;
                if (i == 0 && j == 0) continue;  // the tile's marker
                int got = getpixel(PlayfieldBitmap, x + i, y + j), exp = getpixel(want, i, j);
                ASSERT_EQ(got, exp) << "scale " << scale << " at " << i << "," << j;
                letterPixels += exp == 1;
            }
        destroy_bitmap(want);
        EXPECT_GT(letterPixels, 3);
        EXPECT_EQ(getpixel(PlayfieldBitmap, x + CellSize - 1, y + CellSize - 1), sprite_colour(6));
        EXPECT_EQ(current_text_mode(), 1) << "the text background stays solid colour 1";
        EXPECT_EQ(bounding_box(screen, 1).right, -1) << "draw_cell reached the display";
    }
}

TEST_F(Playfield, DrawGridChoosesTheTileByScreenNumberAndShowsTheField) {
    struct Case {
        int screen, tile;
    } cases[] = {{5, 23}, {1, 24}, {6, 24}, {12, 25}, {19, 27}};
    char grid[GridRows][GridRowBytes];
    memset(grid, '#', sizeof grid);
    for (int r = 0; r < GridRows; r++) grid[r][GridCols] = '\n';
    for (int scale : {1, 2}) {
        set_mode(scale);
        for (const Case &c : cases) {
            SCOPED_TRACE(testing::Message() << "scale " << scale << " screen " << c.screen);
            clear_to_color(screen, 0);
            draw_grid(grid, c.screen);
            EXPECT_EQ(cell_pixel(15, 39, 1, 0), tile_colour(c.tile));
            // The full view: the field's pixels, and nothing else, on the display.
            PixelRect field = {0, 42 / scale, 640 / scale - 1, 42 / scale + 256 / scale - 1};
            EXPECT_EQ(bounding_box(screen, sprite_colour(17)),
                      (PixelRect{1, field.top + 1, field.right - 1, field.bottom - 1}));
            EXPECT_EQ(count_colour(screen, field, 0), 0);
            EXPECT_EQ(count_colour(screen, {0, 0, 640 / scale - 1, field.top - 1}, 0),
                      640 / scale * field.top);
        }
    }
}

// Fills every cell with two colours: its column (1 + column) in the top half
// and its row (100 + row) in the bottom half.
void paint_cells_by_position(void) {
    for (int r = 0; r < GridRows; r++)
        for (int c = 0; c < GridCols; c++) {
            int x = c * CellSize, y = r * CellSize;
            rectfill(PlayfieldBitmap, x, y, x + CellSize - 1, y + CellSize / 2 - 1, 1 + c);
            rectfill(PlayfieldBitmap, x, y + CellSize / 2, x + CellSize - 1, y + CellSize - 1, 100 + r);
        }
}

TEST_F(Playfield, ZoomedWindowFollowsTheTargetCell) {
    struct Case {
        int targetX, targetY, firstColumn, firstRow;
    } cases[] = {
        {3, 2, 0, 0}, {39, 15, 20, 4}, {25, 12, 15, 2}, {10, 10, 0, 0}, {30, 14, 20, 4},
    };
    for (int scale : {1, 2}) {
        set_mode(scale);
        paint_cells_by_position();
        FullView = 0;
        int top = 42 / scale, bottom = top + 386 / scale - 1, right = 640 / scale - 1;
        for (const Case &c : cases) {
            SCOPED_TRACE(testing::Message()
                         << "scale " << scale << " target " << c.targetX << "," << c.targetY);
            clear_to_color(screen, 0);
            follow_target(c.targetX, c.targetY);
            refresh_playfield();
            EXPECT_EQ(getpixel(screen, 0, top), 1 + c.firstColumn);
            EXPECT_EQ(getpixel(screen, 0, top + CellSize * 3 / 2), 100 + c.firstRow);
            // 20 columns twice as wide, 12 rows over 386 display rows (at 640 x 480).
            EXPECT_EQ(getpixel(screen, right, top), 1 + c.firstColumn + 19);
            EXPECT_EQ(getpixel(screen, right, bottom), 100 + c.firstRow + 11);
            EXPECT_EQ(bounding_box(screen, 0), (PixelRect{0, 0, right, 480 / scale - 1}));
            EXPECT_EQ(count_colour(screen, {0, top, right, bottom}, 0), 0);
            EXPECT_EQ(count_colour(screen, {0, bottom + 1, right, bottom + 1}, 0), right + 1);
        }
    }
}

TEST_F(Playfield, ClearBelowPlayfieldClearsTheBandTheZoomedViewReaches) {
    struct Case {
        int scale;
        PixelRect band;
    } cases[] = {
        {1, {0, 257, 639, 427}},
        {2, {0, 128, 319, 213}},
    };
    for (const Case &c : cases) {
        set_mode(c.scale);
        clear_to_color(screen, 9);
        clear_below_playfield();
        EXPECT_EQ(bounding_box(screen, 0), c.band) << "scale " << c.scale;
        EXPECT_TRUE(rect_filled(screen, c.band, 0));
    }
}

}  // namespace
