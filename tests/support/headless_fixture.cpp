// SPDX-License-Identifier: GPL-2.0-or-later
// headless_fixture.cpp: the shared fixture of the engine tests.
#include "support/headless_fixture.h"

#include <fstream>
#include <cstdlib>
#include <cstring>
#include "engine/monsters.h"
#include "engine/physics.h"
#include "engine/recording.h"
#include "play/play.h"
#include "screen/grid.h"
#include "config/settings.h"
#include "present/present.h"

// Plays a screen from scripted keys and packs everything that came of it into an Attempt. A test
// calls reset_engine, fills the grid with load_screen, then calls play, which queues the keys and
// leaves the run to play_script. One script serves the whole process, so keys, waits and output
// all pass through this object, while drawing and sound events gather in Headless.events. The
// describe functions turn those events into text that a test can compare in one go.
static ScriptedPlatform Script;

ScriptedPlatform &test_script(void) { return Script; }

// Puts waits into the same list as the drawing and sound events, so a test can see where a pause
// fell among them.
static void log_wait(int ms) {
    if (!Headless.log) return;
    PresentEvent e;
    e.kind = PresentEvent::Wait;
    e.a = ms;
    Headless.events.push_back(e);
}

void reset_engine(void) {
    begin_headless_run(&Script);
    unsetenv("SAVENAME");  // saved games take Headless.promptAnswer as their name
    reset_headless();
    // Set after reset_headless, so that the reset cannot undo these choices; a test that wants
    // other values sets them after reset_engine.
    Headless.log = true;
    Headless.messagesToStderr = false;
    Script.waitHook = log_wait;
}

void load_screen(const std::vector<std::string> &rows, char fill) {
    for (int r = 0; r < GridRows; r++) {
        for (int c = 0; c < GridCols; c++) {
            // Short or missing rows are filled up and anything beyond the grid is ignored: {"@T"}
            // sets two cells and makes the rest fill.
            const bool given = r < (int)rows.size() && c < (int)rows[r].size();
            ScreenGrid[r][c] = given ? rows[r][c] : fill;
        }
        // Each row ends in a newline and not a null, so code that makes a string of a row must
        // pass GridCols as its length.
        ScreenGrid[r][GridCols] = '\n';
    }
}

void write_screen_file(const std::string &path, int moveLimit) {
    // Binary mode keeps each line end a single '\n' on every platform.
    std::ofstream out(path, std::ios::binary);
    for (int r = 0; r < GridRows; r++) out << std::string(ScreenGrid[r], GridCols) << '\n';
    out << "a test screen\n" << moveLimit << '\n';
}

void load_screen(std::initializer_list<const char *> rows, char fill) {
    std::vector<std::string> v;
    for (const char *r : rows) v.push_back(r);
    load_screen(v, fill);
}

Attempt play_script(int moveLimit, int score) {
    Headless.events.clear();
    Script.waits.clear();
    Script.rests.clear();
    Script.out.clear();
    Script.err.clear();
    // keysRead runs on across attempts and is not cleared above, so the attempt's own count is a
    // difference: 5 before and 12 after gives 7.
    const int keysBefore = Script.keysRead;
    int s = score;
    ScreenOutcome outcome = play_screen(&s, moveLimit);
    Attempt a;
    // play_screen returns null for a completed screen and otherwise the text of what ended it;
    // null must not reach the std::string.
    a.completed = outcome == nullptr;
    a.outcome = outcome ? outcome : "";
    a.score = s;
    a.screen = CurrentScreen;
    a.state = Game;
    // The grid, like the state and events, is copied, so an Attempt still holds its results after
    // the engine is reset for a second one to compare with.
    for (int r = 0; r < GridRows; r++) a.grid.push_back(std::string(ScreenGrid[r], GridCols));
    a.events = Headless.events;
    a.waits = Script.waits;
    a.keysRead = Script.keysRead - keysBefore;
    a.out = Script.out;
    a.err = Script.err;
    return a;
}

Attempt play(const std::vector<int> &keys, int moveLimit, int score) {
    for (int k : keys) Script.type(k);
    return play_script(moveLimit, score);
}

Attempt play(const char *keys, int moveLimit, int score) {
    Script.type_text(keys);
    return play_script(moveLimit, score);
}

std::vector<PresentEvent> Attempt::only(std::initializer_list<PresentEvent::Kind> kinds) const {
    // Keeps the order of play, whatever the order of kinds; a kind listed twice would give its
    // events twice.
    std::vector<PresentEvent> v;
    for (const PresentEvent &e : events)
        for (PresentEvent::Kind k : kinds)
            if (e.kind == k) v.push_back(e);
    return v;
}

std::vector<int> Attempt::sounds(void) const {
    std::vector<int> v;
    for (const PresentEvent &e : events)
        if (e.kind == PresentEvent::Sound) v.push_back(e.a);
    return v;
}

std::string describe(const PresentEvent &e) {
    auto n = [](int v) { return std::to_string(v); };
    switch (e.kind) {
    // A cell event with a = 3, b = 2 and symbol '@' reads "cell 3 2 @".
    case PresentEvent::DrawCell: return "cell " + n(e.a) + " " + n(e.b) + " " + std::string(1, e.symbol);
    case PresentEvent::DrawGrid: return "grid";
    case PresentEvent::Refresh: return "refresh";
    case PresentEvent::Sound: return "sound " + n(e.a);
    case PresentEvent::Score: return "score " + n(e.a);
    case PresentEvent::Diamonds: return "diamonds " + n(e.a) + "/" + n(e.b);
    case PresentEvent::MovesLeft: return "moves " + n(e.a);
    case PresentEvent::MovesMade: return "made " + n(e.a);
    case PresentEvent::KeyBar: return "keybar";
    case PresentEvent::Redraw: return "redraw";
    case PresentEvent::Message: return "message " + e.text;
    case PresentEvent::Question: return "question " + e.text;
    case PresentEvent::Death: return "death " + e.text;
    case PresentEvent::Completion: return "completion " + n(e.a);
    case PresentEvent::Prompt: return "prompt " + e.text;
    case PresentEvent::Label: return "label " + e.text;
    case PresentEvent::Notice: return "notice " + e.text;
    case PresentEvent::ClearNotice: return "notice cleared";
    case PresentEvent::Music: return "music " + n(e.a);
    case PresentEvent::StopMusic: return "stopmusic";
    case PresentEvent::Help: return "help";
    case PresentEvent::About: return "about";
    case PresentEvent::Options: return "options";
    case PresentEvent::ClearBelow: return "clearbelow";
    case PresentEvent::ScreenLine: return "screenline " + n(e.a);
    case PresentEvent::Wait: return "wait " + n(e.a);
    }
    return "?";
}

std::string describe(const std::vector<PresentEvent> &events) {
    std::string s;
    for (const PresentEvent &e : events) {
        // The bar goes only between events, as in "refresh|sound 4"; an empty list gives an empty
        // string.
        if (!s.empty()) s += "|";
        s += describe(e);
    }
    return s;
}

// Reads the live event list, where Attempt::sounds reads a finished attempt's copy, so it also
// serves tests that drive the engine without play_script.
std::vector<int> sounds_played(void) {
    std::vector<int> v;
    for (const PresentEvent &e : Headless.events)
        if (e.kind == PresentEvent::Sound) v.push_back(e.a);
    return v;
}
