// SPDX-License-Identifier: GPL-2.0-or-later
// xwindow.cpp: the game window's class, icon and full-screen state, and the
// desktop's work area, through the library's X connection. The only file of
// the game that includes Xlib's names next to the library's.
#include "ui/xwindow.h"

#include <allegro.h>
#include <xalleg.h>
#include <X11/Xatom.h>

#include "ui/window_icon.h"

namespace {

// A title bar's height where the window manager says nothing of its frames:
// the common themes draw 24 to 32 pixels.
enum { TitleBarAllowance = 32 };

Atom atom(const char *name) { return XInternAtom(_xwin.display, name, False); }

// The library draws into a child of the window the desktop manages: what the
// desktop reads (class, icon, state) belongs on that managed window.
Window managed_window(void) { return _xwin.wm_window != None ? _xwin.wm_window : _xwin.window; }

bool have_window(void) { return _xwin.display != nullptr && managed_window() != None; }

// Reads a CARDINAL property of window w into values (up to max); the number read.
int cardinals(Window w, const char *name, long *values, int max) {
    Atom type;
    int format;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    if (XGetWindowProperty(_xwin.display, w, atom(name), 0, max, False, XA_CARDINAL, &type, &format, &count,
                           &after, &data) != Success ||
        data == nullptr) {
        return 0;
    }
    int n = 0;
    if (type == XA_CARDINAL && format == 32)
        for (; n < (int)count && n < max; n++) values[n] = ((long *)data)[n];
    XFree(data);
    return n;
}

}  // namespace

void name_game_window(void) { xwin_set_window_name("delvirk", "Delvirk"); }

void set_game_window_icon(void) {
    if (!have_window()) return;
    XLOCK();
    XClassHint hint;
    char name[] = "delvirk", group[] = "Delvirk";
    hint.res_name = name;
    hint.res_class = group;
    XSetClassHint(_xwin.display, managed_window(), &hint);
    XChangeProperty(_xwin.display, managed_window(), atom("_NET_WM_ICON"), XA_CARDINAL, 32, PropModeReplace,
                    (const unsigned char *)WindowIcon, (int)(sizeof WindowIcon / sizeof WindowIcon[0]));
    XFlush(_xwin.display);
    XUNLOCK();
}

bool desktop_size(int *width, int *height) {
    return get_desktop_resolution(width, height) == 0 && *width > 0 && *height > 0;
}

bool desktop_room(int *width, int *height) {
    if (!desktop_size(width, height)) return false;
    if (_xwin.display == nullptr) return true;
    XLOCK();
    long area[4] = {0, 0, 0, 0};
    long frame[4] = {0, 0, 0, 0};
    Window root = RootWindow(_xwin.display, _xwin.screen);
    // The first desktop's work area: x, y, width, height.
    const bool managed = cardinals(root, "_NET_WORKAREA", area, 4) == 4 && area[2] > 0 && area[3] > 0;
    // Frames the window manager has drawn round the window: left, right, top, bottom.
    const bool framed = have_window() && cardinals(managed_window(), "_NET_FRAME_EXTENTS", frame, 4) == 4;
    XUNLOCK();
    if (!managed) return true;
    *width = (int)area[2] - (framed ? (int)(frame[0] + frame[1]) : 0);
    *height = (int)area[3] - (framed ? (int)(frame[2] + frame[3]) : TitleBarAllowance);
    if (*width < 1) *width = 1;
    if (*height < 1) *height = 1;
    return true;
}

namespace {

bool window_manager_running(void) {
    long check = 0;
    Window root = RootWindow(_xwin.display, _xwin.screen);
    Atom type;
    int format;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    bool running = XGetWindowProperty(_xwin.display, root, atom("_NET_SUPPORTING_WM_CHECK"), 0, 1, False,
                                      XA_WINDOW, &type, &format, &count, &after, &data) == Success &&
                   data != nullptr && count == 1;
    if (data) {
        check = *(long *)data;
        XFree(data);
    }
    return running && check != 0;
}

bool fullscreen_state(Window w) {
    Atom type;
    int format;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    bool full = false;
    if (XGetWindowProperty(_xwin.display, w, atom("_NET_WM_STATE"), 0, 32, False, XA_ATOM, &type, &format,
                           &count, &after, &data) == Success &&
        data) {
        const Atom want = atom("_NET_WM_STATE_FULLSCREEN");
        for (unsigned long i = 0; i < count; i++)
            if (((Atom *)data)[i] == want) full = true;
        XFree(data);
    }
    return full;
}

}  // namespace

void set_game_window_fullscreen(bool on) {
    if (!have_window()) return;
    XLOCK();
    Display *d = _xwin.display;
    Window w = managed_window();
    // No decorations while full screen (the Motif hints every window manager reads).
    struct {
        unsigned long flags, functions, decorations;
        long inputMode;
        unsigned long status;
    } hints = {2, 0, on ? 0UL : 1UL, 0, 0};
    Atom motif = atom("_MOTIF_WM_HINTS");
    XChangeProperty(d, w, motif, motif, 32, PropModeReplace, (const unsigned char *)&hints, 5);
    Atom state = atom("_NET_WM_STATE"), full = atom("_NET_WM_STATE_FULLSCREEN");
    const bool managed = window_manager_running();
    if (!managed) {
        // Without a window manager the state is the window's own to say.
        if (on)
            XChangeProperty(d, w, state, XA_ATOM, 32, PropModeReplace, (const unsigned char *)&full, 1);
        else
            XDeleteProperty(d, w, state);
        if (on) XMoveWindow(d, w, 0, 0);
        XFlush(d);
        XUNLOCK();
        return;
    }
    // A window manager changes the state of a mapped window on request, and
    // resizes it itself.
    XEvent e = {};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = state;
    e.xclient.format = 32;
    e.xclient.data.l[0] = on ? 1 : 0;  // _NET_WM_STATE_ADD or _REMOVE
    e.xclient.data.l[1] = (long)full;
    e.xclient.data.l[3] = 1;
    XSendEvent(d, RootWindow(d, _xwin.screen), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    XFlush(d);
    XUNLOCK();
    // The library must not resize a window the manager holds at the screen's
    // size (it would wait for a size it never gets): wait, a second at most,
    // until the manager has done it.
    for (int waited = 0; waited < 1000; waited += 10) {
        XLOCK();
        XSync(d, False);
        const bool now = fullscreen_state(w);
        XUNLOCK();
        if (now == on) break;
        rest(10);
    }
}
