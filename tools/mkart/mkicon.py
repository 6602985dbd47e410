#!/usr/bin/env python3
"""Draws the desktop icon: a 2 x 2 corner of a cave (a boulder over the
explorer, a diamond beside them, the exit) from the game's own sprites, drawn
as the game draws cells. Each size shows whole sprite pixels: 16 uses the
8-pixel sprites, 32 the 16-pixel ones, 64 and 128 the 16-pixel ones enlarged
2 and 4 times, so no pixel is blurred.

  mkicon.py ART_DIR SIZE OUT.png"""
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
    sprite = 8 if size == 16 else 16
    pal, maps = load_set(art_dir, SET, sprite)
    img = Canvas(2 * sprite, 2 * sprite, 0)
    draw_grid(img, 0, 0, CELLS, maps, TILE, sprite)
    scale = size // (2 * sprite)
    return pal, img.enlarged(scale) if scale > 1 else img


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    art_dir, size, out = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    pal, img = icon(art_dir, size)
    os.makedirs(os.path.dirname(os.path.abspath(out)), exist_ok=True)
    write_png(out, img.width, img.height, img.pixels, pal.rgb)


if __name__ == "__main__":
    main()
