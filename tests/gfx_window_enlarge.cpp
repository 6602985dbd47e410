// SPDX-License-Identifier: GPL-2.0-or-later
// The enlarged window: the picture reaches it through a band of rows, and the
// window must show exactly the picture enlarged, whatever rows changed.
#include <gtest/gtest.h>

#include <allegro.h>

#include "support/gfx_fixture.h"
#include "ui/window.h"

namespace {

// The first window pixel that is not its picture pixel enlarged s times, or
// "" when every one is.
std::string first_wrong_pixel(BITMAP *picture, BITMAP *window, int s) {
    for (int y = 0; y < window->h; y++)
        for (int x = 0; x < window->w; x++)
            if (window->line[y][x] != picture->line[y / s][x / s])
                return "window pixel " + std::to_string(x) + "," + std::to_string(y);
    return "";
}

TEST(EnlargedWindow, ShowsThePictureEnlargedThroughItsBand) {
    gfx_start_library();
    struct Case {
        int w, h, s, bandRows;
    } cases[] = {
        {320, 240, 4, EnlargeBandRows},  // the cover's window at 640 x 480 enlarged twice
        {640, 480, 3, EnlargeBandRows},
        {320, 240, 2, EnlargeBandRows},
        {37, 23, 5, 1},   // a band of a single row
        {37, 23, 3, 7},   // a band that leaves a short last band
        {37, 23, 2, 64},  // a band higher than the picture
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " at " << c.s << ", band " << c.bandRows);
        BITMAP *picture = create_bitmap_ex(8, c.w, c.h), *last = create_bitmap_ex(8, c.w, c.h);
        BITMAP *band = create_bitmap_ex(8, c.w * c.s, c.bandRows * c.s);
        BITMAP *window = create_bitmap_ex(8, c.w * c.s, c.h * c.s);
        for (int y = 0; y < c.h; y++)
            for (int x = 0; x < c.w; x++) picture->line[y][x] = (unsigned char)(x * 7 + y * 13 + 1);
        clear_to_color(last, 0);
        clear_to_color(band, 250);
        clear_to_color(window, 251);

        copy_picture_changes(picture, last, band, window, c.s, true);
        EXPECT_EQ(first_wrong_pixel(picture, window, c.s), "") << "whole copy";

        // Changes across band edges, in the last rows and in a single pixel.
        const int rects[][4] = {{0, 14, c.w - 1, 17}, {c.w / 2, c.h - 2, c.w - 1, c.h - 1}, {3, 5, 3, 5}};
        for (const auto &r : rects) {
            rectfill(picture, r[0], r[1], r[2], r[3], 200 + r[1] % 50);
            copy_picture_changes(picture, last, band, window, c.s, false);
            EXPECT_EQ(first_wrong_pixel(picture, window, c.s), "") << "after rows " << r[1] << "-" << r[3];
            EXPECT_EQ(first_wrong_pixel(picture, last, 1), "") << "the picture as last shown";
        }
        destroy_bitmap(picture), destroy_bitmap(last), destroy_bitmap(band), destroy_bitmap(window);
    }
}

}  // namespace
