// SPDX-License-Identifier: GPL-2.0-or-later
// help.h: the legend and help pages (F1) and the about box (F2); show_help and
// show_about are in present/present.h.
#pragma once
#include <cstdio>
#include "present/present.h"

struct BITMAP;
struct FONT;

#define HELP_FILE "help.txt"

// One read of help.txt: at most 99 characters, with the line end if it came
// within them; a longer file line goes on in the next read.
enum { HelpReadMax = 99, HelpLineSize = HelpReadMax + 1 };
// Reads the next display line into line; returns 0, or -1 at the end of the file
// (line is then empty).
int read_help_line(FILE *file, char line[HelpLineSize]);

// A word of a spread line: its place in the text and the x it is written at.
enum { JustifyMaxWords = 50 };
struct JustifiedWord {
    int start, length, x;
};
// Lays out one line between the margins. Returns the number of words when the
// line is spread, with their places in words; 0 when it is written unsplit at left
// (fewer than three words, words too wide for the margins, or a gap wider than
// largestGap).
int justify_line(struct FONT *f, const char *text, int left, int right, int largestGap,
                 JustifiedWord words[JustifyMaxWords]);
// Draws one line, spread to both margins when it qualifies.
void draw_justified_line(struct BITMAP *bmp, struct FONT *f, const char *text, int left, int right,
                         int largestGap, int y, int colour);

// Fills the help box and draws the 17 symbols of the legend with their names.
void draw_legend(void);
// Draws a symbol's sprite straight onto the display at (x, y).
void draw_legend_symbol(int x, int y, char symbol);
// Reads and draws count lines of the open help file from start (640 x 480 units,
// before the offset of 30), then the continue hint. A null file draws no lines.
void show_help_lines(FILE *file, int start, int count);

// Draws page 1, 2, ... of the help from the open file (a null file: no lines);
// show_help goes on past page 6 while the file has lines left.
void show_help_page(FILE *file, int page);

enum { HelpPagesAtLeast = 6 };
enum { AboutLineCount = 10 };
extern const char *const AboutLines[AboutLineCount];
