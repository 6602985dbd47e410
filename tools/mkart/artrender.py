"""Drawing cells the way the game does: the background tile, mirrored by the
cell's parity, with the symbol's sprite drawn masked (colour 0 transparent)."""

SYMBOLS = {"A": 0, "<": 1, ">": 2, "S": 3, "\\": 4, "^": 5, " ": 6, "B": 7, "O": 8,
           "+": 9, "*": 10, ":": 11, "X": 12, "@": 13, "!": 14, "M": 15, "#": 17,
           "=": 18, "/": 19, "T": 20, "~": 21, "C": 22}


def blit_masked(canvas, x, y, pixels, size, hflip=False, vflip=False, masked=True):
    for r in range(size):
        sr = size - 1 - r if vflip else r
        for c in range(size):
            sc = size - 1 - c if hflip else c
            v = pixels[sr * size + sc]
            if v or not masked:
                canvas.put(x + c, y + r, v)


def draw_cell(canvas, x0, y0, row, col, symbol, maps, tile, size):
    p = (row % 2) * 2 + (col % 2)
    x, y = x0 + col * size, y0 + row * size
    blit_masked(canvas, x, y, maps[tile], size, hflip=p in (1, 3), vflip=p in (2, 3))
    blit_masked(canvas, x, y, maps[SYMBOLS.get(symbol, 6)], size)


def draw_grid(canvas, x0, y0, rows, maps, tile, size):
    for r, line in enumerate(rows):
        for c, ch in enumerate(line):
            draw_cell(canvas, x0, y0, r, c, ch, maps, tile, size)
