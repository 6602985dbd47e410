// SPDX-License-Identifier: GPL-2.0-or-later
// Loading the sprite, font and sample files for the display mode, and what a
// missing file does. Runs in a scratch working directory whose dat/ holds links
// to the built game files a case asks for.
#include "support/tempdir.h"
#include "support/gfx_fixture.h"

#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/manifest.h"
#include <allegro/internal/aintern.h>
#include "config/music.h"
#include "present/present.h"
#include "ui/display.h"
#include "config/settings.h"

namespace {

int Exits = 0;
void count_exit(void) { Exits++; }

class Resources : public GfxTest {
protected:
    void SetUp() override {
        GfxTest::SetUp();
        ASSERT_TRUE(scratch.enter("delvirk-res-"));
        ASSERT_EQ(mkdir("dat", 0755), 0);
        Exits = 0;
        StartupFailureExit = count_exit;
    }
    void TearDown() override {
        StartupFailureExit = leave_after_startup_failure;
        if (FontData) unload_datafile(FontData);
        if (SampleData) unload_datafile(SampleData);
        FontData = SampleData = nullptr;
        GameFont = nullptr;
        scratch.remove();
        GfxTest::TearDown();
    }
    // Links built game files into the scratch dat/, with the build's manifest;
    // false when one is not built.
    bool place(std::vector<std::string> names) {
        forget_data_manifest();
        if (access("dat/manifest", F_OK) != 0) names.push_back("manifest");
        for (const std::string &n : names) {
            std::string from = std::string(GAME_DIR) + "/dat/" + n;
            if (access(from.c_str(), R_OK) != 0) return false;
            if (symlink(from.c_str(), ("dat/" + n).c_str()) != 0) return false;
        }
        return true;
    }
    TempDir scratch;  // the working directory while a test runs
};

#define PLACE_OR_SKIP(...)                                                      \
    do {                                                                        \
        if (!place({__VA_ARGS__})) GTEST_SKIP() << "game data files not built"; \
    } while (0)

TEST_F(Resources, FailuresShowTheirBoxesAndEndTheGame) {
    struct Case {
        const char *name;
        std::vector<std::string> files;
        int boxes;          // each box takes one key
        bool samplesTried;  // SampleData loaded when the step was reached
    } cases[] = {
        {"nothing at all: sprites fail, then fonts end it", {}, 2, false},
        {"no fonts: one box, samples never looked for", {"delvspr0.dat", "samples.dat"}, 1, false},
        {"no sprite file: its box ends it", {"fonts.dat", "samples.dat"}, 1, true},
        {"no samples", {"delvspr0.dat", "fonts.dat"}, 1, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        system("rm -f dat/*");
        if (!place(c.files)) GTEST_SKIP() << "game data files not built";
        set_mode(1);
        unload_datafile(SpriteData);  // start-up begins without sprites
        SpriteData = synthetic = nullptr;
        Exits = 0;
        keys.keysRead = 0;
        load_resources(Settings.sprite);
        EXPECT_EQ(Exits, 1);
        EXPECT_EQ(keys.keysRead, c.boxes);
        EXPECT_EQ(SampleData != nullptr, c.samplesTried);
        if (FontData) unload_datafile(FontData);
        if (SampleData) unload_datafile(SampleData);
        FontData = SampleData = nullptr;
    }
}

TEST_F(Resources, TheModeAndTheSpriteSettingChooseTheFiles) {
    struct Case {
        int vga, sprite;
        const char *file;
        int cellSize, fontObject;
    } cases[] = {
        {1, 0, "delvspr0.dat", 16, 0}, {1, 1, "delvspr1.dat", 16, 0}, {1, 5, "delvspr1.dat", 16, 0},
        {2, 0, "vgaspr0.dat", 8, 1},   {2, 3, "vgaspr1.dat", 8, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        system("rm -f dat/*");
        // Only the file the case expects is there, so loading at all proves the choice.
        PLACE_OR_SKIP(c.file, "fonts.dat", "samples.dat");
        set_mode(c.vga);
        unload_datafile(SpriteData);
        SpriteData = synthetic = nullptr;
        Settings.sprite = c.sprite;
        LoadedSpriteSet = -1;
        keys.keysRead = 0;
        load_resources(Settings.sprite);
        EXPECT_EQ(Exits, 0);
        EXPECT_EQ(keys.keysRead, 0) << "a box was shown";
        ASSERT_NE(SpriteData, nullptr);
        EXPECT_EQ(CellSize, c.cellSize);
        EXPECT_EQ(((BITMAP *)SpriteData[13].dat)->w, c.cellSize);
        EXPECT_EQ(GameFont, (FONT *)FontData[c.fontObject].dat);
        EXPECT_EQ(LoadedSpriteSet, c.sprite);
        unload_datafile(FontData);
        unload_datafile(SampleData);
        FontData = SampleData = nullptr;
    }
}

TEST_F(Resources, ReloadingAnotherSetKeepsTheOldOneWhenTheNewOneFails) {
    Settings.sprite = 1;
    DATAFILE *old = SpriteData;
    EXPECT_EQ(load_sprites(Settings.sprite), -1);
    EXPECT_EQ(SpriteData, old) << "the game would draw without sprites";
    EXPECT_EQ(LoadedSpriteSet, 0) << "the set in force is still set 0";
    EXPECT_EQ(keys.keysRead, 1) << "one box: Trouble loading";
    EXPECT_EQ(Exits, 0);

    PLACE_OR_SKIP("delvspr1.dat");
    EXPECT_EQ(load_sprites(Settings.sprite), 0);
    EXPECT_NE(SpriteData, old);
    EXPECT_EQ(LoadedSpriteSet, 1);
}

TEST_F(Resources, AFileWithoutTheObjectsTheDrawingReadsCountsAsMissing) {
    // fonts.dat has no sprites: as a sprite file it lacks objects 2 to 27.
    std::string fonts = std::string(GAME_DIR) + "/dat/fonts.dat";
    if (access(fonts.c_str(), R_OK) != 0) GTEST_SKIP() << "game data files not built";
    ASSERT_EQ(symlink(fonts.c_str(), "dat/delvspr0.dat"), 0);
    DATAFILE *old = SpriteData;
    EXPECT_EQ(load_sprites(Settings.sprite), -1);
    EXPECT_EQ(SpriteData, old);
}

TEST_F(Resources, CoverSetsItsPaletteWaitsForOneKeyAndLeavesTheDisplayClear) {
    struct Case {
        const char *name;
        bool picture;
    } cases[] = {
        {"a picture", true},
        {"a file that is no picture: the key wait still follows", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        set_mode(2);
        PALETTE pal;
        for (int i = 0; i < 256; i++) pal[i].r = pal[i].g = pal[i].b = (unsigned char)(63 - i % 64);
        if (c.picture) {
            BITMAP *pic = create_bitmap_ex(8, 320, 240);
            clear_to_color(pic, 7);
            ASSERT_EQ(save_pcx("cover.pcx", pic, pal), 0);
            destroy_bitmap(pic);
        } else {
            FILE *f = fopen("cover.pcx", "w");
            fputs("not a picture", f);
            fclose(f);
        }
        set_palette(default_palette);
        clear_to_color(screen, 9);
        keys.type('x');
        keys.type('y');
        show_cover();
        EXPECT_EQ(keys.keys.size(), 1u) << "one key taken";
        EXPECT_TRUE(rect_filled(screen, {0, 0, 319, 239}, 0));
        PALETTE now;
        get_palette(now);
        EXPECT_EQ(now[1].r == 62, c.picture) << "the cover's palette is set only from a picture";
        keys.keys.clear();
    }
}

TEST_F(Resources, OffscreenBitmapsAreMadeAtTheirSizesAndClear) {
    destroy_bitmap(PlayfieldBitmap);
    destroy_bitmap(KeyBarBitmap);
    PlayfieldBitmap = KeyBarBitmap = nullptr;
    create_offscreen_bitmaps();
    ASSERT_NE(PlayfieldBitmap, nullptr);
    ASSERT_NE(KeyBarBitmap, nullptr);
    EXPECT_EQ(PlayfieldBitmap->w, 640);
    EXPECT_EQ(PlayfieldBitmap->h, 256);
    EXPECT_EQ(KeyBarBitmap->w, 640);
    EXPECT_EQ(KeyBarBitmap->h, 40);
    EXPECT_EQ(bitmap_color_depth(PlayfieldBitmap), 8);
    EXPECT_TRUE(rect_filled(PlayfieldBitmap, {0, 0, 639, 255}, 0));
    EXPECT_TRUE(rect_filled(KeyBarBitmap, {0, 0, 639, 39}, 0));
    EXPECT_EQ(Exits, 0);
}

}  // namespace

namespace {

// A copy of a built data file in the scratch dat/, damaged: cut to a part of
// its length, or with one byte changed.
bool place_damaged(const std::string &name, long keep, long flipAt) {
    std::string from = std::string(GAME_DIR) + "/dat/" + name;
    FILE *in = fopen(from.c_str(), "rb");
    if (!in) return false;
    std::string bytes;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, in)) > 0) bytes.append(buffer, n);
    fclose(in);
    if (keep >= 0) bytes.resize((size_t)keep);
    if (flipAt >= 0 && (size_t)flipAt < bytes.size()) bytes[(size_t)flipAt] ^= 0x40;
    unlink(("dat/" + name).c_str());
    FILE *out = fopen(("dat/" + name).c_str(), "wb");
    fwrite(bytes.data(), 1, bytes.size(), out);
    fclose(out);
    return true;
}

}  // namespace

