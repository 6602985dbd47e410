// SPDX-License-Identifier: GPL-2.0-or-later
// platform.h: the one layer that touches the keyboard, the console and the clock.
//
// Everything above this layer sees keys as game key codes (below), waits through
// wait_ms/library_rest and writes to the console through console_out/console_err.
// There are three keyboard sources: the terminal (before the game window exists),
// a keyboard device (the game window's, once it exists: the presentation hands it
// in, so that this layer never needs the library) and a script (tests and the
// replay tool).
#pragma once

// Game key codes: the character code for ordinary keys, 256 + PC scan code for
// extended keys.
enum GameKey {
    GKEY_BACKSPACE = 8,
    GKEY_TAB = 9,
    GKEY_ENTER = 13,
    GKEY_ESC = 27,
    GKEY_EXTENDED = 256,
    GKEY_F1 = 256 + 59,
    GKEY_F2 = 256 + 60,
    GKEY_F3 = 256 + 61,
    GKEY_F4 = 256 + 62,
    GKEY_F5 = 256 + 63,
    GKEY_F6 = 256 + 64,
    GKEY_UP = 256 + 72,
    GKEY_LEFT = 256 + 75,
    GKEY_RIGHT = 256 + 77,
    GKEY_DOWN = 256 + 80,
    GKEY_DELETE = 256 + 83,
};
// PC scan code of Delete, as read_key_byte delivers it after a zero byte.
enum { SCAN_DELETE = 83 };

// The keys with a meaning of their own in play, one table for the turn loop's
// command keys, the movement letters' check, the recording and the tools: the
// command keys that open a prompt or touch a file, the undo key, and the two
// bytes a recording holds besides the movement letters (the wait and the end
// marker, which is also a key that ends a playback).
enum PlayKey {
    KEY_LOAD_OWN_SOLUTION = 12,      // Ctrl-L
    KEY_SHOW_SHIPPED_SOLUTION = 16,  // Ctrl-P
    KEY_LOAD_SOLUTION = 18,          // Ctrl-R
    KEY_WRITE_RECORDING = 23,        // Ctrl-W
    KEY_UNDO = 26,                   // Ctrl-Z
    KEY_RESTORE = 'R',
    KEY_SAVE = 'S',
    KEY_WAIT = ' ',
    KEY_END_MARKER = ')',
};
// Keys no movement letter may be: S, R, the end marker and the wait.
bool key_has_own_meaning(int key);
// Keys that open a file-name prompt or read or write a file: Ctrl-L, Ctrl-P,
// Ctrl-R, Ctrl-W, R and S.
bool key_touches_files(int key);

// Is a key waiting? Does not take it.
int key_waiting(void);
// Waits for one whole key and returns its game key code.
int read_key(void);
// Waits for one key byte without echo: an extended key gives 0, then its scan code.
int read_key_byte(void);
// Takes and drops every key that is waiting.
void drain_keys(void);

// The animation and playback delay; a negative time waits 0 ms.
void wait_ms(int ms);
// The library's pause, used by the dialogs; a negative time waits 0 ms.
void library_rest(int ms);

// Console output (standard output / standard error), printf style.
void console_out(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
void console_err(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
void console_flush(void);
// One character of standard input, or -1 at its end (a closed stdin).
int console_read_char(void);
// Waits for one key press on the terminal without echo. Without a terminal on
// standard input it does not wait.
void console_wait_key(void);

// A keyboard that another layer provides. read_key is called only after
// key_pressed said yes, and returns that key's game key code; rest is the
// device's own pause, used for library_rest and between polls. show, when set,
// is called before the game blocks on the device: with 1 before a key wait when
// no key is waiting, with 0 before an animation or dialog pause; the window
// shows what was drawn there.
struct KeyboardDevice {
    int (*key_pressed)(void);
    int (*read_key)(void);
    void (*rest)(int ms);
    void (*show)(int beforeKeyWait);
};

// Keyboard sources.
void platform_use_terminal(void);                        // the default
void platform_use_device(const KeyboardDevice *device);  // kept, not copied

// Called by the keyboard reads and the waits when the player has asked the game
// window to close; the handler leaves the game and does not return.
void platform_set_close_handler(void (*handler)(void));

void platform_request_close(void);  // from the window's close button callback
// SIGTERM, SIGHUP and SIGINT: with a handler set, each is noted and the handler
// is called at the next key read or wait step (as for the close button), so
// that the game leaves the usual way; nullptr puts their default back.
void platform_set_signal_handler(void (*handler)(void));
int platform_signal_pending(void);
