// SPDX-License-Identifier: GPL-2.0-or-later
// cases.cpp: the helpers of cases.h.
#include "support/cases.h"

#include <cctype>

#include "screen/grid.h"

// Snapshots and pads grid rows as plain strings, and turns case names into gtest names.
std::vector<std::string> rows_now(size_t count) {
    std::vector<std::string> v;
    for (size_t r = 0; r < count; ++r) v.push_back(std::string(ScreenGrid[r], GridCols));
    return v;
}

std::vector<std::string> padded(const std::vector<std::string> &rows, char fill) {
    std::vector<std::string> v;
    // No row may be longer than GridCols: the subtraction is unsigned and would wrap to a huge
    // count.
    for (const std::string &r : rows) v.push_back(r + std::string(GridCols - r.size(), fill));
    return v;
}

std::string test_name(const char *name) {
    std::string s;
    for (const char *p = name; *p; ++p) s += isalnum((unsigned char)*p) ? *p : '_';
    return s;
}
