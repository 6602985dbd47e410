// SPDX-License-Identifier: GPL-2.0-or-later
// report.cpp: delvirk-report, the set report and the event trace of a solution.
//
// The set report puts each screen of a level directory on one line of a
// Markdown table (name, idea and the interactions it needs, elements, events
// and ending of its kept solution, the kept solution's length, the solver's
// par, the move limit, the measured difficulty), so that the ramp and the
// variety of a set can be read at a glance; then come the endings, the
// interactions with the screens that need them, the open cells and the blocks
// of cells that two screens share.
#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "cli.h"
#include "engine/recording.h"
#include "events.h"
#include "measures.h"
#include "players.h"
#include "search.h"
#include "sim.h"

namespace {

const char *const UsageText =
    "usage: delvirk-report LEVEL_DIR [--solutions DIR] [--seconds N] [--states N]\n"
    "                      [--also LEVEL_DIR]...\n"
    "       delvirk-report --notes LEVEL_DIR [--solutions DIR]\n"
    "       delvirk-report --events SCREEN_FILE SOLUTION_FILE\n"
    "       delvirk-report --help | --version\n";

const char *const HelpText =
    "delvirk-report - what the screens of a set use, and what a solution does\n"
    "\n"
    "delvirk-report LEVEL_DIR [--solutions DIR] [--seconds N] [--states N] [--also LEVEL_DIR]...\n"
    "    A Markdown table, one row per LEVEL_DIR/screen.N:\n"
    "    | N | name | idea | needs | elements | events | ending | kept | par | limit | difficulty |\n"
    "      idea      from DIR/ideas.txt, lines \"N<TAB>idea[<TAB>needs: event, event]\"\n"
    "                (DIR defaults to LEVEL_DIR/solu)\n"
    "      needs     the interactions the idea turns on, as that line names them\n"
    "                by the engine's event names: push-boulder, push-balloon,\n"
    "                push-arrow, push-thingy, boulder-falls, boulder-rolls,\n"
    "                boulder-deflected, arrow-flies, arrow-glances, arrow-deflected,\n"
    "                balloon-rises, balloon-passes, balloon-deflected,\n"
    "                balloon-popped, thingy-moved, bomb-blast, wall-broken,\n"
    "                diamond-destroyed, teleport, cage-catch, monster-killed,\n"
    "                monster-crushed, time-capsule, teleport-out-of-order,\n"
    "                teleport-destroyed, capsule-destroyed, baby-covers (the\n"
    "                --events names, dashed); \"(not raised)\" after one the kept solution\n"
    "                does not make happen\n"
    "      elements  the symbols used and how many, e.g. O12 *8 B3\n"
    "      events    what the kept solution DIR/path.N makes happen, with counts\n"
    "      ending    the events (short names) of the kept solution's last turn in\n"
    "                which something happened: what opens the last diamond or the\n"
    "                exit\n"
    "      kept      its keys (and moves), or \"fails: <cause>\", or \"-\" without one\n"
    "      par       the solver's, N seconds per screen (default 5): \"98\" proven\n"
    "                shortest, \"<=114 (>=104)\" found and bound, \">=57\" bound only\n"
    "      limit     the move limit and the moves the kept solution leaves\n"
    "      difficulty  a score and what it is made of: \"7.6 (proof 52311, detour\n"
    "                14 of 89, dead ~10% of 63 sampled (1 undecided), random\n"
    "                0/40)\": the states the exact search kept to prove par (\">\"\n"
    "                when it did not); the keys the best known solution (the kept\n"
    "                one or the solver's, the shorter) takes beyond the shortest\n"
    "                tour of the diamonds and the exit over the cells that are\n"
    "                not rock, of its keys (\"<=\" when par is not proven): what\n"
    "                the constructions force beyond walking; the share of dead\n"
    "                ends among the reachable states (\"dead 78% of 175700\n"
    "                states\") where there are at most 300000, else estimated\n"
    "                (\"dead ~10% of 63 sampled\") among 64 states reached by\n"
    "                leaving that solution at a random point for 1 to 128 random\n"
    "                keys, the same seeds every run, each decided by a search of\n"
    "                at most --states N states (default 100000; one that decides\n"
    "                nothing is counted apart as undecided); and the random\n"
    "                player's wins of 40 (see delvirk-solve --bots). The score is\n"
    "                log10(proof) + 4 x detour / keys + 3 x dead share + 2 x\n"
    "                share of random runs lost, log10(proof) held at 6 and\n"
    "                counted as 6 for a par not proven; a part shown as \"?\"\n"
    "                adds nothing.\n"
    "    Then \"Endings\": each kind of ending (the chain's last interaction, what a\n"
    "    blast clears or kills counted as the blast, a mover's plain step after a\n"
    "    deflection, glance, roll or pass as that) with the screens that have it; then\n"
    "    \"Interactions\", every event with the screens whose note needs it and\n"
    "    those whose kept solution raises it; the median count of cells that are\n"
    "    not rock; and \"Shared blocks\": pairs of screens (of LEVEL_DIR and every\n"
    "    --also set) with identical 4 x 4 windows holding at least 4 cells that\n"
    "    are not space, dust or rock, of two kinds or more.\n"
    "\n"
    "delvirk-report --notes LEVEL_DIR [--solutions DIR]\n"
    "    Checks the notes: one line \"screen N: <problem>\" for a screen without a\n"
    "    note, for a needed name that is no event and for each interaction a note\n"
    "    needs that its kept solution never raises, then \"<screens> screens,\n"
    "    <problems> problems\"; exit status 1 with problems.\n"
    "\n"
    "delvirk-report --events SCREEN_FILE SOLUTION_FILE\n"
    "    Plays the kept solution (keys up to ')') and prints one line per turn in\n"
    "    which something happened, \"turn <n> <key>: <event>, <event>...\", then\n"
    "    \"end: completed|died: <cause>|not completed after <n> keys\" and\n"
    "    \"events: <event> x<count>, ...\". A SOLUTION_FILE holding anything but\n"
    "    recorded keys (a screen file, say) is refused, as the game refuses it.\n"
    "\n"
    "Options take their value as --opt N or --opt=N, anywhere among the\n"
    "arguments; -- ends the options. Exit status: 0 completed (the set report:\n"
    "every kept solution completes), 1 otherwise, 2 usage or file error.\n";

bool read_file(const std::string &path, std::string *data) {
    FILE *f = fopen(path.c_str(), "rb");
    if (!f) return false;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) data->append(buf, n);
    fclose(f);
    return true;
}

