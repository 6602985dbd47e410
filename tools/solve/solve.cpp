// solve.cpp: delvirk-solve, the shortest solution of a screen and the planless
// players.
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <vector>

#include "cli.h"
#include "events.h"
#include "players.h"
#include "search.h"
#include "sim.h"

namespace {

// Printed separately from HelpText, so a new option has to be added to both texts.
const char *const UsageText =
    "usage: delvirk-solve [--seconds N] [--max-states N] [--limit N] [--no-waits]\n"
    "                     [--breadth-first] [--exact-only] [--forbid EVENT[,EVENT...]]\n"
    "                     [--out FILE] SCREEN_FILE\n"
    "       delvirk-solve --bots [--runs N] [--seconds N] SCREEN_FILE\n"
    "       delvirk-solve --help | --version\n";

// The text has to end with the events heading, because main appends the event names straight after
// it before handing the whole help to the command line.
const char *const HelpText =
    "delvirk-solve - the shortest solution of a Delvirk screen, and the planless players\n"
    "\n"
    "    delvirk-solve [--seconds N] [--max-states N] [--limit N] [--no-waits]\n"
    "                  [--breadth-first] [--exact-only] [--forbid EVENT[,EVENT...]]\n"
    "                  [--out FILE] SCREEN_FILE\n"
    "    delvirk-solve --bots [--runs N] [--seconds N] SCREEN_FILE\n"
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
    "    --seconds N     time budget (default 60; with --bots the verdict's, 5)\n"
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
    "the game's own turn loop, as delvirk-replay plays it. Then the verdict, after\n"
    "a short exact search when no player completes it:\n"
    "    verdict: a planless player completes it: it needs no plan\n"
    "    verdict: no planless player completes it; solvable in <N> keys [(shortest)]\n"
    "    verdict: no planless player completes it (no solution shorter than <N>\n"
    "             keys found in <S> s)\n"
    "    verdict: no solution at all: the screen cannot be completed\n"
    "\n"
    "Options take their value as --opt N or --opt=N, anywhere among the\n"
    "arguments; -- ends the options.\n"
    "Exit status: 0 a solution was found (--bots: no player completes the screen\n"
    "and it is not proven impossible, the outcome a designer wants), 1 none was\n"
    "found (--bots: a player completes it, or it cannot be completed at all),\n"
    "2 usage or file error (--bots: also a completion the turn loop does not\n"
    "confirm).\n"
    "\n"
    "Events (--forbid):\n";

// Event names separated by commas, as bits of their kinds.
bool parse_events(const std::string &list, uint32_t *bits) {
    // Names are cut out one at a time and their bits ORed into what the caller already has, so a
    // repeated --forbid adds to the earlier ones and a name given twice changes nothing. An
    // unknown name returns false at once, with the bits of the names before it already set; main
    // stops in that case.
    size_t at = 0;
    for (;;) {
        const size_t comma = list.find(',', at);
        // Without a further comma the length is npos, which substr takes as the rest of the
        // string. For "a,bc" the first round has at 0 and comma 1, giving "a"; the second has at 2
        // and no comma, giving "bc".
        const int kind =
            tools::event_kind_named(list.substr(at, comma == std::string::npos ? comma : comma - at));
        if (kind < 0) return false;
        *bits |= event_bit((WorldEventKind)kind);
        // Tested after the lookup, so the last name is still checked and added; an empty list also
        // gets one lookup, of the empty name.
        if (comma == std::string::npos) return true;
        at = comma + 1;
    }
}

// Makes waits visible on the terminal: "kk l" prints as "kk_l". For display only; replays and the
// --out file take the untouched keys.
std::string shown(const std::string &keys) {
    std::string s = keys;
    for (char &c : s)
        if (c == ' ') c = '_';
    return s;
}

// A wait is a key but not a move, so "kk l" has 4 keys and 3 moves. The comparison adds 1 for each
// key that is not a space.
int moves_of(const std::string &keys) {
    int n = 0;
    for (char c : keys) n += c != ' ';
    return n;
}

// A player's completion, played again through the game's turn loop; false
// (with a message) when the loop does not complete the screen with its keys.
bool confirmed(const std::string &file, int limit, const tools::PlayerResult &r, const char *who) {
    // Filled by the turn loop with how the game ended, and needed only for the message when that
    // was not a completion.
    std::string outcome;
    if (tools::turn_loop_completes(file, limit, r.keys, &outcome)) return true;
    fprintf(stderr,
            "delvirk-solve: player %s completes the screen but the turn loop ends it with \"%s\": %s\n", who,
            outcome.c_str(), shown(r.keys).c_str());
    return false;
}

// The budget the verdict's search gets unless --seconds gives one: enough to
// exhaust a small or a closed screen, short enough to run beside the players.
const double VerdictSeconds = 5;

// No planless player completing a screen is what a designer wants, unless
// nothing completes it at all: a short exact search tells the two apart.
int verdict(tools::Sim &sim, const std::string &file, int limit, tools::SearchLimits quick) {
    // The limits come by value, so switching the guided search off here leaves the caller's copy
    // alone. Only the exact search can prove that nothing completes the screen, and this way it
    // gets the whole short budget.
    std::string error;
    quick.guided = false;
    // The players have been run on this same Sim, so the screen is loaded afresh before the search
    // starts from it.
    if (!sim.load(file, limit, &error)) {
        fprintf(stderr, "delvirk-solve: %s\n", error.c_str());
        return tools::ExitUsage;
    }
    const tools::SearchResult r = tools::solve(sim, quick);
    // Impossible only when the search ran out of states without a solution. Stopping at the time
    // or state limit leaves exhausted false and falls through to the undecided verdict below.
    if (r.exhausted && !r.found) {
        printf("verdict: no solution at all: the screen cannot be completed\n");
        return 1;
    }
    // Both remaining outcomes return 0: a solution that no player found, and a search that stopped
    // early, which reports only the length it has ruled out.
    if (r.found)
        printf("verdict: no planless player completes it; solvable in %d keys%s\n", (int)r.keys.size(),
               r.shortest ? " (shortest)" : "");
    else
        printf("verdict: no planless player completes it (no solution shorter than %d keys found in %g s)\n",
               r.provenBelow, quick.seconds);
    // An undecided screen counts as success too, since it has not been proven impossible.
    return 0;
}

// Runs the deterministic players, then the random one once per seed, and asks verdict() only if
// none of them completes the screen. The result is the exit status: 1 for a completion, 2 for a
// load failure or a completion the turn loop does not confirm, otherwise whatever verdict()
// returns.
int run_players(tools::Sim &sim, const std::string &file, int limit, int runs,
                const tools::SearchLimits &quick) {
    bool any = false;
    std::string error;
    // The counter is cast straight to a PlayerKind, so the deterministic kinds must hold the
    // values from 0 up to DeterministicPlayers - 1.
    for (int k = 0; k < tools::DeterministicPlayers; k++) {
        const tools::PlayerKind kind = (tools::PlayerKind)k;
        // Each run needs a freshly loaded screen. A failure only leaves the loop; its message
        // stays in error and is reported after both loops.
        if (!sim.load(file, limit, &error)) break;
        const tools::PlayerResult r = tools::run_player(sim, kind);
        if (r.completed) {
            // Checked before the line is printed, so no completion is reported that the game's own
            // loop does not repeat.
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
    // The loop index is the seed itself, so a winning run can be repeated from the number printed.
    // With --runs 0 the loop is skipped and the line reads "completes 0 of 0 runs".
    for (int seed = 1; seed <= runs; seed++) {
        if (!sim.load(file, limit, &error)) break;
        const tools::PlayerResult r = tools::run_player(sim, tools::RandomPlayer, seed);
        if (!r.completed) continue;
        if (!confirmed(file, limit, r, "random")) return 2;
        // The post-increment counts every win but is zero only for the first, so only that run's
        // keys are kept. If seeds 3 and 7 win out of 40, the line reads "completes 2 of 40 runs,
        // seeds 3 7; seed 3 in ..." followed by the keys of seed 3.
        if (!wins++)
            first = "; seed " + std::to_string(seed) + " in " + std::to_string(r.keys.size()) +
                    " keys: " + shown(r.keys);
        seeds += " " + std::to_string(seed);
    }
    // Comes before the random player's line, so a broken-off series is not printed as if all runs
    // had been played.
    if (!error.empty()) {
        fprintf(stderr, "delvirk-solve: %s\n", error.c_str());
        return 2;
    }
    printf("player random: completes %d of %d runs%s%s%s\n", wins, runs, wins ? ", seeds" : "", seeds.c_str(),
           first.c_str());
    // One completion by any player settles the verdict, and the search is not run at all.
    if (any || wins) {
        printf("verdict: a planless player completes it: it needs no plan\n");
        return 1;
    }
    const int status = verdict(sim, file, limit, quick);
    fflush(stdout);
    return status;
}

// Numbering starts at FirstToolOption and goes up by one, so the values stay distinct. A new
// option needs a name here, a row in LongOptions and a case in main's switch.
enum {
    SecondsOption = tools::FirstToolOption,
    MaxStatesOption,
    LimitOption,
    RunsOption,
    OutOption,
    NoWaitsOption,
    BreadthFirstOption,
    ExactOnlyOption,
    ForbidOption,
    BotsOption
};

// With a null flag, getopt_long returns the last field of the row, which is the value main
// switches on. The row of zeros marks the end of the table and must stay last.
const option LongOptions[] = {{"seconds", required_argument, nullptr, SecondsOption},
                              {"max-states", required_argument, nullptr, MaxStatesOption},
                              {"limit", required_argument, nullptr, LimitOption},
                              {"runs", required_argument, nullptr, RunsOption},
                              {"out", required_argument, nullptr, OutOption},
                              {"no-waits", no_argument, nullptr, NoWaitsOption},
                              {"breadth-first", no_argument, nullptr, BreadthFirstOption},
                              {"exact-only", no_argument, nullptr, ExactOnlyOption},
                              {"forbid", required_argument, nullptr, ForbidOption},
                              {"bots", no_argument, nullptr, BotsOption},
                              {nullptr, 0, nullptr, 0}};

}  // namespace

// Reads the options, loads the screen once to check it and print its header, then either runs the
// players or searches. Errors go to stderr and results to stdout.
int main(int argc, char **argv) {
    tools::SearchLimits limits;
    std::string file, out;
    bool bots = false;
    // The -1 stands for no --limit given and differs from 0, which is what --limit stores for no
    // limit; the file's own limit applies only to the former.
    int limit = -1, runs = tools::RandomRuns;
    // Remembers that --seconds was given, because the value in limits alone cannot tell a default
    // from a choice, and --bots has a different default.
    bool seconds = false;
    // The help ends with the names --forbid takes, five a line.
    std::string help = HelpText;
    // Index 0, 5, 10 and so on opens a line with the indent, and index 4, 9, 14 closes it. The
    // last name closes its line as well, so a count that is a multiple of five still ends in a
    // single newline.
    for (int k = 0; k < WorldEventKinds; k++)
        help += std::string(k % 5 == 0 ? "    " : " ") + tools::event_name((WorldEventKind)k) +
                (k % 5 == 4 || k == WorldEventKinds - 1 ? "\n" : "");
    // The help must be complete by now: appending to the string later could invalidate the pointer
    // passed here.
    tools::CommandLine cli("delvirk-solve", UsageText, help.c_str(), LongOptions);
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
            // The upper bound stays below 2 to the 32nd, 4294967296; the cast drops any fraction.
            if (!cli.real(1, 4e9, &v)) return cli.status();
            limits.maxStates = (uint64_t)v;
            break;
        case LimitOption:
            // The whole range of long is accepted and then clamped to int: -5 and 0 become 0, 30
            // stays 30, and 3000000000 becomes INT_MAX where long has 64 bits. A negative argument
            // therefore cannot turn into the -1 that means no option was given.
            if (!cli.number(LONG_MIN, LONG_MAX, &n)) return cli.status();
            limit = n < 1 ? 0 : (n > INT_MAX ? INT_MAX : (int)n);
            break;
        case RunsOption:
            if (!cli.number(0, 100000, &n)) return cli.status();
            runs = (int)n;
            break;
        case OutOption: out = cli.value(); break;
        case NoWaitsOption: limits.waits = false; break;
        case BreadthFirstOption: limits.estimate = false; break;
        case ExactOnlyOption: limits.guided = false; break;
        case ForbidOption:
            if (!parse_events(cli.value(), &limits.forbidden))
                return cli.error("--forbid: not a list of event names (delvirk-solve --help lists them)",
                                 cli.value());
            break;
        case BotsOption: bots = true; break;
        }
    }
    // Has to come before the operands are looked at, or a command line that is already dealt with
    // would go on to complain about a missing screen file.
    if (cli.done()) return cli.status();
    const std::vector<std::string> files = cli.operands(argc, argv);
    if (files.size() > 1) return cli.error("more than one screen file", files[1].c_str());
    if (files.empty()) return cli.error("no screen file");
    file = files[0];

