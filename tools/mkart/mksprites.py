#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""Builds one sprite data file: objects 0-28 of one set at one cell size, with
object 16 the palette, packed by the library's `dat` tool.

  mksprites.py ART_DIR SET SIZE OUT.dat WORK_DIR [--dat DAT_TOOL]

Each sprite becomes an 8-bit BMP in WORK_DIR (dat keeps the indices of 8-bit
pictures as they are); the palette travels in a small PCX."""
import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from artsources import load_set  # noqa: E402
from datpack import pack  # noqa: E402
from imagefiles import write_bmp, write_pcx  # noqa: E402


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("art_dir")
    ap.add_argument("set", type=int, choices=(0, 1))
    ap.add_argument("size", type=int, choices=(8, 16))
    ap.add_argument("out")
    ap.add_argument("work")
    ap.add_argument("--dat", default="dat")
    a = ap.parse_args()
    pal, maps = load_set(a.art_dir, a.set, a.size)
    os.makedirs(a.work, exist_ok=True)
    files = []
    for i, pixels in enumerate(maps):
        if pixels is None:
            path = os.path.join(a.work, "o%02d.pcx" % i)
            write_pcx(path, 1, 1, b"\0", pal.rgb)
        else:
            path = os.path.join(a.work, "o%02d.bmp" % i)
            write_bmp(path, a.size, a.size, pixels, pal.rgb)
        files.append(path)
    pack(a.dat, a.out, [("BMP", files[:16]), ("PAL", files[16:17]), ("BMP", files[17:])])


if __name__ == "__main__":
    main()
