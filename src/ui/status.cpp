// SPDX-License-Identifier: GPL-2.0-or-later
// status.cpp: the key bar at the top of the display and the status items below
// the playfield.
//
// The key bar is composed on KeyBarBitmap and copied in one blit, so it never
// shows half drawn. The status items are written straight onto the display on
// whatever text background is in force: their trailing spaces overwrite the end
// of a longer text drawn there before, which is why they clear nothing.
#include "ui/status.h"

#include <cstdio>
#include <cstring>

#include "ui/display.h"
#include "ui/playfield.h"

namespace {

enum {
    TextColour = 4,
    HighlightColour = 20,
    FaceColour = 24,
    KeyBarColour = 28,
    ButtonCount = 7,
    PlaybackButton = 5,
};

const char *const ButtonWords[ButtonCount] = {"quit",    "help",     "about",    "size",
                                              "restart", "playback", "configure"};

void status_text(const char *text, int x, int y) {
    textout(screen, GameFont, text, x / ScaleFactor, y / ScaleFactor, TextColour);
}

}  // namespace

// The button pitch is 75 pixels at 640 x 480 but 45, not 37, at 320 x 240: the
// small bar is relatively wider so that its labels still fit.
void present_draw_key_bar(void) {
    const int s = ScaleFactor;
    const int pitch = (15 * s + 60) / s;
    const int bottom = 38 / s - 2 * (s - 1);
    clear_to_color(KeyBarBitmap, KeyBarColour);
    text_mode(-1);
    for (int i = 0; i < ButtonCount; i++) {
        int left = pitch * i;
        rectfill(KeyBarBitmap, left + 1, 1, left + pitch - 1, bottom, FaceColour);
        line(KeyBarBitmap, left + 2, 2, left + pitch - 1, 2, HighlightColour);
        line(KeyBarBitmap, left + 2, 2, left + 2, bottom, HighlightColour);
        char label[8];
        if (i == 0)
            snprintf(label, sizeof label, "ESC");
        else
            snprintf(label, sizeof label, "F%d", i);
        textout(KeyBarBitmap, GameFont, label, left + 4, 4, TextColour);
        if (i != PlaybackButton || play_view().playbackAvailable)
            textout(KeyBarBitmap, GameFont, ButtonWords[i], left + 4, 21 / s, TextColour);
    }
    blit(KeyBarBitmap, screen, 0, 0, 80 - 40 * s, 0, ButtonCount * pitch, 40);
    // In 320 x 240 the bar's 40 rows reach into the field's first rows.
    if (s > 1) invalidate_playfield_view();
    text_mode(0);
}

void present_redraw_screen(const ScreenPicture &p) {
    clear_to_color(screen, 0);
    invalidate_playfield_view();
    present_draw_key_bar();
    show_screen_line(p.screenNumber, p.name);
    present_draw_grid(p.grid, p.screenNumber);
    // The three items are drawn here too, so that a screen shows its score,
    // diamonds and moves from its first turn, not only after they first change.
    present_show_score(p.score);
    present_show_diamonds(p.diamondsCollected, p.diamondsNeeded);
    present_show_moves_left(p.movesLeft);
}

// An unnamed screen's placeholder is written into the name itself, so a saved
// game of that screen stores the placeholder too. The name keeps the line feed
// it was read with; the line shows the name without it, because the font has no
// picture for a line feed and would draw a stand-in character there.
void show_screen_line(int screenNumber, char *name) {
    fill_name_placeholder(name);
    char text[96];
    int shown = (int)strcspn(name, "\r\n");
    snprintf(text, sizeof text, "screen %2d :%.*s", screenNumber, shown, name);
    rectfill(screen, 0, 440 / ScaleFactor, 450 / ScaleFactor, 458 / ScaleFactor, 0);
    status_text(text, 0, 440);
}

void erase_status_notice(void) {
    rectfill(screen, 456 / ScaleFactor, 440 / ScaleFactor, screen->w - 1, 458 / ScaleFactor, 0);
}

void draw_status_notice(const char *text) {
    erase_status_notice();
    textout_ex(screen, GameFont, text, 456 / ScaleFactor, 440 / ScaleFactor, TextColour, -1);
}

void present_show_score(int score) {
    char text[32];
    snprintf(text, sizeof text, "score=%4d  ", score);
    status_text(text, 0, 460);
}

void present_show_diamonds(int collected, int needed) {
    char text[40];
    snprintf(text, sizeof text, "diamonds=%3d/%-2d  ", collected, needed);
    status_text(text, 130, 460);
}

void present_show_moves_left(int movesLeft) {
    char text[32];
    if (movesLeft < 0)
        snprintf(text, sizeof text, "maxmoves=no limit");
    else
        snprintf(text, sizeof text, "%4d moves left   ", movesLeft);
    status_text(text, 320, 460);
}

void present_show_moves_made(int movesMade) {
    char text[32];
    snprintf(text, sizeof text, "%4d %s made   ", movesMade, movesMade == 1 ? "move " : "moves");
    status_text(text, 320, 460);
}
