// SPDX-License-Identifier: GPL-2.0-or-later
// grid.cpp: the ScreenGrid, ScreenName and the screen file reader. The reader
// fills a copy of its own and installs it only once the file has been read, so a
// file that cannot be opened leaves the previous screen in place.
#include "screen/grid.h"

#include "config/settings.h"
#include "platform/regular_file.h"
#include "platform/textfile.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

char ScreenGrid[GridRows][GridRowBytes];
char ScreenName[ScreenNameSize];

namespace {

struct ScreenFile {
    char grid[GridRows][GridRowBytes];
    char name[ScreenNameSize];
    int moveLimit;
};

// One row: up to 41 characters of the line. A line of 40 symbols leaves its line
// feed in column 40; from the line feed of a shorter line on, the row is spaces.
// A longer line puts its 41st symbol in column 40 and goes on as the next row.
// A row the file no longer has is all spaces, like an empty line; a last line
// without a line feed keeps all its symbols.
void read_row(FILE *f, char *row) {
    char line[GridRowBytes + 1];
    int n = text_read_line(f, line, sizeof line);
    memcpy(row, line, n);
    int spacesFrom = n > 0 && line[n - 1] == '\n' ? n - 1 : n;
    for (int c = spacesFrom; c < GridCols; c++) row[c] = ' ';
}

}  // namespace

void set_notice(FileNotice *notice, FileNotice::Channel channel, const char *fmt, ...) {
    notice->channel = channel;
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(notice->text, sizeof notice->text, fmt, ap);
    va_end(ap);
}

namespace {

// Reads an opened screen file into the grid, ScreenName and *moveLimit.
void read_screen_from(FILE *f, int *moveLimit) {
    // A file that ends early gives rows of spaces, a nameless screen and no move
    // limit, never the leftovers of the screen before.
    ScreenFile s;
    memset(&s, 0, sizeof s);
    for (int r = 0; r < GridRows; r++) read_row(f, s.grid[r]);
    text_read_line(f, s.name, ScreenNameMax + 1);
    if (!text_read_int(f, &s.moveLimit)) s.moveLimit = 0;
    // A limit a saved game can hold; time capsules add to it in steps of 250.
    if (s.moveLimit > MoveLimitMax) s.moveLimit = MoveLimitMax;

    memcpy(ScreenGrid, s.grid, sizeof ScreenGrid);
    memcpy(ScreenName, s.name, sizeof ScreenName);
    *moveLimit = s.moveLimit;
}

}  // namespace

namespace {

// The file of screen n: the level directory's, or a designer's file played
// alone, which is screen 1 of a set of one.
bool screen_path(int screenNumber, char *path, int size) {
    if (PlayedScreenFile[0]) {
        snprintf(path, (size_t)size, "%s", PlayedScreenFile);
        return screenNumber == 1;
    }
    snprintf(path, (size_t)size, "%s/screen.%d", LevelDirectory, screenNumber);
    return true;
}

}  // namespace

bool screen_file_exists(int screenNumber) {
    char path[PlayedPathSize];
    return screen_path(screenNumber, path, sizeof path) && is_nonempty_regular_file(path);
}

int load_screen_file(int screenNumber, int *moveLimit, FileNotice *notice) {
    char path[PlayedPathSize];
    if (!screen_path(screenNumber, path, sizeof path)) path[0] = 0;
    // A screen that cannot be read as one (empty, a directory, a FIFO, a
    // device) is a screen that is not there: the sequence then goes back to
    // screen 1, instead of playing an empty field that kills on every key.
    FILE *f = is_nonempty_regular_file(path) ? open_regular_file(path) : nullptr;
    if (f == nullptr) {
        set_notice(notice, FileNotice::MessageBox, "File for screen %d unavailable.", screenNumber);
        return -1;
    }
    read_screen_from(f, moveLimit);
    fclose(f);
    return 0;
}

int read_screen_name(const char *path, char *name) {
    name[0] = 0;
    FILE *f = is_nonempty_regular_file(path) ? open_regular_file(path) : nullptr;
    if (f == nullptr) return -1;
    char row[GridRowBytes];
    for (int r = 0; r < GridRows; r++) read_row(f, row);
    text_read_line(f, name, ScreenNameMax + 1);
    fclose(f);
    return 0;
}

int load_screen_path(const char *path, int *moveLimit) {
    FILE *f = is_nonempty_regular_file(path) ? open_regular_file(path) : nullptr;
    if (f == nullptr) return -1;
    read_screen_from(f, moveLimit);
    fclose(f);
    return 0;
}