    tools::Sim sim;
    std::string error;
    // Loading before anything is printed keeps stdout empty when the file cannot be used.
    if (!sim.load(file, limit, &error)) {
        fprintf(stderr, "delvirk-solve: %s\n", error.c_str());
        return 2;
    }
    printf("screen: %s\n", sim.name().c_str());
    // Read from the loaded screen rather than from the option, so it shows the limit in force
    // whether it came from the file or from --limit. A negative count means there is none.
    if (sim.start().game.movesLeft >= 0)
        printf("limit: %d\n", sim.start().game.movesLeft);
    else
        printf("limit: none\n");
    // Printed from the bits, so the names come out in the order of their kinds and once each,
    // however they were given.
    if (limits.forbidden) {
        printf("forbidden:");
        for (int k = 0; k < WorldEventKinds; k++)
            if (limits.forbidden & event_bit((WorldEventKind)k))
                printf(" %s", tools::event_name((WorldEventKind)k));
        printf("\n");
    }

    // The copy keeps the other search options, so --max-states, for example, holds for the
    // verdict's search as well; only an unset time budget is replaced by the shorter one.
    if (bots) {
        tools::SearchLimits quick = limits;
        if (!seconds) quick.seconds = VerdictSeconds;
        return run_players(sim, file, limit, runs, quick);
    }