// The keys of a kept solution as the game plays them back: up to the end
// mark; a byte that is no movement letter gives the world a turn, as a wait.
std::string solution_keys(const std::string &text) {
    std::string keys;
    for (char c : text) {
        // The zero byte has to be caught before strchr, which would find it as the end of "kjhl"
        // and keep it as a key. For example, "kjx)l" gives "kj ": the x becomes a wait, and
        // nothing after the mark counts. A line end before the mark is a wait as well.
        if (c == ')' || c == 0) break;
        keys += strchr("kjhl", c) ? c : ' ';
    }
    return keys;
}

// Counts the keys that are not waits, so "kj l" has 4 keys and 3 moves. It expects the output of
// solution_keys, where a space is the only other key.
int moves_of(const std::string &keys) {
    int n = 0;
    for (char c : keys) n += c != ' ';
    return n;
}

std::string events_text(const tools::Trace &t) {
    std::string s;
    for (const auto &e : t.counts) {
        if (!s.empty()) s += ", ";
        s += e.first;
        // A single event stands without a count to keep the table cell short; events_mode prints
        // "x1" as well.
        if (e.second > 1) s += " x" + std::to_string(e.second);
    }
    return s;
}

// Anything but a completion or a death means that the keys ran out with the explorer still alive.
std::string end_text(const tools::Trace &t) {
    if (t.end == tools::Completed) return "completed";
    if (t.end == tools::Died) return "died: " + t.cause;
    return "not completed after " + std::to_string(t.keysPlayed) + " keys";
}

// The keys of the solution file as the game loads one (Ctrl-L, --playback):
// a file holding anything but the recorded keys (a screen file given by
// mistake, say) is refused with the game's reason rather than played as waits.
// (The recording it is read into exists once a Sim has loaded a screen.)
bool load_solution(const std::string &path, std::string *keys) {
    FileNotice notice;
    const int count = read_solution_file(path.c_str(), 0, &notice);
    if (count < 0) {
        fprintf(stderr, "delvirk-report: cannot read %s: %s\n", path.c_str(), notice.text);
        return false;
    }
    *keys = solution_keys(std::string(RecordBuffer, count));
    return true;
}

