// headless.h: the presentation and sound of the headless build, which draw and
// play nothing. They can keep a log of the calls, so that tests can check the
// order of drawing, refreshing and sounds, and they answer dialogs themselves.
#pragma once
#include <string>
#include <vector>

struct PresentEvent {
    enum Kind { DrawCell, DrawGrid, Refresh, Sound, Score, Diamonds, MovesLeft,
                KeyBar, Redraw, Message, Death, Completion, Prompt, Label, Music } kind;
    int a = 0, b = 0;   // row/column, sound number, value...
    char symbol = 0;
    std::string text;
};

struct HeadlessOptions {
    bool log = false;                 // keep PresentEvents
    std::vector<PresentEvent> events;
    bool dialogsReadKeys = false;     // dialogs take a key through the platform layer
    std::string promptAnswer;         // what the file-name prompts return
    bool messagesToStderr = true;     // message boxes also print on stderr
};

extern HeadlessOptions Headless;
