#!/usr/bin/env python3
"""Pictures of screen files as the game draws them, for the level designers:
every cell on the screen's background tile (23 + screen number mod 5, mirrored
by cell parity), in either sprite set and cell size, enlarged if wanted.
Installed as delvirk-shot, with the art sources beside it.

  delvirk-shot SCREEN_FILE... [--out DIR] [--set 0|1] [--size 16|8] [--scale K] [--art DIR]

Each screen.N gives DIR/screen.N.png (DIR defaults to the current directory).
Rows longer than 40 symbols are cut at 40 here (the game carries the rest over
into the next row), and symbols outside the sprite table show as empty cells
(the game writes the character under the empty-cell sprite)."""
import argparse
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from artsources import load_set  # noqa: E402
from artrender import draw_grid  # noqa: E402
from imagefiles import Canvas, write_png  # noqa: E402


def default_art_dir():
    """The art sources: `art` beside this file when installed, else the
    repository's assets/art."""
    installed = os.path.join(HERE, "art")
    return installed if os.path.isdir(installed) else os.path.join(HERE, "..", "..", "assets", "art")


def version():
    """The game's version: the installed copy's `version` file, else the one
    the game's source states."""
    try:
        with open(os.path.join(HERE, "version"), encoding="ascii") as f:
            return f.read().strip()
    except OSError:
        pass
    with open(os.path.join(HERE, "..", "..", "src", "config", "settings.h"), encoding="ascii") as f:
        m = re.search(r'#define DELVIRK_VERSION "([^"]+)"', f.read())
    return m.group(1) if m else "unknown"


def read_rows(path):
    with open(path, encoding="latin-1", newline="") as f:
        lines = f.read().replace("\r\n", "\n").split("\n")
    rows = [(lines[r] if r < len(lines) else "")[:40] for r in range(16)]
    return [r.ljust(40) for r in rows]


def scale(text):
    value = int(text)
    if not 1 <= value <= 16:
        raise argparse.ArgumentTypeError("the scale is a whole number from 1 to 16: %s" % text)
    return value


class Parser(argparse.ArgumentParser):
    """The designers' tools' error style: one line naming the tool, then the
    usage, status 2."""

    def error(self, message):
        sys.stderr.write("%s: %s\n%s" % (self.prog, message, self.format_usage()))
        sys.exit(2)


def main():
    ap = Parser(
        prog="delvirk-shot", description="Draws screen files as the game draws them, as PNG pictures.")
    ap.add_argument("screens", nargs="+", metavar="SCREEN_FILE")
    ap.add_argument("--out", default=".", metavar="DIR", help="where the pictures go (default: here)")
    ap.add_argument("--set", type=int, default=0, choices=(0, 1), help="the sprite set (default 0)")
    ap.add_argument("--size", type=int, default=16, choices=(8, 16), help="the cell size in pixels (default 16)")
    ap.add_argument("--scale", type=scale, default=1, metavar="K", help="every pixel a K x K block (default 1)")
    ap.add_argument("--art", default=default_art_dir(), metavar="DIR", help=argparse.SUPPRESS)
    ap.add_argument("--version", action="version", version="delvirk-shot " + version())
    a = ap.parse_args()
    pal, maps = load_set(a.art, a.set, a.size)
    for path in a.screens:
        if not os.path.isfile(path):
            ap.error("no such screen file: %s" % path)
    os.makedirs(a.out, exist_ok=True)
    for path in a.screens:
        m = re.search(r"(\d+)$", path)
        number = int(m.group(1)) if m else 1
        img = Canvas(40 * a.size, 16 * a.size, 0)
        draw_grid(img, 0, 0, read_rows(path), maps, 23 + number % 5, a.size)
        if a.scale > 1:
            img = img.enlarged(a.scale)
        out = os.path.join(a.out, os.path.basename(path) + ".png")
        write_png(out, img.width, img.height, img.pixels, pal.rgb)
        print(out)


if __name__ == "__main__":
    main()
