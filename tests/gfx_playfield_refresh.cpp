// The full view's refresh: it copies only the cells drawn since the last refresh,
// and the whole field again whenever something may have drawn over the display.
#include "support/gfx_fixture.h"

#include "platform/platform.h"
#include "ui/display.h"
#include "screen/grid.h"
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

TEST_F(PlayfieldRefresh, DrawnCellsReachTheDisplayAndADialogIsCoveredAfterItsKey) {
    for (int scale : {1, 2}) {
        SCOPED_TRACE(testing::Message() << "scale " << scale);
        set_mode(scale);
        FullView = 1;
        draw_grid(blank_grid());
        ASSERT_TRUE(display_matches_playfield());

        // Animation steps: two cells far apart, then one more; each refresh shows them.
        draw_cell(0, 0, 'O');
        draw_cell(15, 39, '<');
        refresh_playfield();
        EXPECT_TRUE(display_matches_playfield());
        draw_cell(7, 20, '*');
        refresh_playfield();
        EXPECT_TRUE(display_matches_playfield());

        // A box drawn over the field and closed by a key: the next refresh
        // puts the whole field back, also where no cell was drawn.
        rectfill(screen, 100 / scale, 60 / scale, 400 / scale, 200 / scale, 77);
        keys.type('x');
        read_key();
        refresh_playfield();
        EXPECT_TRUE(display_matches_playfield());
        EXPECT_EQ(count_colour(screen, {0, 0, 640 / scale - 1, 480 / scale - 1}, 77), 0);

        // Without a key between them, only drawn cells are copied: paint over
        // the display, draw one cell, and the paint stays outside that cell.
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

}  // namespace
