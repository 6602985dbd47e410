#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""The display a desktop player gets: the window's class and icon, the
automatic scale within the work area, the borderless full-screen window (F11,
Alt+Enter, kept), the first-run question in the window when there is no
terminal, and the options menu's display and window scale items.

Most cases run without a window manager and read its side with xprop and
xdotool: the properties the game sets, the root's _NET_WORKAREA a case sets
itself. The case `managed` runs the game under openbox, a small window
manager Debian packages: its work area, frame, and full-screen state.

    desktop_cases.py --build BUILD_DIR [--vga 1|2] CASE
"""

import os
import shutil
import subprocess
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from delvirk_e2e import MODE_SIZES, Image, Layout, Session, Skip, poll, run_cases, screen_file  # noqa: E402
from feedback_cases import text_at  # noqa: E402
from player_cases import expect, quit_game  # noqa: E402

WALL = "#" * 40
ROOM = screen_file([WALL, "#@     *X", WALL], "Desk Room")


def geometry(s):
    if s.window is None:
        s.find_window()
    return s._geometry(s.window)


def prop(s, name):
    return s._x("xprop", "-id", s.window, name, check=False).stdout.decode()


def read_choices(s):
    with open(s.path("display.ini")) as f:
        return dict(line.strip().split("=", 1) for line in f if "=" in line)


def case_wm_class(build, vga):
    """WM_CLASS is delvirk/Delvirk and the window icon is the game's own, at
    16, 32 and 48 pixels."""
    with Session(build, "wmclass.vga%d" % vga, settings={"vga": vga, "midi": 0}, screens={1: ROOM}) as s:
        s.start()
        s.pass_cover()
        text = prop(s, "WM_CLASS")
        expect('"delvirk", "Delvirk"' in text, "the window's class: %s" % text.strip())
        icon = prop(s, "_NET_WM_ICON")
        for size in (16, 32, 48):
            expect("Icon (%d x %d)" % (size, size) in icon, "no %d x %d window icon: %s" % (size, size, icon[:80]))
        quit_game(s)


def case_work_area(build, vga):
    """The automatic scale: the largest whole one whose window fits the work
    area less a title bar, or the whole screen where no work area is given."""
    cases = [  # desktop, work area (None: none given), window for vga 1, for vga 2
        ("2560x1440", "0, 0, 2560, 1400", (1280, 960), (1600, 1200)),
        ("2560x1440", None, (1920, 1440), (1920, 1440)),
        ("1366x768", "0, 0, 1366, 768", (640, 480), (960, 720)),
    ]
    for desktop, area, big, small in cases:
        expected = big if vga == 1 else small

        def set_area(s, area=area):
            if area:
                s._x("xprop", "-root", "-f", "_NET_WORKAREA", "32c", "-set", "_NET_WORKAREA", area)
        with Session(build, "workarea.vga%d" % vga, settings={"vga": vga, "midi": 0}, screens={1: ROOM},
                     env={"DELVIRK_SCALE": None}, desktop=desktop + "x24", scale=2) as s:
            s.start(on_display=set_area)
            s.wait_settled("cover-%s" % desktop)
            size = geometry(s)
            expect(size == expected, "on %s with work area %s the window is %s, not %s"
                   % (desktop, area, size, expected))
            s.send("space")
            s.wait_settled("screen-%s" % desktop)
            expect(geometry(s) == expected, "the game display's window changed size after the cover")
            quit_game(s)


def centre(image, w, h, scale):
    """The picture of w x h shown centred at `scale` in `image`, made small again."""
    x0, y0 = (image.width - w * scale) // 2, (image.height - h * scale) // 2
    rows = []
    for y in range(h):
        line = image.rgb[((y0 + y * scale) * image.width + x0) * 3:((y0 + y * scale) * image.width + x0 + w * scale) * 3]
        rows.append(b"".join(line[x * scale * 3:x * scale * 3 + 3] for x in range(w)))
    return Image(w, h, b"".join(rows))


def case_fullscreen(build, vga):
    """F11: a window of the whole screen, the picture at the largest whole
    scale centred on black; Alt+Enter back; F11 again, and the next start
    opens full screen."""
    w, h = MODE_SIZES[vga]
    full_scale = min(1024 // w, 768 // h)
    with Session(build, "fullscreen.vga%d" % vga, settings={"vga": vga, "midi": 0}, screens={1: ROOM}) as s:
        s.start()
        _, windowed = s.pass_cover()
        s.scale = 2  # pictures of the whole window from here on
        s.send("F11")
        full = s.wait_for(lambda im: (im.width, im.height) == (1024, 768), "the full-screen window")
        full = s.wait_settled("fullscreen")
        expect(geometry(s) == (1024, 768), "F11 did not make the window cover the screen")
        expect("_NET_WM_STATE_FULLSCREEN" in prop(s, "_NET_WM_STATE"), "the window is not marked full screen")
        expect(centre(full, w, h, full_scale).rgb == windowed.rgb,
               "the full-screen picture is not the game's picture at %d x, centred" % full_scale)
        x0 = (1024 - w * full_scale) // 2
        y0 = (768 - h * full_scale) // 2
        for band in (full.crop(0, 0, 1024, y0), full.crop(0, 0, x0, 768)):
            expect(band.width * band.height == 0 or set(band.colours()) == {(0, 0, 0)}, "the border is not black")
        s.send("alt+Return")
        s.wait_for(lambda im: (im.width, im.height) == (w, h), "the window again")
        back = s.wait_settled("windowed-again")
        expect(back.rgb == windowed.rgb, "Alt+Enter did not bring back the same window")
        s.send("F11")
        s.wait_for(lambda im: (im.width, im.height) == (1024, 768), "the full-screen window again")
        quit_game(s)
        expect(read_choices(s).get("fullscreen") == "1", "display.ini does not keep the full-screen window")
        kept = open(s.path("display.ini")).read()
    with Session(build, "fullscreen-kept.vga%d" % vga, settings={"vga": vga, "midi": 0}, screens={1: ROOM},
                 scale=1) as s:
        s.start(prepare=lambda game: open(os.path.join(game, "display.ini"), "w").write(kept))
        s.scale = 2
        s.wait_settled("cover-full-screen")
        expect(geometry(s) == (1024, 768), "the next start does not open full screen")
        s.send("space")
        s.wait_settled("screen-full-screen")
        quit_game(s)


def case_question(build, vga):
    """No settings file and no terminal: the question is asked in the window;
    y gives 640 x 480, another key 320 x 240, kept in delvallg.ini."""
    answer, expected = ("y", 1) if vga == 1 else ("n", 2)
    with Session(build, "question.vga%d" % vga, settings={"midi": 0}, screens={1: ROOM}) as s:
        s.start(prepare=lambda game: os.remove(os.path.join(game, "delvallg.ini")))
        s.mode = (640, 480)
        asked = s.wait_settled("question")
        ink = {(255, 255, 255)}
        expect(any(asked.pixel(x, y) in ink for x in range(0, 640, 2) for y in range(130, 170)),
               "no question is shown in the window")
        s.mode = MODE_SIZES[2]
        s.key(answer, "cover")
        s.vga = expected
        s.mode = MODE_SIZES[expected]
        s.layout = Layout(expected)
        first = s.key("space", "first-screen")
        expect((first.width, first.height) == MODE_SIZES[expected], "answered %s, the display is %dx%d"
               % (answer, first.width, first.height))
        quit_game(s)
        expect(s.settings_written()["vga"] == expected, "delvallg.ini does not keep the answer")


def case_menu_display(build, vga):
    """F6's display item switches the mode at once, the screen drawn again in
    the other; its window scale item sets the scale, kept in display.ini."""
    other = 3 - vga
    with Session(build, "menudisplay.vga%d" % vga, settings={"vga": vga, "midi": 0}, screens={1: ROOM},
                 env={"DELVIRK_SCALE": None}, desktop="1400x1100x24", scale=2) as s:
        s.start()
        s.pass_cover()
        start_size = geometry(s)
        s.key("F6", "menu")
        for _ in range(7):
            s.key("Down")
        s.key("Right", "display-changed")
        switched = s.key("Escape", "switched")
        s.vga, s.layout = other, Layout(other)
        scale = switched.width // MODE_SIZES[other][0]
        expect(switched.width == MODE_SIZES[other][0] * scale and switched.height == MODE_SIZES[other][1] * scale,
               "the window after the switch is %dx%d" % (switched.width, switched.height))
        small = centre(switched, MODE_SIZES[other][0], MODE_SIZES[other][1], scale)
        text_at(s, small, s.layout.screen_line, "screen  1 :Desk Room", "the screen line in the other mode",
                {small.pixel(0, small.height - 1)})
        s.key("F6")
        for _ in range(8):
            s.key("Down")
        s.key("Right", "scale-1x")
        one = s.key("Escape", "unenlarged")
        expect((one.width, one.height) == MODE_SIZES[other], "window scale 1 x gives a %dx%d window"
               % (one.width, one.height))
        expect(start_size != (one.width, one.height), "the test needs a desktop that enlarges")
        quit_game(s)
        expect(s.settings_written()["vga"] == other, "delvallg.ini does not keep the display")
        expect(read_choices(s).get("scale") == "1", "display.ini does not keep the scale")


def case_managed(build, vga):
    """Under openbox on 1366 x 768: the automatic scale fits the work area and
    the title bar, the window is framed and listed as the game's; F11 is the
    window manager's full screen, and its close request ends the game."""
    if shutil.which("openbox") is None:
        raise Skip("openbox is not installed (scripts/install-deps.sh installs it)")
    w, h = MODE_SIZES[vga]
    expected = (640, 480) if vga == 1 else (960, 720)
    manager = []

    def start_manager(s):
        manager.append(subprocess.Popen(["openbox", "--sm-disable"], env=s.xvfb.env(),
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        # Openbox names itself on the root window before it has taken over the
        # screen; its work area comes once it has. A game window mapped in
        # between is never managed, which no player meets: their window
        # manager is running before the game starts.
        def ready():
            root = s._x("xprop", "-root", "_NET_SUPPORTING_WM_CHECK", "_NET_WORKAREA", check=False).stdout
            return b"window id" in root and b"_NET_WORKAREA(CARDINAL)" in root
        poll(ready, 15, "openbox to manage the screen")

    def extents(s):
        text = prop(s, "_NET_FRAME_EXTENTS")
        return [int(v) for v in text.split("=")[1].split(",")] if "=" in text else None
    try:
        with Session(build, "managed.vga%d" % vga, settings={"vga": vga, "midi": 0}, screens={1: ROOM},
                     env={"DELVIRK_SCALE": None}, desktop="1366x768x24", scale=2) as s:
            s.start(on_display=start_manager)
            # A window manager's start and its first mapping take longer on a
            # busy machine than a bare server's.
            s.find_window(timeout=60)
            s.pass_cover()
            expect(geometry(s) == expected, "under openbox the window is %s, not %s" % (geometry(s), expected))
            clients = s._x("xprop", "-root", "_NET_CLIENT_LIST", check=False).stdout.decode()
            expect(hex(int(s.window)) in clients, "the window manager does not list the game's window")
            expect('"delvirk", "Delvirk"' in prop(s, "WM_CLASS"), "the window's class is not the game's")
            framed = poll(lambda: extents(s), 10, "the window's frame")
            expect(framed[2] > 0, "the window has no title bar: %s" % framed)
            s.send("F11")
            s.wait_for(lambda im: (im.width, im.height) == (1366, 768), "the full-screen window")
            s.wait_settled("fullscreen")
            poll(lambda: "_NET_WM_STATE_FULLSCREEN" in prop(s, "_NET_WM_STATE"), 10,
                 "the window manager's full-screen state")
            info = s._x("xwininfo", "-id", s.window).stdout.decode()
            expect("Absolute upper-left X:  0" in info and "Absolute upper-left Y:  0" in info,
                   "the full-screen window is not at the screen's corner")
            # The close button leaves as ESC twice does, whatever has the keyboard.
            s.close_window()
            expect(s.wait_exit() == 0, "closing the full-screen window did not end the game with status 0")
            expect(read_choices(s).get("fullscreen") == "1", "display.ini does not keep the full-screen window")
    finally:
        for p in manager:
            p.terminate()
            p.wait(5)


CASES = {
    "managed": case_managed,
    "wmclass": case_wm_class,
    "workarea": case_work_area,
    "fullscreen": case_fullscreen,
    "question": case_question,
    "menudisplay": case_menu_display,
}

if __name__ == "__main__":
    sys.exit(run_cases(CASES))
