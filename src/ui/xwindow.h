// SPDX-License-Identifier: GPL-2.0-or-later
// xwindow.h: what the game tells the X desktop about its window, and what it
// asks of it, in the few Xlib calls the library has no call for.
//
// The library opens one X window and keeps its display connection; these calls
// use both (through the library's own X lock) and do nothing when there is no
// window yet.
#pragma once

// The window's class for the desktop: WM_CLASS "delvirk", "Delvirk" (the name a
// desktop entry's StartupWMClass matches). Call before the first window opens.
void name_game_window(void);
// Hands the desktop the game's class and its own icon (_NET_WM_ICON) for the
// open window.
void set_game_window_icon(void);

// The room a window has on the desktop: the work area the window manager gives
// (_NET_WORKAREA, which leaves out panels and docks) less a title bar, else the
// whole root window. Returns false when even the root size is unknown.
bool desktop_room(int *width, int *height);
// The root window's size (the whole screen a borderless full-screen window covers).
bool desktop_size(int *width, int *height);

// Makes the open window a borderless full-screen window (no decorations, at the
// screen's top left corner, _NET_WM_STATE_FULLSCREEN for a window manager) or an
// ordinary window again.
void set_game_window_fullscreen(bool on);
