// SPDX-License-Identifier: GPL-2.0-or-later
// bench_solver.cpp: the solver's speed on five shipped screens of different
// kinds (dust galleries; teleports, a capsule and a move limit; the monster;
// baby monsters and cages; arrows, a bomb and both kinds of monster): distinct
// states kept and turns played per second by the exact search, and the bytes
// its states take, for at most a fixed number of states, with the headless
// presentation and no pauses. The breadth-first runs keep the same order
// whatever the estimate, so their figures compare across changes to it.
#include <benchmark/benchmark.h>

#include <string>

#include "search.h"
#include "sim.h"

#ifndef SOURCE_DIR
#define SOURCE_DIR "."
#endif

namespace {

void search_screen(benchmark::State &state, const char *file, bool estimate) {
    tools::Sim sim;
    std::string error;
    if (!sim.load(std::string(SOURCE_DIR) + "/assets/content/" + file, -1, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    tools::SearchLimits limits;
    limits.maxStates = (uint64_t)state.range(0);
    limits.seconds = 1e9;
    limits.guided = false;
    limits.estimate = estimate;
    double states = 0, turns = 0, bytes = 0, kept = 0;
    for (auto _ : state) {
        tools::SearchResult r = tools::solve(sim, limits);
        states += (double)r.states;
        turns += (double)r.turns;
        bytes = (double)r.bytes;
        kept = (double)r.states;
    }
    state.counters["states/s"] = benchmark::Counter(states, benchmark::Counter::kIsRate);
    state.counters["turns/s"] = benchmark::Counter(turns, benchmark::Counter::kIsRate);
    state.counters["states"] = kept;
    state.counters["bytes/state"] = kept > 0 ? bytes / kept : 0;
}

const char *const Screens[] = {"screens/screen.1", "screens/screen.18", "screens/screen.43",
                               "screens/screen.59", "screens/screen.60"};

void BM_Solve(benchmark::State &s) { search_screen(s, Screens[s.range(1)], true); }
void BM_SolveBreadthFirst(benchmark::State &s) { search_screen(s, Screens[s.range(1)], false); }

BENCHMARK(BM_Solve)->ArgsProduct({{500000}, {0, 1, 2, 3, 4}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SolveBreadthFirst)->ArgsProduct({{500000}, {0, 1, 2, 3, 4}})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
