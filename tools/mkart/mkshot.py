#!/usr/bin/env python3
"""Pictures of screen files as the game draws them, for the level designers:
every cell on the screen's background tile (23 + screen number mod 5, mirrored
by cell parity), in either sprite set and cell size, enlarged if wanted.

  mkshot.py ART_DIR SCREEN_FILE... [--out DIR] [--set 0|1] [--size 16|8] [--scale K]

Each screen.N gives DIR/screen.N.png (DIR defaults to the current directory).
Rows longer than 40 symbols are cut at 40 here (the game carries the rest over
into the next row), and symbols outside the sprite table show as empty cells
(the game writes the character under the empty-cell sprite)."""
import argparse
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from artsources import load_set  # noqa: E402
from artrender import draw_grid  # noqa: E402
from imagefiles import Canvas, write_png  # noqa: E402


def read_rows(path):
    with open(path, encoding="latin-1", newline="") as f:
        lines = f.read().replace("\r\n", "\n").split("\n")
    rows = [(lines[r] if r < len(lines) else "")[:40] for r in range(16)]
    return [r.ljust(40) for r in rows]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("art_dir")
    ap.add_argument("screens", nargs="+")
    ap.add_argument("--out", default=".")
    ap.add_argument("--set", type=int, default=0, choices=(0, 1))
    ap.add_argument("--size", type=int, default=16, choices=(8, 16))
    ap.add_argument("--scale", type=int, default=1)
    a = ap.parse_args()
    pal, maps = load_set(a.art_dir, a.set, a.size)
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


if __name__ == "__main__":
    main()
