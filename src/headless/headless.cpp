// SPDX-License-Identifier: GPL-2.0-or-later
// headless.cpp: the headless presentation and sound.
//
// The calls of present/present.h, drawing and playing nothing. With Headless.log
// set each call leaves a PresentEvent, so tests can check what was drawn,
// refreshed and played, and in which order. Dialogs answer at once, or, with
// Headless.dialogsReadKeys, take their keys through the same rules as the game's
// dialogs (present.cpp).
#include "headless/headless.h"
#include "config/settings.h"
#include "present/present.h"
#include "platform/platform.h"
#include "screen/grid.h"
#include <cstring>

HeadlessOptions Headless;

void reset_headless(void) { Headless = HeadlessOptions(); }

static void log_event(PresentEvent::Kind kind, int a = 0, int b = 0, char symbol = 0,
                      const char *text = nullptr) {
    if (!Headless.log) return;
    PresentEvent e;
    e.kind = kind;
    e.a = a;
    e.b = b;
    e.symbol = symbol;
    if (text) e.text = text;
    Headless.events.push_back(e);
}

// Playfield.
void present_draw_cell(int row, int column, char symbol) {
    log_event(PresentEvent::DrawCell, row, column, symbol);
}
void present_draw_grid(const char (*)[GridRowBytes], int screenNumber) {
    log_event(PresentEvent::DrawGrid, screenNumber);
}
void present_refresh_playfield(void) { log_event(PresentEvent::Refresh); }
void clear_below_playfield(void) { log_event(PresentEvent::ClearBelow); }

// Status panel and key bar.
void present_draw_key_bar(void) { log_event(PresentEvent::KeyBar); }

void show_screen_line(int screenNumber, char *name) {
    // The placeholder goes into the name itself, as on the real display: a saved
    // game stores the replaced text.
    fill_name_placeholder(name);
    log_event(PresentEvent::ScreenLine, screenNumber, 0, 0, name);
}

void present_redraw_screen(const ScreenPicture &p) {
    log_event(PresentEvent::Redraw, p.movesLeft, p.screenNumber);
    show_screen_line(p.screenNumber, p.name);
    draw_grid(p.grid, p.screenNumber);
}

void present_show_score(int score) { log_event(PresentEvent::Score, score); }
void present_show_diamonds(int collected, int needed) {
    log_event(PresentEvent::Diamonds, collected, needed);
}
void present_show_moves_left(int movesLeft) { log_event(PresentEvent::MovesLeft, movesLeft); }
void present_show_moves_made(int movesMade) { log_event(PresentEvent::MovesMade, movesMade); }

// Dialogs.
void message_box(const char *text) {
    log_event(PresentEvent::Message, 0, 0, 0, text);
    if (Headless.messagesToStderr) console_err("%s\n", text);
    if (Headless.dialogsReadKeys) {
        message_box_wait();
    }
}

int yes_no_box(const char *line1, const char *line2) {
    log_event(PresentEvent::Question, 0, 0, 0, (std::string(line1) + " " + line2).c_str());
    if (!Headless.dialogsReadKeys) return Headless.yesNoAnswer;
    return yes_no_answer();
}

int death_screen(const char *cause, int undo) {
    log_event(PresentEvent::Death, undo, 0, 0, cause);
    if (Headless.deathBoxTakesTheNextKey) return read_key() == CtrlZKey ? 2 : 0;
    if (!Headless.dialogsReadKeys) return Headless.deathAnswer;
    return death_screen_answer();
}

void completion_screen(int kind, int moves, int par) {
    log_event(PresentEvent::Completion, kind, moves);
    (void)par;
    if (Headless.dialogsReadKeys) completion_screen_wait();
}

void show_prompt_label(const char *text) { log_event(PresentEvent::Label, 0, 0, 0, text); }

void draw_status_notice(const char *text) { log_event(PresentEvent::Notice, 0, 0, 0, text); }
void erase_status_notice(void) { log_event(PresentEvent::ClearNotice); }

bool read_text_field(char *buffer, int max, int, int, int) {
    if (!Headless.dialogsReadKeys) {
        // An answer of ESC alone is the prompt left with ESC.
        const bool cancelled = Headless.promptAnswer == "\033";
        strncpy(buffer, cancelled ? "" : Headless.promptAnswer.c_str(), max);
        buffer[max] = 0;
        return !cancelled;
    }
    // The real field's editing rules, without the drawing.
    int count = 0;
    buffer[0] = 0;
    for (;;) {
        TextFieldStep step = text_field_step(buffer, &count, max);
        if (step == FieldDone) return true;
        if (step == FieldCancelled) return false;
    }
}

static bool prompt(const char *caption, char *buffer) {
    log_event(PresentEvent::Prompt, 0, 0, 0, caption);
    show_prompt_label(caption);
    return read_text_field(buffer, PromptNameMax, 0, 0, 4);
}

bool ask_save_game_name(char *buffer) { return prompt(SAVE_GAME_CAPTION, buffer); }
bool ask_restore_game_name(char *buffer) { return prompt(RESTORE_GAME_CAPTION, buffer); }
bool ask_save_solution_name(char *buffer) { return prompt(SAVE_SOLUTION_CAPTION, buffer); }
bool ask_load_solution_name(char *buffer) { return prompt(LOAD_SOLUTION_CAPTION, buffer); }

// Options menu, help and about: nothing to show; the menu's effect is scripted.
int options_menu(const ScreenLists *) {
    log_event(PresentEvent::Options);
    if (Headless.optionsLevel) Settings.level = Headless.optionsLevel;
    return Headless.optionsReload;
}
void show_help(void) { log_event(PresentEvent::Help); }
void show_about(void) { log_event(PresentEvent::About); }

// Sound: nothing is played.
void present_play_sound(int n) { log_event(PresentEvent::Sound, n); }
void start_music(int level) { log_event(PresentEvent::Music, level); }
void stop_music(void) { log_event(PresentEvent::StopMusic); }