// Truncated or changed data files never reach the library's loader (which can
// crash on them): each gets its failure box, and the game ends.
TEST_F(Resources, DamagedDataFilesGetTheFailureMessage) {
    struct Case {
        const char *file, *message;
        long keep, flipAt;
    } cases[] = {
        {"fonts.dat", "unable to load file dat/fonts.dat: it is not the file the build made", 1000, -1},
        {"fonts.dat", "unable to load file dat/fonts.dat: it is not the file the build made", -1, 2000},
        {"delvspr0.dat", "unable to load file dat/delvspr0.dat: it is not the file the build made", 4000, -1},
        {"samples.dat", "unable to load file dat/samples.dat: it is not the file the build made", 100000, -1},
        {"samples.dat", "unable to load file dat/samples.dat: it is not the file the build made", -1, 50},
        // The other sprite set, and the manifest itself, are named too.
        {"delvspr1.dat", "unable to load file dat/delvspr1.dat: it is not the file the build made", 4000, -1},
        {"manifest", "unable to load file dat/fonts.dat: dat/manifest is missing or cannot be read", 0, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + std::to_string(c.keep) + " " + std::to_string(c.flipAt));
        system("rm -f dat/*");
        PLACE_OR_SKIP("delvspr0.dat", "delvspr1.dat", "fonts.dat", "samples.dat");
        if (strcmp(c.file, "manifest") == 0)
            unlink("dat/manifest");
        else
            ASSERT_TRUE(place_damaged(c.file, c.keep, c.flipAt));
        forget_data_manifest();
        set_mode(1);
        unload_datafile(SpriteData);
        SpriteData = synthetic = nullptr;
        Exits = 0;
        StartupFailureLine.clear();
        load_resources(strcmp(c.file, "delvspr1.dat") == 0);
        EXPECT_EQ(Exits, 1);
        EXPECT_EQ(StartupFailureLine, "delvirk: cannot start: " + std::string(c.message));
        if (FontData) unload_datafile(FontData);
        if (SampleData) unload_datafile(SampleData);
        FontData = SampleData = nullptr;
    }
}

