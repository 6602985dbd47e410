#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""Draws the desktop icon: a 2 x 2 corner of a cave (a boulder over the
explorer, a diamond beside them, the exit) from the game's own sprites, drawn
as the game draws cells. Each size shows whole sprite pixels: 16 uses the
8-pixel sprites, 32 the 16-pixel ones, 48 the 8-pixel ones enlarged 3 times,
64, 128 and 256 the 16-pixel ones enlarged 2, 4 and 8 times, so no pixel is
blurred.

  mkicon.py ART_DIR SIZE OUT.png
  mkicon.py ART_DIR --header OUT.h SIZE...   the window icon, for the game

The header holds the icons of the sizes given as one array in the layout of
the window property _NET_WM_ICON: width, height, then one 0xAARRGGBB value per
pixel, row after row, for each size in turn."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from artsources import fail, load_set  # noqa: E402
from artrender import draw_grid  # noqa: E402
from imagefiles import Canvas, write_png  # noqa: E402

CELLS = ["O*",
         "@X"]
TILE = 23        # the first background tile
SET = 0          # the baby explorer


def icon(art_dir, size):
    """The icon of `size` pixels as (palette, Canvas)."""
    if size < 16 or size % 16:
        fail("icon size %d: a multiple of 16 is needed for whole sprite pixels" % size)
    sprite = 8 if size % 32 else 16
    pal, maps = load_set(art_dir, SET, sprite)
    img = Canvas(2 * sprite, 2 * sprite, 0)
    draw_grid(img, 0, 0, CELLS, maps, TILE, sprite)
    scale = size // (2 * sprite)
    return pal, img.enlarged(scale) if scale > 1 else img


def header(art_dir, sizes, out):
    values = []
    for size in sizes:
        pal, img = icon(art_dir, size)
        values += [img.width, img.height]
        for c in img.pixels:
            r, g, b = (round(v * 255 / 63) for v in pal.rgb[c])
            values.append(0xFF000000 | r << 16 | g << 8 | b)
    lines = ["// Made by the build (tools/mkart/mkicon.py): the window icon at %s pixels."
             % ", ".join(str(s) for s in sizes),
             "static const unsigned long WindowIcon[] = {"]
    for i in range(0, len(values), 8):
        lines.append("    " + ", ".join("0x%08x" % v for v in values[i:i + 8]) + ",")
    lines.append("};")
    os.makedirs(os.path.dirname(os.path.abspath(out)), exist_ok=True)
    with open(out, "w") as f:
        f.write("\n".join(lines) + "\n")


def main():
    if len(sys.argv) >= 5 and sys.argv[2] == "--header":
        header(sys.argv[1], [int(a) for a in sys.argv[4:]], sys.argv[3])
        return
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    art_dir, size, out = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    pal, img = icon(art_dir, size)
    os.makedirs(os.path.dirname(os.path.abspath(out)), exist_ok=True)
    write_png(out, img.width, img.height, img.pixels, pal.rgb)


if __name__ == "__main__":
    main()
