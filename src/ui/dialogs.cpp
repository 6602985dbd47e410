// SPDX-License-Identifier: GPL-2.0-or-later
// dialogs.cpp: the message boxes, the death and completion screens, the prompt
// line and the text field of the file-name prompts.
//
// Each box is drawn straight onto the display, waits for the keyboard through
// the platform layer and clears its rectangle to colour 0; the caller's next
// refresh restores what lay under it. Each leaves the library's one text
// background as the status items expect: solid colour 1 after the message boxes
// and the death screen, solid colour 0 after the completion screen.
#include "ui/dialogs.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include <initializer_list>

#include "platform/platform.h"
#include "ui/display.h"
#include "ui/playfield.h"

namespace {

enum { BoxColour = 24, TextColour = 4, PromptY = 380 };

struct Box {
    int left, top, right, bottom;
};

// A box written for 640 x 480; at 320 x 240 its right edge is widened by k
// pixels beyond the plain halving, so that the texts still fit.
Box scaled_box(int left, int top, int right, int bottom, int k) {
    const int s = ScaleFactor;
    return {left / s, top / s, right / s + k * (s - 1), bottom / s};
}

// The early box is drawn in the library's own font, 8 pixels a character in
// both modes: at 320 x 240 it spans nearly the whole display so that the
// longest start-up failure fits.
Box message_rect(int early) {
    if (early && ScaleFactor == 2) return {10, 150, 309, 180};
    return scaled_box(100, 300, 400, 360, early ? 0 : 30);
}
// At 320 x 240 the box ends a row higher: its last row would be the first of
// the status line below it.
Box death_rect(void) {
    Box b = scaled_box(300, 380, 570, 460, 40);
    b.bottom -= ScaleFactor - 1;
    return b;
}
Box completion_rect(void) { return scaled_box(200, 340, 575, 425, 30); }
// The prompt area is cleared out to the display's right edge: a name of up to
// 40 characters written from the field's x runs past x 580, and the tail of a
// long name would otherwise stay on the display until the next screen starts.
Box prompt_rect(void) {
    Box b = scaled_box(240, 370, 580, 430, 0);
    b.right = screen->w - 1;
    return b;
}

// Every box and text of a dialog lands over the field (in the zoomed view even
// the prompt line does), so each tells the playfield to copy itself whole next.
void fill(const Box &b, int colour) {
    rectfill(screen, b.left, b.top, b.right, b.bottom, colour);
    invalidate_playfield_view();
}

FONT *game_font(void) { return GameFont ? GameFont : font; }

void text_at(FONT *f, const char *text, int x, int y) {
    textout(screen, f, text, x / ScaleFactor, y / ScaleFactor, TextColour);
    invalidate_playfield_view();
}

// By CompletionKind: a first solution, a better one, the kept one stays, a
// recording too long to be stored, or keys that start elsewhere than the
// screen's start.
const char *const CompletionLines[5][4] = {
    {"Congratulations, you completed this level", "for the first time. The solution has been",
     "saved in the subdirectory solu.", nullptr},
    {"Congratulations, you found a better", "solution. It shall replace the old",
     "solution in the subdirectory solu.", nullptr},
    {"Congratulations, you completed this level.", "The solution kept in the subdirectory",
     "solu is as short, so it stays.", nullptr},
    {"Congratulations, you completed this level.", "The solution took more than 8190 moves",
     "and is too long to be saved.", nullptr},
    {"Congratulations, you completed this level.", "The moves since the screen's start are",
     "not all recorded, so none are saved.", nullptr},
};

bool ask_name(const char *caption, char *buffer, int fieldX) {
    show_prompt_label(caption);
    const bool typed = read_text_field(buffer, PromptNameMax, fieldX, PromptY / ScaleFactor, TextColour);
    fill(prompt_rect(), 0);
    return typed;
}

}  // namespace

