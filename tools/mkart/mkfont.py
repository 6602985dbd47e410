#!/usr/bin/env python3
"""Converts a BDF bitmap font into the grid image that the library's `dat` tool
grabs as a FONT: characters 32..126 in reading order, each in its own cell
framed by lines of colour 255, ink in colour 1 on colour 0. Each cell is as
wide as the glyph's advance, so a trimmed font comes out proportional.

  mkfont.py FONT.bdf OUT.bmp [--trim SPACE_WIDTH] [--overrides FILE] [--widths FILE]

--trim drops each glyph's blank columns and keeps one blank column after its
ink; --overrides replaces single glyphs with ones drawn in a text file
("char X" followed by rows of '#' and '.', as many rows as the font is high);
--widths writes one "code char width" line per glyph for the layout work."""
import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from bdffont import Glyph, cell_glyphs, trimmed  # noqa: E402
from imagefiles import Canvas, write_bmp  # noqa: E402

PER_ROW = 16


def read_overrides(path, height):
    glyphs = {}
    with open(path) as f:
        lines = [ln.rstrip("\n") for ln in f]
    i = 0
    while i < len(lines):
        line = lines[i]
        if line.startswith("char "):
            ch = line[5:6]
            rows = lines[i + 1:i + 1 + height]
            if len(rows) != height or len({len(r) for r in rows}) != 1:
                sys.exit("%s: glyph %r needs %d rows of one width" % (path, ch, height))
            glyphs[ord(ch)] = Glyph(ord(ch), len(rows[0]), rows)
            i += 1 + height
        else:
            i += 1
    return glyphs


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
    ap.add_argument("bdf")
    ap.add_argument("out")
    ap.add_argument("--trim", type=int, default=0)
    ap.add_argument("--overrides")
    ap.add_argument("--widths")
    a = ap.parse_args()
    height, glyphs = cell_glyphs(a.bdf)
    if a.trim:
        glyphs = trimmed(glyphs, a.trim)
    if a.overrides:
        repl = read_overrides(a.overrides, height)
        glyphs = [repl.get(g.code, g) for g in glyphs]
    img = grid_image(glyphs, height)
    palette = [(0, 0, 0)] * 256
    palette[1] = (63, 63, 63)
    palette[255] = (63, 0, 63)
    write_bmp(a.out, img.width, img.height, img.pixels, palette)
    if a.widths:
        with open(a.widths, "w") as f:
            f.write("height %d\n" % height)
            for g in glyphs:
                f.write("%d %s %d\n" % (g.code, chr(g.code), g.width))


if __name__ == "__main__":
    main()
