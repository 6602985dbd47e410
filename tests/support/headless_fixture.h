// SPDX-License-Identifier: GPL-2.0-or-later
// headless_fixture.h: one attempt at a tiny screen, for the engine's table tests.
//
// reset_engine() puts every global of the engine back to a known start; a screen
// is loaded from a few row strings; play() runs keys through play_screen with the
// scripted platform (when the keys run out the next key is ESC) and hands back
// the outcome, the score, the grid and the logged drawing, sounds and waits.
#pragma once
#include <gtest/gtest.h>
#include <initializer_list>
#include <string>
#include <vector>
#include "engine/state.h"
#include "headless/headless.h"
#include "platform/scripted.h"

// The script every fixture test types into (the platform reads from it).
ScriptedPlatform &test_script(void);

// Begins a headless run (begin_headless_run: the play state, the recording,
// the presentation's state, default settings without pauses, no solution
// store, screen 1, the letters kjhl), then SAVENAME unset, Headless (defaults,
// log on) and the script (empty; every wait_ms also goes into the log as a Wait
// event).
void reset_engine(void);

// Loads a screen: rows[r] gives row r from column 0; the rest of each row and the
// rows not given are filled with `fill`. Each row's 41st byte is a line feed.
void load_screen(std::initializer_list<const char *> rows, char fill = ' ');
void load_screen(const std::vector<std::string> &rows, char fill = ' ');
// Writes ScreenGrid as a screen file at path (its 16 rows, a name line and the
// move limit), so that a check from the screen's start finds the same screen.
void write_screen_file(const std::string &path, int moveLimit = 0);

struct Attempt {
    bool completed = false;            // play_screen returned the completed outcome
    std::string outcome;               // "" when completed, else the text returned
    int score = 0;                     // the score after the attempt (as passed back)
    int screen = 0;                    // CurrentScreen after the attempt
    GameState state;                   // a copy of Game after the attempt
    std::vector<std::string> grid;     // rows 0-15, columns 0-39
    std::vector<PresentEvent> events;  // drawing, sounds and waits in order
    std::vector<int> waits;            // wait_ms calls
    int keysRead = 0;                  // keys taken from the script in this attempt
    std::string out, err;              // console output

    char at(int x, int y) const { return grid[y][x]; }
    // The events of some kinds, in order.
    std::vector<PresentEvent> only(std::initializer_list<PresentEvent::Kind> kinds) const;
    // The sound effects played, in order.
    std::vector<int> sounds(void) const;
};

// Types the keys (each one typed, none waiting) and plays one attempt.
Attempt play(const std::vector<int> &keys, int moveLimit = 0, int score = 0);
// The same with the bytes of a text as the keys.
Attempt play(const char *keys, int moveLimit = 0, int score = 0);
// Plays one attempt with whatever the script holds already, with CurrentScreen as
// the screen number. The log, waits and console output start empty for it.
Attempt play_script(int moveLimit = 0, int score = 0);

// The sound effects of the logged events, in order.
std::vector<int> sounds_played(void);

// A short text for a list of events, e.g. "cell 3 4 @|refresh|wait 0|sound 2",
// for comparing orders in tests.
std::string describe(const std::vector<PresentEvent> &events);
std::string describe(const PresentEvent &event);

// A gtest fixture that calls reset_engine() before each test.
class HeadlessTest : public ::testing::Test {
protected:
    void SetUp() override { reset_engine(); }
};
