// SPDX-License-Identifier: GPL-2.0-or-later
// bench_draw.cpp: the cost of drawing the playfield on memory bitmaps: a full
// redraw of all 640 cells, and the copy to the display in both views, in both
// display modes. Uses the built sprite files when they exist (so the sprites'
// transparency is the real one), a plain set of the right size otherwise.
#include <benchmark/benchmark.h>

#include <allegro.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "engine/state.h"
#include "screen/grid.h"
#include "ui/display.h"
#include "config/settings.h"
#include "ui/window.h"
#include <string>
#include "ui/playfield.h"

#ifndef GAME_DIR
#define GAME_DIR "."
#endif

namespace {

DATAFILE *plain_sprites(int cs) {
    DATAFILE *d = (DATAFILE *)calloc(SpriteObjectCount + 1, sizeof(DATAFILE));
    for (int n = 0; n < SpriteObjectCount; n++) {
        if (n == PaletteObject) {
            d[n].dat = calloc(1, sizeof(PALETTE));
            d[n].type = DAT_PALETTE;
            continue;
        }
        BITMAP *b = create_bitmap_ex(8, cs, cs);
        clear_to_color(b, 0);
        circlefill(b, cs / 2, cs / 2, cs / 3, 100 + n);
        if (n >= FirstTileObject) clear_to_color(b, 150 + n);
        d[n].dat = b;
        d[n].type = DAT_BITMAP;
    }
    d[SpriteObjectCount].type = DAT_END;
    return d;
}

// Puts the presentation into display mode `scale` with a screen of mixed symbols.
void set_up(int scale) {
    static bool started = false;
    if (!started) {
        install_allegro(SYSTEM_NONE, &errno, atexit);
        set_color_depth(8);
        started = true;
    }
    if (screen) destroy_bitmap(screen);
    if (SpriteData) unload_datafile(SpriteData);
    if (!PlayfieldBitmap) PlayfieldBitmap = create_bitmap_ex(8, 640, 256);
    ScaleFactor = scale;
    CellSize = scale == 2 ? 8 : 16;
    GameFont = font;
    screen = create_bitmap_ex(8, 640 / scale, 480 / scale);
    const char *file = scale == 2 ? GAME_DIR "/dat/vgaspr0.dat" : GAME_DIR "/dat/delvspr0.dat";
    SpriteData = exists(file) ? load_datafile(file) : nullptr;
    if (!SpriteData) SpriteData = plain_sprites(CellSize);
    const char *mix = "#:: O*@ M+S<>^BTX!~C/\\=:::#  ::OO**##  ";
    for (int r = 0; r < GridRows; r++) {
        for (int c = 0; c < GridCols; c++) ScreenGrid[r][c] = mix[(r * 7 + c) % 40];
        ScreenGrid[r][GridCols] = '\n';
    }
    CurrentScreen = 3;
    Game.targetX = 25;
    Game.targetY = 12;
}

void BM_DrawGrid(benchmark::State &state) {
    set_up((int)state.range(0));
    FullView = 1;
    for (auto _ : state) draw_grid(ScreenGrid, CurrentScreen);
    state.SetLabel(state.range(0) == 1 ? "640x480" : "320x240");
}
BENCHMARK(BM_DrawGrid)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// A whole copy of the field, as after a dialog or a key (a refresh with nothing
// drawn since the last one copies nothing).
void BM_RefreshFullView(benchmark::State &state) {
    set_up((int)state.range(0));
    draw_grid(ScreenGrid, CurrentScreen);
    FullView = 1;
    for (auto _ : state) {
        invalidate_playfield_view();
        refresh_playfield();
    }
    state.SetLabel(state.range(0) == 1 ? "640x480" : "320x240");
}
BENCHMARK(BM_RefreshFullView)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// A whole stretch of the zoomed window (after a dialog or when the window
// moves); an animation step inside the window copies only its cells.
void BM_RefreshZoomedView(benchmark::State &state) {
    set_up((int)state.range(0));
    draw_grid(ScreenGrid, CurrentScreen);
    FullView = 0;
    for (auto _ : state) {
        invalidate_playfield_view();
        refresh_playfield();
    }
    FullView = 1;
    state.SetLabel(state.range(0) == 1 ? "640x480" : "320x240");
}
BENCHMARK(BM_RefreshZoomedView)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// One animation step as the physics does it: two cells redrawn, one refresh.
void BM_AnimationStep(benchmark::State &state) {
    set_up((int)state.range(0));
    draw_grid(ScreenGrid, CurrentScreen);
    FullView = 1;
    int row = 0;
    for (auto _ : state) {
        draw_cell(row, 5, ' ');
        draw_cell(row + 1, 5, 'O');
        refresh_playfield();
        row = (row + 1) % 15;
    }
    state.SetLabel(state.range(0) == 1 ? "640x480" : "320x240");
}
BENCHMARK(BM_AnimationStep)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// The enlarged window: a whole picture copied to the window at a scale (the
// cost after a dialog or a new screen, when everything changed), and one
// animation step's two cells. Args: picture width (640 or 320), scale.
void BM_EnlargeWholePicture(benchmark::State &state) {
    set_up(1);
    int w = (int)state.range(0), h = w * 3 / 4, s = (int)state.range(1);
    BITMAP *picture = create_bitmap_ex(8, w, h), *last = create_bitmap_ex(8, w, h);
    BITMAP *work = create_bitmap_ex(8, w * s, EnlargeBandRows * s),
           *window = create_bitmap_ex(8, w * s, h * s);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) putpixel(picture, x, y, (x * 7 + y * 3) & 255);
    for (auto _ : state) copy_picture_changes(picture, last, work, window, s, true);
    state.SetLabel(std::to_string(w) + "x" + std::to_string(h) + " at " + std::to_string(s) + "x");
    destroy_bitmap(picture), destroy_bitmap(last), destroy_bitmap(work), destroy_bitmap(window);
}
BENCHMARK(BM_EnlargeWholePicture)
    ->Args({640, 2})
    ->Args({640, 3})
    ->Args({320, 4})
    ->Unit(benchmark::kMicrosecond);

void BM_EnlargeAnimationStep(benchmark::State &state) {
    set_up(1);
    int w = (int)state.range(0), h = w * 3 / 4, s = (int)state.range(1);
    BITMAP *picture = create_bitmap_ex(8, w, h), *last = create_bitmap_ex(8, w, h);
    BITMAP *work = create_bitmap_ex(8, w * s, EnlargeBandRows * s),
           *window = create_bitmap_ex(8, w * s, h * s);
    clear_to_color(picture, 0);
    copy_picture_changes(picture, last, work, window, s, true);
    int n = 0;
    for (auto _ : state) {
        n++;
        rectfill(picture, 80, 60 + n % 20, 95, 75 + n % 20, n & 255);
        copy_picture_changes(picture, last, work, window, s, false);
    }
    state.SetLabel(std::to_string(w) + "x" + std::to_string(h) + " at " + std::to_string(s) + "x");
    destroy_bitmap(picture), destroy_bitmap(last), destroy_bitmap(work), destroy_bitmap(window);
}
BENCHMARK(BM_EnlargeAnimationStep)
    ->Args({640, 2})
    ->Args({640, 3})
    ->Args({320, 4})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

// delvirk-bench needs one main; this one is weak so that another benchmark file
// may bring its own (BENCHMARK_MAIN) without a clash.
__attribute__((weak)) int main(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
