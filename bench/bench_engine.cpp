// SPDX-License-Identifier: GPL-2.0-or-later
// bench_engine.cpp: the cost of the play engine with the real drawing on memory
// bitmaps: one move turn on a typical screen, a long fall, a chain of bombs and
// whole solutions played back over a level set. The pauses are 0 and the
// platform is the scripted one, so what is measured is the engine and the
// drawing, not the game's own waits.
#include <benchmark/benchmark.h>

#include <allegro.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/monsters.h"
#include "engine/physics.h"
#include "engine/recording.h"
#include "engine/state.h"
#include "play/play.h"
#include "platform/scripted.h"
#include "screen/grid.h"
#include "ui/display.h"
#include "config/settings.h"
#include "present/present.h"

#ifndef GAME_DIR
#define GAME_DIR "."
#endif
#ifndef SOURCE_DIR
#define SOURCE_DIR "."
#endif

namespace {

ScriptedPlatform Script;
long Turns = 0;

void count_turn(int) { ++Turns; }

// The sprite objects as memory bitmaps (object 16 a palette) when the built sprite file is missing.
DATAFILE *made_sprites(int cs) {
    DATAFILE *d = (DATAFILE *)calloc(SpriteObjectCount + 1, sizeof(DATAFILE));
    for (int n = 0; n < SpriteObjectCount; n++) {
        if (n == PaletteObject) {
            d[n].dat = calloc(1, sizeof(PALETTE));
            d[n].type = DAT_PALETTE;
            d[n].size = sizeof(PALETTE);
            continue;
        }
        BITMAP *b = create_bitmap_ex(8, cs, cs);
        clear_to_color(b, 0);
        rectfill(b, 2, 2, cs - 3, cs - 3, 100 + n);
        if (n >= FirstTileObject) clear_to_color(b, 150 + n);
        d[n].dat = b;
        d[n].type = DAT_BITMAP;
        d[n].size = cs * cs;
    }
    d[SpriteObjectCount].type = DAT_END;
    return d;
}

// The library without a display, the 640 x 480 mode on memory bitmaps, the
// engine's globals as at the start of a run, and the scripted platform.
void set_up() {
    if (!system_driver) {
        install_allegro(SYSTEM_NONE, &errno, atexit);
        set_color_depth(8);
    }
    if (screen) destroy_bitmap(screen);
    if (SpriteData) unload_datafile(SpriteData);
    ScaleFactor = 1;
    CellSize = 16;
    GameFont = font;
    screen = create_bitmap_ex(8, 640, 480);
    clear_to_color(screen, 0);
    if (!PlayfieldBitmap) PlayfieldBitmap = create_bitmap_ex(8, 640, 256);
    if (!KeyBarBitmap) KeyBarBitmap = create_bitmap_ex(8, 640, 40);
    SpriteData = exists(GAME_DIR "/dat/delvspr0.dat") ? load_datafile(GAME_DIR "/dat/delvspr0.dat") : nullptr;
    if (!SpriteData) SpriteData = made_sprites(CellSize);

    begin_headless_run(&Script);
    MoveTurnHook = count_turn;
}

void load_rows(const std::vector<std::string> &rows, char fill) {
    for (int r = 0; r < GridRows; r++) {
        for (int c = 0; c < GridCols; c++)
            ScreenGrid[r][c] = r < (int)rows.size() && c < (int)rows[r].size() ? rows[r][c] : fill;
        ScreenGrid[r][GridCols] = '\n';
    }
}

// A screen as a player meets it: rock, dust, diamonds and boulders, a monster
// shut in its den, two baby monsters walking round rock and the explorer in a
// dug corridor.
const std::vector<std::string> TypicalScreen = {
    "########################################", "#::::O:::*::::O::::::#::::*:::O:::::::*#",
    "#:O::::::::::::::*:::#:::::::::::::O:::#", "#::::*:::::O::::::::::::::O::::*:::::::#",
    "#::::::::##::::::::######:::::::::O::::#", "#:::O::::##:::*::::#    #::::::::::::::#",
    "#::::::::::::::::::# ## #::::*::::::::O#", "#:*:::::::::O::::::#S## #:::::::::::::::",
    "#::::::::::::::::::#    #:::O::::*::::::", "#:::::O::::*:::::::######::::::::::::::#",
    "#::::::@              ::::#######::::*:#", "#:::*:::::::O::::::::::::::#M  S#::::::#",
    "#:::::::::::::::O::::::::::#  ##:::O:::#", "#::O::::::*:::::::::::*::::#######:::::#",
    "#::::::::::::::O:::::::::::::::::::::*:#", "########################################",
};

// One move turn: the explorer walks to and fro in his corridor while the
// monsters take their steps (argument 1: the same screen without monsters).
// Each batch is one attempt of many turns. A refresh copies only the cells
// drawn since the last one, but the first refresh after a key copies the whole
// playfield (a dialog may have drawn over it); that one copy per turn is still
// the largest part of the cost.
// Plays one attempt per batch on the rows: the explorer walks ten keys right,
// ten left, and so on; returns the move turns played. An attempt that ends
// before its keys do (the explorer killed, the screen completed) would measure
// its set-up rather than turns, so it stops the benchmark with the reason.
long play_attempts(benchmark::State &state, const std::vector<std::string> &rows, char fill, int keys) {
    long turns = 0;
    for (auto _ : state) {
        state.PauseTiming();
        load_rows(rows, fill);
        Script = ScriptedPlatform();
        for (int i = 0; i < keys; ++i) Script.type(i % 20 < 10 ? 'l' : 'h');
        Turns = 0;
        state.ResumeTiming();
        int score = 0;
        ScreenOutcome outcome = play_screen(&score, 0);
        turns += Turns;
        if (!Script.keys.empty() || !outcome || strcmp(outcome, "quitting the game") != 0) {
            state.SkipWithError(("the attempt ended after " + std::to_string(Turns) + " of " +
                                 std::to_string(keys) + " turns: " + (outcome ? outcome : "completed"))
                                    .c_str());
            break;
        }
    }
    return turns;
}

void BM_MoveTurn(benchmark::State &state) {
    set_up();
    std::vector<std::string> rows = TypicalScreen;
    if (state.range(0) == 1)
        for (std::string &r : rows)
            for (char &c : r)
                if (c == 'M' || c == 'S') c = ' ';
    long turns = play_attempts(state, rows, '#', 2000);
    state.SetItemsProcessed(turns);
    state.counters["turns/s"] = benchmark::Counter((double)turns, benchmark::Counter::kIsRate);
    state.counters["time/turn"] =
        benchmark::Counter((double)turns, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MoveTurn)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A turn on a screen of 100 baby monsters circling rock pillars, in the full
// view (argument 1) and the zoomed view (0): every baby monster's step is
// drawn and refreshed, so this is the refresh cost of the views.
void BM_BabyMonsterTurn(benchmark::State &state) {
    set_up();
    std::vector<std::string> rows(GridRows, std::string(GridCols, ' '));
    int babies = 0;
    for (int r = 1; r < GridRows - 1 && babies < 100; r += 2)
        for (int c = 2; c < GridCols - 2 && babies < 100; c += 4) {
            rows[r][c] = '#';
            rows[r][c - 1] = 'S';
            rows[r][c + 1] = 'S';
            babies += 2;
        }
    // The explorer walks below a wall of rock that no baby monster passes.
    rows[GridRows - 2] = std::string(GridCols, '#');
    rows[GridRows - 1] = "@" + std::string(GridCols - 1, ' ');
    FullView = (int)state.range(0);
    long turns = play_attempts(state, rows, ' ', 200);
    FullView = 1;
    state.SetLabel(state.range(0) ? "full view" : "zoomed view");
    state.counters["babies"] = babies;
    state.counters["time/turn"] =
        benchmark::Counter((double)turns, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BabyMonsterTurn)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// One Ctrl-Z late in a long attempt on a screen of 78 baby monsters circling
// rock pillars, the explorer waiting (argument: the turns played before). A
// Ctrl-Z lasts from its key read to the next key read: the take-back with its
// catch-up, the redraw and the next turn's refresh. Several Ctrl-Zs in a row
// meet every distance from the last copy of the world the undo keeps; the
// slowest is reported too. Memory is the heap the attempt's undo keeps, per
// turn, in the first attempt (before a later one reuses its capacity).
std::vector<std::string> baby_monster_screen(int count) {
    std::vector<std::string> rows(GridRows, std::string(GridCols, ' '));
    int babies = 0;
    for (int r = 1; r < GridRows - 1 && babies < count; r += 2)
        for (int c = 2; c < GridCols - 2 && babies < count; c += 4) {
            rows[r][c] = '#';
            rows[r][c - 1] = 'S';
            rows[r][c + 1] = 'S';
            babies += 2;
        }
    rows[0] = "@" + std::string(GridCols - 1, ' ');
    return rows;
}

std::vector<std::chrono::steady_clock::time_point> UndoReads;
void note_undo_read(int code) {
    if (code == CtrlZKey || !UndoReads.empty()) UndoReads.push_back(std::chrono::steady_clock::now());
}

void BM_UndoLateInALongAttempt(benchmark::State &state) {
    set_up();
    MoveTurnHook = nullptr;
    const std::vector<std::string> rows = baby_monster_screen(78);
    const int turns = (int)state.range(0), undos = (int)state.range(1);
    auto heap = [] {
        struct mallinfo2 m = mallinfo2();
        return (double)(m.uordblks + m.hblkhd);  // large blocks are mapped, not in the arena
    };
    double bytesPerTurn = -1, slowest = 0;
    for (auto _ : state) {
        load_rows(rows, ' ');
        Script = ScriptedPlatform();
        for (int i = 0; i < turns; ++i) Script.type('x');
        for (int i = 0; i < undos; ++i) Script.type(CtrlZKey);
        Script.readHook = note_undo_read;
        UndoReads.clear();
        if (bytesPerTurn < 0) {
            // What an earlier attempt's undo kept goes as the next one starts.
            ScriptedPlatform empty;
            platform_use_script(&empty);
            int score = 0;
            play_screen(&score, 0);
            platform_use_script(&Script);
            load_rows(rows, ' ');
        }
        const double heapBefore = heap();
        int score = 0;
        benchmark::DoNotOptimize(play_screen(&score, 0));
        if (bytesPerTurn < 0) bytesPerTurn = (heap() - heapBefore) / turns;
        double total = 0;
        for (size_t i = 1; i < UndoReads.size(); ++i) {
            double t = std::chrono::duration<double>(UndoReads[i] - UndoReads[i - 1]).count();
            total += t;
            slowest = std::max(slowest, t);
        }
        state.SetIterationTime(total / (double)(UndoReads.size() - 1));
    }
    state.counters["babies"] = 78;
    state.counters["bytes/turn"] = bytesPerTurn;
    state.counters["slowest_ms"] = slowest * 1000;
}
BENCHMARK(BM_UndoLateInALongAttempt)
    ->Args({20000, 10})
    ->Args({100000, 300})
    ->UseManualTime()
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);

// A boulder falling the whole height of the field, one drawn step per cell.
void BM_LongFall(benchmark::State &state) {
    set_up();
    std::vector<std::string> rows(GridRows, std::string(GridCols, ':'));
    for (int r = 0; r < GridRows; ++r) rows[r][20] = ' ';
    rows[0][20] = 'O';
    long steps = 0;
    for (auto _ : state) {
        load_rows(rows, ':');
        Script.waits.clear();
        settle_cell(20, 1);
        steps += (long)Script.waits.size();
        if (ScreenGrid[GridRows - 1][20] != 'O') {
            state.SkipWithError("the boulder did not fall to the bottom row");
            break;
        }
    }
    state.SetItemsProcessed(steps);
    state.counters["steps/s"] = benchmark::Counter((double)steps, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LongFall)->Unit(benchmark::kMicrosecond);

// An arrow sets off the first of 36 bombs in a row; each sets off the next.
void BM_BombChain(benchmark::State &state) {
    set_up();
    std::vector<std::string> rows(GridRows, std::string(GridCols, ':'));
    rows[7] = "> " + std::string(36, 'B') + "::";
    for (auto _ : state) {
        load_rows(rows, ':');
        InMotion = 0;
        benchmark::DoNotOptimize(settle_cell(1, 7));
        if (memchr(ScreenGrid[7], 'B', GridCols)) {
            state.SkipWithError("a bomb of the chain did not go off");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * 36);
    state.counters["bombs/s"] =
        benchmark::Counter((double)state.iterations() * 36, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BombChain)->Unit(benchmark::kMicrosecond);

// Every stored solution of the training levels played back, as the replay
// tool's --check does; a screen built here when there are none.
void BM_PlayBackSolutions(benchmark::State &state) {
    set_up();
    const std::string levels = SOURCE_DIR "/assets/content/easy";
    const std::string solutions = SOURCE_DIR "/assets/solutions/easy";
    char cwd[4096];
    if (!getcwd(cwd, sizeof cwd) || chdir(levels.c_str()) != 0) {
        state.SkipWithError("no level set");
        return;
    }
    strcpy(LevelDirectory, ".");
    std::vector<int> screens;
    for (int n = 1; n < 100; ++n) {
        std::string s = "screen." + std::to_string(n), p = solutions + "/path." + std::to_string(n);
        if (access(s.c_str(), R_OK) == 0 && access(p.c_str(), R_OK) == 0) screens.push_back(n);
    }
    long turns = 0, completed = 0;
    for (auto _ : state) {
        for (int n : screens) {
            state.PauseTiming();
            memset(RecordBuffer, 0, RecordBufferSize);
            RecordPos = RecordEnd = 0;
            PlayMode = KeyboardMode;
            Script = ScriptedPlatform();
            int moveLimit = 0;
            read_screen(n, &moveLimit);
            FileNotice notice;
            read_solution_file((solutions + "/path." + std::to_string(n)).c_str(), 0, &notice);
            PlayMode = PlaybackMode;
            PlaybackAvailable = 0;
            CurrentScreen = n;
            Turns = 0;
            state.ResumeTiming();
            int score = 0;
            if (!play_screen(&score, moveLimit)) ++completed;
            turns += Turns;
        }
    }
    if (completed != (long)(screens.size() * state.iterations()))
        state.SkipWithError("a stored solution no longer completes its screen");
    if (chdir(cwd) != 0) state.SkipWithError("cannot go back");
    state.SetItemsProcessed(turns);
    state.counters["screens"] = (double)screens.size();
    state.counters["completed"] = (double)completed / (double)state.iterations();
    state.counters["turns/s"] = benchmark::Counter((double)turns, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PlayBackSolutions)->Unit(benchmark::kMillisecond);

}  // namespace
