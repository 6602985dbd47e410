// SPDX-License-Identifier: GPL-2.0-or-later
// rules.cpp: the presentation's shared rules, kept once for the game's
// presentation and the headless one: the holding of picture and sound while
// undo catches up, the PlayView, the dialogs' key waits, the death screen's
// answer, the name placeholder, the background tile and the text field.
// Owns PresentationHeld, FullView, StatusNoticeShown and the PlayView.
#include "present/present.h"

#include <cstdio>
#include <cstring>

#include "platform/platform.h"

int FullView = 1;
int PresentationHeld = 0;
int StatusNoticeShown = 0;

namespace {

PlayView View;  // what the shared calls were told

enum { FirstTileObject = 23 };

// The placeholder an unnamed screen gets: "no name" and 12 spaces.
const char NoName[] = "no name            ";

}  // namespace

void reset_presentation_state(void) {
    FullView = 1;
    PresentationHeld = 0;
    StatusNoticeShown = 0;
    View = PlayView();
}

const PlayView &play_view(void) { return View; }

void draw_cell(int row, int column, char symbol) {
    if (!PresentationHeld) present_draw_cell(row, column, symbol);
}

void draw_grid(const char (*grid)[GridRowBytes], int screenNumber) {
    View.grid = grid;
    View.screenNumber = screenNumber;
    if (!PresentationHeld) present_draw_grid(grid, screenNumber);
}

void refresh_playfield(void) {
    if (!PresentationHeld) present_refresh_playfield();
}

void follow_target(int x, int y) {
    View.targetX = x;
    View.targetY = y;
}

void draw_key_bar(int playbackAvailable) {
    View.playbackAvailable = playbackAvailable;
    if (!PresentationHeld) present_draw_key_bar();
}

void redraw_screen(const ScreenPicture &picture) {
    View.screenNumber = picture.screenNumber;
    View.exitOpen = picture.diamondsCollected >= picture.diamondsNeeded;
    View.playbackAvailable = picture.playbackAvailable;
    View.grid = picture.grid;
    present_redraw_screen(picture);
}

void show_score(int score) {
    if (!PresentationHeld) present_show_score(score);
}

void show_diamonds(int collected, int needed) {
    View.exitOpen = collected >= needed;
    if (!PresentationHeld) present_show_diamonds(collected, needed);
}

void show_moves_left(int movesLeft) {
    if (!PresentationHeld) present_show_moves_left(movesLeft);
}

void show_moves_made(int movesMade) {
    if (!PresentationHeld) present_show_moves_made(movesMade);
}

void mark_arrival_cell(int x, int y) {
    View.arrivalX = x;
    View.arrivalY = y;
}

void play_sound(int n) {
    if (!PresentationHeld) present_play_sound(n);
}

void console_note(const char *text) {
    if (!PresentationHeld) console_out("%s", text);
}

int background_tile(int screenNumber) { return FirstTileObject + screenNumber % 5; }

void fill_name_placeholder(char *name) {
    if (name[0] == 0 || name[0] == '#') memcpy(name, NoName, sizeof NoName);
}

void show_status_notice(const char *text) {
    draw_status_notice(text);
    StatusNoticeShown = 1;
}

void clear_status_notice(void) {
    if (!StatusNoticeShown) return;
    erase_status_notice();
    StatusNoticeShown = 0;
}

void dialog_wait_key(void) {
    if (read_key_byte() == 0) read_key_byte();
}

void message_box_wait(void) {
    drain_keys();
    dialog_wait_key();
}

int yes_no_answer(void) {
    drain_keys();
    int b = read_key_byte();
    if (b == 0) read_key_byte();
    return b == 'y' || b == 'Y';
}

int death_screen_answer(void) {
    // The move that killed, held down, must not answer the box before the
    // player has seen it.
    library_rest(500);
    drain_keys();
    int key = read_key();
    return key == GKEY_ESC ? 1 : key == CtrlZKey ? 2 : 0;
}

void completion_screen_wait(void) {
    library_rest(2000);
    dialog_wait_key();
}

TextFieldStep text_field_step(char *buffer, int *count, int max) {
    int key = read_key_byte();
    bool extended = false;
    if (key == 0) {
        key = read_key_byte();
        extended = true;
    }
    if (!extended && key == GKEY_ENTER) {
        buffer[*count] = 0;
        return FieldDone;
    }
    // ESC leaves the prompt: it is never a character of a file name.
    if (!extended && key == GKEY_ESC) {
        *count = 0;
        buffer[0] = 0;
        return FieldCancelled;
    }
    if ((!extended && key == GKEY_BACKSPACE) || (extended && key == SCAN_DELETE)) {
        if (*count == 0) return FieldUnchanged;
        // The zero byte after the erased character stays where it was.
        --*count;
        buffer[*count] = ' ';
        return FieldChanged;
    }
    // Arrows, Home, End and the other extended keys have no use in a file name;
    // taking their scan codes as letters would type an H for the up arrow.
    if (extended) return FieldUnchanged;
    if (*count >= max) {
        console_out("\a");
        console_flush();
        return FieldUnchanged;
    }
    buffer[(*count)++] = (char)key;
    buffer[*count] = 0;
    return FieldChanged;
}

const char *death_undo_line(int undo) {
    switch (undo) {
    case MoveToTakeBack: return "Ctrl-Z takes the move back.";
    case QuitToTakeBack: return "Ctrl-Z takes the ESC back.";
    default: return nullptr;
    }
}

void completion_moves_line(char *text, int size, int moves, int par) {
    const char *unit = moves == 1 ? "move" : "moves";
    if (par >= 0)
        snprintf(text, (size_t)size, "You took %d %s; par is %d.", moves, unit, par);
    else
        snprintf(text, (size_t)size, "You took %d %s.", moves, unit);
}
