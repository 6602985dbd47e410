# SPDX-License-Identifier: GPL-2.0-or-later
"""Reading the artwork sources under assets/art: the palette, the object list
of the sprite sets and the pixel maps. Standard library only."""
import os
import sys


def fail(msg):
    sys.exit("mkart: " + msg)


class Palette:
    def __init__(self):
        self.rgb = [(0, 0, 0)] * 256
        self.keys = {}          # map character -> index


def read_palette(path):
    pal = Palette()
    with open(path) as f:
        for n, line in enumerate(f, 1):
            words = line.split("#", 1)[0].split()
            if not words:
                continue
            if words[0] == "ramp":
                first, count = int(words[1]), int(words[2])
                a = [int(v) for v in words[3:6]]
                b = [int(v) for v in words[6:9]]
                for i in range(count):
                    t = i / (count - 1)
                    pal.rgb[first + i] = tuple(round(a[k] + (b[k] - a[k]) * t) for k in range(3))
                continue
            index, r, g, b, key = int(words[0]), int(words[1]), int(words[2]), int(words[3]), words[4]
            if not (0 <= index < 256 and all(0 <= v <= 63 for v in (r, g, b))):
                fail("%s:%d: index or 6-bit value out of range" % (path, n))
            pal.rgb[index] = (r, g, b)
            if key != "-":
                if len(key) != 1 or key in pal.keys or key.isdigit():
                    fail("%s:%d: bad or repeated key %r" % (path, n, key))
                pal.keys[key] = index
    return pal


# The sprite files' objects: 0-27 (16 the palette, 23-27 the tiles), then 28,
# the open exit.
ObjectCount = 29


def read_objects(path):
    """Returns a list of ObjectCount entries: None for the palette object, else
    a pair (map name for set 0, map name for set 1)."""
    objects = {}
    with open(path) as f:
        for line in f:
            words = line.split("#", 1)[0].split()
            if not words:
                continue
            index = int(words[0])
            if words[1] == "palette":
                objects[index] = None
            else:
                objects[index] = (words[1], words[2] if len(words) > 2 else words[1])
    if sorted(objects) != list(range(ObjectCount)):
        fail("%s must list objects 0-%d once each" % (path, ObjectCount - 1))
    return [objects[i] for i in range(ObjectCount)]


def read_map(path, size, pal):
    """Reads the `size` block of a pixel-map file and returns size*size indices.
    A block starts with "size N"; "digits BASE" makes the digits 0-9 stand for
    the indices BASE..BASE+9 in the blocks after it."""
    with open(path) as f:
        lines = [ln.rstrip("\n") for ln in f]
    digits = None
    i = 0
    while i < len(lines):
        words = lines[i].split()
        if words[:1] == ["digits"]:
            digits = int(words[1])
        elif words[:1] == ["size"] and int(words[1]) == size:
            rows = lines[i + 1:i + 1 + size]
            if len(rows) != size or any(len(r) != size for r in rows):
                fail("%s: the %d-pixel map needs %d rows of %d characters" % (path, size, size, size))
            out = bytearray()
            for r in rows:
                for ch in r:
                    if ch.isdigit() and digits is not None:
                        out.append(digits + int(ch))
                    elif ch in pal.keys:
                        out.append(pal.keys[ch])
                    else:
                        fail("%s: unknown colour key %r" % (path, ch))
            return out
        i += 1
    fail("%s: no %d-pixel map" % (path, size))


def sprite_path(art_dir, name):
    return os.path.join(art_dir, "sprites", name + ".txt")


def load_set(art_dir, set_index, size):
    """Returns (palette, [ObjectCount pixel maps or None for the palette object])."""
    pal = read_palette(os.path.join(art_dir, "palette.txt"))
    objects = read_objects(os.path.join(art_dir, "objects.txt"))
    maps = []
    for entry in objects:
        if entry is None:
            maps.append(None)
        else:
            maps.append(read_map(sprite_path(art_dir, entry[set_index]), size, pal))
    return pal, maps