int events_mode(const std::string &screen, const std::string &solution) {
    tools::Sim sim;
    std::string error, keys;
    if (!sim.load(screen, -1, &error)) {
        fprintf(stderr, "delvirk-report: %s\n", error.c_str());
        return tools::ExitUsage;
    }
    if (!load_solution(solution, &keys)) return tools::ExitUsage;
    tools::Trace t = tools::trace_solution(sim, keys);
    for (const tools::TurnEvents &te : t.turns) {
        printf("turn %d %c:", te.turn, te.key == ' ' ? '_' : te.key);
        for (size_t i = 0; i < te.events.size(); i++) printf("%s %s", i ? "," : "", te.events[i].c_str());
        printf("\n");
    }
    printf("end: %s\n", end_text(t).c_str());
    printf("events: ");
    bool first = true;
    for (const auto &e : t.counts) {
        printf("%s%s x%d", first ? "" : ", ", e.first.c_str(), e.second);
        first = false;
    }
    printf("\n");
    return t.end == tools::Completed ? 0 : 1;
}

std::vector<int> screen_numbers(const std::string &dir) {
    std::vector<int> numbers;
    DIR *d = opendir(dir.c_str());
    // A directory that cannot be opened looks like one without screens: set_report reports that as
    // an error, while add_screens simply adds nothing.
    if (!d) return numbers;
    while (dirent *e = readdir(d)) {
        const char *name = e->d_name;
        if (strncmp(name, "screen.", 7) != 0) continue;
        const char *digits = name + 7;
        // Numbers start at 1 and have no leading zero, so "screen.0" and "screen.07" are skipped.
        // Nine digits at most keeps atoi within int.
        if (!*digits || digits[0] == '0' || strlen(digits) > 9 ||
            strspn(digits, "0123456789") != strlen(digits))
            continue;
        numbers.push_back(atoi(digits));
    }
    closedir(d);
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

// The short name of a trace event, as notes and command lines use it: the
// longest event name its words begin with ("boulder deflected by /" is
// "boulder-deflected", "teleport out of order" is "teleport-out-of-order"),
// else its first two words joined.
std::string short_name(const std::string &event) {
    std::string dashed = event;
    std::replace(dashed.begin(), dashed.end(), ' ', '-');
    std::string best;
    for (int k = 0; k < WorldEventKinds; k++) {
        const std::string name = tools::event_name((WorldEventKind)k);
        if (name.size() > best.size() && dashed.compare(0, name.size(), name) == 0 &&
            (dashed.size() == name.size() || dashed[name.size()] == '-'))
            best = name;
    }
    if (!best.empty()) return best;
    const size_t second = dashed.find('-', dashed.find('-') + 1);
    return dashed.substr(0, second);
}

// The short names of the event kinds a trace raised.
std::set<std::string> raised_names(const tools::Trace &t) {
    uint32_t raised = 0;
    for (const tools::TurnEvents &te : t.turns) raised |= te.raised;
    std::set<std::string> names;
    for (int k = 0; k < WorldEventKinds; k++)
        if (raised & event_bit((WorldEventKind)k)) names.insert(tools::event_name((WorldEventKind)k));
    return names;
}

// A screen's note in ideas.txt: "N<TAB>idea", optionally followed by
// "<TAB>needs: event, event": the interactions the idea turns on, by the short
// names of the events ("push-boulder", "bomb-blast").
struct Idea {
    std::string text;
    std::vector<std::string> needs;
};

std::string trimmed(const std::string &s) {
    const size_t a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t\r");
    return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

std::map<int, Idea> read_ideas(const std::string &path) {
    std::map<int, Idea> ideas;
    std::string text;
    if (!read_file(path, &text)) return ideas;
    size_t at = 0;
    while (at < text.size()) {
        size_t nl = text.find('\n', at);
        std::string line = text.substr(at, nl == std::string::npos ? std::string::npos : nl - at);
        at = nl == std::string::npos ? text.size() : nl + 1;
        size_t tab = line.find('\t');
        if (tab == std::string::npos) continue;
        int n = atoi(line.substr(0, tab).c_str());
        if (n <= 0) continue;
        Idea idea;
        std::string rest = line.substr(tab + 1);
        const size_t field = rest.find("\tneeds:");
        if (field != std::string::npos) {
            std::string list = rest.substr(field + 7);
            rest = rest.substr(0, field);
            size_t from = 0;
            while (from <= list.size()) {
                size_t comma = list.find(',', from);
                if (comma == std::string::npos) comma = list.size();
                const std::string name = trimmed(list.substr(from, comma - from));
                if (!name.empty() &&
                    std::find(idea.needs.begin(), idea.needs.end(), name) == idea.needs.end())
                    idea.needs.push_back(name);
                from = comma + 1;
            }
        }
        idea.text = trimmed(rest);
        ideas[n] = idea;
    }
    return ideas;
}

std::string joined(const std::vector<std::string> &items, const char *between) {
    std::string s;
    for (const std::string &i : items) s += (s.empty() ? "" : between) + i;
    return s;
}

// A table cell: no bars or line ends inside.
std::string cell(std::string s) {
    // A bar would open a new column and a line end would break the row, so both become slashes.
    for (char &c : s)
        if (c == '|' || c == '\n' || c == '\r') c = '/';
    return s;
}

struct Screen {
    std::string label;  // "screens/12"
    // A copy of the cells, because the Sim they come from is gone by the time the screens are
    // compared.
    char grid[GridRows][GridCols];
};

bool trivial(char c) { return c == ' ' || c == ':' || c == '#'; }

// The pairs of screens that share identical 4 x 4 windows of enough
// non-trivial cells; one line per pair, with the first shared window's place.
void shared_blocks(const std::vector<Screen> &screens) {
    enum { W = 4, MinCells = 4 };
    struct Place {
        size_t screen;
        int row, col;
    };
    // The key is the 16 characters of a window, row by row, so identical windows from any screen
    // gather under one entry. A 16 by 40 grid has 13 x 37 = 481 windows to look at.
    std::map<std::string, std::vector<Place>> windows;
    for (size_t s = 0; s < screens.size(); s++)
        for (int r = 0; r + W <= GridRows; r++)
            for (int c = 0; c + W <= GridCols; c++) {
                std::string w;
                int cells = 0;
                std::set<char> kinds;
                for (int dr = 0; dr < W; dr++)
                    for (int dc = 0; dc < W; dc++) {
                        const char x = screens[s].grid[r + dr][c + dc];
                        w += x;
                        if (!trivial(x)) cells++, kinds.insert(x);
                    }
                // Both tests keep out chance matches: four equal symbols in open space have enough
                // cells but just one kind, so they are not recorded.
                if (cells >= MinCells && kinds.size() >= 2) windows[w].push_back({s, r, c});
            }
    struct Shared {
        int count = 0;
        Place a, b;
    };
    // Keyed by two indices into screens. Windows were recorded in screen order, so the lower index
    // comes first and a pair cannot appear twice in reverse.
    std::map<std::pair<size_t, size_t>, Shared> pairs;
    for (const auto &w : windows) {
        const std::vector<Place> &p = w.second;
        for (size_t i = 0; i < p.size(); i++)
            for (size_t j = i + 1; j < p.size(); j++) {
                if (p[i].screen == p[j].screen) continue;
                Shared &sh = pairs[{p[i].screen, p[j].screen}];
                // Each match of places is counted, so overlapping windows add up: a shared 5 x 5
                // block can count as 4. The example kept is the first in the order of the map's
                // keys, which need not be the topmost on the screen.
                if (sh.count++ == 0) sh.a = p[i], sh.b = p[j];
            }
    }
    printf(
        "\nShared blocks (identical 4 x 4 windows of at least 4 cells other than space, dust and rock, of "
        "two kinds or more):\n");
    if (pairs.empty()) printf("none\n");
    for (const auto &pr : pairs) {
        // Places count from 0 and the report from 1: a window at row 2, column 10 prints as rows
        // 3-6, columns 11-14.
        const Shared &sh = pr.second;
        printf(
            "- %s and %s: %d windows, e.g. rows %d-%d, columns %d-%d in %s and rows %d-%d, columns %d-%d in "
            "%s\n",
            screens[pr.first.first].label.c_str(), screens[pr.first.second].label.c_str(), sh.count,
            sh.a.row + 1, sh.a.row + W, sh.a.col + 1, sh.a.col + W, screens[sh.a.screen].label.c_str(),
            sh.b.row + 1, sh.b.row + W, sh.b.col + 1, sh.b.col + W, screens[sh.b.screen].label.c_str());
    }
}

std::string base_name(std::string dir) {
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    const size_t slash = dir.rfind('/');
    return slash == std::string::npos ? dir : dir.substr(slash + 1);
}

void add_screens(const std::string &dir, std::vector<Screen> *screens) {
    for (int n : screen_numbers(dir)) {
        tools::Sim sim;
        std::string error;
        // A screen that does not load is left out of the comparison without a message; for the
        // main directory its table row has already shown the error.
        if (!sim.load(dir + "/screen." + std::to_string(n), -1, &error)) continue;
        Screen s;
        s.label = base_name(dir) + "/" + std::to_string(n);
        // The field as the file has it (the start cleared A and -; put A back).
        for (int r = 0; r < GridRows; r++) memcpy(s.grid[r], sim.start().grid[r], GridCols);
        // A negative arrivalX means there is no A to put back.
        if (sim.start().game.arrivalX >= 0)
            s.grid[sim.start().game.arrivalY][sim.start().game.arrivalX] = 'A';
        screens->push_back(s);
    }
}

// The events of the kept solution's last turn in which something happened:
// the chain that opens the last diamond or the exit.
std::vector<std::string> ending_of(const tools::Trace &t) {
    std::vector<std::string> last;
    if (t.turns.empty()) return last;
    for (const std::string &e : t.turns.back().events)
        if (std::find(last.begin(), last.end(), short_name(e)) == last.end()) last.push_back(short_name(e));
    return last;
}

// What kind of ending a chain is: its last interaction, where what a blast
// clears or kills counts as the blast, and a mover's plain step after it
// turned (deflected, glanced, rolled or passed) counts as the turn.
std::string ending_kind(const std::vector<std::string> &chain) {
    auto has = [&](const char *e) { return std::find(chain.begin(), chain.end(), e) != chain.end(); };
    const bool blast = has("bomb-blast");
    const bool turned = has("boulder-deflected") || has("arrow-deflected") || has("balloon-deflected") ||
                        has("arrow-glances") || has("boulder-rolls") || has("balloon-passes");
    for (auto e = chain.rbegin(); e != chain.rend(); ++e) {
        if (blast && (*e == "wall-broken" || *e == "diamond-destroyed" || *e == "monster-killed")) continue;
        if (turned && (*e == "boulder-falls" || *e == "arrow-flies" || *e == "balloon-rises")) continue;
        return *e;
    }
    return chain.empty() ? "" : chain.back();
}

struct Difficulty {
    double score = 0;
    std::string text;
};

// The dead-end share is counted over the whole graph of play states when it
// has at most this many, else sampled.
enum { DeadEndSamples = 64, WholeGraphStates = 300000 };

// How hard the screen is, from what the tools measure: the states the exact
// search keeps before it proves par (how much a player has to rule out), the
// keys the best known solution takes beyond the shortest tour of the layout
// (how much the screen's constructions force beyond walking: waits, pushes,
// ways round), the share of the states a wander off the route reaches that
// are dead ends (how little forgives a mistake), and the random player's wins
// (how often no plan at all does). The score adds log10 of the proof's states, four
// times the share of the solution's keys that are detour, three times the
// dead-end share and twice the share of random runs lost; a part that could
// not be measured adds nothing. The proof's part is held at 6 (a million
// states), and a par the search did not prove counts as 6: what it reached is
// only its budget, and the score must not grow with a faster solver. The
// detour is counted on the kept solution or the solver's, the shorter: a
// proven par makes it exact, else it is at most that.
Difficulty difficulty_of(tools::Sim &sim, const std::string &path, const tools::SearchResult &r,
                         const std::string &kept, uint64_t statesEach) {
    Difficulty d;
    std::string best = kept;
    if (r.found && (best.empty() || r.keys.size() < best.size())) best = r.keys;
    const int tour = tools::tour_bound(sim);
    const tools::StateGraph graph = tools::reachable_states(sim, WholeGraphStates);
    tools::DeadEnds dead;
    if (!graph.whole) dead = tools::sample_dead_ends(sim, best, DeadEndSamples, statesEach);
    std::string error;
    int wins = 0;
    for (int seed = 1; seed <= tools::RandomRuns; seed++) {
        if (!sim.load(path, -1, &error)) break;
        wins += tools::run_player(sim, tools::RandomPlayer, seed).completed;
    }
    const bool detoured = tour >= 0 && !best.empty() && (int)best.size() >= tour;
    const int detour = detoured ? (int)best.size() - tour : 0;
    const double deadShare = graph.whole      ? (double)graph.deadEnds / graph.states
                             : dead.decided() ? (double)dead.dead / dead.decided()
                                              : 0;
    const double proof = r.shortest ? std::min(log10(r.states ? (double)r.states : 1), 6.0) : 6.0;
    d.score = proof + (detoured ? 4.0 * detour / (double)best.size() : 0) + 3 * deadShare +
              2 * (1 - (double)wins / tools::RandomRuns);
    char number[16];
    snprintf(number, sizeof number, "%.1f", d.score);
    d.text = std::string(number) + " (proof " + (r.shortest ? "" : ">") + std::to_string(r.states);
    if (detoured)
        d.text += std::string(", detour ") + (r.shortest ? "" : "<=") + std::to_string(detour) + " of " +
                  std::to_string(best.size());
    else
        d.text += ", detour ?";
    d.text += ", dead ";
    const std::string percent = std::to_string((int)(deadShare * 100 + 0.5)) + "% of ";
    if (graph.whole)
        d.text += percent + std::to_string(graph.states) + " states";
    else if (dead.decided())
        d.text += "~" + percent + std::to_string(dead.decided()) + " sampled";
    else
        d.text += "?";
    if (dead.undecided) d.text += " (" + std::to_string(dead.undecided) + " undecided)";
    d.text += ", random " + std::to_string(wins) + "/" + std::to_string((int)tools::RandomRuns) + ")";
    return d;
}

// The notes of a set against its kept solutions: every screen has a note, and
// every interaction a note needs is one its kept solution makes happen (a
// misnamed event or a note left behind by a reworked screen shows here).
int notes_mode(const std::string &dir, const std::string &solutionsDir) {
    const std::vector<int> numbers = screen_numbers(dir);
    if (numbers.empty()) {
        fprintf(stderr, "delvirk-report: no screen files screen.N in %s\n", dir.c_str());
        return 2;
    }
    const std::map<int, Idea> ideas = read_ideas(solutionsDir + "/ideas.txt");
    int problems = 0;
    for (int n : numbers) {
        const auto idea = ideas.find(n);
        if (idea == ideas.end() || idea->second.text.empty()) {
            printf("screen %d: no note in %s/ideas.txt\n", n, solutionsDir.c_str());
            problems++;
            continue;
        }
        tools::Sim sim;
        std::string error, text;
        if (!sim.load(dir + "/screen." + std::to_string(n), -1, &error) ||
            !read_file(solutionsDir + "/path." + std::to_string(n), &text)) {
            printf("screen %d: %s\n", n, error.empty() ? "no kept solution" : error.c_str());
            problems++;
            continue;
        }
        const std::set<std::string> raised = raised_names(tools::trace_solution(sim, solution_keys(text)));
        for (const std::string &e : idea->second.needs)
            if (tools::event_kind_named(e) < 0) {
                printf("screen %d: needs \"%s\", which is no event\n", n, e.c_str());
                problems++;
            } else if (!raised.count(e)) {
                printf("screen %d: needs \"%s\", which its kept solution never raises\n", n, e.c_str());
                problems++;
            }
    }
    printf("%d screens, %d problems\n", (int)numbers.size(), problems);
    return problems ? 1 : 0;
}

int set_report(const std::string &dir, const std::string &solutionsDir, double seconds, uint64_t maxStates,
               const std::vector<std::string> &also) {
    const std::vector<int> numbers = screen_numbers(dir);
    if (numbers.empty()) {
        fprintf(stderr, "delvirk-report: no screen files screen.N in %s\n", dir.c_str());
        return 2;
    }
    const std::map<int, Idea> ideas = read_ideas(solutionsDir + "/ideas.txt");
    printf("| N | name | idea | needs | elements | events | ending | kept | par | limit | difficulty |\n");
    printf("|---|---|---|---|---|---|---|---|---|---|---|\n");
    int failing = 0;
    std::map<std::string, std::vector<int>> endings, needed, present;
    std::vector<std::pair<int, int>> open;  // cells not rock, screen
    for (int n : numbers) {
        const std::string screen = dir + "/screen." + std::to_string(n);
        tools::Sim sim;
        std::string error;
        if (!sim.load(screen, -1, &error)) {
            printf("| %d | %s | | | | | | | | | |\n", n, cell(error).c_str());
            failing++;
            continue;
        }
        int notRock = 0;
        for (int r = 0; r < GridRows; r++)
            for (int c = 0; c < GridCols; c++) notRock += sim.start().grid[r][c] != '#';
        open.push_back({notRock, n});
        auto idea = ideas.find(n);
        std::string kept = "-", events, limit = "-", ending;
        const int fileLimit = sim.start().game.movesLeft;
        if (fileLimit >= 0) limit = std::to_string(fileLimit);
        const std::string keptFile = solutionsDir + "/path." + std::to_string(n);
        std::string keys, keptKeys;  // the file's keys; those up to the completion, when they complete it
        if (access(keptFile.c_str(), F_OK) == 0 && !load_solution(keptFile, &keys)) {
            kept = "not a solution file";
            failing++;
        } else if (!keys.empty()) {
            tools::Trace t = tools::trace_solution(sim, keys);
            events = events_text(t);
            if (t.end == tools::Completed) {
                keptKeys = keys.substr(0, t.keysPlayed);
                kept = std::to_string(keys.size());
                if (moves_of(keys) != (int)keys.size())
                    kept += " (" + std::to_string(moves_of(keys)) + " moves)";
                if (fileLimit >= 0) limit += " (" + std::to_string(Game.movesLeft) + " spare)";
                const std::vector<std::string> chain = ending_of(t);
                ending = joined(chain, " + ");
                if (!chain.empty()) endings[ending_kind(chain)].push_back(n);
                for (const std::string &e : raised_names(t)) present[e].push_back(n);
            } else {
                kept = "fails: " + end_text(t);
                failing++;
            }
        }
        // A needed interaction the kept solution never raises is a misnamed
        // event or a note that no longer fits the screen.
        std::vector<std::string> needs;
        if (idea != ideas.end())
            for (const std::string &e : idea->second.needs) {
                needed[e].push_back(n);
                const auto p = present.find(e);
                const bool raised = p != present.end() && !p->second.empty() && p->second.back() == n;
                needs.push_back(raised || kept == "-" ? e : e + " (not raised)");
            }
        tools::SearchLimits limits;
        limits.seconds = seconds;
        limits.maxStates = 2000000;
        tools::SearchResult r = tools::solve(sim, limits);
        std::string par;
        if (r.shortest)
            par = std::to_string(r.keys.size());
        else if (r.found)
            par = "<=" + std::to_string(r.keys.size()) + " (>=" + std::to_string(r.provenBelow) + ")";
        else if (r.exhausted)
            par = "no solution";
        else
            par = ">=" + std::to_string(r.provenBelow);
        const Difficulty d = difficulty_of(sim, screen, r, keptKeys, maxStates);
        printf("| %d | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s |\n", n, cell(sim.name()).c_str(),
               cell(idea == ideas.end() ? "" : idea->second.text).c_str(), cell(joined(needs, ", ")).c_str(),
               cell(tools::element_summary(sim.start())).c_str(), cell(events).c_str(), cell(ending).c_str(),
               cell(kept).c_str(), cell(par).c_str(), cell(limit).c_str(), cell(d.text).c_str());
        fflush(stdout);
    }

    auto screens_text = [](const std::vector<int> &ns) {
        std::string s;
        for (int n : ns) s += (s.empty() ? "" : " ") + std::to_string(n);
        return s;
    };
    printf(
        "\nEndings (the last interaction of the kept solution's last eventful turn; what a blast "
        "clears or kills counts as the blast, a mover's plain step after it turned as the turn), most used "
        "first:\n\n");
    printf("| ending | screens | count |\n|---|---|---|\n");
    std::vector<std::pair<std::string, std::vector<int>>> byUse(endings.begin(), endings.end());
    std::stable_sort(byUse.begin(), byUse.end(),
                     [](const auto &a, const auto &b) { return a.second.size() > b.second.size(); });
    for (const auto &e : byUse)
        printf("| %s | %s | %d |\n", cell(e.first).c_str(), screens_text(e.second).c_str(),
               (int)e.second.size());

    printf("\nInteractions (needed: named in the screen's note; present: in its kept solution):\n\n");
    printf("| interaction | needed on | needed | present on |\n|---|---|---|---|\n");
    // Every kind of event, so that the ones no screen needs show too; then any
    // name a note gives that is no event.
    std::vector<std::string> names;
    for (int k = 0; k < WorldEventKinds; k++) names.push_back(tools::event_name((WorldEventKind)k));
    for (const auto &e : needed)
        if (tools::event_kind_named(e.first) < 0) names.push_back(e.first);
    for (const std::string &name : names) {
        const auto nd = needed.find(name);
        const auto pr = present.find(name);
        printf("| %s | %s | %d | %s |\n", cell(name).c_str(),
               nd == needed.end() ? "" : screens_text(nd->second).c_str(),
               nd == needed.end() ? 0 : (int)nd->second.size(),
               pr == present.end() ? "" : screens_text(pr->second).c_str());
    }

    if (!open.empty()) {
        std::vector<std::pair<int, int>> sorted = open;
        std::sort(sorted.begin(), sorted.end());
        printf("\nOpen cells (not rock, of 640): median %d, fewest %d (screen %d), most %d (screen %d)\n",
               sorted[sorted.size() / 2].first, sorted.front().first, sorted.front().second,
               sorted.back().first, sorted.back().second);
    }

    std::vector<Screen> screens;
    add_screens(dir, &screens);
    for (const std::string &other : also) add_screens(other, &screens);
    shared_blocks(screens);
    return failing ? 1 : 0;
}

enum {
    EventsOption = tools::FirstToolOption,
    NotesOption,
    SolutionsOption,
    SecondsOption,
    StatesOption,
    AlsoOption
};

const option LongOptions[] = {{"events", no_argument, nullptr, EventsOption},
                              {"notes", no_argument, nullptr, NotesOption},
                              {"solutions", required_argument, nullptr, SolutionsOption},
                              {"seconds", required_argument, nullptr, SecondsOption},
                              {"states", required_argument, nullptr, StatesOption},
                              {"also", required_argument, nullptr, AlsoOption},
                              {nullptr, 0, nullptr, 0}};

}  // namespace

int main(int argc, char **argv) {
    std::string solutions;
    std::vector<std::string> also;
    double seconds = 5, states = 0;
    uint64_t maxStates = 100000;
    bool events = false, notes = false;
    tools::CommandLine cli("delvirk-report", UsageText, HelpText, LongOptions);
    for (int c; (c = cli.next(argc, argv)) != -1;) {
        switch (c) {
        case EventsOption: events = true; break;
        case NotesOption: notes = true; break;
        case SolutionsOption: solutions = cli.value(); break;
        case AlsoOption: also.push_back(cli.value()); break;
        case SecondsOption:
            if (!cli.real(0, 1e6, &seconds)) return cli.status();
            break;
        case StatesOption:
            if (!cli.real(1, 1e8, &states)) return cli.status();
            maxStates = (uint64_t)states;
            break;
        }
    }
    if (cli.done()) return cli.status();
    const std::vector<std::string> args = cli.operands(argc, argv);
    if (events) {
        if (!solutions.empty() || !also.empty()) return cli.error("--events takes no level directory");
        if (args.size() != 2) return cli.error("--events needs a screen file and a solution file");
        return events_mode(args[0], args[1]);
    }
    if (args.size() > 1) return cli.error("more than one level directory", args[1].c_str());
    if (args.empty()) return cli.error("no level directory");
    const std::string dir = args[0];
    if (solutions.empty()) solutions = dir + "/solu";
    if (notes) return notes_mode(dir, solutions);
    return set_report(dir, solutions, seconds, maxStates, also);
}
