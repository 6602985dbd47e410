#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""The difficulty curve of a set as a PNG: one bar per screen of a set report
(delvirk-report's Markdown table), its height the difficulty score, the bands
of five screens shaded in turn, so that the ramp and its dips show at a glance.
A red cap marks a bar whose par the solver did not prove in its budget: the
proof's part of the score is then only what the budget reached.

  plot.py REPORT.md OUT.png [--scale K]

Screen numbers stand under every fifth bar, the score's whole numbers beside
the axis."""
import argparse
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "mkart"))
from imagefiles import Canvas, write_png  # noqa: E402
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from reporttable import read_table  # noqa: E402

# Digits 3 x 5, one string a row.
DIGITS = {
    "0": ["###", "#.#", "#.#", "#.#", "###"],
    "1": [".#.", "##.", ".#.", ".#.", "###"],
    "2": ["###", "..#", "###", "#..", "###"],
    "3": ["###", "..#", ".##", "..#", "###"],
    "4": ["#.#", "#.#", "###", "..#", "..#"],
    "5": ["###", "#..", "###", "..#", "###"],
    "6": ["###", "#..", "###", "#.#", "###"],
    "7": ["###", "..#", "..#", "..#", "..#"],
    "8": ["###", "#.#", "###", "#.#", "###"],
    "9": ["###", "#.#", "###", "..#", "###"],
}

BACKGROUND, AXIS, GRID, TEXT, BAR, BAR_ALT, NO_SCORE = range(7)
PALETTE = [(0, 0, 0)] * 256
PALETTE[:7] = [(63, 63, 63), (10, 10, 12), (52, 52, 54), (10, 10, 12), (12, 26, 54), (30, 46, 63),
               (54, 10, 8)]


def read_scores(path):
    """(screen number, score or None, proven) for every row of the report's table."""
    with open(path, encoding="utf-8", errors="replace") as f:
        header, rows = read_table(f)
    if header is None:
        return []
    col = header.index("difficulty")
    return [(n, score, col < len(cells) and "proof >" not in cells[col]) for n, (score, cells) in sorted(rows.items())]


def text(img, x, y, s, colour):
    for ch in s:
        glyph = DIGITS.get(ch)
        if glyph:
            for dy, row in enumerate(glyph):
                for dx, bit in enumerate(row):
                    if bit == "#":
                        img.put(x + dx, y + dy, colour)
        x += 4


def plot(rows):
    bar, gap, left, bottom, top, unit = 6, 2, 16, 12, 6, 12
    most = max([s for _, s, _ in rows if s is not None] + [1.0])
    whole = int(most) + 1
    width = left + len(rows) * (bar + gap) + 4
    height = top + whole * unit + bottom
    img = Canvas(width, height, BACKGROUND)
    base = top + whole * unit
    for v in range(whole + 1):
        y = base - v * unit
        img.fill(left, y, width - 1, y, GRID)
        text(img, left - 4 * len(str(v)) - 2, y - 2, str(v), TEXT)
    for i, (n, score, proven) in enumerate(rows):
        x = left + 2 + i * (bar + gap)
        if score is None:
            img.fill(x, base - 2, x + bar - 1, base - 1, NO_SCORE)
        else:
            h = int(round(score * unit))
            img.fill(x, base - h, x + bar - 1, base - 1, BAR if (n - 1) // 5 % 2 == 0 else BAR_ALT)
            if not proven:
                img.fill(x, base - h, x + bar - 1, base - h + 1, NO_SCORE)
        if n % 5 == 0 or n == 1:
            label = str(n)
            text(img, x + bar // 2 - 2 * len(label) + 1, base + 4, label, TEXT)
    img.fill(left, top, left, base, AXIS)
    img.fill(left, base, width - 1, base, AXIS)
    return img


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("report")
    ap.add_argument("out")
    ap.add_argument("--scale", type=int, default=3)
    a = ap.parse_args()
    rows = read_scores(a.report)
    if not rows:
        sys.exit("plot.py: no difficulty column in " + a.report)
    img = plot(rows)
    if a.scale > 1:
        img = img.enlarged(a.scale)
    write_png(a.out, img.width, img.height, img.pixels, PALETTE)


if __name__ == "__main__":
    main()
