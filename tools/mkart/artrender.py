"""Drawing cells the way the game does: the background tile, mirrored by the
cell's parity, with the symbol's sprite drawn masked (colour 0 transparent)."""
import os


def _sprite_symbols():
    """The game's symbol-to-sprite table (src/screen/sprite_symbols.txt, or a
    copy beside this file where delvirk-shot is installed): the sprite object of
    each symbol; object 16, the palette, shows none."""
    here = os.path.dirname(os.path.abspath(__file__))
    path = os.path.join(here, "sprite_symbols.txt")
    if not os.path.exists(path):
        path = os.path.join(here, "..", "..", "src", "screen", "sprite_symbols.txt")
    with open(path, encoding="ascii") as f:
        line = next(l.rstrip("\n") for l in f if not l.startswith("# "))
    return {symbol: n for n, symbol in enumerate(line) if n != 16}


SYMBOLS = _sprite_symbols()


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
