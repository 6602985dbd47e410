#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""make_samples.py: builds the sound-effect samples of the game from their text
description (assets/audio/effects.txt) with sox, and grabs them into a datafile.

Usage: make_samples.py EFFECTS_TXT WORK_DIR OUTPUT_DAT

Each effect is made of parts, each a sox effect chain run on silence. A "part"
line starts a new sound, "mix" lays a sound over the one so far and "then"
appends one after it. Every effect is then brought to the same loudness (RMS),
with a limiter so that no peak clips, and written as 16-bit mono at 22050 Hz.
Object n of the datafile is effect n.
"""
import math
import os
import re
import subprocess
import sys

RATE = 22050
TARGET_RMS_DB = -16.0   # every effect is brought to this RMS level


def sox(*args):
    # -R: the same noise on every build, so the file does not change needlessly.
    subprocess.run(["sox", "-R", *args], check=True, stderr=subprocess.PIPE)


def stat(path):
    out = subprocess.run(["sox", path, "-n", "stat"], check=True,
                         stderr=subprocess.PIPE, text=True).stderr
    values = {}
    for line in out.splitlines():
        m = re.match(r"\s*([A-Za-z ()]+?):\s+(-?[0-9][0-9.eE+-]*)", line)
        if m:
            values[" ".join(m.group(1).split())] = float(m.group(2))
    return values


def parse(path):
    effects = {}
    current = None
    with open(path) as f:
        for raw in f:
            line = raw.split("#", 1)[0].strip()
            if not line:
                continue
            words = line.split()
            if words[0] == "effect":
                current = int(words[1])
                effects[current] = {"name": words[2], "parts": []}
            elif words[0] in ("part", "mix", "then"):
                effects[current]["parts"].append((words[0], words[1:]))
            else:
                sys.exit("%s: unknown line: %s" % (path, line))
    return effects


def build_effect(n, effect, work):
    result = os.path.join(work, "effect%02d.wav" % n)
    fmt = ["-r", str(RATE), "-b", "16", "-c", "1"]
    current = None
    for i, (kind, chain) in enumerate(effect["parts"]):
        part = os.path.join(work, "e%02d_p%d.wav" % (n, i))
        sox("-n", *fmt, part, *chain)
        if kind == "part" or current is None:
            current = part
            continue
        joined = os.path.join(work, "e%02d_j%d.wav" % (n, i))
        if kind == "mix":
            sox("-m", current, part, *fmt, joined)
        else:
            sox(current, part, *fmt, joined)
        current = joined
    values = stat(current)
    gain = TARGET_RMS_DB - 20.0 * math.log10(max(values["RMS amplitude"], 1e-6))
    # The limiter keeps loud peaks from clipping when a quiet sound is raised.
    # (sox's limiter misbehaves on a cut, so it is asked for only on a boost.)
    limiter = ["-l"] if gain > 0 else []
    sox(current, *fmt, result, "gain", *limiter, "%.2f" % gain)
    return result


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    source, work, output = sys.argv[1:]
    os.makedirs(work, exist_ok=True)
    effects = parse(source)
    if sorted(effects) != list(range(14)):
        sys.exit("%s: effects 0-13 must each be described once" % source)
    files = [build_effect(n, effects[n], work) for n in range(14)]
    tmp = output + ".tmp"
    if os.path.exists(tmp):
        os.remove(tmp)
    # -n0 keeps the objects in the order given; -s1 drops the grabber's info object.
    subprocess.run(["dat", "-n0", tmp, "-a", "-t", "SAMP", *files], check=True,
                   stdout=subprocess.DEVNULL)
    subprocess.run(["dat", "-n0", "-s1", tmp], check=True, stdout=subprocess.DEVNULL)
    os.replace(tmp, output)


if __name__ == "__main__":
    main()
