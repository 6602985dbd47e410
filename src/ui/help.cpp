// SPDX-License-Identifier: GPL-2.0-or-later
// help.cpp: the legend and help pages (F1) and the about box (F2).
//
// Both draw straight onto the display; the turn loop's next playfield refresh
// restores what they covered. help.txt is opened afresh by every show_help and
// read 99 characters at a time, so a long file line becomes two display lines.
#include "ui/help.h"
#include "ui/playfield.h"

#include <allegro.h>

#include "config/settings.h"
#include "platform/platform.h"
#include "platform/regular_file.h"
#include "screen/symbols.h"
#include "ui/display.h"
#include "ui/status.h"

#include <cstring>

const char *const AboutLines[AboutLineCount] = {
    ("Delvirk " DELVIRK_VERSION),  // one line: the name and the version
    " ",
    "A turn-based puzzle game",
    "written in C++17 on the",
    "Allegro 4 game library.",
    " ",
    "Its pictures, sounds and music",
    "are all made from text sources.",
    " ",
    "Stuck? Ctrl-P shows the solution.",
};

namespace {

const char LegendSymbols[] = "@*XO</#:!CT^MS+B~";
const char *const LegendNames[] = {
    "explorer",     "diamonds", "exit",    "boulder", "arrow",        "deflector", "rock", "dust",   "mine",
    "time capsule", "teleport", "balloon", "monster", "baby monster", "cage",      "bomb", "thingy",
};
enum { LegendEntries = 17 };

// The sprite object of a symbol in the sprite files; 6 (the empty cell) for
// anything else.
int sprite_object(char symbol) {
    int object = symbol_sprite(symbol);
    return object >= 0 ? object : 6;
}

// The help box (legend and text pages) and the about box, inclusive.
void fill_help_box(int colour) {
    const int s = ScaleFactor;
    rectfill(screen, 50 / s, 30 / s, 540 / s + 30 * (s - 1), 420 / s, colour);
    invalidate_playfield_view();
}

void fill_about_box(int colour) {
    const int s = ScaleFactor;
    rectfill(screen, 150 / s, 120 / s, 450 / s + 30 * (s - 1), 290 / s, colour);
    invalidate_playfield_view();
}

// One key of a dialog. An extended key reads as a zero byte and its scan code;
// both are taken, so that the key counts once and leaves nothing behind for
// the next page or for the turn loop.
int wait_dialog_key(void) {
    int b = read_key_byte();
    if (b == 0) read_key_byte();
    return b;
}

// The library has no glyph for the line end, which is measured and drawn as a
// space; only the space character separates words.
void copy_for_drawing(char *dest, const char *src, int length) {
    for (int i = 0; i < length; i++) dest[i] = src[i] == '\n' ? ' ' : src[i];
    dest[length] = '\0';
}

int piece_width(FONT *f, const char *text, int length) {
    char piece[HelpLineSize + 1];
    if (length > HelpLineSize) length = HelpLineSize;
    copy_for_drawing(piece, text, length);
    return text_length(f, piece);
}

}  // namespace

int read_help_line(FILE *file, char line[HelpLineSize]) {
    line[0] = '\0';
    if (!file || !fgets(line, HelpLineSize, file)) {
        line[0] = '\0';
        return -1;
    }
    // A carriage return before the line feed is not part of the line.
    size_t n = strlen(line);
    if (n >= 2 && line[n - 2] == '\r' && line[n - 1] == '\n') {
        line[n - 2] = '\n';
        line[n - 1] = '\0';
    }
    return 0;
}

int justify_line(FONT *f, const char *text, int left, int right, int largestGap,
                 JustifiedWord words[JustifyMaxWords]) {
    int count = 0;
    for (int i = 0; text[i] && count < JustifyMaxWords;) {
        if (text[i] == ' ') {
            i++;
            continue;
        }
        int start = i;
        while (text[i] && text[i] != ' ') i++;
        words[count++] = {start, i - start, 0};
    }
    int widths[JustifyMaxWords];
    int sum = 0;
    for (int w = 0; w < count; w++) {
        widths[w] = piece_width(f, text + words[w].start, words[w].length);
        sum += widths[w];
    }
    int totalGap = (right - left) - sum;
    if (totalGap <= 0 || totalGap > largestGap || count < 3) return 0;
    // Single precision throughout: each step adds the word's width and the gap,
    // summed first, and the pen is truncated toward zero where a word is written.
    float gap = (float)totalGap / (float)(count - 1);
    float pen = (float)left;
    for (int w = 0; w < count; w++) {
        words[w].x = (int)pen;
        float step = (float)widths[w] + gap;
        pen = pen + step;
    }
    return count;
}

