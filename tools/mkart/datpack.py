#!/usr/bin/env python3
"""Packs pictures into a datafile with the library's `dat` tool, keeping the
order in which they are given.

  datpack.py DAT_TOOL OUT.dat TYPE FILE... [-- TYPE FILE...]...

TYPE is a dat object type (BMP, PAL, FONT); BMP pictures keep their 8-bit
indices. The datafile is written anew."""
import os
import subprocess
import sys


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
