// SPDX-License-Identifier: GPL-2.0-or-later
// check.cpp: the screen checker.
//
// A screen file is 16 rows of exactly 40 symbols, the name, and an optional
// move limit, each line ending in a line feed. The game reads other files too
// (short rows filled with spaces, a 41st symbol wrapping into the next row), but
// what a designer ships should read the same in any editor, so the checker
// holds them to the exact form and then looks at what is on the field.
#include "check.h"

#include <dirent.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <set>

#include "screen/grid.h"
#include "screen/symbols.h"

namespace tools {

namespace {

bool known(char c) { return is_screen_symbol(c); }

struct Cell {
    int row, col;  // 0-based field position
};

std::string symbol_text(char c) {
    char buf[16];
    if ((unsigned char)c < 32 || (unsigned char)c > 126)
        snprintf(buf, sizeof buf, "byte %d", (unsigned char)c);
    else
        snprintf(buf, sizeof buf, "'%c'", c);
    return buf;
}

const char *what(char c) {
    switch (c) {
    case '*': return "a diamond";
    case '+': return "a cage";
    case 'C': return "a time capsule";
    case 'X': return "the exit";
    default: return "a cell";
    }
}

}  // namespace

std::string format_problem(const Problem &p) {
    std::string s = p.file;
    if (p.line > 0) {
        s += ":" + std::to_string(p.line);
        if (p.column > 0) s += ":" + std::to_string(p.column);
    }
    return s + ": " + p.text;
}

std::vector<Problem> check_screen_text(const std::string &file, const std::string &text) {
    std::vector<Problem> out;
    auto problem = [&](int line, int col, const std::string &t) { out.push_back({file, line, col, t}); };

    // Lines, each with its end.
    std::vector<std::string> lines;
    bool lastEnded = true;
    size_t at = 0;
    while (at < text.size()) {
        size_t nl = text.find('\n', at);
        if (nl == std::string::npos) {
            lines.push_back(text.substr(at));
            lastEnded = false;
            break;
        }
        lines.push_back(text.substr(at, nl - at));
        at = nl + 1;
    }
    if (!lastEnded) problem((int)lines.size(), 0, "the last line has no line feed");
    for (size_t i = 0; i < lines.size(); i++)
        if (!lines[i].empty() && lines[i].back() == '\r') {
            problem((int)i + 1, (int)lines[i].size(), "a carriage return: lines end with a line feed alone");
            lines[i].pop_back();
        }

    // The field: the rows as the checker sees them, short rows padded with
    // rock so that the look at the field goes on.
    char field[GridRows][GridCols];
    memset(field, '#', sizeof field);
    for (int r = 0; r < GridRows; r++) {
        const int line = r + 1;
        if (r >= (int)lines.size()) {
            problem(line, 0, "row " + std::to_string(line) + " is missing: a screen has 16 rows");
            continue;
        }
        const std::string &row = lines[r];
        if ((int)row.size() < GridCols)
            problem(
                line, (int)row.size() + 1,
                "row " + std::to_string(line) + " has " + std::to_string(row.size()) + " symbols, not 40");
        else if ((int)row.size() > GridCols)
            problem(line, GridCols + 1,
                    "a 41st symbol " + symbol_text(row[GridCols]) +
                        ": a row has 40 symbols; the game reads what follows as a row of its own, so "
                        "every later row moves down a line and the name and the move limit are lost");
        for (int c = 0; c < (int)row.size() && c < GridCols; c++) {
            if (known(row[c])) {
                field[r][c] = row[c];
            } else {
                problem(line, c + 1, "the symbol " + symbol_text(row[c]) + " is not one of the game's");
                field[r][c] = '?';  // no rock: the sealed-in look goes past it
            }
        }
    }

    // The name and the move limit.
    if ((int)lines.size() <= GridRows) {
        problem(GridRows + 1, 0, "no name line after the 16 rows");
    } else {
        const std::string &name = lines[GridRows];
        if (name.empty() || name[0] == '#')
            problem(GridRows + 1, 1, "the screen has no name");
        else if ((int)name.size() > ScreenNameMax)
            problem(GridRows + 1, ScreenNameMax + 1,
                    "the name is longer than 60 characters; the game cuts it");
    }
    if ((int)lines.size() > GridRows + 1) {
        const std::string &limit = lines[GridRows + 1];
        bool ok = !limit.empty() && limit[0] >= '1' && limit[0] <= '9' && limit.size() <= 9 &&
                  std::all_of(limit.begin(), limit.end(), [](char c) { return c >= '0' && c <= '9'; });
        if (!ok)
            problem(GridRows + 2, 1, "the move limit '" + limit + "' is not a positive number");
        else if (std::stol(limit) > MoveLimitMax)
            problem(GridRows + 2, 1,
                    "the move limit " + limit + " is above " + std::to_string(MoveLimitMax) +
                        ", the most the game keeps");
    }
    for (size_t i = GridRows + 2; i < lines.size(); i++)
        if (!(i + 1 == lines.size() && lines[i].empty()))
            problem((int)i + 1, 1, "a line after the move limit");

    // What is on the field.
    std::map<char, std::vector<Cell>> found;
    for (int r = 0; r < GridRows; r++)
        for (int c = 0; c < GridCols; c++) found[field[r][c]].push_back({r, c});
    auto cells = [&](char s) -> const std::vector<Cell> & { return found[s]; };
    // A cell's problem also names the cell as the other tools print places:
    // x and y counted from 0.
    auto at_cell = [&](const Cell &c, const std::string &t) {
        problem(c.row + 1, c.col + 1,
                t + " (x " + std::to_string(c.col) + " y " + std::to_string(c.row) + ")");
    };

    if (cells('@').empty()) problem(0, 0, "no explorer '@'");
    for (size_t i = 1; i < cells('@').size(); i++)
        at_cell(cells('@')[i], "a second explorer: a screen has one");
    if (cells('X').empty()) problem(0, 0, "no exit 'X'");
    // Several teleports are fine (each works once, all lead to the one arrival
    // point), but only the last arrival point the game's scan meets counts. On
    // a screen without one the teleports are out of order: each only vanishes
    // when the explorer steps at it, a wall he clears without moving.
    for (size_t i = 1; i < cells('A').size(); i++)
        at_cell(cells('A')[i], "a second arrival point: only one of them would count");
    if (cells('T').empty() && !cells('A').empty())
        at_cell(cells('A')[0], "an arrival point without a teleport 'T'");
    for (size_t i = 1; i < cells('M').size(); i++)
        at_cell(cells('M')[i], "a second monster: a screen has at most one");
    if (cells('S').empty())
        for (const Cell &c : cells('+')) at_cell(c, "a cage without a baby monster 'S' to fill it");

    // Diamonds a bomb's blast would destroy.
    for (const Cell &b : cells('B'))
        for (const Cell &d : cells('*'))
            if (abs(d.row - b.row) <= 1 && abs(d.col - b.col) <= 1)
                at_cell(d, "a diamond inside the blast of the bomb at " + std::to_string(b.row + 1) + ":" +
                               std::to_string(b.col + 1));

    // Sealed in: rock is the only wall nothing removes, and on a screen without
    // a bomb the walls '=' stay too. Whatever the explorer can never reach
    // through the other cells (and through the teleport to its arrival point)
    // is lost.
    if (!cells('@').empty()) {
        auto reach = [&](bool wallsStay, bool seen[GridRows][GridCols]) {
            std::deque<Cell> queue;
            auto visit = [&](int r, int c) {
                if (r < 0 || r >= GridRows || c < 0 || c >= GridCols || seen[r][c] || field[r][c] == '#' ||
                    (wallsStay && field[r][c] == '='))
                    return;
                seen[r][c] = true;
                queue.push_back({r, c});
            };
            const Cell &e = cells('@').back();
            visit(e.row, e.col);
            bool arrivalAdded = false;
            while (!queue.empty()) {
                const Cell c = queue.front();
                queue.pop_front();
                if (field[c.row][c.col] == 'T' && !arrivalAdded && !cells('A').empty()) {
                    arrivalAdded = true;
                    visit(cells('A')[0].row, cells('A')[0].col);
                }
                visit(c.row - 1, c.col);
                visit(c.row + 1, c.col);
                visit(c.row, c.col - 1);
                visit(c.row, c.col + 1);
            }
        };
        bool pastRock[GridRows][GridCols] = {}, pastWalls[GridRows][GridCols] = {};
        reach(false, pastRock);
        const bool wallsStay = cells('B').empty() && !cells('=').empty();
        if (wallsStay) reach(true, pastWalls);
        for (char s : {'*', '+', 'C', 'X'})
            for (const Cell &c : cells(s))
                if (!pastRock[c.row][c.col])
                    at_cell(c, std::string(what(s)) + " sealed in rock: the explorer cannot reach it");
                else if (wallsStay && !pastWalls[c.row][c.col])
                    at_cell(c, std::string(what(s)) +
                                   " behind walls '=': the screen has no bomb to break them, so the "
                                   "explorer cannot reach it");
    }
    std::stable_sort(out.begin(), out.end(), [](const Problem &a, const Problem &b) {
        return a.line != b.line ? a.line < b.line : a.column < b.column;
    });
    return out;
}

std::vector<Problem> check_screen_file(const std::string &path) {
    FILE *f = fopen(path.c_str(), "rb");
    if (!f) return {{path, 0, 0, std::string("cannot read the file: ") + strerror(errno)}};
    std::string text;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0 && text.size() < (1 << 20)) text.append(buf, n);
    fclose(f);
    return check_screen_text(path, text);
}

