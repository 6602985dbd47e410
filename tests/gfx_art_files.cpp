// SPDX-License-Identifier: GPL-2.0-or-later
// gfx_art_files.cpp: the built sprite, font and cover files load as the game
// expects them, and the palette keeps the interface readable.
#include <allegro.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "support/gfx_fixture.h"

#ifndef GAME_DIR
#define GAME_DIR "."
#endif

namespace {

const char *const SpriteFiles[] = {"delvspr0.dat", "delvspr1.dat", "vgaspr0.dat", "vgaspr1.dat"};
const int PaletteObject = 16;
const int EmptyObject = 6;
const int ExplorerObject = 13;
const int FirstTile = 23;
const int TileCount = 5;
const int ObjectCount = 29;  // the tiles, then the open exit

std::string game_path(const std::string &name) { return std::string(GAME_DIR) + "/" + name; }

int object_count(DATAFILE *d) {
    int n = 0;
    while (d[n].type != DAT_END) n++;
    return n;
}

// Loads a built data file once per test and unloads it again.
struct Loaded {
    DATAFILE *data;
    explicit Loaded(const std::string &name) : data(load_datafile(game_path("dat/" + name).c_str())) {}
    ~Loaded() {
        if (data) unload_datafile(data);
    }
    BITMAP *bitmap(int i) const { return (BITMAP *)data[i].dat; }
    RGB *palette() const { return (RGB *)data[PaletteObject].dat; }
};

double channel(int v) {
    double c = v / 63.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(const RGB &c) {
    return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}

// The contrast ratio of two colours (1 = none, 21 = black on white).
double contrast(const RGB &a, const RGB &b) {
    double la = luminance(a), lb = luminance(b);
    if (la < lb) std::swap(la, lb);
    return (la + 0.05) / (lb + 0.05);
}

class ArtFiles : public ::testing::Test {
protected:
    void SetUp() override { gfx_start_library(); }
};

TEST_F(ArtFiles, EverySpriteFileHoldsTheNumberedObjectsOfItsCellSize) {
    for (const char *name : SpriteFiles) {
        SCOPED_TRACE(name);
        Loaded f(name);
        ASSERT_NE(f.data, nullptr);
        ASSERT_EQ(object_count(f.data), ObjectCount);
        int cell = name[0] == 'd' ? 16 : 8;
        for (int i = 0; i < ObjectCount; i++) {
            SCOPED_TRACE(i);
            if (i == PaletteObject) {
                ASSERT_EQ(f.data[i].type, DAT_PALETTE);
                for (int c = 0; c < 256; c++) {
                    const RGB &rgb = f.palette()[c];
                    ASSERT_TRUE(rgb.r <= 63 && rgb.g <= 63 && rgb.b <= 63)
                        << "colour " << c << " is not 6-bit";
                }
                continue;
            }
            ASSERT_EQ(f.data[i].type, DAT_BITMAP);
            BITMAP *b = f.bitmap(i);
            EXPECT_EQ(bitmap_color_depth(b), 8);
            EXPECT_EQ(b->w, cell);
            EXPECT_EQ(b->h, cell);
            int transparent = 0;
            for (int y = 0; y < b->h; y++)
                for (int x = 0; x < b->w; x++) transparent += getpixel(b, x, y) == 0;
            if (i == EmptyObject)
                EXPECT_EQ(transparent, cell * cell) << "the empty cell must let the tile show";
            else if (i >= FirstTile && i < FirstTile + TileCount)
                EXPECT_EQ(transparent, 0)
                    << "a tile is drawn masked too: colour 0 would show the old picture";
            else
                EXPECT_LT(transparent, cell * cell) << "an object sprite draws nothing";
        }
    }
}

TEST_F(ArtFiles, TheSetsDifferInTheExplorerAndShareOnePalette) {
    for (int mode = 0; mode < 2; mode++) {
        Loaded set0(SpriteFiles[2 * mode]), set1(SpriteFiles[2 * mode + 1]), other(SpriteFiles[2 - 2 * mode]);
        ASSERT_TRUE(set0.data && set1.data && other.data);
        BITMAP *a = set0.bitmap(ExplorerObject), *b = set1.bitmap(ExplorerObject);
        int differing = 0;
        for (int y = 0; y < a->h; y++)
            for (int x = 0; x < a->w; x++) differing += getpixel(a, x, y) != getpixel(b, x, y);
        EXPECT_GT(differing, a->w * a->h / 8) << SpriteFiles[2 * mode] << ": the two explorers look alike";
        // The options menu switches sets without setting the palette again, and
        // the 320 x 240 files must show the same colours as the 640 x 480 ones.
        for (const Loaded *f : {&set1, &other})
            for (int c = 0; c < 256; c++) {
                const RGB &p = set0.palette()[c], &q = f->palette()[c];
                ASSERT_TRUE(p.r == q.r && p.g == q.g && p.b == q.b) << "palettes differ at colour " << c;
            }
    }
}

// Text and marks the interface draws, each on the colour it is drawn on.
TEST_F(ArtFiles, InterfaceColoursKeepTheirContrast) {
    Loaded f(SpriteFiles[0]);
    ASSERT_NE(f.data, nullptr);
    const RGB *pal = f.palette();
    struct Pair {
        int ink, ground;
        double least;
        const char *what;
    } pairs[] = {
        {4, 0, 7.0, "status and key bar text on the display background"},
        {4, 1, 7.0, "status text on the solid background left by dialogs"},
        {4, 24, 4.5, "dialog and key button text"},
        {4, 26, 4.5, "help and about text"},
        {1, 24, 4.0, "option values"},
        {5, 24, 4.0, "unselected option names"},
        {5, 26, 4.0, "the help's continue hint"},
        {6, 24, 4.0, "option help lines"},
        {20, 24, 1.5, "key button highlight against its face"},
        {24, 28, 2.0, "key buttons against the key bar"},
    };
    for (const Pair &p : pairs)
        EXPECT_GE(contrast(pal[p.ink], pal[p.ground]), p.least)
            << p.what << ": colour " << p.ink << " on " << p.ground;

    // Explosion marks and unknown symbols are written in colour 1 straight on
    // the background tile: every colour of every tile must set it off.
    for (const char *name : SpriteFiles) {
        Loaded s(name);
        ASSERT_NE(s.data, nullptr);
        for (int t = FirstTile; t < FirstTile + TileCount; t++) {
            BITMAP *b = s.bitmap(t);
            for (int y = 0; y < b->h; y++)
                for (int x = 0; x < b->w; x++) {
                    int c = getpixel(b, x, y);
                    ASSERT_GE(contrast(pal[1], pal[c]), 3.0)
                        << name << " tile " << t - FirstTile << " colour " << c << " at " << x << "," << y;
                }
        }
    }
}

TEST_F(ArtFiles, FontsFitTheLongestTextsOfBothModes) {
    DATAFILE *fonts = load_datafile(game_path("dat/fonts.dat").c_str());
    ASSERT_NE(fonts, nullptr);
    ASSERT_GE(object_count(fonts), 2);
    ASSERT_EQ(fonts[0].type, DAT_FONT);
    ASSERT_EQ(fonts[1].type, DAT_FONT);
    FONT *large = (FONT *)fonts[0].dat, *small = (FONT *)fonts[1].dat;
    // Dialog and menu lines are 15 pixels apart in 640 x 480 and 7 or 8 in
    // 320 x 240, where the key bar's word line starts 6 rows below its label.
    EXPECT_LE(text_height(large), 15);
    EXPECT_LE(text_height(small), 7);
    for (int c = 33; c <= 126; c++) {
        char s[2] = {(char)c, 0};
        EXPECT_GT(text_length(large, s), 0) << "character " << c;
        EXPECT_GT(text_length(small, s), 0) << "character " << c;
    }
    // Each character must draw its own glyph: a font whose range starts at the
    // wrong code draws every character as another one.
    for (FONT *f : {large, small}) {
        int h = text_height(f);
        struct Ink {
            const char *ch;
            bool top, bottom;  // ink in the upper third, in the lower third
        } inks[] = {{" ", false, false}, {"'", true, false}, {".", false, true},
                    {"_", false, true},  {"A", true, true},  {"^", true, false}};
        for (const Ink &k : inks) {
            BITMAP *b = create_bitmap_ex(8, 32, 32);
            clear_to_color(b, 0);
            textout_ex(b, f, k.ch, 0, 0, 4, -1);
            PixelRect r = bounding_box(b, 4);
            bool any = r.right >= 0;
            EXPECT_EQ(any && r.top < h / 3, k.top) << "'" << k.ch << "' at height " << h;
            EXPECT_EQ(any && r.bottom >= h - h / 3, k.bottom) << "'" << k.ch << "' at height " << h;
            destroy_bitmap(b);
        }
        EXPECT_GT(text_length(f, "W"), text_length(f, "!"));
    }
    // The status items are right-aligned numbers ("score=%4d  "): with digits
    // and space of one width their columns stay put, and the trailing spaces
    // cover exactly the digits of a longer value drawn before.
    for (FONT *f : {large, small}) {
        int w = text_length(f, " ");
        for (const char *d : {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"})
            EXPECT_EQ(text_length(f, d), w) << "digit " << d;
    }
    // Screen names and help lines keep their line feed when drawn: it must
    // take the room of a space and leave no mark.
    for (FONT *f : {large, small}) {
        EXPECT_EQ(text_length(f, "a\n"), text_length(f, "a "));
        BITMAP *b = create_bitmap_ex(8, 32, 32);
        clear_to_color(b, 0);
        textout_ex(b, f, "\n\t", 0, 0, 4, -1);
        EXPECT_EQ(count_colour(b, {0, 0, 31, 31}, 4), 0) << "a control character left ink";
        destroy_bitmap(b);
    }
    struct Fit {
        const char *text;
        int large, small;
    } fits[] = {
        // Key buttons: 75 or 45 pixels apart, the word starting 4 inside.
        {"configure", 70, 40},
        {"playback", 70, 40},
        {"restart", 70, 40},
        // The completion box, from the text's left edge to the box's right edge.
        {"Congratulations, you completed this level", 370, 215},
        {"for the first time. The solution has been", 370, 215},
        // The death box.
        {"Press any key to continue.", 260, 164},
        // The options box: values start 140 (70) pixels right of the names.
        {"starting level", 140, 70},
    };
    for (const Fit &f : fits) {
        EXPECT_LE(text_length(large, f.text), f.large) << f.text;
        EXPECT_LE(text_length(small, f.text), f.small) << f.text;
    }
    unload_datafile(fonts);
}

TEST_F(ArtFiles, CoverIsA320By240PictureInTheSpritePalette) {
    PALETTE coverPal;
    BITMAP *cover = load_pcx(game_path("cover.pcx").c_str(), coverPal);
    ASSERT_NE(cover, nullptr);
    EXPECT_EQ(cover->w, 320);
    EXPECT_EQ(cover->h, 240);
    EXPECT_EQ(bitmap_color_depth(cover), 8);
    Loaded f(SpriteFiles[0]);
    ASSERT_NE(f.data, nullptr);
    for (int c = 0; c < 256; c++) {
        const RGB &p = f.palette()[c];
        ASSERT_TRUE(p.r == coverPal[c].r && p.g == coverPal[c].g && p.b == coverPal[c].b) << "colour " << c;
    }
    destroy_bitmap(cover);
}

}  // namespace
