// SPDX-License-Identifier: GPL-2.0-or-later
// scripted.h: the platform layer's scripted twin, for tests and the replay tool.
//
// Keys come from a list; a key counts as "waiting" only when the script says it
// was typed ahead. Waits are recorded instead of slept, console output is captured
// and standard input is a string.
#pragma once
#include <deque>
#include <string>
#include <vector>

struct ScriptKey {
    int code;         // game key code
    bool typedAhead;  // key_waiting() reports it while it is next in line
};

struct ScriptedPlatform {
    std::deque<ScriptKey> keys;
    int keyWhenEmpty = 27;                 // what read_key returns once the keys run out
    int keysRead = 0;                      // whole keys taken by read_key/read_key_byte
    bool ranOut = false;                   // a read found the list empty
    std::vector<int> waits;                // wait_ms calls, in order
    std::vector<int> rests;                // library_rest calls, in order
    void (*waitHook)(int ms) = nullptr;    // called for every wait_ms, after recording it
    void (*readHook)(int code) = nullptr;  // called for every key read from the list, as it is taken
    std::string out, err;                  // captured standard output and error
    bool passConsoleThrough = false;       // also write console output for real
    std::string input;                     // standard input for console_read_char
    size_t inputPos = 0;

    void type(int code) { keys.push_back({code, false}); }
    void type_ahead(int code) { keys.push_back({code, true}); }
    void type_text(const char *s) {
        while (*s) type((unsigned char)*s++);
    }
};

// Route the platform layer through this script until platform_use_terminal().
void platform_use_script(ScriptedPlatform *script);
ScriptedPlatform *platform_script(void);
