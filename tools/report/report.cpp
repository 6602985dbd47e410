// report.cpp: delvirk-report, the set report and the event trace of a solution.
//
// The set report puts each screen of a level directory on one line of a
// Markdown table (name, idea, elements, events of its kept solution, the kept
// solution's length, the solver's par, the move limit), so that the ramp and
// the variety of a set can be read at a glance, and then lists the blocks of
// cells that two screens share.
#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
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
#include "search.h"
#include "sim.h"

namespace {

const char *const UsageText =
    "usage: delvirk-report LEVEL_DIR [--solutions DIR] [--seconds N] [--also LEVEL_DIR]...\n"
    "       delvirk-report --events SCREEN_FILE SOLUTION_FILE\n"
    "       delvirk-report --help | --version\n";

const char *const HelpText =
    "delvirk-report - what the screens of a set use, and what a solution does\n"
    "\n"
    "delvirk-report LEVEL_DIR [--solutions DIR] [--seconds N] [--also LEVEL_DIR]...\n"
    "    A Markdown table, one row per LEVEL_DIR/screen.N:\n"
    "    | N | name | idea | elements | events | kept | par | limit |\n"
    "      idea      from DIR/ideas.txt, lines \"N<TAB>idea\" (DIR defaults to\n"
    "                LEVEL_DIR/solu)\n"
    "      elements  the symbols used and how many, e.g. O12 *8 B3\n"
    "      events    what the kept solution DIR/path.N makes happen, with counts\n"
    "      kept      its keys (and moves), or \"fails: <cause>\", or \"-\" without one\n"
    "      par       the solver's, N seconds per screen (default 5): \"98\" proven\n"
    "                shortest, \"<=114 (>=104)\" found and bound, \">=57\" bound only\n"
    "      limit     the move limit and the moves the kept solution leaves\n"
    "    Then \"Shared blocks\": pairs of screens (of LEVEL_DIR and every --also\n"
    "    set) with identical 4 x 4 windows holding at least 4 cells that are not\n"
    "    space, dust or rock, of two kinds or more.\n"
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
        if (c == ')' || c == 0) break;
        keys += strchr("kjhl", c) ? c : ' ';
    }
    return keys;
}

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
        if (e.second > 1) s += " x" + std::to_string(e.second);
    }
    return s;
}

std::string end_text(const tools::Trace &t) {
    if (t.end == tools::Completed) return "completed";
    if (t.end == tools::Died) return "died: " + t.cause;
    return "not completed after " + std::to_string(t.keysPlayed) + " keys";
}

// The keys of the solution file as the game loads one (Ctrl-L, --playback):
// a file holding anything but the recorded keys (a screen file given by
// mistake, say) is refused with the game's reason rather than played as waits.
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
    // (The recording the file is read into exists once the engine is set up.)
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
    if (!d) return numbers;
    while (dirent *e = readdir(d)) {
        const char *name = e->d_name;
        if (strncmp(name, "screen.", 7) != 0) continue;
        const char *digits = name + 7;
        if (!*digits || digits[0] == '0' || strlen(digits) > 9 ||
            strspn(digits, "0123456789") != strlen(digits))
            continue;
        numbers.push_back(atoi(digits));
    }
    closedir(d);
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

std::map<int, std::string> read_ideas(const std::string &path) {
    std::map<int, std::string> ideas;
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
        if (n > 0) ideas[n] = line.substr(tab + 1);
    }
    return ideas;
}

// A table cell: no bars or line ends inside.
std::string cell(std::string s) {
    for (char &c : s)
        if (c == '|' || c == '\n' || c == '\r') c = '/';
    return s;
}

