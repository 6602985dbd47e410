#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""Contact sheets of the sprite sets, for looking at the artwork: every object
of each set and size enlarged on each background tile and on the display
background, and a sample screen at the game's own scale and enlarged.

  mksheet.py ART_DIR OUT_DIR"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from artsources import load_set  # noqa: E402
from artrender import draw_grid, blit_masked  # noqa: E402
from imagefiles import Canvas, write_png  # noqa: E402

SAMPLE = [
    "########################################",
    "#::::::O:::*::::#   O   :::::::::::::::#",
    "#:@::::O:::::::O#  ***  :<   /::::O::::#",
    "#::::::::::::::##   O   ::::::::::O:::X#",
    "#::OOO:::*:*::: #:::::::::::: \\ :::O:::#",
    "#::::::::::::::=========:::::::::::::::#",
    "#:::^::::B:::::: ! :::: + :: C :: T :::#",
    "#::: ::: ::::::::::::::::::::::::::::::#",
    "#:M:::::::::S:::::: ~ :::A::::::>::::::#",
    "########################################",
]

ORDER = [0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 17, 18, 19, 20, 21, 22]


def sheet(maps, pal, size, scale):
    cell = size * scale
    cols = len(ORDER) + 1
    rows = 6
    gap = 4
    img = Canvas(cols * (cell + gap) + gap, rows * (cell + gap) + gap, 3)
    for r in range(rows):
        tile = 23 + r if r < 5 else None
        for c in range(cols):
            x, y = gap + c * (cell + gap), gap + r * (cell + gap)
            small = Canvas(size, size, 0)
            if c == 0:
                if tile is not None:
                    blit_masked(small, 0, 0, maps[tile], size, masked=False)
            else:
                if tile is not None:
                    blit_masked(small, 0, 0, maps[tile], size, masked=False)
                blit_masked(small, 0, 0, maps[ORDER[c - 1]], size)
            big = small.enlarged(scale)
            for yy in range(cell):
                img.pixels[(y + yy) * img.width + x:(y + yy) * img.width + x + cell] = \
                    big.pixels[yy * cell:(yy + 1) * cell]
    return img


def scene(maps, size, tile, scale):
    w, h = len(SAMPLE[0]) * size, len(SAMPLE) * size
    img = Canvas(w, h, 0)
    draw_grid(img, 0, 0, SAMPLE, maps, tile, size)
    return img.enlarged(scale) if scale > 1 else img


def main():
    art_dir, out = sys.argv[1], sys.argv[2]
    os.makedirs(out, exist_ok=True)
    for s in (0, 1):
        for size, scale in ((16, 4), (8, 8)):
            pal, maps = load_set(art_dir, s, size)
            img = sheet(maps, pal, size, scale)
            write_png(os.path.join(out, "sheet-set%d-%d.png" % (s, size)), img.width, img.height, img.pixels, pal.rgb)
            for tile in range(23, 28):
                for k, name in ((1, "1x"), (2, "2x")):
                    img = scene(maps, size, tile, k)
                    write_png(os.path.join(out, "scene-set%d-%d-tile%d-%s.png" % (s, size, tile - 23, name)),
                              img.width, img.height, img.pixels, pal.rgb)


if __name__ == "__main__":
    main()