    // No reload is needed here, as nothing has been played on the Sim since it was loaded above.
    tools::SearchResult r = tools::solve(sim, limits);
    if (r.found) {
        printf("solution: %s\n", shown(r.keys).c_str());
        printf("length: %d keys, %d moves\n", (int)r.keys.size(), moves_of(r.keys));
        // A solution without this proof still comes with a lower bound: 48 keys found and
        // provenBelow 41 mean that the shortest has between 41 and 48 keys.
        if (r.shortest)
            printf("proven: shortest\n");
        else
            printf("proven: no solution shorter than %d keys\n", r.provenBelow);
    } else {
        printf("solution: none found\n");
        // Exhausted means that no states were left to try, which is a proof; otherwise only
        // lengths below provenBelow are ruled out.
        if (r.exhausted)
            printf("proven: no solution at all\n");
        else
            printf("proven: no solution shorter than %d keys\n", r.provenBelow);
    }
    // The casts match %llu whatever type the counters have, and a run too short to measure prints
    // 0 turns/s instead of dividing by zero.
    printf("search: %llu states, %llu turns, %.2f s, %.0f turns/s", (unsigned long long)r.states,
           (unsigned long long)r.turns, r.seconds, r.seconds > 0 ? r.turns / r.seconds : 0.0);
    // The reason is printed only when the exact search gave no final answer, neither a shortest
    // solution nor a proof that there is none.
    if (!r.shortest && !r.exhausted) printf(", exact search stopped by %s", r.stop);
    printf("\n");
    if (r.found && !out.empty()) {
        // Binary mode keeps the bytes as they are on systems that translate line ends in text
        // mode.
        FILE *f = fopen(out.c_str(), "wb");
        const std::string text = tools::solution_text(r.keys);
        // The order matters: a failed open short-circuits before fwrite can get a null pointer,
        // and fclose is part of the test because buffered data may fail to reach the disk only
        // then.
        if (!f || fwrite(text.data(), 1, text.size(), f) != text.size() || fclose(f) != 0) {
            fprintf(stderr, "delvirk-solve: cannot write %s: %s\n", out.c_str(), strerror(errno));
            return 2;
        }
    }
    // The file is not opened without a solution, so an older one under that name keeps its
    // contents.
    if (!r.found && !out.empty())
        fprintf(stderr, "delvirk-solve: no solution found, %s not written\n", out.c_str());
    return r.found ? 0 : 1;
}
