# SPDX-License-Identifier: GPL-2.0-or-later
"""Reading X11 BDF bitmap fonts and turning them into the glyph tables that the
font grid image is drawn from. Standard library only."""
import os


class Glyph:
    def __init__(self, code, width, rows):
        self.code = code
        self.width = width      # advance in pixels, spacing included
        self.rows = rows        # list of strings of '#' and '.', one per pixel row


def read_bdf(path):
    """Returns (ascent, descent, {code: (dwidth, bbx, bitmap rows as ints)})."""
    ascent = descent = 0
    glyphs = {}
    with open(path, encoding="latin-1") as f:
        lines = f.read().splitlines()
    i = 0
    while i < len(lines):
        words = lines[i].split()
        if not words:
            i += 1
            continue
        key = words[0]
        if key == "FONT_ASCENT":
            ascent = int(words[1])
        elif key == "FONT_DESCENT":
            descent = int(words[1])
        elif key == "STARTCHAR":
            code = -1
            dwidth = 0
            bbx = (0, 0, 0, 0)
            bitmap = []
            i += 1
            while not lines[i].startswith("ENDCHAR"):
                w = lines[i].split()
                if w[0] == "ENCODING":
                    code = int(w[1])
                elif w[0] == "DWIDTH":
                    dwidth = int(w[1])
                elif w[0] == "BBX":
                    bbx = tuple(int(v) for v in w[1:5])
                elif w[0] == "BITMAP":
                    i += 1
                    while not lines[i].startswith("ENDCHAR"):
                        bitmap.append(int(lines[i], 16))
                        i += 1
                    break
                i += 1
            glyphs[code] = (dwidth, bbx, bitmap)
        i += 1
    return ascent, descent, glyphs


def cell_glyphs(path, first=32, last=126):
    """Renders each character into a cell of the font's full height (ascent +
    descent) and its advance width. Returns (height, [Glyph])."""
    ascent, descent, table = read_bdf(path)
    height = ascent + descent
    out = []
    for code in range(first, last + 1):
        dwidth, (bw, bh, bx, by), bitmap = table[code]
        grid = [["."] * dwidth for _ in range(height)]
        nbytes = (bw + 7) // 8
        for r, bits in enumerate(bitmap):
            y = ascent - (by + bh) + r
            for c in range(bw):
                if bits & (1 << (nbytes * 8 - 1 - c)):
                    x = bx + c
                    if 0 <= x < dwidth and 0 <= y < height:
                        grid[y][x] = "#"
        out.append(Glyph(code, dwidth, ["".join(row) for row in grid]))
    return height, out


def trimmed(glyphs, space_width, gap=1):
    """Makes a fixed-width font proportional: every glyph keeps only its inked
    columns plus `gap` blank columns after them; the space gets `space_width`."""
    out = []
    for g in glyphs:
        cols = [x for x in range(g.width) if any(row[x] == "#" for row in g.rows)]
        if not cols:
            out.append(Glyph(g.code, space_width, ["." * space_width for _ in g.rows]))
            continue
        left, right = cols[0], cols[-1]
        rows = [row[left:right + 1] + "." * gap for row in g.rows]
        out.append(Glyph(g.code, right - left + 1 + gap, rows))
    return out


def text_width(glyphs, text):
    by_code = {g.code: g for g in glyphs}
    return sum(by_code[ord(ch)].width for ch in text)


def read_overrides(path, height):
    """Glyphs drawn by hand in a text file: "char X" followed by `height` rows
    of '#' (ink) and '.' (blank), all of one width (the advance)."""
    glyphs = {}
    with open(path) as f:
        lines = [ln.rstrip("\n") for ln in f]
    i = 0
    while i < len(lines):
        if lines[i].startswith("char "):
            ch = lines[i][5:6]
            rows = lines[i + 1:i + 1 + height]
            if len(rows) != height or len({len(r) for r in rows}) != 1:
                raise ValueError("%s: glyph %r needs %d rows of one width" % (path, ch, height))
            glyphs[ord(ch)] = Glyph(ord(ch), len(rows[0]), rows)
            i += 1 + height
        else:
            i += 1
    return glyphs


def tabular_figures(glyphs):
    """Gives the ten digits and the space one common width (the widest digit's),
    centring each digit in it, so that right-aligned numbers keep their columns
    and a space covers exactly one digit of an older, longer number."""
    digits = [g for g in glyphs if chr(g.code).isdigit()]
    width = max(g.width for g in digits)
    out = []
    for g in glyphs:
        if g.code == 32:
            g = Glyph(32, width, ["." * width for _ in g.rows])
        elif g in digits and g.width < width:
            # The glyph's last column is its gap: centre the ink, keep a gap after it.
            extra = width - g.width
            left = extra // 2
            g = Glyph(g.code, width, ["." * left + row + "." * (extra - left) for row in g.rows])
        out.append(g)
    return out


def game_font(bdf, space_width=0, overrides=None, figures=False):
    """The glyphs of one game font as built into fonts.dat: converted, trimmed
    when space_width is given, with hand-drawn replacements, and with tabular
    figures when asked. Returns (height, glyphs)."""
    height, glyphs = cell_glyphs(bdf)
    if space_width:
        glyphs = trimmed(glyphs, space_width)
    if overrides:
        repl = read_overrides(overrides, height)
        glyphs = [repl.get(g.code, g) for g in glyphs]
    if figures:
        glyphs = tabular_figures(glyphs)
    return height, glyphs


# The two fonts of fonts.dat: object 0 for 640 x 480, object 1 for 320 x 240.
# space: the width of the space after trimming; overrides: hand-drawn glyphs,
# relative to the artwork directory; figures: digits and space of one width
# (the status items are printf-aligned numbers whose trailing spaces must cover
# the digits of a longer value drawn before).
GAME_FONTS = {
    "large": {"space": 4, "overrides": None, "figures": True},
    "small": {"space": 3, "overrides": "fonts/small-overrides.txt", "figures": True},
}


def load_game_font(art_dir, which, bdf):
    chosen = GAME_FONTS[which]
    overrides = chosen["overrides"] and os.path.join(art_dir, chosen["overrides"])
    return game_font(bdf, chosen["space"], overrides, chosen["figures"])
