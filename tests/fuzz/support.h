// SPDX-License-Identifier: GPL-2.0-or-later
// support.h: what every fuzz target shares: a private working directory for the
// files an input becomes, the engine reset to a known start, and the checks of
// the play state that must hold after anything at all.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// Creates (once) a fresh directory under $TMPDIR (or /tmp) and makes it the
// working directory.
void fuzz_enter_directory(void);
// The same, then the engine reset with the headless fixture's reset_engine():
// scripted keys, headless presentation, no waits (support_engine.cpp).
void fuzz_start(void);

// Writes bytes to a file below the working directory, making its directories.
void fuzz_write_file(const char *path, const uint8_t *data, size_t size);
void fuzz_write_file(const char *path, const std::string &text);

// Stops with a message when a property is broken (libFuzzer records the input).
#define FUZZ_CHECK(condition, what)                                        \
    do {                                                                   \
        if (!(condition)) fuzz_fail(__FILE__, __LINE__, #condition, what); \
    } while (0)
[[noreturn]] void fuzz_fail(const char *file, int line, const char *condition, const char *what);

// The MonsterList is a well-formed chain (links both ways, lastActive and
// chainEnd on it, every active baby monster on a field cell with a one-step
// direction) and the recording's indices lie inside its buffer.
void check_play_state(void);

// A small screen with a bit of everything: explorer, diamonds, boulders, the
// exit, a monster, a baby monster, mines, a teleport pair, a time capsule.
extern const char *const MixedScreen[];
enum { MixedScreenRows = 8 };
void load_mixed_screen(void);
