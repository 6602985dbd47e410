// SPDX-License-Identifier: GPL-2.0-or-later
// platform.cpp: keyboard, console and clock over the terminal, a keyboard
// device (the game window's, which the presentation provides) or a script. Owns the keyboard source, the pending scan code of
// read_key_byte and the close request of the game window.
#include "platform/platform.h"
#include "platform/scripted.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <csignal>
#include <cstring>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {

enum class Source { Terminal, Device, Script };

Source source = Source::Terminal;
ScriptedPlatform *script = nullptr;
const KeyboardDevice *device = nullptr;
int pendingScan = -1;        // the scan code read_key_byte owes after a zero byte
bool terminalEnded = false;  // standard input reached its end: no key will ever wait
void (*closeHandler)(void) = nullptr;
volatile int closeRequested = 0;
void (*signalHandler)(void) = nullptr;
volatile sig_atomic_t signalRequested = 0;

// The signal only leaves a note; the way out runs at the next key read or wait
// step, where the game may write files.
void note_signal(int) { signalRequested = 1; }

void check_close(void) {
    if (signalRequested && signalHandler) {
        signalRequested = 0;
        signalHandler();
    }
    if (closeRequested && closeHandler) {
        closeRequested = 0;
        closeHandler();
    }
}

// Waits are taken in short steps, so that the close button and a signal are
// answered within one step however long the wait.
enum { WaitStepMs = 10 };

void sleep_ms(int ms) {
    if (ms <= 0) return;
    struct timespec t;
    t.tv_sec = ms / 1000;
    t.tv_nsec = (long)(ms % 1000) * 1000000L;
    while (nanosleep(&t, &t) == -1 && errno == EINTR) {}
}

// --- a keyboard device (the game window's) ---------------------------------

void device_show(int beforeKeyWait) {
    if (device->show) device->show(beforeKeyWait);
}

int device_read_key(void) {
    if (!device->key_pressed()) device_show(1);
    for (;;) {
        check_close();
        if (device->key_pressed()) return device->read_key();
        device->rest(2);
    }
}

// --- the terminal -----------------------------------------------------------

int terminal_byte(int timeoutMs) {
    if (timeoutMs >= 0) {
        struct pollfd p = {STDIN_FILENO, POLLIN, 0};
        if (poll(&p, 1, timeoutMs) <= 0) return -1;
    }
    unsigned char c;
    ssize_t n;
    // A signal the game acts on ends the wait (the caller's next check leaves);
    // any other interruption reads on.
    do {
        n = read(STDIN_FILENO, &c, 1);
    } while (n < 0 && errno == EINTR && !(signalRequested && signalHandler));
    if (n == 1) return c;
    if (n < 0 && errno == EINTR) return -1;
    terminalEnded = true;
    return -1;
}

// Runs f with the terminal in raw mode without echo (when stdin is a terminal).
template <class F>
int with_raw_terminal(F f) {
    struct termios old;
    bool tty = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &old) == 0;
    if (tty) {
        struct termios raw = old;
        raw.c_lflag &= ~(ICANON | ECHO);
        raw.c_cc[VMIN] = 1;
        raw.c_cc[VTIME] = 0;
        tcsetattr(STDIN_FILENO, TCSANOW, &raw);
    }
    int r = f();
    if (tty) tcsetattr(STDIN_FILENO, TCSANOW, &old);
    return r;
}

// One key from the terminal; the usual escape sequences of the arrow and
// function keys become extended keys. The end of input reads as ESC, so that a
// game without a terminal never blocks on it.
int terminal_read_key(void) {
    return with_raw_terminal([]() {
        int c = terminal_byte(-1);
        if (c < 0) return (int)GKEY_ESC;
        if (c != 27) return c == 127 ? (int)GKEY_BACKSPACE : (c == 10 ? (int)GKEY_ENTER : c);
        int c2 = terminal_byte(30);
        if (c2 != '[' && c2 != 'O') return (int)GKEY_ESC;
        int c3 = terminal_byte(30);
        switch (c3) {
        case 'A': return (int)GKEY_UP;
        case 'B': return (int)GKEY_DOWN;
        case 'C': return (int)GKEY_RIGHT;
        case 'D': return (int)GKEY_LEFT;
        case 'P': return (int)GKEY_F1;
        case 'Q': return (int)GKEY_F2;
        case 'R': return (int)GKEY_F3;
        case 'S': return (int)GKEY_F4;
        default: break;
        }
        if (c3 >= '0' && c3 <= '9') {
            int n = c3 - '0', d;
            while ((d = terminal_byte(30)) >= '0' && d <= '9') n = n * 10 + (d - '0');
            switch (n) {
            case 3: return (int)GKEY_DELETE;
            case 15: return (int)GKEY_F5;
            case 17: return (int)GKEY_F6;
            case 11: return (int)GKEY_F1;
            case 12: return (int)GKEY_F2;
            case 13: return (int)GKEY_F3;
            case 14: return (int)GKEY_F4;
            default: return (int)GKEY_EXTENDED;
            }
        }
        return (int)GKEY_ESC;
    });
}

// An input at its end polls as readable for ever; after the end has been read
// nothing is waiting, so that drain_keys comes back.
int terminal_key_waiting(void) {
    if (terminalEnded) return 0;
    struct pollfd p = {STDIN_FILENO, POLLIN, 0};
    return poll(&p, 1, 0) > 0 && (p.revents & POLLIN);
}