// A font the loader accepts but that would crash or draw wrongly: a glyph
// missing from a range, a range that leaves out characters the game draws, a
// glyph of no sane size. The built fonts pass.
TEST_F(Resources, FontsThatCannotDrawEveryCharacterAreRefused) {
    if (real_fonts_built()) {
        EXPECT_TRUE(font_drawable(fixture_font(1)));
        EXPECT_TRUE(font_drawable(fixture_font(2)));
    }
    FONT_GLYPH *glyphs[127];
    std::vector<std::vector<unsigned char>> storage(127, std::vector<unsigned char>(sizeof(FONT_GLYPH) + 8));
    for (int i = 0; i < 127; i++) {
        glyphs[i] = (FONT_GLYPH *)storage[i].data();
        glyphs[i]->w = 8;
        glyphs[i]->h = 8;
    }
    FONT_MONO_DATA range = {1, 127, glyphs, nullptr};
    FONT f = {&range, 8, font_vtable_mono};
    EXPECT_TRUE(font_drawable(&f));

    glyphs[65] = nullptr;
    EXPECT_FALSE(font_drawable(&f)) << "a null glyph";
    glyphs[65] = (FONT_GLYPH *)storage[65].data();
    glyphs[65]->h = -3;
    EXPECT_FALSE(font_drawable(&f)) << "a glyph of negative height";
    glyphs[65]->h = 8;
    range.begin = 32;
    range.glyphs = glyphs + 31;
    EXPECT_FALSE(font_drawable(&f)) << "characters 1-31 missing";
    range.begin = 40, range.end = 30;
    EXPECT_FALSE(font_drawable(&f)) << "a range that ends before it begins";
    range.begin = 1, range.end = 127, range.glyphs = glyphs;
    f.height = 0;
    EXPECT_FALSE(font_drawable(&f)) << "no height";
    f.height = 8;
    f.vtable = nullptr;
    EXPECT_FALSE(font_drawable(&f)) << "a font of no known kind";
}

// A screen track that is there but does not load is reported as damaged, not
// as missing; a missing one keeps its own words.
TEST_F(Resources, DamagedTrackIsNotReportedAsMissing) {
    set_mode(1);
    ASSERT_EQ(mkdir("mids", 0755), 0);
    FILE *f = fopen("mids/index", "w");
    fputs("bad.mid\nnone.mid\n", f);
    fclose(f);
    f = fopen("mids/bad.mid", "w");
    fputs("MThd but nothing a player could play", f);
    fclose(f);
    read_music_list();
    const struct {
        int level;
        const char *err;  // the damaged file is also named on stderr
    } cases[] = {{1, "can't load ./mids/bad.mid: the file is damaged\n"}, {2, ""}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.level);
        Settings.level = c.level;
        keys.err.clear();
        keys.type(' ');  // closes the box
        start_music(Settings.level);
        EXPECT_TRUE(keys.keys.empty()) << "no box was shown";
        EXPECT_EQ(keys.err, c.err);
    }
    MusicCount = 0;
}
