// SPDX-License-Identifier: GPL-2.0-or-later
// grid.h: the ScreenGrid with its name and move limit, and the screen file reader.
//
// The grid holds one symbol per cell, 16 rows of 41 bytes; the 41st byte of each
// row is the line end as read and never a cell. The engine changes the grid in
// place, the playfield drawing reads it, saved games store all 656 bytes.
#pragma once
#include "screen/notice.h"

enum { GridRows = 16, GridCols = 40, GridRowBytes = 41, GridBytes = GridRows * GridRowBytes };
enum { ScreenNameSize = 64, ScreenNameMax = 60 };
// The largest move limit a screen file can set (the saved game's 16-bit field).
enum { MoveLimitMax = 32767 };

extern char ScreenGrid[GridRows][GridRowBytes];
extern char ScreenName[ScreenNameSize];

inline bool in_field(int x, int y) { return x >= 0 && x < GridCols && y >= 0 && y < GridRows; }
// The symbol at (column x, row y); a cell outside the field reads as rock.
inline char cell_at(int x, int y) { return in_field(x, y) ? ScreenGrid[y][x] : '#'; }
inline void set_cell(int x, int y, char symbol) {
    if (in_field(x, y)) ScreenGrid[y][x] = symbol;
}
inline bool is_empty_cell(int x, int y) { return in_field(x, y) && ScreenGrid[y][x] == ' '; }

// Reads "<LevelDirectory>/screen.<n>" into the grid, ScreenName and *moveLimit.
// Returns 0, or -1 with the message box "File for screen %d unavailable." in
// *notice when the file cannot be opened; nothing changes then. (read_screen in
// play/play.h shows the notice too.)
int load_screen_file(int screenNumber, int *moveLimit, FileNotice *notice);
// Reads the screen file at path, of any name, the same way. Returns 0, or -1
// when it cannot be opened (no notice; nothing changes then).
int load_screen_path(const char *path, int *moveLimit);
// The name line of the screen file at path (with its line end, as read) into
// name (ScreenNameSize bytes); -1 (name empty) when it cannot be opened.
int read_screen_name(const char *path, char *name);
// Is there a file for screen n in the level directory that the reader can open?
bool screen_file_exists(int screenNumber);
