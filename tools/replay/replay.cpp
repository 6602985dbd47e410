// replay.cpp: delvirk-replay, the headless replay tool.
//
// Plays one attempt at a screen file with the game's own engine, from typed keys
// and/or a recording, and reports how it ended; or plays back every screen's
// solution of a level directory (--check). No display, no sound, no data files;
// dialogs answer themselves and no file is written.
#include <dirent.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include "engine/monsters.h"
#include "engine/physics.h"
#include "engine/recording.h"
#include "engine/state.h"
#include "play/play.h"
#include "headless/headless.h"
#include "platform/regular_file.h"
#include "platform/platform.h"
#include "platform/scripted.h"
#include "screen/grid.h"
#include "config/settings.h"
#include "present/present.h"
#include "cli.h"

namespace {

// The options are listed here, in UsageText and in LongOptions separately, so a new one has to be
// added to all three.
const char *const HelpText =
    "NAME\n"
    "    delvirk-replay - play a Delvirk screen without a display\n"
    "\n"
    "SYNOPSIS\n"
    "    delvirk-replay [--keys TEXT] [--keys-file FILE] [--playback FILE] [--letters LLLL]\n"
    "                   [--limit N] [--score N] [--screen N] [--trace] SCREEN_FILE\n"
    "    delvirk-replay --check LEVEL_DIR [--solutions DIR]\n"
    "    delvirk-replay --help | --version\n"
    "\n"
    "DESCRIPTION\n"
    "    Plays one attempt at SCREEN_FILE with the game's own rules and prints how it\n"
    "    ended. Nothing is drawn or played, no settings file is read or written, and\n"
    "    no solution file is stored. SCREEN_FILE may have any name (a designer's\n"
    "    mylevel.txt); its directory is the level directory.\n"
    "\n"
    "    The keys are the bytes of --keys and --keys-file, in the order given, each\n"
    "    byte one key (codes 1-255) typed at one keyboard read of the game. When they\n"
    "    run out the next key is ESC, so an attempt that neither completed nor died\n"
    "    ends with \"quitting the game\". The keys 12, 16, 18, 23, 82 and 83 (Ctrl-L,\n"
    "    Ctrl-P, Ctrl-R, Ctrl-W, R and S) would open prompts or touch files and are refused.\n"
    "    A --keys text with a digit is read in the compact notation: each key with\n"
    "    how many times it is typed (once without a count), groups separated by\n"
    "    spaces, _ the wait: \"l15 j2 _3 k\".\n"
    "    Key 26 (Ctrl-Z) takes the last move back, as in the game; right after the\n"
    "    attempt ended it answers the box: after a death it takes the fatal move\n"
    "    back, after ESC only the ESC. A death during a playback cannot be taken\n"
    "    back.\n"
    "\n"
    "OPTIONS\n"
    "    --keys TEXT       keys typed during the attempt.\n"
    "    --keys-file FILE  keys typed during the attempt, read from FILE (a regular\n"
    "                      file of at most 1 MiB).\n"
    "    --playback FILE   load FILE as the game loads a solution file and play it\n"
    "                      back from the first turn, as F5 does; typed keys follow\n"
    "                      when the playback ends and the attempt goes on.\n"
    "    --letters LLLL    the movement letters up, down, left, right (default kjhl).\n"
    "    --limit N         the move limit instead of the file's; below 1 no limit,\n"
    "                      above 32767 32767 (as in a screen file).\n"
    "    --score N         the score at the start (default 0), -1000000000 to 1000000000.\n"
    "    --screen N        the screen number the attempt plays as (default 1), 1 to 1000000.\n"
    "    --trace           print one line per move turn, after the monsters' step:\n"
    "                      turn <n>: key <code> explorer <x> <y> score <s> moves <m>\n"
    "                      diamonds <c>/<d> monster <x> <y> killed <k>\n"
    "    --check LEVEL_DIR play back LEVEL_DIR/solu/path.N for every LEVEL_DIR/screen.N\n"
    "                      in order of N and print one line per screen and a total.\n"
    "    --solutions DIR   with --check: take the solutions from DIR/path.N.\n"
    "    --help            print this text.\n"
    "    --version         print the version.\n"
    "    Options may come anywhere among the arguments, as --opt value or\n"
    "    --opt=value; -- ends the options.\n"
    "\n"
    "OUTPUT\n"
    "    outcome: completed          or   outcome: ended: <cause>\n"
    "    score: <score>\n"
    "    moves: <moves left; negative when unlimited>\n"
    "    diamonds: <collected>/<needed>\n"
    "    explorer: x <x> y <y> (line <y+1>, column <x+1>)\n"
    "    monster: x <x> y <y> (line <y+1>, column <x+1>)   or   monster: none\n"
    "    keys: <keys of the attempt as it stands, the final ESC included: a move\n"
    "          or an ESC taken back and its Ctrl-Z are not counted>\n"
    "    grid:\n"
    "    <the 16 rows, columns 0-39; a zero byte shows as '?'>\n"
    "    x and y count from 0 (as --trace), line and column from 1 (as an editor\n"
    "    and delvirk-check). On a completed screen the explorer stands on the cell\n"
    "    before the exit: the walk into it ends the screen.\n"
    "\n"
    "    With --check, per screen: \"screen <N>: completed, score <s>, <k> keys\",\n"
    "    \"screen <N>: ended: <cause>\" or \"screen <N>: no solution\"; then\n"
    "    \"<total> screens, <c> completed, <f> failed, <m> without solution\".\n"
    "    The game's console output and messages go to standard error.\n"
    "\n"
    "EXIT STATUS\n"
    "    0  the attempt completed the screen (--check: every screen completed)\n"
    "    1  the attempt ended otherwise (--check: some screen did not complete)\n"
    "    2  a usage error, an unreadable file or a refused key\n";

const char *const UsageText =
    "usage: delvirk-replay [--keys TEXT] [--keys-file FILE] [--playback FILE] [--letters LLLL]\n"
    "                      [--limit N] [--score N] [--screen N] [--trace] SCREEN_FILE\n"
    "       delvirk-replay --check LEVEL_DIR [--solutions DIR]\n"
    "       delvirk-replay --help | --version\n";

// ExitUsage is taken from the shared command line code, so a status that CommandLine returns and
// one returned here mean the same.
enum { ExitCompleted = 0, ExitEnded = 1, ExitUsage = tools::ExitUsage };

// Both ends of the engine's console: play_one queues typed keys here, and the text the engine
// prints collects in out and err until forward_console passes it on.
ScriptedPlatform Script;
// Raised once for each line trace_turn prints and never lowered, so a move taken back with Ctrl-Z
// keeps its number and the next turn gets a new one.
int TraceTurns = 0;

// The ranges keep the engine's arithmetic on the score and the screen number
// far from int's limits.
enum : long { ScoreBound = 1000000000L, ScreenBound = 1000000L };
// The most a key file can hold; longer ones are refused rather than read without end.
enum : size_t { KeysFileMax = 1u << 20 };

bool refused(int code) { return key_touches_files(code); }

// The keys and letters that would open a prompt or touch a file.
bool check_refused(const std::string &bytes, const char *where) {
    // Read as unsigned char so that bytes from 128 up are tested and printed as 128 to 255 and not
    // as negative numbers. The first refused byte ends the test, so there is one message at most.
    for (unsigned char b : bytes)
        if (refused(b)) {
            fprintf(stderr, "delvirk-replay: refused key %d in %s: it would open a prompt or touch a file\n",
                    b, where);
            return false;
        }
    return true;
}

// A regular file of at most KeysFileMax bytes (a FIFO or a device is refused).
// Reads a keys file whole; false with why not in *why.
bool read_whole_file(const char *path, std::string *data, std::string *why) {
    // open_regular_file reports a file of the wrong kind through errno EINVAL, which gets its own
    // wording below.
    FILE *f = open_regular_file(path);
    if (!f) {
        *why = errno == EINVAL ? "not a regular file" : strerror(errno);
        return false;
    }
    char buf[4096];
    // The loop stops once the data is over the limit, so at most one buffer too much is held. At
    // exactly 1048576 bytes it reads once more: end of file accepts the data, a single further
    // byte refuses it.
    size_t n;
    while (data->size() <= KeysFileMax && (n = fread(buf, 1, sizeof buf, f)) > 0) data->append(buf, n);
    const bool failed = ferror(f) != 0;
    // Kept before fclose, which may change errno.
    const int error = errno;
    fclose(f);
    if (failed)
        *why = strerror(error);
    else if (data->size() > KeysFileMax)
        *why = "longer than 1 MiB";
    return !failed && data->size() <= KeysFileMax;
}

// The game's console output and captured messages, on standard error.
void forward_console(void) {
    // Emptied after printing, so that under --check the text of one screen is not printed again
    // with the next.
    fputs(Script.out.c_str(), stderr);
    fputs(Script.err.c_str(), stderr);
    Script.out.clear();
    Script.err.clear();
}

// The engine's globals as the game has them at the start of a run, with no
// pauses and no solution store.
void reset_run(void) {
    // Comes first in every attempt: the key letters, the screen number, the playback and the typed
    // keys are set after it. Under --check it runs again for each screen, so one attempt does not
    // start from the last one's leftovers.
    begin_headless_run(&Script);
    reset_headless();
    Headless.messagesToStderr = true;
}

// Loads a recording as the game loads a solution file and starts its playback
// as F5 does. Returns false (with a message) for an unreadable file.
bool start_playback(const char *path, const char *where) {
    // The reader puts its findings into notice, and show_notice sends them to the console, which
    // here is Script. That is where the failure branch picks the text up again.
    FileNotice notice;
    const int read = read_solution_file(path, 0, &notice);
    show_notice(notice);
    if (read < 0) {
        // One line: the file and what the reader found wrong with it.
        std::string said = Script.out + Script.err;
        // The text now goes into the one line printed below; left here, a later forward_console
        // would print it a second time.
        Script.out.clear();
        Script.err.clear();
        while (!said.empty() && (said.back() == '\n' || said.back() == ' ')) said.pop_back();
        // A notice of several lines becomes one, with a space for each line break.
        std::replace(said.begin(), said.end(), '\n', ' ');
        fprintf(stderr, "delvirk-replay: cannot read %s%s%s\n", path, said.empty() ? "" : ": ", said.c_str());
        return false;
    }
    forward_console();
    // Recorded keys pass the same test as typed ones, over the first RecordEnd bytes of the
    // buffer. It stands before PlayMode is set, so a refused recording does not start playing.
    if (!check_refused(std::string(RecordBuffer, RecordEnd), where)) return false;
    PlayMode = PlaybackMode;
    PlaybackAvailable = 0;
    return true;
}

// Called through MoveTurnHook, so it takes what it prints from Game as the turn left it. The key
// is printed as its code, which keeps a space or a control key readable.
void trace_turn(int key) {
    printf("turn %d: key %d explorer %d %d score %d moves %d diamonds %d/%d monster %d %d killed %d\n",
           ++TraceTurns, key, Game.explorerX, Game.explorerY, Game.score, Game.movesLeft,
           Game.diamondsCollected, Game.diamondsNeeded, Game.monsterX, Game.monsterY, Game.killed);
}

// "dir/screen.N" split into its directory and N; false for another name.
bool split_screen_path(const std::string &path, std::string *dir, int *number) {
    // "levels/screen.12" gives "levels" and 12, "screen.3" gives "." and 3, "/screen.3" gives "/"
    // and 3. *dir is written even when the answer is false, *number only when it is true.
    size_t slash = path.rfind('/');
    std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    *dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    const std::string prefix = "screen.";
    if (base.compare(0, prefix.size(), prefix) != 0) return false;
    std::string digits = base.substr(prefix.size());
    // At most nine digits, so atoi stays within int. A leading zero is refused, since "screen.07"
    // would otherwise count as screen 7, a file with another name; "screen.0" itself is accepted.
    if (digits.empty() || digits.size() > 9 || (digits[0] == '0' && digits.size() > 1) ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    *number = atoi(digits.c_str());
    return true;
}

// The level directory becomes the working directory: the game's screen reader
// takes screens from "<LevelDirectory>/screen.N", and "." fits its short name.
bool enter_level_directory(const std::string &dir) {
    // From here on relative paths mean something else, so callers open their other files, or make
    // the paths absolute, before this. When chdir fails its errno is left for the caller's
    // message.
    if (chdir(dir.c_str()) != 0) return false;
    strcpy(LevelDirectory, ".");
    return true;
}

// Needed for paths used after enter_level_directory. The path comes back unchanged when it is
// empty, already absolute, or when the current directory cannot be had.
std::string absolute(const std::string &path) {
    if (path.empty() || path[0] == '/') return path;
    char cwd[4096];
    if (!getcwd(cwd, sizeof cwd)) return path;
    return std::string(cwd) + "/" + path;
}

// What parse_options gathers for play_one or check_level. The have flags are kept apart from the
// values because a value cannot say whether it was given: 0 is a valid --limit, and --keys may be
// empty.
struct Options {
    std::string keys;
    bool haveKeys = false;
    std::string playback;
    std::string letters = "kjhl";
    bool haveLimit = false;
    int limit = 0, score = 0, screen = 1;
    bool trace = false;
    std::string screenFile;
    std::string check, solutions;
    bool haveCheck = false, haveSolutions = false;
};

// The keys of --keys: the bytes as they stand, or, in a text with a digit, the
// compact notation "l15 j2 k": each key followed by how many times it is typed
// (once without a count), spaces only between the groups, "_" the wait.
bool expand_keys(const std::string &text, std::string *keys, std::string *why) {
    // One digit anywhere switches the whole text. "l l" is l, wait, l, since its space is a key;
    // "l2 l" is three times l, since its space only separates.
    if (text.find_first_of("0123456789") == std::string::npos) {
        *keys += text;
        return true;
    }
    // Each pass takes one key and the digits after it. The space between groups may be left out:
    // "l2j3" reads as "l2 j3".
    for (size_t i = 0; i < text.size();) {
        if (text[i] == ' ') {
            i++;
            continue;
        }
        if (text[i] >= '0' && text[i] <= '9') {
            *why = "a count with no key before it at character " + std::to_string(i + 1);
            return false;
        }
        const char key = text[i] == '_' ? ' ' : text[i];
        // For "l15" digits is 1 and i ends at 3, so the count is the two characters "15". For a
        // key without a count i stays at digits and count stays 1.
        size_t digits = ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') i++;
        long count = 1;
        if (i > digits) {
            // More than seven digits is taken as one over the limit without being converted, so
            // atol never sees a number too large for long.
            count = i - digits > 7 ? KeysFileMax + 1 : atol(text.substr(digits, i - digits).c_str());
            // The test below 1 comes first because the sum is unsigned. The limit is on the keys
            // gathered so far plus this count: with 1048570 keys already there, a count of 6
            // passes and 7 does not.
            if (count < 1 || keys->size() + count > KeysFileMax) {
                *why = "the count at character " + std::to_string(digits + 1) + " is not from 1 to " +
                       std::to_string(KeysFileMax - keys->size());
                return false;
            }
        }
        keys->append(count, key);
    }
    return true;
}

enum {
    KeysOption = tools::FirstToolOption,
    KeysFileOption,
    PlaybackOption,
    LettersOption,
    LimitOption,
    ScoreOption,
    ScreenOption,
    TraceOption,
    CheckOption,
    SolutionsOption
};

// parse_options switches on the last field of each row. The row of zeros ends the table for
// getopt_long and has to stay last.
const option LongOptions[] = {{"keys", required_argument, nullptr, KeysOption},
                              {"keys-file", required_argument, nullptr, KeysFileOption},
                              {"playback", required_argument, nullptr, PlaybackOption},
                              {"letters", required_argument, nullptr, LettersOption},
                              {"limit", required_argument, nullptr, LimitOption},
                              {"score", required_argument, nullptr, ScoreOption},
                              {"screen", required_argument, nullptr, ScreenOption},
                              {"trace", no_argument, nullptr, TraceOption},
                              {"check", required_argument, nullptr, CheckOption},
                              {"solutions", required_argument, nullptr, SolutionsOption},
                              {nullptr, 0, nullptr, 0}};

// -1 to go on, else the exit status.
int parse_options(int argc, char **argv, Options *o) {
    tools::CommandLine cli("delvirk-replay", UsageText, HelpText, LongOptions);
    // Set by every option except --check and --solutions, so that --check can refuse to be mixed
    // with options that would have no effect on it.
    bool playOptions = false;
    for (int c; (c = cli.next(argc, argv)) != -1;) {
        const char *v = cli.value();
        long n = 0;
        switch (c) {
        case TraceOption: o->trace = playOptions = true; break;
        case KeysOption: {
            std::string why;
            // Adds straight to o->keys, so several --keys and --keys-file options join in the
            // order they are given.
            if (!expand_keys(v, &o->keys, &why)) return cli.error("--keys: " + why, v);
            o->haveKeys = playOptions = true;
            break;
        }
        case KeysFileOption: {
            std::string data, why;
            // Read into a string of its own: the size limit then holds for each file by itself,
            // and the keys of earlier options do not count towards it.
            if (!read_whole_file(v, &data, &why)) {
                fprintf(stderr, "delvirk-replay: cannot read %s: %s\n", v, why.c_str());
                return ExitUsage;
            }
            if (data.find('\0') != std::string::npos)
                return cli.error("a key file holds a zero byte, which is no key", v);
            // Added as the bytes stand, without the compact notation: a digit in a file is a key,
            // and so is the line break at its end.
            o->keys += data;
            o->haveKeys = playOptions = true;
            break;
        }
        case PlaybackOption:
            o->playback = v;
            playOptions = true;
            break;
        case LettersOption:
            o->letters = v;
            // A null answer means the letters can be used. The keys they stand for are tested
            // against the refused ones later, in play_one.
            if (const char *why = key_letters_problem(v))
                return cli.error(std::string("--letters: ") + why, v);
            playOptions = true;
            break;
        case LimitOption:
            if (!cli.number(INT_MIN, INT_MAX, &n)) return cli.status();
            // 40000 becomes 32767; a value below 1 is kept as given. The range passed to number is
            // that of int, so the cast loses nothing.
            o->limit = n > MoveLimitMax ? MoveLimitMax : (int)n;  // as a screen file's
            o->haveLimit = playOptions = true;
            break;
        case ScoreOption:
            if (!cli.number(-ScoreBound, ScoreBound, &n)) return cli.status();
            o->score = (int)n;
            playOptions = true;
            break;
        case ScreenOption:
            if (!cli.number(1, ScreenBound, &n)) return cli.status();
            o->screen = (int)n;
            playOptions = true;
            break;
        case CheckOption:
            o->check = v;
            o->haveCheck = true;
            break;
        case SolutionsOption:
            o->solutions = v;
            o->haveSolutions = true;
            break;
        }
    }
    // The loop ends on -1 both when the options are used up and when CommandLine has finished with
    // a status of its own, so this is asked before the operands are looked at.
    if (cli.done()) return cli.status();
    const std::vector<std::string> files = cli.operands(argc, argv);
    if (files.size() > 1) return cli.error("more than one screen file", files[1].c_str());
    if (!files.empty()) o->screenFile = files[0];
    if (o->haveCheck) {
        // Returns before the test for a missing screen file, which --check does not need.
        if (playOptions || !o->screenFile.empty()) return cli.error("--check takes only --solutions");
        return -1;
    }
    if (o->haveSolutions) return cli.error("--solutions goes with --check");
    if (o->screenFile.empty()) return cli.error("no screen file");
    return -1;
}

// A cell both ways: x and y count from 0 as the trace has them, line and
// column from 1 as an editor and delvirk-check have them.
std::string cell_place(int x, int y) {
    if (x < 0 || y < 0) return "none";
    return "x " + std::to_string(x) + " y " + std::to_string(y) + " (line " + std::to_string(y + 1) +
           ", column " + std::to_string(x + 1) + ")";
}

// A null outcome is a completed screen. The rest is read from the engine's globals as the attempt
// left them, so this has to run before they are reset.
void print_report(ScreenOutcome outcome) {
    if (outcome)
        printf("outcome: ended: %s\n", outcome);
    else
        printf("outcome: completed\n");
    printf("score: %d\n", Game.score);
    printf("moves: %d\n", Game.movesLeft);
    printf("diamonds: %d/%d\n", Game.diamondsCollected, Game.diamondsNeeded);
    printf("explorer: %s\n", cell_place(Game.explorerX, Game.explorerY).c_str());
    printf("monster: %s\n", cell_place(Game.monsterX, Game.monsterY).c_str());
    printf("keys: %d\n", AttemptKeys);
    printf("grid:\n");
    for (int r = 0; r < GridRows; r++) {
        char line[GridCols + 1];
        // A zero byte would end the string and cut the row short in printf, so it is shown as '?'.
        for (int c = 0; c < GridCols; c++) line[c] = ScreenGrid[r][c] ? ScreenGrid[r][c] : '?';
        line[GridCols] = 0;
        printf("%s\n", line);
    }
}

int play_one(const Options &o) {
    // A file named screen.N is read as the game reads screen N of its level
    // directory; a file of any other name is read by its name.
    std::string dir;
    int fileNumber = 0;
    const bool numbered = split_screen_path(o.screenFile, &dir, &fileNumber);
    std::string base = o.screenFile;
    if (!numbered) {
        const size_t slash = o.screenFile.rfind('/');
        dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : o.screenFile.substr(0, slash));
        base = slash == std::string::npos ? o.screenFile : o.screenFile.substr(slash + 1);
    }
    // Tested before the engine is touched. The letters are tested too, as they are keys typed
    // during play.
    if (!check_refused(o.keys, "the keys") || !check_refused(o.letters, "--letters")) return ExitUsage;

    reset_run();
    strcpy(KeyLetters, o.letters.c_str());
    CurrentScreen = o.screen;
    // Before enter_level_directory, because the playback path is relative to the directory the
    // tool was started in. After reset_run, so that the reset does not undo the playback.
    if (!o.playback.empty() && !start_playback(o.playback.c_str(), o.playback.c_str())) return ExitUsage;
    if (!enter_level_directory(dir)) {
        fprintf(stderr, "delvirk-replay: cannot enter %s: %s\n", dir.c_str(), strerror(errno));
        return ExitUsage;
    }
    int moveLimit = 0;
    // The working directory is the level directory by now, so the file is reached by its base
    // name, or by its number through LevelDirectory.
    if ((numbered ? read_screen(fileNumber, &moveLimit) : load_screen_path(base.c_str(), &moveLimit)) != 0) {
        forward_console();
        fprintf(stderr, "delvirk-replay: cannot read %s\n", o.screenFile.c_str());
        return ExitUsage;
    }
    // Has to follow the read, which fills moveLimit from the file.
    if (o.haveLimit) moveLimit = o.limit;
    // Queued before play_screen starts reading. Unsigned char keeps the codes 128 to 255 from
    // turning negative.
    for (unsigned char b : o.keys) Script.type(b);

    if (o.trace) MoveTurnHook = trace_turn;
    int score = o.score;
    ScreenOutcome outcome = play_screen(&score, moveLimit);
    // A Ctrl-Z after a death answers its box as in the game: the fatal move is
    // taken back and the attempt goes on.
    Headless.deathBoxTakesTheNextKey = true;
    // May carry the attempt on after a move is taken back, so it can change both outcome and
    // score. The trace hook stays set until it returns, and those turns are traced too.
    answer_end_boxes(&outcome, &score, true);
    Headless.deathBoxTakesTheNextKey = false;
    MoveTurnHook = nullptr;
    // The trace lines are still buffered; flushing them first keeps them ahead of the console text
    // when both streams go to the same place.
    fflush(stdout);
    forward_console();
    print_report(outcome);
    return outcome ? ExitEnded : ExitCompleted;
}

std::vector<int> screen_numbers(DIR *d) {
    std::vector<int> numbers;
    while (dirent *e = readdir(d)) {
        std::string dir;
        int n = 0;
        // Names that are not screen.N, "." and ".." among them, are passed over; the directory
        // part is not used.
        if (split_screen_path(e->d_name, &dir, &n)) numbers.push_back(n);
    }
    // readdir gives no order. Sorting the numbers and not the names puts screen 2 before screen
    // 10.
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

int check_level(const Options &o) {
    // Made absolute before the working directory changes below; without --solutions the path stays
    // relative to the level directory.
    const std::string solutions = o.haveSolutions ? absolute(o.solutions) : "";
    DIR *d = opendir(o.check.c_str());
    if (!d) {
        fprintf(stderr, "delvirk-replay: cannot open %s: %s\n", o.check.c_str(), strerror(errno));
        return ExitUsage;
    }
    std::vector<int> numbers = screen_numbers(d);
    closedir(d);
    // Checking nothing is no success: a wrong folder must not pass.
    if (numbers.empty()) {
        fprintf(stderr, "delvirk-replay: %s holds no screen.N file\n", o.check.c_str());
        return ExitUsage;
    }
    if (!enter_level_directory(o.check)) {
        fprintf(stderr, "delvirk-replay: cannot enter %s: %s\n", o.check.c_str(), strerror(errno));
        return ExitUsage;
    }
    int completed = 0, failed = 0, missing = 0, unreadable = 0;
    for (int n : numbers) {
        reset_run();
        CurrentScreen = n;
        std::string path =
            (o.haveSolutions ? solutions : std::string("./solu")) + "/path." + std::to_string(n);
        // Asks only whether the file exists. One that exists but cannot be read goes on to
        // start_playback and counts as unreadable, not as missing.
        if (access(path.c_str(), F_OK) != 0) {
            printf("screen %d: no solution\n", n);
            missing++;
            continue;
        }
        // A solution that cannot be read is that screen's failure, named with
        // the folder it is in; the other screens are still checked.
        const std::string shown = o.haveSolutions ? path : o.check + "/solu/path." + std::to_string(n);
        if (!start_playback(path.c_str(), shown.c_str())) {
            printf("screen %d: unreadable solution %s\n", n, shown.c_str());
            unreadable++;
            continue;
        }
        int moveLimit = 0;
        // A screen that cannot be read ends the whole check without a total, unlike an unreadable
        // solution, which is counted and passed over.
        if (read_screen(n, &moveLimit) != 0) {
            forward_console();
            fprintf(stderr, "delvirk-replay: cannot read screen.%d\n", n);
            return ExitUsage;
        }
        // Each screen starts from 0, so the printed score is that of the screen alone and not a
        // running sum.
        int score = 0;
        // No keys are queued for this attempt, so the recording has to complete the screen by
        // itself. If it runs out first, the next key is ESC and the screen counts as failed.
        ScreenOutcome outcome = play_screen(&score, moveLimit);
        fflush(stdout);
        forward_console();
        if (outcome) {
            printf("screen %d: ended: %s\n", n, outcome);
            failed++;
        } else {
            printf("screen %d: completed, score %d, %d keys\n", n, score, AttemptKeys);
            completed++;
        }
    }
    // Each screen falls into exactly one of four counts. With 10 screens, 7 completed, 1 failed
    // and 1 without solution, the remaining one is unreadable and is added to the line below.
    printf("%d screens, %d completed, %d failed, %d without solution", (int)numbers.size(), completed, failed,
           missing);
    if (unreadable) printf(", %d unreadable", unreadable);
    printf("\n");
    // An unreadable solution outranks the other results and gives 2. After that a missing solution
    // weighs as much as a failed one: 4 of 5 completed gives 1 in either case.
    if (unreadable) return ExitUsage;
    return completed == (int)numbers.size() ? ExitCompleted : ExitEnded;
}

}  // namespace

int main(int argc, char **argv) {
    Options o;
    int r = parse_options(argc, argv, &o);
    // 0 is a status too, as after --help, so the test is for -1 and not for zero.
    if (r >= 0) return r;
    return o.haveCheck ? check_level(o) : play_one(o);
}