bool check_level_directory(const std::string &dir, std::vector<Problem> *problems, int *screens) {
    DIR *d = opendir(dir.c_str());
    if (!d) {
        problems->push_back({dir, 0, 0, std::string("cannot read the directory: ") + strerror(errno)});
        return false;
    }
    std::set<int> numbers;
    while (dirent *e = readdir(d)) {
        const char *name = e->d_name;
        if (strncmp(name, "screen.", 7) != 0) continue;
        const char *digits = name + 7;
        if (!*digits || strlen(digits) > 9 || (digits[0] == '0') ||
            strspn(digits, "0123456789") != strlen(digits))
            continue;
        numbers.insert(atoi(digits));
    }
    closedir(d);
    *screens = 0;
    const std::string prefix = dir + (dir.empty() || dir.back() == '/' ? "" : "/");
    if (numbers.empty()) problems->push_back({dir, 0, 0, "no screen files screen.N"});
    int expected = 1;
    for (int n : numbers) {
        for (; expected < n; expected++)
            problems->push_back({prefix + "screen." + std::to_string(expected), 0, 0,
                                 "missing: the set's numbering has a gap here"});
        expected = n + 1;
        std::vector<Problem> p = check_screen_file(prefix + "screen." + std::to_string(n));
        problems->insert(problems->end(), p.begin(), p.end());
        ++*screens;
    }
    return true;
}

}  // namespace tools
