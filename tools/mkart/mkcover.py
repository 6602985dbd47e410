#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""Draws the cover picture, 320 x 240 in the sprite palette: a cave built from
the game's own 16-pixel sprites with the explorer, boulders, diamonds and the
monster, and the title set in the game's large font, enlarged.

  mkcover.py ART_DIR LARGE_FONT.bdf SMALL_FONT.bdf OUT.pcx|OUT.png"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from artsources import load_set  # noqa: E402
from artrender import blit_masked, draw_grid  # noqa: E402
from bdffont import load_game_font  # noqa: E402
from imagefiles import Canvas, write_pcx, write_png  # noqa: E402

WIDTH, HEIGHT = 320, 240
TITLE = "Delvirk"

# 20 x 15 cells of 16 pixels. The rows under the title hold only rock and
# empty cave, so the title stands on a quiet ground.
SCENE = [
    "####################",
    "#                  #",
    "#                  #",
    "#                  #",
    "#                  #",
    "#                  #",
    "#:::::O:::::::*::::#",
    "#:*:::O::O::::::O::#",
    "#::::: :::O:::*:O::#",
    "#:::O:  @  ::::::::#",
    "#::*O::::: ::  M ::#",
    "#::OO:::*: ::::  ::#",
    "#=====:::::*:::O:::#",
    "#:::::::::::::OO:*:#",
    "####################",
]

SHADOW = 2       # outline black
TEXT = 4         # white
FIRE = 160       # first of the 32 entries of the fire ramp


def text_glyphs(art_dir, which, bdf):
    height, glyphs = load_game_font(art_dir, which, bdf)
    return height, {g.code: g for g in glyphs}


def text_width(glyphs, text, scale=1):
    return sum(glyphs[ord(c)].width for c in text) * scale


def draw_text(img, glyphs, text, x, y, colour_at, scale=1):
    """Draws text with its top-left at (x, y); colour_at(row) gives the ink of
    each (unscaled) glyph row."""
    for ch in text:
        g = glyphs[ord(ch)]
        for r, row in enumerate(g.rows):
            for c, p in enumerate(row):
                if p == "#":
                    img.fill(x + c * scale, y + r * scale, x + c * scale + scale - 1,
                             y + r * scale + scale - 1, colour_at(r))
        x += g.width * scale


def outlined(img, glyphs, text, x, y, colour_at, scale, outline, shadow_offset):
    for dy in range(-outline, outline + shadow_offset + 1):
        for dx in range(-outline, outline + shadow_offset + 1):
            draw_text(img, glyphs, text, x + dx, y + dy, lambda r: SHADOW, scale)
    draw_text(img, glyphs, text, x, y, colour_at, scale)


def nearest(pal, rgb):
    return min(range(1, 256), key=lambda i: sum((a - b) ** 2 for a, b in zip(pal[i], rgb)))


def darken(img, pal, light_at):
    """Dims the picture: light_at(x, y) gives the light (0..1) at each pixel;
    each colour becomes the palette's nearest to its dimmed value."""
    cache = {}
    for y in range(img.height):
        for x in range(img.width):
            k = round(light_at(x, y) * 16)
            if k >= 16:
                continue
            c = img.get(x, y)
            if (c, k) not in cache:
                r, g, b = pal[c]
                cache[(c, k)] = nearest(pal, (r * k / 16, g * k / 16, b * k / 16))
            img.put(x, y, cache[(c, k)])


def light(x, y):
    """The cave is lit from below the title; the top and the sides lie in shade."""
    top = min(1.0, 0.35 + 0.65 * max(0.0, (y - 20) / 80.0))
    side = min(1.0, 0.55 + 0.45 * min(x, WIDTH - 1 - x) / 60.0)
    return top * side


def cover(art_dir, large_bdf, small_bdf):
    pal, maps = load_set(art_dir, 0, 16)
    _, girl = load_set(art_dir, 1, 16)
    img = Canvas(WIDTH, HEIGHT, 0)
    draw_grid(img, 0, 0, SCENE, maps, 23, 16)
    darken(img, pal.rgb, light)
    # The girl explorer stands beside the baby explorer: both sets on one picture.
    blit_masked(img, 9 * 16, 9 * 16, girl[13], 16)
    height, glyphs = text_glyphs(art_dir, "large", large_bdf)
    scale = 4
    w = text_width(glyphs, TITLE, scale)
    x, y = (WIDTH - w) // 2, 22
    outlined(img, glyphs, TITLE, x, y, lambda r: FIRE + 31 - min(31, r * 31 // (height - 1) * 3 // 4),
             scale, 2, 2)
    sub = "boulders, diamonds and a monster"
    sw = text_width(glyphs, sub)
    outlined(img, glyphs, sub, (WIDTH - sw) // 2, y + height * scale + 2, lambda r: TEXT, 1, 1, 0)
    _, small = text_glyphs(art_dir, "small", small_bdf)
    hint = "press any key"
    img.fill(0, HEIGHT - 12, WIDTH - 1, HEIGHT - 1, SHADOW)
    draw_text(img, small, hint, (WIDTH - text_width(small, hint)) // 2, HEIGHT - 9, lambda r: TEXT)
    return pal, img


def main():
    art_dir, large_bdf, small_bdf, out = sys.argv[1:5]
    pal, img = cover(art_dir, large_bdf, small_bdf)
    os.makedirs(os.path.dirname(os.path.abspath(out)), exist_ok=True)
    write = write_png if out.endswith(".png") else write_pcx
    write(out, img.width, img.height, img.pixels, pal.rgb)


if __name__ == "__main__":
    main()
