// SPDX-License-Identifier: GPL-2.0-or-later
// The full view's refresh: it copies only the cells drawn since the last refresh,
// and the whole field again whenever something may have drawn over the display.
#include "support/gfx_fixture.h"

#include "platform/platform.h"
#include "ui/display.h"
#include "screen/grid.h"
#include "engine/state.h"
#include "ui/options.h"
#include "ui/playfield.h"

namespace {

using PlayfieldRefresh = GfxTest;

const char (*blank_grid(void))[GridRowBytes] {
    static char grid[GridRows][GridRowBytes];
    for (auto &row : grid)
        for (char &c : row) c = ' ';
    return grid;
}

// Does the display show exactly PlayfieldBitmap in the full view's place?
bool display_matches_playfield(void) {
    int top = 42 / ScaleFactor;
    for (int y = 0; y < 256 / ScaleFactor; y++)
        for (int x = 0; x < 640 / ScaleFactor; x++)
            if (getpixel(screen, x, top + y) != getpixel(PlayfieldBitmap, x, y)) return false;
    return true;
}

TEST_F(PlayfieldRefresh, DrawnCellsReachTheDisplayAndADialogIsCoveredAfterItCloses) {
    for (int scale : {1, 2}) {
        SCOPED_TRACE(testing::Message() << "scale " << scale);
        set_mode(scale);
        FullView = 1;
        draw_grid(blank_grid(), 1);
        ASSERT_TRUE(display_matches_playfield());

        // Animation steps: two cells far apart, then one more; each refresh shows them.
        draw_cell(0, 0, 'O');
        draw_cell(15, 39, '<');
        refresh_playfield();
        EXPECT_TRUE(display_matches_playfield());
        draw_cell(7, 20, '*');
        refresh_playfield();
        EXPECT_TRUE(display_matches_playfield());

        // A dialog over the field (the options menu reaches up into it): the
        // next refresh puts the whole field back, also where no cell was drawn.
        keys.type(GKEY_ESC);
        options_menu();
        refresh_playfield();
        EXPECT_TRUE(display_matches_playfield());

        // A key alone draws nothing over the field, so only drawn cells are
        // copied: paint over the display, take a key, draw one cell, and the
        // paint stays outside that cell.
        keys.type('x');
        read_key();
        rectfill(screen, 0, 42 / scale, 640 / scale - 1, 42 / scale + 256 / scale - 1, 77);
        draw_cell(3, 5, 'O');
        refresh_playfield();
        EXPECT_EQ(getpixel(screen, 5 * CellSize + CellSize / 2, 42 / scale + 3 * CellSize + CellSize / 2),
                  getpixel(PlayfieldBitmap, 5 * CellSize + CellSize / 2, 3 * CellSize + CellSize / 2));
        EXPECT_EQ(getpixel(screen, 0, 42 / scale), 77);

        // Back from the zoomed view, and after invalidate_playfield_view, the
        // whole field is copied.
        FullView = 0;
        refresh_playfield();
        FullView = 1;
        rectfill(screen, 0, 42 / scale, 640 / scale - 1, 42 / scale + 256 / scale - 1, 77);
        refresh_playfield();
        EXPECT_TRUE(display_matches_playfield());
        rectfill(screen, 0, 42 / scale, 640 / scale - 1, 42 / scale + 256 / scale - 1, 77);
        invalidate_playfield_view();
        refresh_playfield();
        EXPECT_TRUE(display_matches_playfield());
    }
}

// The zoomed view copies only the drawn cells inside its window while the
// window stays put: the display must still be exactly what one whole stretch
// of the window gives, in both modes, also for cells on the window's edges.
TEST_F(PlayfieldRefresh, ZoomedViewPartCopiesMatchAWholeStretch) {
    for (int scale : {1, 2}) {
        SCOPED_TRACE(testing::Message() << "scale " << scale);
        set_mode(scale);
        FullView = 0;
        follow_target(15, 8);
        draw_grid(blank_grid(), 1);
        const int firstColumn = 5, firstRow = 0;  // the window of that target
        BITMAP *whole = create_bitmap_ex(8, 640 / scale, 386 / scale);
        struct {
            int row, column;
            char symbol;
        } steps[] = {
            {3, 10, 'O'}, {4, 10, 'S'}, {0, 5, '*'}, {11, 24, '<'}, {11, 25, '#'}, {6, 4, 'X'}, {12, 15, 'B'},
        };
        for (const auto &step : steps) {
            draw_cell(step.row, step.column, step.symbol);
            refresh_playfield();
            stretch_blit(PlayfieldBitmap, whole, firstColumn * CellSize, firstRow * CellSize, 320 / scale,
                         192 / scale, 0, 0, 640 / scale, 386 / scale);
            int differing = 0;
            for (int y = 0; y < whole->h; y++)
                for (int x = 0; x < whole->w; x++)
                    if (getpixel(screen, x, 42 / scale + y) != getpixel(whole, x, y)) differing++;
            EXPECT_EQ(differing, 0) << "after drawing " << step.symbol << " at " << step.column << ","
                                    << step.row;
        }
        destroy_bitmap(whole);
        FullView = 1;
    }
}

}  // namespace
