// check.cpp: delvirk-check, the screen checker on the command line.
#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "check.h"
#include "cli.h"

namespace {

// Every operand is handled as a level directory if stat says it is one, and as a single screen
// file otherwise. The problems of all operands gather in one list, which is printed after the last
// check and also decides the summary and the exit status. Options must be read to the end first,
// since operands() starts where that scan stopped.
const char *const UsageText =
    "usage: delvirk-check [--] FILE... | LEVEL_DIR...\n"
    "       delvirk-check --help | --version\n";

const char *const HelpText =
    "usage: delvirk-check [--] FILE... | LEVEL_DIR...\n"
    "Checks screen files (any name) or every screen.N of a level directory and\n"
    "prints each problem as FILE:LINE:COLUMN: text, then a summary line\n"
    "\"<files> files, <problems> problems\". LINE and COLUMN count from 1, as\n"
    "editors do; a problem at a cell also names it as the other tools do\n"
    "(x 12 y 3: columns and rows counted from 0). \"--\" ends the options, for a\n"
    "file whose name starts with \"-\".\n"
    "Exit 0 clean, 1 problems, 2 usage.\n";

}  // namespace

int main(int argc, char **argv) {
    tools::CommandLine cli("delvirk-check", UsageText, HelpText, nullptr);
    // The tool adds no options of its own, so next() handles each one itself and the body has
    // nothing to do.
    while (cli.next(argc, argv) != -1) {}
    if (cli.done()) return cli.status();
    const std::vector<std::string> files = cli.operands(argc, argv);
    if (files.empty()) return cli.error("no screen file or level directory");
    std::vector<tools::Problem> problems;
    int count = 0;
    for (const std::string &path : files) {
        struct stat st;
        // A path that stat cannot find also goes to the else branch, where check_screen_file
        // reports it as unreadable and it still counts as a file.
        if (stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
            int n = 0;
            // An unreadable directory leaves n at 0 but adds a problem, so the status is 1.
            tools::check_level_directory(path, &problems, &n);
            count += n;
        } else {
            std::vector<tools::Problem> p = tools::check_screen_file(path);
            problems.insert(problems.end(), p.begin(), p.end());
            count++;
        }
    }
    for (const tools::Problem &p : problems) printf("%s\n", tools::format_problem(p).c_str());
    printf("%d files, %d problems\n", count, (int)problems.size());
    return problems.empty() ? 0 : 1;
}
