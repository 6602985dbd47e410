// solve.cpp: delvirk-solve, the shortest solution of a screen and the bots.
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "events.h"
#include "search.h"
#include "sim.h"

namespace {

const char *const UsageText =
    "usage: delvirk-solve [--seconds N] [--max-states N] [--limit N] [--no-waits]\n"
    "                     [--breadth-first] [--exact-only] [--forbid EVENT[,EVENT...]]\n"
    "                     [--out FILE] SCREEN_FILE\n"
    "       delvirk-solve --bots SCREEN_FILE\n"
    "       delvirk-solve --help\n";

const char *const HelpText =
    "delvirk-solve - the shortest solution of a Delvirk screen, and the planless bots\n"
    "\n"
    "    delvirk-solve [--seconds N] [--max-states N] [--limit N] [--no-waits]\n"
    "                  [--breadth-first] [--exact-only] [--forbid EVENT[,EVENT...]]\n"
    "                  [--out FILE] SCREEN_FILE\n"
    "    delvirk-solve --bots SCREEN_FILE\n"
    "\n"
    "Searches the play states reached by the keys k j h l and space (wait) with the\n"
    "game's own rules, each state once. The exact search takes states in order of\n"
    "keys so far plus a lower bound on the keys still needed (the shortest tour\n"
    "through the diamonds left and into the exit, over every cell that is not rock\n"
    "and through the teleports), so the first solution it finds is a\n"
    "shortest one, and when it stops early it has proven that no solution is\n"
    "shorter than the order it reached. If it stops without a solution, a guided\n"
    "search looks for any solution in the rest of the budget (not proven shortest).\n"
    "SCREEN_FILE may have any name.\n"
    "\n"
    "    --seconds N     time budget (default 60)\n"
    "    --max-states N  distinct states kept at most (default 16000000, at most\n"
    "                    about 40 bytes each)\n"
    "    --limit N       the move limit instead of the file's; below 1 no limit\n"
    "    --no-waits      do not try the wait key\n"
    "    --breadth-first the exact search by keys alone, without the estimate\n"
    "    --exact-only    no guided search: the exact search gets the whole budget\n"
    "    --forbid EVENTS no turn may raise one of these events (names separated by\n"
    "                    commas, listed at the end): is there a solution without them?\n"
    "    --out FILE      write the solution as a kept solution: the keys, then ')'\n"
    "    --bots          run the two bots instead of the search\n"
    "\n"
    "Output (search):\n"
    "    screen: <name>\n"
    "    limit: <moves, or none>\n"
    "    forbidden: <event names>                  (only with --forbid)\n"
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
    "\n"
    "Exit status: 0 a solution was found (--bots: a bot completed the screen),\n"
    "1 none was found (--bots: no bot completed it), 2 usage or file error.\n"
    "\n"
    "Events (--forbid):\n";

bool parse_number(const char *text, double *value) {
    errno = 0;
    char *end = nullptr;
    double v = strtod(text, &end);
    if (errno || end == text || *end || v < 0) return false;
    *value = v;
    return true;
}

// Event names separated by commas, as bits of their kinds.
bool parse_events(const std::string &list, uint32_t *bits) {
    size_t at = 0;
    for (;;) {
        const size_t comma = list.find(',', at);
        const int kind =
            tools::event_kind_named(list.substr(at, comma == std::string::npos ? comma : comma - at));
        if (kind < 0) return false;
        *bits |= event_bit((WorldEventKind)kind);
        if (comma == std::string::npos) return true;
        at = comma + 1;
    }
}

int usage(const char *what, const char *arg = nullptr) {
    if (arg)
        fprintf(stderr, "delvirk-solve: %s: %s\n", what, arg);
    else
        fprintf(stderr, "delvirk-solve: %s\n", what);
    fputs(UsageText, stderr);
    return 2;
}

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

}  // namespace

int main(int argc, char **argv) {
    tools::SearchLimits limits;
    std::string file, out;
    bool bots = false;
    int limit = -1;
    for (int i = 1; i < argc; i++) {
        std::string a = argv[i];
        const bool needsValue =
            a == "--seconds" || a == "--max-states" || a == "--limit" || a == "--out" || a == "--forbid";
        if (needsValue && i + 1 >= argc) return usage("missing value for", a.c_str());
        double v = 0;
        if (a == "--help") {
            fputs(HelpText, stdout);
            for (int k = 0; k < WorldEventKinds; k++)
                printf("%s%s%s", k % 5 == 0 ? "    " : " ", tools::event_name((WorldEventKind)k),
                       k % 5 == 4 || k == WorldEventKinds - 1 ? "\n" : "");
            return 0;
        } else if (a == "--seconds") {
            if (!parse_number(argv[++i], &v)) return usage("not a number", argv[i]);
            limits.seconds = v;
        } else if (a == "--max-states") {
            if (!parse_number(argv[++i], &v) || v < 1 || v > 4e9) return usage("not a state count", argv[i]);
            limits.maxStates = (uint64_t)v;
        } else if (a == "--limit") {
            errno = 0;
            char *end = nullptr;
            long l = strtol(argv[++i], &end, 10);
            if (errno || end == argv[i] || *end) return usage("not a number", argv[i]);
            limit = l < 1 ? 0 : (l > INT_MAX ? INT_MAX : (int)l);
        } else if (a == "--out") {
            out = argv[++i];
        } else if (a == "--no-waits") {
            limits.waits = false;
        } else if (a == "--breadth-first") {
            limits.estimate = false;
        } else if (a == "--forbid") {
            if (!parse_events(argv[++i], &limits.forbidden))
                return usage("not a list of event names (delvirk-solve --help lists them)", argv[i]);
        } else if (a == "--exact-only") {
            limits.guided = false;
        } else if (a == "--bots") {
            bots = true;
        } else if (a.size() > 1 && a[0] == '-') {
            return usage("unknown option", a.c_str());
        } else {
            if (!file.empty()) return usage("more than one screen file", a.c_str());
            file = a;
        }
    }
    if (file.empty()) return usage("no screen file");

    tools::Sim sim;
    std::string error;
    if (!sim.load(file, limit, &error)) {
        fprintf(stderr, "delvirk-solve: %s\n", error.c_str());
        return 2;
    }
    printf("screen: %s\n", sim.name().c_str());
    if (sim.start().game.movesLeft >= 0)
        printf("limit: %d\n", sim.start().game.movesLeft);
    else
        printf("limit: none\n");
    if (limits.forbidden) {
        printf("forbidden:");
        for (int k = 0; k < WorldEventKinds; k++)
            if (limits.forbidden & event_bit((WorldEventKind)k))
                printf(" %s", tools::event_name((WorldEventKind)k));
        printf("\n");
    }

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
        return any ? 0 : 1;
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
            return 2;
        }
    }
    if (!r.found && !out.empty())
        fprintf(stderr, "delvirk-solve: no solution found, %s not written\n", out.c_str());
    return r.found ? 0 : 1;
}
