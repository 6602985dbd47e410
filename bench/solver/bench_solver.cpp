// bench_solver.cpp: the solver's speed on the shipped screens: distinct states
// kept and turns played per second by the exact search, for a fixed number of
// states, with the headless presentation and no pauses.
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
    double states = 0, turns = 0;
    for (auto _ : state) {
        tools::SearchResult r = tools::solve(sim, limits);
        states += (double)r.states;
        turns += (double)r.turns;
    }
    state.counters["states/s"] = benchmark::Counter(states, benchmark::Counter::kIsRate);
    state.counters["turns/s"] = benchmark::Counter(turns, benchmark::Counter::kIsRate);
}

void BM_SolveStandard1(benchmark::State &s) { search_screen(s, "screens/screen.1", true); }
void BM_SolveStandard9(benchmark::State &s) { search_screen(s, "screens/screen.9", true); }
void BM_SolveStandard1BreadthFirst(benchmark::State &s) { search_screen(s, "screens/screen.1", false); }

BENCHMARK(BM_SolveStandard1)->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SolveStandard9)->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SolveStandard1BreadthFirst)->Arg(200000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
