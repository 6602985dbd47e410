// solve.cpp: delvirk-solve, the shortest solution of a screen and the bots.
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <vector>

#include "cli.h"
#include "search.h"
#include "sim.h"

namespace {

const char *const UsageText =
    "usage: delvirk-solve [--seconds N] [--max-states N] [--limit N] [--no-waits]\n"
    "                     [--breadth-first] [--exact-only] [--out FILE] SCREEN_FILE\n"
    "       delvirk-solve --bots SCREEN_FILE\n"
    "       delvirk-solve --help | --version\n";

const char *const HelpText =
    "delvirk-solve - the shortest solution of a Delvirk screen, and the planless bots\n"
    "\n"
    "    delvirk-solve [--seconds N] [--max-states N] [--limit N] [--no-waits]\n"
    "                  [--breadth-first] [--exact-only] [--out FILE] SCREEN_FILE\n"
    "    delvirk-solve --bots SCREEN_FILE\n"
    "\n"
    "Searches the play states reached by the keys k j h l and space (wait) with the\n"
    "game's own rules, each state once. The exact search takes states in order of\n"
    "keys so far plus a lower bound on the keys still needed (the walk to the\n"
    "farthest diamond and on to the exit), so the first solution it finds is a\n"
    "shortest one, and when it stops early it has proven that no solution is\n"
    "shorter than the order it reached. If it stops without a solution, a guided\n"
    "search looks for any solution in the rest of the budget (not proven shortest).\n"
    "SCREEN_FILE may have any name.\n"
    "\n"
    "    --seconds N     time budget (default 60)\n"
    "    --max-states N  distinct states kept at most (default 4000000, about\n"
    "                    200 bytes each)\n"
    "    --limit N       the move limit instead of the file's; below 1 no limit\n"
    "    --no-waits      do not try the wait key\n"
    "    --breadth-first the exact search by keys alone, without the estimate\n"
    "    --exact-only    no guided search: the exact search gets the whole budget\n"
    "    --out FILE      write the solution as a kept solution: the keys, then ')'\n"
    "    --bots          run the two bots instead of the search\n"
    "\n"
    "Output (search):\n"
    "    screen: <name>\n"
    "    limit: <moves, or none>\n"
    "    solution: <keys, space shown as '_'>     or   solution: none found\n"
    "    length: <keys> keys, <moves> moves\n"
    "    proven: shortest | no solution shorter than <N> keys | no solution at all\n"
    "    search: <states> states, <turns> turns, <seconds> s, <turns per second> turns/s\n"
    "            [, exact search stopped by time budget | state limit]\n"
    "With the guided search the budget is split in half; --max-states holds for\n"
    "each search.\n"
    "Output (--bots), one line per bot:\n"
    "    bot walk: completed in <N> keys: <keys>\n"
    "    bot shove: fails after <N> keys: <why>\n"
    "then the verdict, after a short exact search when no bot completes it\n"
    "(--seconds, default 5 with --bots):\n"
    "    verdict: a bot completes it: it needs no plan\n"
    "    verdict: no bot completes it; solvable in <N> keys [(shortest)]\n"
    "    verdict: no bot completes it (no solution shorter than <N> keys found in <S> s)\n"
    "    verdict: no solution at all: the screen cannot be completed\n"
    "\n"
    "Options take their value as --opt N or --opt=N; -- ends the options.\n"
    "Exit status: 0 a solution was found (--bots: no bot completes the screen and\n"
    "it is not proven impossible, the outcome a designer wants), 1 none was found\n"
    "(--bots: a bot completes it, or it cannot be completed at all), 2 usage or\n"
    "file error.\n";

std::string shown(const std::string &keys) {
    std::string s = keys;
    for (char &c : s)
        if (c == ' ') c = '_';
    return s;
}

int moves_of(const std::string &keys) {
    int n = 0;
    for (char c : keys) n += c != ' ';
    return n;
}

enum {
    SecondsOption = tools::FirstToolOption,
    MaxStatesOption,
    LimitOption,
    OutOption,
    NoWaitsOption,
    BreadthFirstOption,
    ExactOnlyOption,
    BotsOption
};

const option LongOptions[] = {{"seconds", required_argument, nullptr, SecondsOption},
                              {"max-states", required_argument, nullptr, MaxStatesOption},
                              {"limit", required_argument, nullptr, LimitOption},
                              {"out", required_argument, nullptr, OutOption},
                              {"no-waits", no_argument, nullptr, NoWaitsOption},
                              {"breadth-first", no_argument, nullptr, BreadthFirstOption},
                              {"exact-only", no_argument, nullptr, ExactOnlyOption},
                              {"bots", no_argument, nullptr, BotsOption},
                              {nullptr, 0, nullptr, 0}};

// The budget the bots' verdict search gets unless --seconds gives one: enough
// to exhaust a small or a closed screen, short enough to run beside the bots.
const double VerdictSeconds = 5;

}  // namespace

