// SPDX-License-Identifier: GPL-2.0-or-later
// case_tables.h: the rows of a small grid and short lists of numbers in tables
// of test cases, kept as plain constant data.
//
// A table whose cases hold std::vector<std::string> or std::vector<int> makes
// the compiler emit code that builds every string and vector at start-up, and
// a table of a few dozen cases then takes tens of seconds to compile (most of
// all under the sanitizers). These types are laid out as data; a test turns
// them into vectors only when it runs the case.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

// Up to a whole screen's height of rows, from string literals: {"#O#", "# #"}.
struct CaseRows {
    enum { Max = 16 };
    const char *row[Max];

    size_t size() const {
        size_t n = 0;
        while (n < Max && row[n] != nullptr) ++n;
        return n;
    }

    std::vector<std::string> lines() const {
        std::vector<std::string> v;
        for (size_t r = 0; r < size(); ++r) v.push_back(row[r]);
        return v;
    }

    operator std::vector<std::string>() const { return lines(); }
};

// A short list of numbers (sounds, keys, columns): {BoulderStep, ArrowStep}.
// Any value is allowed, 0 included, so the list keeps its length. A longer
// list than Max fails the case that uses it rather than being cut short.
struct CaseInts {
    enum { Max = 24 };
    int count;
    int value[Max];

    constexpr CaseInts(std::initializer_list<int> list) : count((int)list.size()), value{} {
        int i = 0;
        for (int v : list)
            if (i < Max) value[i++] = v;
    }

    std::vector<int> list() const {
        if (count > Max) throw std::length_error("a case list is longer than CaseInts::Max");
        return std::vector<int>(value, value + count);
    }
};