namespace {

// A message box's place and lines. The box is the fixed one for a text that
// fits it; a longer text is wrapped at its spaces (a word too long for a line
// at any character) to lines as wide as the display allows, and the box grows
// to the right and downwards (upwards once it would leave the display) to hold
// them. The same layout draws the box and clears it, so whatever was drawn is
// cleared.
struct MessageLayout {
    Box box;
    int textX, firstY, pitch;
    std::vector<std::string> lines;  // the text's lines, then the key line
};

const char *const KeyLine = "Hit any key to continue";

std::vector<std::string> wrap_text(FONT *f, const char *text, int width) {
    std::vector<std::string> lines;
    std::string line;
    for (const char *p = text;;) {
        if (*p == 0 || *p == '\n') {
            if (!line.empty() || *p == 0) lines.push_back(line);
            line.clear();
            if (*p == 0) break;
            p++;
            continue;
        }
        const char *end = p;
        while (*end && *end != ' ' && *end != '\n') end++;
        std::string word(p, end);
        std::string joined = line.empty() ? word : line + " " + word;
        if (text_length(f, joined.c_str()) <= width) {
            line = joined;
        } else {
            if (!line.empty()) lines.push_back(line);
            line.clear();
            // A word wider than a line is cut where it must be.
            while (text_length(f, word.c_str()) > width && word.size() > 1) {
                size_t n = word.size() - 1;
                while (n > 1 && text_length(f, word.substr(0, n).c_str()) > width) n--;
                lines.push_back(word.substr(0, n));
                word.erase(0, n);
            }
            line = word;
        }
        p = end;
        while (*p == ' ') p++;
    }
    while (lines.size() > 1 && lines.back().empty()) lines.pop_back();
    return lines;
}

MessageLayout message_layout(const char *text, int early) {
    FONT *f = early ? font : game_font();
    MessageLayout m;
    m.box = message_rect(early);
    if (early && ScaleFactor == 2) {
        m.textX = m.box.left + 8;
        m.firstY = 160;
        m.pitch = 10;
    } else {
        m.textX = 120 / ScaleFactor;
        m.firstY = 320 / ScaleFactor;
        m.pitch = 20 / ScaleFactor;
    }
    // The box may grow to the right as far as it stands from the left edge.
    const int margin = m.textX - m.box.left, rightmost = screen->w - 1 - m.box.left;
    const int room = rightmost - margin - m.textX;
    m.lines = wrap_text(f, text, room);
    m.lines.push_back(KeyLine);
    int widest = 0;
    for (const std::string &line : m.lines) widest = std::max(widest, text_length(f, line.c_str()));
    m.box.right = std::min(rightmost, std::max(m.box.right, m.textX + widest + margin));
    m.box.bottom += (int)(m.lines.size() - 2) * m.pitch;
    const int over = m.box.bottom - (screen->h - 1);
    if (over > 0) {
        m.box.top = std::max(0, m.box.top - over);
        m.firstY -= over;
        m.box.bottom -= over;
    }
    return m;
}

}  // namespace

void draw_message_box(const char *text, int early) {
    FONT *f = early ? font : game_font();
    MessageLayout m = message_layout(text, early);
    fill(m.box, BoxColour);
    text_mode(-1);
    for (size_t i = 0; i < m.lines.size(); i++)
        textout(screen, f, m.lines[i].c_str(), m.textX, m.firstY + (int)i * m.pitch, TextColour);
    invalidate_playfield_view();
}

static void run_message_box(const char *text, int early) {
    draw_message_box(text, early);
    message_box_wait();
    fill(message_layout(text, early).box, 0);
    text_mode(1);
}

void message_box(const char *text) { run_message_box(text, 0); }

// The question box: the message box's, one line taller, as wide as its lines need.
const char YesNoHint[] = "Press Y for yes, any other key for no.";

static Box yes_no_rect(const char *line1, const char *line2) {
    Box b = message_rect(0);
    for (const char *line : {line1, line2, YesNoHint}) {
        const int right = 120 / ScaleFactor + text_length(game_font(), line) + 20 / ScaleFactor;
        if (right > b.right) b.right = right < screen->w - 1 ? right : screen->w - 1;
    }
    b.bottom = 375 / ScaleFactor;
    return b;
}

void draw_yes_no_box(const char *line1, const char *line2) {
    fill(yes_no_rect(line1, line2), BoxColour);
    text_mode(-1);
    FONT *f = game_font();
    text_at(f, line1, 120, 315);
    text_at(f, line2, 120, 330);
    text_at(f, YesNoHint, 120, 350);
}

int yes_no_box(const char *line1, const char *line2) {
    draw_yes_no_box(line1, line2);
    int answer = yes_no_answer();
    fill(yes_no_rect(line1, line2), 0);
    text_mode(1);
    return answer;
}

