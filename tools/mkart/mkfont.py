#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""Converts a BDF bitmap font into the grid image that the library's `dat` tool
grabs as a FONT: the characters in reading order, each in its own cell framed
by lines of colour 255, ink in colour 1 on colour 0. Each cell is as wide as
the glyph's advance, so the trimmed fonts come out proportional.

  mkfont.py ART_DIR large|small FONT.bdf OUT.bmp [--widths FILE]

The font holds characters 1..126. The control characters 1..31 are blank and
as wide as the space: the game writes texts that keep their line feed (screen
names, help lines), and these must show it as a space. Beside OUT.bmp goes
OUT.txt, the font script that tells `dat` where the image's range begins.

The recipe of each font (trimming, hand-drawn glyphs) is GAME_FONTS in
bdffont.py. --widths writes "code char width" lines for the layout work."""
import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from bdffont import GAME_FONTS, Glyph, load_game_font  # noqa: E402
from imagefiles import Canvas, write_bmp  # noqa: E402

PER_ROW = 16
FIRST = 1


def grid_image(glyphs, height):
    lines = [glyphs[i:i + PER_ROW] for i in range(0, len(glyphs), PER_ROW)]
    width = max(1 + sum(g.width + 1 for g in line) for line in lines)
    img = Canvas(width, 1 + len(lines) * (height + 1), 255)
    y = 1
    for line in lines:
        x = 1
        for g in line:
            for r, row in enumerate(g.rows):
                for c, p in enumerate(row):
                    img.put(x + c, y + r, 1 if p == "#" else 0)
            x += g.width + 1
        y += height + 1
    return img


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("art_dir")
    ap.add_argument("which", choices=sorted(GAME_FONTS))
    ap.add_argument("bdf")
    ap.add_argument("out")
    ap.add_argument("--widths")
    a = ap.parse_args()
    height, glyphs = load_game_font(a.art_dir, a.which, a.bdf)
    space = glyphs[0]
    controls = [Glyph(code, space.width, space.rows) for code in range(FIRST, 32)]
    glyphs = controls + glyphs
    img = grid_image(glyphs, height)
    palette = [(0, 0, 0)] * 256
    palette[1] = (63, 63, 63)
    palette[255] = (63, 0, 63)
    write_bmp(a.out, img.width, img.height, img.pixels, palette)
    with open(os.path.splitext(a.out)[0] + ".txt", "w") as f:
        f.write("%s 0x%02X 0x%02X\n" % (os.path.abspath(a.out), FIRST, glyphs[-1].code))
    if a.widths:
        with open(a.widths, "w") as f:
            f.write("height %d\n" % height)
            for g in glyphs[31:]:
                f.write("%d %s %d\n" % (g.code, chr(g.code), g.width))


if __name__ == "__main__":
    main()