struct Screen {
    std::string label;  // "screens/12"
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
                if (cells >= MinCells && kinds.size() >= 2) windows[w].push_back({s, r, c});
            }
    struct Shared {
        int count = 0;
        Place a, b;
    };
    std::map<std::pair<size_t, size_t>, Shared> pairs;
    for (const auto &w : windows) {
        const std::vector<Place> &p = w.second;
        for (size_t i = 0; i < p.size(); i++)
            for (size_t j = i + 1; j < p.size(); j++) {
                if (p[i].screen == p[j].screen) continue;
                Shared &sh = pairs[{p[i].screen, p[j].screen}];
                if (sh.count++ == 0) sh.a = p[i], sh.b = p[j];
            }
    }
    printf(
        "\nShared blocks (identical 4 x 4 windows of at least 4 cells other than space, dust and rock, of "
        "two kinds or more):\n");
    if (pairs.empty()) printf("none\n");
    for (const auto &pr : pairs) {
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
        if (!sim.load(dir + "/screen." + std::to_string(n), -1, &error)) continue;
        Screen s;
        s.label = base_name(dir) + "/" + std::to_string(n);
        // The field as the file has it (the start cleared A and -; put A back).
        for (int r = 0; r < GridRows; r++) memcpy(s.grid[r], sim.start().grid[r], GridCols);
        if (sim.start().game.arrivalX >= 0)
            s.grid[sim.start().game.arrivalY][sim.start().game.arrivalX] = 'A';
        screens->push_back(s);
    }
}

int set_report(const std::string &dir, const std::string &solutionsDir, double seconds,
               const std::vector<std::string> &also) {
    const std::vector<int> numbers = screen_numbers(dir);
    if (numbers.empty()) {
        fprintf(stderr, "delvirk-report: no screen files screen.N in %s\n", dir.c_str());
        return 2;
    }
    const std::map<int, std::string> ideas = read_ideas(solutionsDir + "/ideas.txt");
    printf("| N | name | idea | elements | events | kept | par | limit |\n");
    printf("|---|---|---|---|---|---|---|---|\n");
    int failing = 0;
    for (int n : numbers) {
        const std::string screen = dir + "/screen." + std::to_string(n);
        tools::Sim sim;
        std::string error;
        if (!sim.load(screen, -1, &error)) {
            printf("| %d | %s | | | | | | |\n", n, cell(error).c_str());
            failing++;
            continue;
        }
        auto idea = ideas.find(n);
        std::string kept = "-", events, limit = "-";
        const int fileLimit = sim.start().game.movesLeft;
        if (fileLimit >= 0) limit = std::to_string(fileLimit);
        const std::string keptFile = solutionsDir + "/path." + std::to_string(n);
        std::string keys;
        if (access(keptFile.c_str(), F_OK) == 0 && !load_solution(keptFile, &keys)) {
            kept = "not a solution file";
            failing++;
        } else if (!keys.empty()) {
            tools::Trace t = tools::trace_solution(sim, keys);
            events = events_text(t);
            if (t.end == tools::Completed) {
                kept = std::to_string(keys.size());
                if (moves_of(keys) != (int)keys.size())
                    kept += " (" + std::to_string(moves_of(keys)) + " moves)";
                if (fileLimit >= 0) limit += " (" + std::to_string(Game.movesLeft) + " spare)";
            } else {
                kept = "fails: " + end_text(t);
                failing++;
            }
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
        printf("| %d | %s | %s | %s | %s | %s | %s | %s |\n", n, cell(sim.name()).c_str(),
               cell(idea == ideas.end() ? "" : idea->second).c_str(),
               cell(tools::element_summary(sim.start())).c_str(), cell(events).c_str(), cell(kept).c_str(),
               cell(par).c_str(), cell(limit).c_str());
        fflush(stdout);
    }
    std::vector<Screen> screens;
    add_screens(dir, &screens);
    for (const std::string &other : also) add_screens(other, &screens);
    shared_blocks(screens);
    return failing ? 1 : 0;
}

enum { EventsOption = tools::FirstToolOption, SolutionsOption, SecondsOption, AlsoOption };

const option LongOptions[] = {{"events", no_argument, nullptr, EventsOption},
                              {"solutions", required_argument, nullptr, SolutionsOption},
                              {"seconds", required_argument, nullptr, SecondsOption},
                              {"also", required_argument, nullptr, AlsoOption},
                              {nullptr, 0, nullptr, 0}};

}  // namespace

int main(int argc, char **argv) {
    std::string solutions;
    std::vector<std::string> also;
    double seconds = 5;
    bool events = false;
    tools::CommandLine cli("delvirk-report", UsageText, HelpText, LongOptions);
    for (int c; (c = cli.next(argc, argv)) != -1;) {
        switch (c) {
        case EventsOption: events = true; break;
        case SolutionsOption: solutions = cli.value(); break;
        case AlsoOption: also.push_back(cli.value()); break;
        case SecondsOption:
            if (!cli.real(0, 1e6, &seconds)) return cli.status();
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
    return set_report(dir, solutions, seconds, also);
}