int main(int argc, char **argv) {
    tools::SearchLimits limits;
    std::string file, out;
    bool bots = false, seconds = false;
    int limit = -1;
    tools::CommandLine cli("delvirk-solve", UsageText, HelpText, LongOptions);
    for (int c; (c = cli.next(argc, argv)) != -1;) {
        double v = 0;
        long n = 0;
        switch (c) {
        case SecondsOption:
            if (!cli.real(0, 1e6, &v)) return cli.status();
            limits.seconds = v;
            seconds = true;
            break;
        case MaxStatesOption:
            if (!cli.real(1, 4e9, &v)) return cli.status();
            limits.maxStates = (uint64_t)v;
            break;
        case LimitOption:
            if (!cli.number(LONG_MIN, LONG_MAX, &n)) return cli.status();
            limit = n < 1 ? 0 : (n > INT_MAX ? INT_MAX : (int)n);
            break;
        case OutOption: out = cli.value(); break;
        case NoWaitsOption: limits.waits = false; break;
        case BreadthFirstOption: limits.estimate = false; break;
        case ExactOnlyOption: limits.guided = false; break;
        case BotsOption: bots = true; break;
        }
    }
    if (cli.done()) return cli.status();
    const std::vector<std::string> files = cli.operands(argc, argv);
    if (files.size() > 1) return cli.error("more than one screen file", files[1].c_str());
    if (files.empty()) return cli.error("no screen file");
    file = files[0];

    tools::Sim sim;
    std::string error;
    if (!sim.load(file, limit, &error)) {
        fprintf(stderr, "delvirk-solve: %s\n", error.c_str());
        return tools::ExitUsage;
    }
    printf("screen: %s\n", sim.name().c_str());
    if (sim.start().game.movesLeft >= 0)
        printf("limit: %d\n", sim.start().game.movesLeft);
    else
        printf("limit: none\n");

    if (bots) {
        bool any = false;
        for (tools::BotKind kind : {tools::WalkBot, tools::ShoveBot}) {
            tools::BotResult r = tools::run_bot(sim, kind);
            if (r.completed)
                printf("bot %s: completed in %d keys: %s\n", tools::bot_name(kind), (int)r.keys.size(),
                       shown(r.keys).c_str());
            else
                printf("bot %s: fails after %d keys: %s\n", tools::bot_name(kind), (int)r.keys.size(),
                       r.why.c_str());
            any = any || r.completed;
        }
        if (any) {
            printf("verdict: a bot completes it: it needs no plan\n");
            return 1;
        }
        // No bot completing it is what a designer wants, unless nothing
        // completes it at all: a short exact search tells the two apart.
        tools::SearchLimits quick = limits;
        quick.seconds = seconds ? limits.seconds : VerdictSeconds;
        quick.guided = false;
        if (!sim.load(file, limit, &error)) {
            fprintf(stderr, "delvirk-solve: %s\n", error.c_str());
            return tools::ExitUsage;
        }
        const tools::SearchResult r = tools::solve(sim, quick);
        if (r.exhausted && !r.found) {
            printf("verdict: no solution at all: the screen cannot be completed\n");
            return 1;
        }
        if (r.found)
            printf("verdict: no bot completes it; solvable in %d keys%s\n", (int)r.keys.size(),
                   r.shortest ? " (shortest)" : "");
        else
            printf("verdict: no bot completes it (no solution shorter than %d keys found in %g s)\n",
                   r.provenBelow, quick.seconds);
        return 0;
    }

    tools::SearchResult r = tools::solve(sim, limits);
    if (r.found) {
        printf("solution: %s\n", shown(r.keys).c_str());
        printf("length: %d keys, %d moves\n", (int)r.keys.size(), moves_of(r.keys));
        if (r.shortest)
            printf("proven: shortest\n");
        else
            printf("proven: no solution shorter than %d keys\n", r.provenBelow);
    } else {
        printf("solution: none found\n");
        if (r.exhausted)
            printf("proven: no solution at all\n");
        else
            printf("proven: no solution shorter than %d keys\n", r.provenBelow);
    }
    printf("search: %llu states, %llu turns, %.2f s, %.0f turns/s", (unsigned long long)r.states,
           (unsigned long long)r.turns, r.seconds, r.seconds > 0 ? r.turns / r.seconds : 0.0);
    if (!r.shortest && !r.exhausted) printf(", exact search stopped by %s", r.stop);
    printf("\n");
    if (r.found && !out.empty()) {
        FILE *f = fopen(out.c_str(), "wb");
        const std::string text = tools::solution_text(r.keys);
        if (!f || fwrite(text.data(), 1, text.size(), f) != text.size() || fclose(f) != 0) {
            fprintf(stderr, "delvirk-solve: cannot write %s: %s\n", out.c_str(), strerror(errno));
            return tools::ExitUsage;
        }
    }
    if (!r.found && !out.empty())
        fprintf(stderr, "delvirk-solve: no solution found, %s not written\n", out.c_str());
    return r.found ? 0 : 1;
}
