// check.cpp: delvirk-check, the screen checker on the command line.
#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "check.h"

// Checks the arguments in turn, a directory as a level set and anything else as a single screen
// file, and gathers the problems in one list that is printed at the end. The exit status comes
// from that list, so an unreadable file or directory also gives 1.
int main(int argc, char **argv) {
    if (argc < 2 || std::string(argv[1]) == "--help") {
        fputs(
            "usage: delvirk-check FILE... | LEVEL_DIR...\n"
            "Checks screen files (any name) or every screen.N of a level directory and\n"
            "prints each problem as FILE:LINE:COLUMN: text, then a summary line\n"
            "\"<files> files, <problems> problems\". Exit 0 clean, 1 problems, 2 usage.\n",
            argc < 2 ? stderr : stdout);
        return argc < 2 ? 2 : 0;
    }
    std::vector<tools::Problem> problems;
    int files = 0;
    for (int i = 1; i < argc; i++) {
        struct stat st;
        if (stat(argv[i], &st) == 0 && S_ISDIR(st.st_mode)) {
            int n = 0;
            // The result can be dropped: a directory that cannot be read adds a problem itself,
            // and n stays 0.
            tools::check_level_directory(argv[i], &problems, &n);
            files += n;
        } else {
            std::vector<tools::Problem> p = tools::check_screen_file(argv[i]);
            problems.insert(problems.end(), p.begin(), p.end());
            files++;
        }
    }
    for (const tools::Problem &p : problems) printf("%s\n", tools::format_problem(p).c_str());
    printf("%d files, %d problems\n", files, (int)problems.size());
    return problems.empty() ? 0 : 1;
}