void draw_justified_line(BITMAP *bmp, FONT *f, const char *text, int left, int right, int largestGap, int y,
                         int colour) {
    JustifiedWord words[JustifyMaxWords];
    int count = justify_line(f, text, left, right, largestGap, words);
    char piece[HelpLineSize + 1];
    if (count == 0) {
        // Unsplit, as read: the line keeps its own spacing and indentation.
        int length = (int)strlen(text);
        if (length > HelpLineSize) length = HelpLineSize;
        copy_for_drawing(piece, text, length);
        textout(bmp, f, piece, left, y, colour);
        return;
    }
    for (int w = 0; w < count; w++) {
        copy_for_drawing(piece, text + words[w].start, words[w].length);
        textout(bmp, f, piece, words[w].x, y, colour);
    }
}

void draw_legend_symbol(int x, int y, char symbol) {
    if (!SpriteData) return;
    draw_sprite(screen, (BITMAP *)SpriteData[sprite_object(symbol)].dat, x, y);
}

void draw_legend(void) {
    const int s = ScaleFactor;
    fill_help_box(26);
    text_mode(-1);
    for (int i = 0; i < LegendEntries; i++) {
        int x = (90 + 150 * (i / 6)) / s;
        int y = (40 + 18 * (i % 6)) / s;
        textout(screen, GameFont, LegendNames[i], x, y, 4);
        draw_legend_symbol(x - 30 + 20 * (s - 1), y, LegendSymbols[i]);
    }
}

void show_help_lines(FILE *file, int start, int count) {
    const int s = ScaleFactor;
    const int left = 60 / s;
    const int right = 500 / s + 50 * (s - 1);
    const int largestGap = 100 / s + 50 * (s - 1);
    char line[HelpLineSize];
    for (int i = 0; i < count; i++) {
        if (read_help_line(file, line) != 0) continue;  // past the end: empty places
        draw_justified_line(screen, GameFont, line, left, right, largestGap, (start + 30 + 15 * i) / s, 4);
    }
    textout(screen, GameFont, "Hit any key to continue or ESC to exit.", 60 / s, 390 / s, 5);
    text_mode(-1);
}

void show_help_page(FILE *file, int page) {
    // Page 1 has the legend above its 15 lines; every later page holds 21, and
    // the pages go on until the whole file has been shown.
    if (page == 1) {
        draw_legend();
        show_help_lines(file, 120, 15);
        return;
    }
    fill_help_box(26);
    show_help_lines(file, 20, 21);
}

bool help_file_ended(FILE *file) {
    int c = fgetc(file);
    if (c == EOF) return true;
    ungetc(c, file);
    return false;
}

void show_help(void) {
    FILE *file = open_regular_file(HELP_FILE);
    text_mode(-1);
    if (!file) {
        // Without the file the legend is all there is: one key closes the help.
        show_help_page(nullptr, 1);
        textout(screen, GameFont, "help.txt not found", 60 / ScaleFactor, 150 / ScaleFactor, 4);
        wait_dialog_key();
    } else {
        // ESC leaves after any page; on the last page every key leaves. A
        // short file still shows six pages; a long one as many as it fills.
        for (int page = 1;; page++) {
            show_help_page(file, page);
            if (wait_dialog_key() == GKEY_ESC) break;
            if (page >= HelpPagesAtLeast && help_file_ended(file)) break;
        }
        fclose(file);
    }
    const int s = ScaleFactor;
    rectfill(screen, 50 / s, 30 / s, 600 / s, 420 / s, 0);
    invalidate_playfield_view();
    text_mode(1);
    present_draw_key_bar();
}

void show_about(void) {
    const int s = ScaleFactor;
    fill_about_box(26);
    text_mode(-1);
    for (int i = 0; i < AboutLineCount; i++)
        textout(screen, GameFont, AboutLines[i], 160 / s, (130 + 15 * i) / s, 4);
    text_mode(1);
    // Keys pressed before the box has been seen for a moment do not close it.
    library_rest(300);
    drain_keys();
    wait_dialog_key();
    fill_about_box(0);
}
