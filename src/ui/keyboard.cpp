// keyboard.cpp: the library's keyboard, handed to the platform layer as its key
// source once the game window exists. Only the game links this file.
#include "ui/keyboard.h"

#include <allegro.h>
#include <allegro/internal/aintern.h>
#include <allegro/platform/aintunix.h>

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

int library_key_pressed(void) {
    handle_window_events();
    return keypressed() ? 1 : 0;
}
int library_read_key(void) { return translate_library_key(readkey()); }
void library_pause(int ms) { rest(ms); }

// The picture reaches the window before the game blocks, and is sent to the X
// server at once, without the library's wait for its simulated retrace (up to
// 14 ms, in which a key typed would wait too).
void library_show(int) { show_window_now(); }

const KeyboardDevice LibraryKeyboard = {library_key_pressed, library_read_key, library_pause, library_show};

}  // namespace

void use_library_keyboard(void) { platform_use_device(&LibraryKeyboard); }

void show_window_now(void) {
    show_picture();
    handle_window_events();
}