// --- the script ---------------------------------------------------------------

int script_read_key(void) {
    if (script->keys.empty()) {
        script->ranOut = true;
        script->keysRead++;
        return script->keyWhenEmpty;
    }
    int k = script->keys.front().code;
    script->keys.pop_front();
    script->keysRead++;
    if (script->readHook) script->readHook(k);
    return k;
}

void console_write(FILE *stream, std::string ScriptedPlatform::*captured, const char *fmt, va_list ap) {
    if (source == Source::Script && script) {
        va_list copy;
        va_copy(copy, ap);
        char buf[1024];
        vsnprintf(buf, sizeof buf, fmt, copy);
        va_end(copy);
        (script->*captured) += buf;
        if (!script->passConsoleThrough) return;
    }
    vfprintf(stream, fmt, ap);
    fflush(stream);
}

}  // namespace

int key_waiting(void) {
    if (pendingScan >= 0) return 1;
    switch (source) {
    case Source::Script: return !script->keys.empty() && script->keys.front().typedAhead;
    case Source::Device: check_close(); return device->key_pressed() ? 1 : 0;
    default: return terminal_key_waiting();
    }
}

int read_key(void) {
    if (pendingScan >= 0) {
        int k = GKEY_EXTENDED + pendingScan;
        pendingScan = -1;
        return k;
    }
    switch (source) {
    case Source::Script: return script_read_key();
    case Source::Device: return device_read_key();
    default: return terminal_read_key();
    }
}

int read_key_byte(void) {
    if (pendingScan >= 0) {
        int s = pendingScan;
        pendingScan = -1;
        return s;
    }
    int k = read_key();
    if (k >= GKEY_EXTENDED) {
        pendingScan = k - GKEY_EXTENDED;
        return 0;
    }
    return k;
}

void drain_keys(void) {
    while (key_waiting()) read_key();
}

void wait_ms(int ms) {
    if (ms < 0) ms = 0;
    if (source == Source::Script) {
        script->waits.push_back(ms);
        if (script->waitHook) script->waitHook(ms);
        return;
    }
    check_close();
    if (source == Source::Device) device_show(0);
    for (int left = ms; left > 0; left -= WaitStepMs) {
        sleep_ms(left < WaitStepMs ? left : WaitStepMs);
        check_close();
    }
}

void library_rest(int ms) {
    if (ms < 0) ms = 0;
    if (source == Source::Script) {
        script->rests.push_back(ms);
        return;
    }
    check_close();
    if (source == Source::Device) device_show(0);
    for (int left = ms; left > 0; left -= WaitStepMs) {
        int step = left < WaitStepMs ? left : WaitStepMs;
        if (source == Source::Device)
            device->rest(step);
        else
            sleep_ms(step);
        check_close();
    }
}

void console_out(const char *fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    console_write(stdout, &ScriptedPlatform::out, fmt, ap);
    va_end(ap);
}

void console_err(const char *fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    console_write(stderr, &ScriptedPlatform::err, fmt, ap);
    va_end(ap);
}

void console_flush(void) {
    if (source != Source::Script) fflush(stdout);
}

int console_read_char(void) {
    if (source == Source::Script) {
        if (script->inputPos >= script->input.size()) return -1;
        return (unsigned char)script->input[script->inputPos++];
    }
    int c = getchar();
    return c == EOF ? -1 : c;
}

void console_wait_key(void) {
    if (source == Source::Script) {
        script_read_key();
        return;
    }
    if (!isatty(STDIN_FILENO)) return;
    with_raw_terminal([]() {
        int c = terminal_byte(-1);
        // The rest of a cursor or function key's sequence is not a key of its own.
        tcflush(STDIN_FILENO, TCIFLUSH);
        return c;
    });
    check_close();  // a signal during the wait leaves here, with the terminal as it was
}

void platform_use_terminal(void) {
    source = Source::Terminal;
    terminalEnded = false;
    script = nullptr;
    pendingScan = -1;
}

void platform_use_device(const KeyboardDevice *d) {
    source = Source::Device;
    device = d;
    pendingScan = -1;
}

void platform_use_script(ScriptedPlatform *s) {
    source = Source::Script;
    script = s;
    pendingScan = -1;
}

ScriptedPlatform *platform_script(void) { return source == Source::Script ? script : nullptr; }

void platform_set_close_handler(void (*handler)(void)) { closeHandler = handler; }

void platform_request_close(void) { closeRequested = 1; }

void platform_set_signal_handler(void (*handler)(void)) {
    signalHandler = handler;
    struct sigaction sa;
    memset(&sa, 0, sizeof sa);
    sa.sa_handler = handler ? note_signal : SIG_DFL;
    sigemptyset(&sa.sa_mask);
    for (int sig : {SIGTERM, SIGHUP, SIGINT}) sigaction(sig, &sa, nullptr);
}

int platform_signal_pending(void) { return signalRequested; }

bool key_has_own_meaning(int key) {
    return key == KEY_SAVE || key == KEY_RESTORE || key == KEY_END_MARKER || key == KEY_WAIT;
}

bool key_touches_files(int key) {
    switch (key) {
    case KEY_LOAD_OWN_SOLUTION:
    case KEY_SHOW_SHIPPED_SOLUTION:
    case KEY_LOAD_SOLUTION:
    case KEY_WRITE_RECORDING:
    case KEY_RESTORE:
    case KEY_SAVE: return true;
    default: return false;
    }
}
