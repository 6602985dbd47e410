"""Reading X11 BDF bitmap fonts and turning them into the glyph tables that the
font grid image is drawn from. Standard library only."""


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
