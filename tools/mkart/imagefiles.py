# SPDX-License-Identifier: GPL-2.0-or-later
"""Writers for 8-bit indexed pictures: BMP (version 3, which Allegro reads),
PCX (256 colours, run-length coded) and PNG (for contact sheets only).
A picture is (width, height, pixels) with pixels a bytes-like of width*height
palette indices; a palette is a list of 256 (r, g, b) triples with 6-bit values."""
import struct
import zlib


def to8(v):
    return (v * 255 + 31) // 63


def write_bmp(path, width, height, pixels, palette):
    stride = (width + 3) & ~3
    rows = b"".join(bytes(pixels[y * width:(y + 1) * width]) + b"\0" * (stride - width)
                    for y in range(height - 1, -1, -1))
    pal = b"".join(bytes((to8(b), to8(g), to8(r), 0)) for (r, g, b) in palette)
    offset = 14 + 40 + len(pal)
    header = struct.pack("<2sIHHI", b"BM", offset + len(rows), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 8, 0, len(rows), 2835, 2835, 256, 0)
    with open(path, "wb") as f:
        f.write(header + info + pal + rows)


def write_pcx(path, width, height, pixels, palette):
    bpl = width + (width & 1)
    header = struct.pack("<BBBBHHHHHH", 10, 5, 1, 8, 0, 0, width - 1, height - 1, 72, 72)
    header += b"\0" * 48 + struct.pack("<BBHH", 0, 1, bpl, 1) + b"\0" * 58
    out = bytearray(header)
    for y in range(height):
        row = bytes(pixels[y * width:(y + 1) * width]) + b"\0" * (bpl - width)
        x = 0
        while x < bpl:
            v = row[x]
            n = 1
            while x + n < bpl and n < 63 and row[x + n] == v:
                n += 1
            if n > 1 or v >= 0xC0:
                out += bytes((0xC0 | n, v))
            else:
                out.append(v)
            x += n
    out.append(12)
    out += b"".join(bytes((to8(r), to8(g), to8(b))) for (r, g, b) in palette)
    with open(path, "wb") as f:
        f.write(out)


def write_png(path, width, height, pixels, palette):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    raw = b"".join(b"\0" + bytes(pixels[y * width:(y + 1) * width]) for y in range(height))
    pal = b"".join(bytes((to8(r), to8(g), to8(b))) for (r, g, b) in palette)
    data = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 3, 0, 0, 0))
            + chunk(b"PLTE", pal) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))
    with open(path, "wb") as f:
        f.write(data)


class Canvas:
    """A plain 8-bit picture to draw on."""

    def __init__(self, width, height, colour=0):
        self.width = width
        self.height = height
        self.pixels = bytearray([colour]) * (width * height)

    def put(self, x, y, c):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y * self.width + x] = c

    def get(self, x, y):
        return self.pixels[y * self.width + x]

    def fill(self, x0, y0, x1, y1, c):
        for y in range(max(0, y0), min(self.height, y1 + 1)):
            for x in range(max(0, x0), min(self.width, x1 + 1)):
                self.pixels[y * self.width + x] = c

    def enlarged(self, k):
        out = Canvas(self.width * k, self.height * k)
        for y in range(out.height):
            src = (y // k) * self.width
            out.pixels[y * out.width:(y + 1) * out.width] = bytes(
                self.pixels[src + x // k] for x in range(out.width))
        return out
