#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""The options menu (F6), the help pages (F1) and the about box (F2) in the real
game: what each draws, that it stays inside its box, and that the screen comes
back when it closes. Screenshots stay in <build>/e2e-shots/menu-*/.

    menu_cases.py --build BUILD_DIR [--vga 1|2] CASE
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from delvirk_e2e import E2EError, Session, run_cases, screen_file  # noqa: E402

WALL = "#" * 40
ROOM = screen_file([WALL, "#@  :::  *   X", "#   O", "#", WALL], "Menu Room")
HELP_TXT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                        "assets", "content", "help.txt")


def expect(condition, message):
    if not condition:
        raise E2EError(message)


def box(vga, left, top, right, bottom, extra):
    """A box given for 640 x 480, its right edge widened by extra x (scale - 1)."""
    return (left // vga, top // vga, right // vga + extra * (vga - 1), bottom // vga)


def inside(change, rect, what):
    expect(change is not None, "%s drew nothing" % what)
    x0, y0, x1, y1 = change
    expect(x0 >= rect[0] and y0 >= rect[1] and x1 <= rect[2] and y1 <= rect[3],
           "%s drew outside its box %s: the change spans %s" % (what, rect, change))


def shows(s, image, x, y, text, fill, what):
    bad = s.text_mismatch(image, x, y, text, {fill})
    expect(bad == 0, "%s: %r at (%d, %d) differs from the game font in %d pixels"
           % (what, text, x, y, bad))


def game(build, name, vga):
    settings = {"vga": vga, "midi": 0, "audio": 0, "level": 1}
    return Session(build, "menu-%s.vga%d" % (name, vga), settings=settings, screens={1: ROOM})


def case_options(build, vga):
    with game(build, "options", vga) as s:
        s.start()
        _, before = s.pass_cover()
        rect = box(vga, 110, 120, 420, 305, 40)
        menu = s.key("F6", "options")
        inside(menu.differs(before), rect, "the options menu")
        fill = menu.pixel(rect[0] + 1, rect[1] + 1)
        names = ("level set", "sprites", "starting level", "animation", "playback", "audio", "music", "display",
                 "window scale")
        values = ("standard levels", "baby explorer", " 1", "30", "80", "off", "off",
                  "640 x 480" if vga == 1 else "320 x 240", "automatic")
        for i, (name, value) in enumerate(zip(names, values)):
            y = (130 + 15 * i) // vga
            shows(s, menu, 120 // vga, y, name, fill, "item %d" % i)
            shows(s, menu, 260 // vga, y, value, fill, "value %d" % i)
        shows(s, menu, 120 // vga, 270 // vga, "Select directory for finding levels", fill, "help line")
        shows(s, menu, 120 // vga, 285 // vga, "Use arrow keys or ESC", fill, "hint")
        selected = menu.pixel(*first_ink(s, menu, 120 // vga, 130 // vga, "level set", fill))
        other = menu.pixel(*first_ink(s, menu, 120 // vga, 145 // vga, "sprites", fill))
        expect(selected != other, "the selected item is not drawn in its own colour")
        # Down to the animation, right twice: 40; the help line follows the selection.
        for k in ("Down", "Down", "Down"):
            s.key(k)
        s.key("Right")
        changed = s.key("Right", "animation-40")
        shows(s, changed, 260 // vga, 175 // vga, "40", fill, "animation value")
        shows(s, changed, 120 // vga, 270 // vga, "Large numbers slow down animation", fill, "help line")
        expect(changed.pixel(*first_ink(s, changed, 120 // vga, 175 // vga, "animation", fill)) == selected,
               "the animation item is not shown as selected")
        closed = s.key("Escape", "closed")
        expect(closed.differs(before) is None, "the screen is not as before after the menu closed: %s"
               % (closed.differs(before),))


def case_sprites(build, vga):
    """Choosing the other sprite set in the menu redraws every cell with it."""
    with game(build, "sprites", vga) as s:
        s.start()
        _, before = s.pass_cover()
        lay = s.layout
        s.key("F6")
        s.key("Down")
        s.key("Right", "girl-explorer")
        after = s.key("Escape", "other-sprites")
        explorer_before, explorer_after = lay.cell_image(before, 1, 1), lay.cell_image(after, 1, 1)
        expect(explorer_before.rgb != explorer_after.rgb, "the explorer is drawn as before")
        bar = lambda image: image.crop(0, 0, image.width, 40 // vga)
        expect(bar(after).rgb == bar(before).rgb, "the key bar changed with the sprites")


def first_ink(s, image, x, y, text, fill):
    """The first pixel of the text's ink, to read the colour it is drawn in."""
    for dy in range(16):
        for dx in range(60):
            if image.pixel(x + dx, y + dy) != fill:
                return (x + dx, y + dy)
    raise E2EError("no ink of %r at (%d, %d)" % (text, x, y))


def help_lines():
    with open(HELP_TXT) as f:
        return [line.rstrip("\n") for line in f]


def case_help(build, vga):
    lines = help_lines()
    with game(build, "help", vga) as s:
        s.start()
        _, before = s.pass_cover()
        rect = box(vga, 50, 30, 540, 420, 30)
        legend = s.key("F1", "legend")
        inside(legend.differs(before), rect, "the legend page")
        fill = legend.pixel(rect[0] + 1, rect[1] + 1)
        for i, name in ((0, "explorer"), (6, "rock"), (13, "baby monster"), (16, "thingy")):
            shows(s, legend, (90 + 150 * (i // 6)) // vga, (40 + 18 * (i % 6)) // vga, name, fill,
                  "legend entry %d" % i)
        shows(s, legend, 60 // vga, 150 // vga, lines[0], fill, "help line 1")
        shows(s, legend, 60 // vga, 390 // vga, "Hit any key to continue or ESC to exit.", fill, "hint")
        page2 = s.key("space", "page-2")
        inside(page2.differs(before), rect, "help page 2")
        # Spread lines: their first word starts at the left margin.
        shows(s, page2, 60 // vga, 50 // vga, lines[15].split()[0], fill, "first word of line 16")
        shows(s, page2, 60 // vga, 65 // vga, lines[16].split()[0], fill, "first word of line 17")
        closed = s.key("Escape", "closed")
        top = s.layout.top
        playfield = lambda image: image.crop(0, top, image.width, 256 // vga)
        expect(playfield(closed).rgb == playfield(before).rgb, "the playfield is not restored")
        bar = lambda image: image.crop(0, 0, image.width, 40 // vga)
        expect(bar(closed).rgb == bar(before).rgb, "the key bar is not redrawn")


def case_help_missing(build, vga):
    """Without help.txt the legend page says so, and one key closes the help."""
    with game(build, "help-missing", vga) as s:
        s.start()
        _, before = s.pass_cover()
        os.remove(s.path("help.txt"))
        rect = box(vga, 50, 30, 540, 420, 30)
        legend = s.key("F1", "legend-only")
        inside(legend.differs(before), rect, "the legend page")
        fill = legend.pixel(rect[0] + 1, rect[1] + 1)
        shows(s, legend, 90 // vga, 40 // vga, "explorer", fill, "legend entry 0")
        shows(s, legend, 60 // vga, 150 // vga, "help.txt not found", fill, "the missing file")
        closed = s.key("space", "closed")
        top = s.layout.top
        expect(closed.crop(0, top, closed.width, 256 // vga).rgb ==
               before.crop(0, top, before.width, 256 // vga).rgb, "one key did not close the help")


def case_about(build, vga):
    with game(build, "about", vga) as s:
        s.start()
        _, before = s.pass_cover()
        rect = box(vga, 150, 120, 450, 290, 30)
        about = s.key("F2", "about")
        inside(about.differs(before), rect, "the about box")
        fill = about.pixel(rect[0] + 1, rect[1] + 1)
        shows(s, about, 160 // vga, 130 // vga, "Delvirk 4.00", fill, "about line 0")
        shows(s, about, 160 // vga, 265 // vga, "Stuck? Ctrl-P shows the solution.", fill, "about line 9")
        closed = s.key("x", "closed")
        expect(closed.differs(before) is None, "the screen is not as before after the about box")


CASES = {"options": case_options, "sprites": case_sprites, "help": case_help,
         "help-missing": case_help_missing, "about": case_about}

if __name__ == "__main__":
    sys.exit(run_cases(CASES))
