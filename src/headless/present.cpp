// present.cpp: the headless presentation and sound.
//
// Every drawing, dialog and sound interface of the game, drawing and playing
// nothing. With Headless.log set each call leaves a PresentEvent, so tests can
// check what was drawn, refreshed and played, and in which order. Dialogs answer
// at once, or, with Headless.dialogsReadKeys, take their keys through the
// platform layer exactly as the real dialogs do. Owns FullView and ReloadScreen
// in this build.
#include "headless/headless.h"
#include "platform/platform.h"
#include "screen/grid.h"
#include "shell/settings.h"
#include "shell/sound.h"
#include "ui/dialogs.h"
#include "ui/help.h"
#include "ui/options.h"
#include "ui/playfield.h"
#include "ui/status.h"
#include "ui/textfield.h"
#include <cstring>

HeadlessOptions Headless;
int FullView = 1;
int ReloadScreen = 0;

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

static void drain_waiting_keys(void) {
    while (key_waiting()) read_key();
}

// Playfield.
void draw_cell(int row, int column, char symbol) { log_event(PresentEvent::DrawCell, row, column, symbol); }
void draw_grid(const char (*)[GridRowBytes]) { log_event(PresentEvent::DrawGrid); }
void refresh_playfield(void) { log_event(PresentEvent::Refresh); }
void show_full_view(void) { log_event(PresentEvent::FullView); }
void invalidate_playfield_view(void) {}
void show_zoomed_view(void) { log_event(PresentEvent::ZoomView); }
void clear_below_playfield(void) { log_event(PresentEvent::ClearBelow); }
int background_tile(int screenNumber) { return 23 + screenNumber % 5; }

// Status panel and key bar.
void draw_key_bar(void) { log_event(PresentEvent::KeyBar); }

void show_screen_line(int screenNumber, char *name) {
    // The placeholder goes into the name itself, as on the real display: a saved
    // game stores the replaced text.
    if (name[0] == 0 || name[0] == '#') strcpy(name, "no name            ");
    log_event(PresentEvent::ScreenLine, screenNumber, 0, 0, name);
}

void redraw_screen(int movesLeft, int screenNumber, int, int, int, int, int, int,
                   const char (*grid)[GridRowBytes]) {
    log_event(PresentEvent::Redraw, movesLeft, screenNumber);
    show_screen_line(screenNumber, ScreenName);
    draw_grid(grid);
}

void show_score(int score) { log_event(PresentEvent::Score, score); }
void show_diamonds(int collected, int needed) { log_event(PresentEvent::Diamonds, collected, needed); }
void show_moves_left(int movesLeft) { log_event(PresentEvent::MovesLeft, movesLeft); }

// Dialogs.
void message_box(const char *text) {
    log_event(PresentEvent::Message, 0, 0, 0, text);
    if (Headless.messagesToStderr) console_err("%s\n", text);
    if (Headless.dialogsReadKeys) {
        drain_waiting_keys();
        read_key_byte();
    }
}

void early_message_box(const char *text) {
    log_event(PresentEvent::EarlyMessage, 0, 0, 0, text);
    if (Headless.messagesToStderr) console_err("%s\n", text);
    if (Headless.dialogsReadKeys) {
        drain_waiting_keys();
        read_key_byte();
    }
}

int death_screen(const char *cause) {
    log_event(PresentEvent::Death, 0, 0, 0, cause);
    if (!Headless.dialogsReadKeys) return Headless.deathAnswer;
    library_rest(500);
    drain_waiting_keys();
    return read_key() == GKEY_ESC ? 1 : 0;
}

void completion_screen(int kind) {
    log_event(PresentEvent::Completion, kind);
    if (!Headless.dialogsReadKeys) return;
    library_rest(2000);
    read_key_byte();
}

void show_prompt_label(const char *text) { log_event(PresentEvent::Label, 0, 0, 0, text); }

void read_text_field(char *buffer, int max, int, int, int) {
    if (!Headless.dialogsReadKeys) {
        strncpy(buffer, Headless.promptAnswer.c_str(), max);
        buffer[max] = 0;
        return;
    }
    // The real field's editing rules, without the drawing.
    int count = 0;
    buffer[0] = 0;
    while (text_field_step(buffer, &count, max) != FieldDone) {
    }
}

static void prompt(const char *caption, char *buffer) {
    log_event(PresentEvent::Prompt, 0, 0, 0, caption);
    show_prompt_label(caption);
    read_text_field(buffer, PromptNameMax, 0, 0, 4);
}

void ask_save_game_name(char *buffer) { prompt("Save game file name:", buffer); }
void ask_restore_game_name(char *buffer) { prompt("Restore game file name:", buffer); }
void ask_save_solution_name(char *buffer) { prompt("Save solution file name:", buffer); }
void ask_load_solution_name(char *buffer) { prompt("solution file name to load:", buffer); }

// Options menu, help and about: nothing to show; the menu's effect is scripted.
void options_menu(void) {
    log_event(PresentEvent::Options);
    ReloadScreen = Headless.optionsReload;
    if (Headless.optionsLevel) Settings.level = Headless.optionsLevel;
}
void show_help(void) { log_event(PresentEvent::Help); }
void show_about(void) { log_event(PresentEvent::About); }

// Sound: nothing is played.
void play_sound(int n) { log_event(PresentEvent::Sound, n); }
void start_music(void) { log_event(PresentEvent::Music, Settings.level); }
void stop_music(void) { log_event(PresentEvent::StopMusic); }
