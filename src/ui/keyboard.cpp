// keyboard.cpp: the library's keyboard, handed to the platform layer as its key
// source once the game window exists. Only the game links this file.
#include "ui/keyboard.h"

#include <allegro.h>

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

// Alt+Enter is F11 by the time it reaches the buffer: the Alt key is down when
// the library takes the Enter from the X server, but may well be up again when
// the game reads it.
int alt_enter_is_f11(int key) {
    if ((key >> 8) == KEY_ENTER && (key_shifts & KB_ALT_FLAG)) return KEY_F11 << 8;
    return key;
}

int library_key_pressed(void) { return keypressed() ? 1 : 0; }

// F11 (and Alt+Enter) switch the full-screen window wherever the game waits for
// a key, a dialog's included; they are never a key of the game.
int library_read_key(void) {
    for (;;) {
        int k = readkey();
        if ((k >> 8) != KEY_F11) return translate_library_key(k);
        toggle_fullscreen();
        show_picture();
    }
}
void library_pause(int ms) { rest(ms); }

// The picture reaches the window before the game blocks. Before a key wait the
// library is asked to send it at once: its X11 thread would otherwise send it
// only at its next tick, up to 10 ms later, and a key would often miss a
// refresh of the desktop.
void library_show(int beforeKeyWait) {
    show_picture();
    if (beforeKeyWait) vsync();
}

const KeyboardDevice LibraryKeyboard = {library_key_pressed, library_read_key, library_pause, library_show};

}  // namespace

void use_library_keyboard(void) {
    keyboard_callback = alt_enter_is_f11;
    platform_use_device(&LibraryKeyboard);
}
