// solve.cpp: delvirk-solve, the shortest solution of a screen and the planless
// players.
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "events.h"
#include "players.h"
#include "search.h"
#include "sim.h"

namespace {

const char *const UsageText =
    "usage: delvirk-solve [--seconds N] [--max-states N] [--limit N] [--no-waits]\n"
    "                     [--breadth-first] [--exact-only] [--forbid EVENT[,EVENT...]]\n"
    "                     [--out FILE] SCREEN_FILE\n"
    "       delvirk-solve --bots [--runs N] SCREEN_FILE\n"
    "       delvirk-solve --help\n";

const char *const HelpText =
    "delvirk-solve - the shortest solution of a Delvirk screen, and the planless players\n"
    "\n"
    "    delvirk-solve [--seconds N] [--max-states N] [--limit N] [--no-waits]\n"
    "                  [--breadth-first] [--exact-only] [--forbid EVENT[,EVENT...]]\n"
    "                  [--out FILE] SCREEN_FILE\n"
    "    delvirk-solve --bots [--runs N] SCREEN_FILE\n"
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
    "    --bots          run the planless players instead of the search\n"
    "    --runs N        the random player's runs, seeds 1 to N (default 40)\n"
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
    "Output (--bots), one line per player:\n"
    "    player walk: completed in <N> keys: <keys>\n"
    "    player push: fails after <N> keys: <why>\n"
    "    player careful: ...\n"
    "    player careful-push: ...\n"
    "    player random: completes <W> of <N> runs[, seeds <s> <s>...; seed <s> in\n"
    "                   <N> keys: <keys of the first>]\n"
    "The players walk the shortest route to the nearest diamond and then the\n"
    "exit, one turn ahead: walk over open and dug cells and through teleports,\n"
    "push also through what can be pushed, careful keeps out of the lines where\n"
    "boulders fall, balloons rise and arrows fly while another way exists and\n"
    "waits while a monster is close, careful-push is both; random takes the push\n"
    "route's step 7 times in 10, else a random key that does not kill at once.\n"
    "Each run stops after 2000 turns. Every completion is played again through\n"
    "the game's own turn loop, as delvirk-replay plays it.\n"
    "\n"
    "Exit status: 0 a solution was found (--bots: a player completed the screen),\n"
    "1 none was found (--bots: no player completed it), 2 usage or file error\n"
    "(--bots: also a completion the turn loop does not confirm).\n"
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

// A player's completion, played again through the game's turn loop; false
// (with a message) when the loop does not complete the screen with its keys.
bool confirmed(const std::string &file, int limit, const tools::PlayerResult &r, const char *who) {
    std::string outcome;
    if (tools::turn_loop_completes(file, limit, r.keys, &outcome)) return true;
    fprintf(stderr,
            "delvirk-solve: player %s completes the screen but the turn loop ends it with \"%s\": %s\n", who,
            outcome.c_str(), shown(r.keys).c_str());
    return false;
}

int run_players(tools::Sim &sim, const std::string &file, int limit, int runs) {
    bool any = false;
    std::string error;
    for (int k = 0; k < tools::DeterministicPlayers; k++) {
        const tools::PlayerKind kind = (tools::PlayerKind)k;
        if (!sim.load(file, limit, &error)) break;
        const tools::PlayerResult r = tools::run_player(sim, kind);
        if (r.completed) {
            if (!confirmed(file, limit, r, tools::player_name(kind))) return 2;
            printf("player %s: completed in %d keys: %s\n", tools::player_name(kind), (int)r.keys.size(),
                   shown(r.keys).c_str());
            any = true;
        } else {
            printf("player %s: fails after %d keys: %s\n", tools::player_name(kind), (int)r.keys.size(),
                   r.why.c_str());
        }
    }
    std::string seeds, first;
    int wins = 0;
    for (int seed = 1; seed <= runs; seed++) {
        if (!sim.load(file, limit, &error)) break;
        const tools::PlayerResult r = tools::run_player(sim, tools::RandomPlayer, seed);
        if (!r.completed) continue;
        if (!confirmed(file, limit, r, "random")) return 2;
        if (!wins++)
            first = "; seed " + std::to_string(seed) + " in " + std::to_string(r.keys.size()) +
                    " keys: " + shown(r.keys);
        seeds += " " + std::to_string(seed);
    }
    if (!error.empty()) {
        fprintf(stderr, "delvirk-solve: %s\n", error.c_str());
        return 2;
    }
    printf("player random: completes %d of %d runs%s%s%s\n", wins, runs, wins ? ", seeds" : "", seeds.c_str(),
           first.c_str());
    fflush(stdout);
    return any || wins ? 0 : 1;
}

}  // namespace

int main(int argc, char **argv) {
    tools::SearchLimits limits;
    std::string file, out;
    bool bots = false;
    int limit = -1, runs = tools::RandomRuns;
    for (int i = 1; i < argc; i++) {
        std::string a = argv[i];
        const bool needsValue = a == "--seconds" || a == "--max-states" || a == "--limit" || a == "--out" ||
                                a == "--runs" || a == "--forbid";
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
        } else if (a == "--runs") {
            if (!parse_number(argv[++i], &v) || v > 100000 || v != (int)v)
                return usage("not a run count", argv[i]);
            runs = (int)v;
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

    if (bots) return run_players(sim, file, limit, runs);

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
