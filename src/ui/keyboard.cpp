// SPDX-License-Identifier: GPL-2.0-or-later
// keyboard.cpp: the library's keyboard, handed to the platform layer as its key
// source once the game window exists. Only the game links this file.
#include "ui/keyboard.h"

#include <allegro.h>
#include <allegro/internal/aintern.h>
#include <allegro/platform/aintunix.h>
#include <initializer_list>

#include "platform/platform.h"
#include "ui/window.h"

// Allegro's own scan codes are not PC scan codes (several collide with PC codes
// of other keys), so extended keys are translated here, once.
int translate_library_key(int k) {
    int scan = k >> 8;
    int ascii = k & 0xff;
    switch (scan) {
    case KEY_DEL:
    case KEY_DEL_PAD: return GKEY_DELETE;
    case KEY_UP: return GKEY_UP;
    case KEY_DOWN: return GKEY_DOWN;
    case KEY_LEFT: return GKEY_LEFT;
    case KEY_RIGHT: return GKEY_RIGHT;
    default: break;
    }
    if (ascii != 0) return ascii;
    switch (scan) {
    case KEY_8_PAD: return GKEY_UP;
    case KEY_2_PAD: return GKEY_DOWN;
    case KEY_4_PAD: return GKEY_LEFT;
    case KEY_6_PAD: return GKEY_RIGHT;
    case KEY_F1:
    case KEY_F2:
    case KEY_F3:
    case KEY_F4:
    case KEY_F5:
    case KEY_F6:
    case KEY_F7:
    case KEY_F8:
    case KEY_F9:
    case KEY_F10: return GKEY_EXTENDED + 59 + (scan - KEY_F1);
    case KEY_F11: return GKEY_EXTENDED + 87;
    case KEY_F12: return GKEY_EXTENDED + 88;
    case KEY_HOME:
    case KEY_7_PAD: return GKEY_EXTENDED + 71;
    case KEY_PGUP:
    case KEY_9_PAD: return GKEY_EXTENDED + 73;
    case KEY_END:
    case KEY_1_PAD: return GKEY_EXTENDED + 79;
    case KEY_PGDN:
    case KEY_3_PAD: return GKEY_EXTENDED + 81;
    case KEY_INSERT:
    case KEY_0_PAD: return GKEY_EXTENDED + 82;
    case KEY_5_PAD: return GKEY_EXTENDED + 76;
    default: return GKEY_EXTENDED;
    }
}

namespace {

// The library's X11 thread reads the window's events, and sends what was drawn
// to the X server, only on its 10 ms tick: a key would wait up to 10 ms to be
// read and its picture up to 10 ms more to be sent. The game's own waits do
// that work at once, the way the thread does it (with the library's background
// work held off meanwhile), so a key is read as it arrives and its picture is
// on its way before the game blocks again.
void handle_window_events(void) {
    if (!_unix_bg_man) return;  // no window system: nothing to read or send
    _unix_bg_man->disable_interrupts();
    _xwin_handle_input();
    _unix_bg_man->enable_interrupts();
}

// Alt+Enter is F11 by the time it reaches the buffer: the Alt key is down when
// the library takes the Enter from the X server, but may well be up again when
// the game reads it.
int alt_enter_is_f11(int key) {
    if ((key >> 8) == KEY_ENTER && (key_shifts & KB_ALT_FLAG)) return KEY_F11 << 8;
    return key;
}

// A window manager that changes the window's size and focus may take the
// release of the Alt of Alt+Enter for itself; the library would then go on
// reading every key as Alt and a letter. The modifiers are let go after the
// switch, as they are when the window loses the focus.
void release_modifiers(void) {
    for (int k : {KEY_ALT, KEY_ALTGR, KEY_LCONTROL, KEY_RCONTROL, KEY_LSHIFT, KEY_RSHIFT})
        if (key[k]) _handle_key_release(k);
    const int held = KB_ALT_FLAG | KB_CTRL_FLAG | KB_SHIFT_FLAG;
    _key_shifts &= ~held;
    key_shifts &= ~held;
}

// A key taken from the library to see whether it is F11, kept for the read
// that follows; -1 none.
int heldKey = -1;

// F11 (and Alt+Enter) switch the full-screen window wherever the game waits for
// a key, a dialog's included; they are never a key of the game. They are
// acted on where the platform asks whether a key is waiting, so that its wait
// goes on answering the close button and signals meanwhile.
int library_key_pressed(void) {
    handle_window_events();
    while (heldKey < 0 && keypressed()) {
        int k = readkey();
        if ((k >> 8) != KEY_F11) {
            heldKey = k;
            break;
        }
        toggle_fullscreen();
        release_modifiers();
        show_window_now();
    }
    return heldKey >= 0 ? 1 : 0;
}

int library_read_key(void) {
    while (!library_key_pressed()) rest(1);
    int k = heldKey;
    heldKey = -1;
    return translate_library_key(k);
}
void library_pause(int ms) { rest(ms); }

// The picture reaches the window before the game blocks, and is sent to the X
// server at once, without the library's wait for its simulated retrace (up to
// 14 ms, in which a key typed would wait too).
void library_show(int) { show_window_now(); }

const KeyboardDevice LibraryKeyboard = {library_key_pressed, library_read_key, library_pause, library_show};

}  // namespace

void use_library_keyboard(void) {
    keyboard_callback = alt_enter_is_f11;
    platform_use_device(&LibraryKeyboard);
}

void show_window_now(void) {
    show_picture();
    handle_window_events();
}