void early_message_box(const char *text) { run_message_box(text, 1); }

void draw_death_box(const char *cause, int undo) {
    char line[80];
    snprintf(line, sizeof line, "Killed by %s", cause);
    fill(death_rect(), BoxColour);
    text_mode(-1);
    FONT *f = game_font();
    text_at(f, line, 310, 390);
    if (const char *back = death_undo_line(undo)) text_at(f, back, 310, 405);
    text_at(f, "Press any key to continue.", 310, 420);
    text_at(f, "ESC key exits the game.", 310, 435);
}

int death_screen(const char *cause, int undo) {
    draw_death_box(cause, undo);
    text_mode(1);
    int answer = death_screen_answer();
    fill(death_rect(), 0);
    return answer;
}

void draw_completion_box(int kind, int moves, int par) {
    fill(completion_rect(), BoxColour);
    text_mode(-1);
    const char *const *lines =
        CompletionLines[kind >= FirstSolution && kind <= SolutionNotFromStart ? kind : BetterSolution];
    int i = 0;
    for (; i < 4 && lines[i]; i++)
        textout(screen, game_font(), lines[i], 205 / ScaleFactor, (350 + 15 * i) / ScaleFactor, TextColour);
    if (moves >= 0) {
        char line[64];
        completion_moves_line(line, sizeof line, moves, par);
        textout(screen, game_font(), line, 205 / ScaleFactor, (350 + 15 * i) / ScaleFactor, TextColour);
    }
}

void completion_screen(int kind, int moves, int par) {
    draw_completion_box(kind, moves, par);
    text_mode(0);
    completion_screen_wait();
    fill(completion_rect(), 0);
}

void show_prompt_label(const char *text) { text_at(game_font(), text, 240, PromptY); }

// The library's text background in force (-1 transparent), left unchanged.
static int text_background(void) {
    int mode = text_mode(0);
    text_mode(mode);
    return mode;
}

// The field redraws its whole text after each change on the text background in
// force; an erased character is overwritten by the space that ends the text.
// The game's font is proportional, so a space can be narrower than the letter
// it replaces: whatever the space leaves of the old text is painted over with
// the text background too.
//
// A name longer than the room to the display's right edge scrolls: the field
// shows the end of what is typed, where the next character goes, and is
// cleared whole before each such redraw.
bool read_text_field(char *buffer, int max, int x, int y, int colour) {
    FONT *f = game_font();
    const int room = screen->w - 2 - x, bottom = y + text_height(f) - 1;
    int count = 0;
    bool scrolled = false;
    buffer[0] = 0;
    for (;;) {
        int oldWidth = text_length(f, scrolled ? "" : buffer);
        TextFieldStep step = text_field_step(buffer, &count, max);
        if (step == FieldDone) return true;
        if (step == FieldCancelled) return false;
        if (step == FieldUnchanged) continue;
        const char *shown = buffer;
        while (*shown && text_length(f, shown) > room) shown++;
        int background = text_background();
        if (shown != buffer || scrolled) {
            rectfill(screen, x, y, screen->w - 1, bottom, background >= 0 ? background : 0);
            scrolled = shown != buffer;
        }
        textout(screen, f, shown, x, y, colour);
        int width = text_length(f, shown);
        if (width < oldWidth && background >= 0)
            rectfill(screen, x + width, y, x + oldWidth - 1, bottom, background);
    }
}

// The field's x is written for each mode (not divided by the scale), the y is
// the prompt line's.
bool ask_save_game_name(char *buffer) {
    return ask_name(SAVE_GAME_CAPTION, buffer, 420 - 180 * (ScaleFactor - 1));
}

bool ask_restore_game_name(char *buffer) {
    return ask_name(RESTORE_GAME_CAPTION, buffer, 430 - 190 * (ScaleFactor - 1));
}

bool ask_save_solution_name(char *buffer) {
    return ask_name(SAVE_SOLUTION_CAPTION, buffer, 420 - 180 * (ScaleFactor - 1));
}

bool ask_load_solution_name(char *buffer) {
    return ask_name(LOAD_SOLUTION_CAPTION, buffer, 440 - 185 * (ScaleFactor - 1));
}
