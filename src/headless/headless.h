// SPDX-License-Identifier: GPL-2.0-or-later
// headless.h: the presentation and sound of the headless build (present/present.h
// without the library), which draw and play nothing. They can keep a log of the
// calls, so that tests can check the order of drawing, refreshing and sounds,
// and they answer dialogs themselves.
#pragma once
#include <string>
#include <vector>

struct PresentEvent {
    enum Kind {
        DrawCell,
        DrawGrid,
        Refresh,
        Sound,
        Score,
        Diamonds,
        MovesLeft,
        MovesMade,
        KeyBar,
        Redraw,
        Message,
        Question,
        Death,
        Completion,
        Prompt,
        Label,
        Music,
        StopMusic,
        Help,
        About,
        Options,
        ClearBelow,
        ScreenLine,
        Notice,
        ClearNotice,
        Wait /* a = ms; logged by the test fixture's wait hook */
    } kind;
    // DrawCell: a = row, b = column, symbol. Sound: a = effect. Score: a = score.
    // Diamonds: a = collected, b = needed. MovesLeft: a = moves. Redraw: a = moves,
    // b = screen number. Completion: a = kind. ScreenLine: a = screen number.
    // Message, Death, Label, Notice: text. Prompt: text = the caption.
    int a = 0, b = 0;
    char symbol = 0;
    std::string text;
};

struct HeadlessOptions {
    bool log = false;  // keep PresentEvents
    std::vector<PresentEvent> events;
    bool dialogsReadKeys = false;  // dialogs take a key through the platform layer
    std::string promptAnswer;      // what the file-name prompts return
    bool messagesToStderr = true;  // message boxes also print on stderr
    int yesNoAnswer = 0;           // yes_no_box's answer when it reads no key
    int deathAnswer = 1;           // death_screen's answer when it reads no key
    // The replay tool's box: the next key answers it at once, Ctrl-Z taking
    // the end back and any other key (or none left) ending the attempt there.
    bool deathBoxTakesTheNextKey = false;
    int optionsReload = 0;  // options_menu returns this
    int optionsLevel = 0;   // and, when not 0, the level setting to this
};

extern HeadlessOptions Headless;

// The prompts' text field: the scripted answer, or with dialogsReadKeys the
// game's editing rules (text_field_step) without the drawing; false when the
// field was left with ESC (an answer of ESC alone, or the key).
bool read_text_field(char *buffer, int max, int x, int y, int colour);

// Puts the headless options back to their defaults and empties the log.
void reset_headless(void);
