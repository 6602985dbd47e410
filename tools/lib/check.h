// SPDX-License-Identifier: GPL-2.0-or-later
// check.h: the screen checker: the form of a screen file and the mistakes of
// design that can be seen without playing it.
#pragma once
#include <string>
#include <vector>

namespace tools {

struct Problem {
    std::string file;
    int line = 0, column = 0;  // 1-based; 0 when the problem has no place
    std::string text;
};

// Every problem of one screen file's contents; file names the problems.
std::vector<Problem> check_screen_text(const std::string &file, const std::string &text);
// Reads and checks one file; an unreadable file is one problem.
std::vector<Problem> check_screen_file(const std::string &path);
// Every screen.N of a level directory, and the gaps in its numbering.
// *screens counts the files checked; false (with a problem) when the
// directory cannot be read.
bool check_level_directory(const std::string &dir, std::vector<Problem> *problems, int *screens);

std::string format_problem(const Problem &p);

}  // namespace tools
