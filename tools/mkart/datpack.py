#!/usr/bin/env python3
"""Packs pictures into a datafile with the library's `dat` tool, keeping the
order in which they are given.

  datpack.py DAT_TOOL OUT.dat TYPE FILE... [-- TYPE FILE...]...

TYPE is a dat object type (BMP, PAL, FONT); BMP pictures keep their 8-bit
indices. The datafile is written anew, the same bytes from the same pictures:
the filler byte after each palette entry, which the tool leaves as it finds it
in memory, is written as zero."""
import os
import struct
import subprocess
import sys


def zero_palette_filler(data):
    """data: an unpacked datafile ("slh.ALL."); returns it with the fourth byte
    of every palette entry zero. Nested datafiles are not used here."""
    data = bytearray(data)
    if data[:8] != b"slh.ALL.":
        raise ValueError("not an unpacked datafile")
    p = 12
    while p + 12 <= len(data):
        kind = bytes(data[p:p + 4])
        if kind == b"prop":
            size = struct.unpack(">I", data[p + 8:p + 12])[0]
            p += 12 + size
            continue
        size = struct.unpack(">I", data[p + 4:p + 8])[0]
        body = p + 12
        if kind == b"PAL ":
            for filler in range(body + 3, body + size, 4):
                data[filler] = 0
        p = body + size
    return bytes(data)


def pack(dat, out, groups):
    """groups: list of (type, [files]), added in order."""
    if os.path.exists(out):
        os.remove(out)
    quiet = {"stdout": subprocess.DEVNULL}
    for kind, files in groups:
        extra = ["-bpp", "8"] if kind == "BMP" else []
        # -n0 on every call: without it dat sorts the objects by name.
        subprocess.run([dat, "-n0", out, "-a", "-t", kind] + extra + files, check=True, **quiet)
    # Strip the grabber's bookkeeping object, which would load as an extra object.
    subprocess.run([dat, "-n0", "-s1", out], check=True, **quiet)
    with open(out, "rb") as f:
        data = zero_palette_filler(f.read())
    with open(out, "wb") as f:
        f.write(data)


def main():
    dat, out, rest = sys.argv[1], sys.argv[2], sys.argv[3:]
    groups = []
    while rest:
        end = rest.index("--") if "--" in rest else len(rest)
        groups.append((rest[0], rest[1:end]))
        rest = rest[end + 1:]
    pack(dat, out, groups)


if __name__ == "__main__":
    main()
