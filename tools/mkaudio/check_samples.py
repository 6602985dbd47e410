#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""check_samples.py: checks the built sound effects against what play needs.

Usage: check_samples.py SAMPLES_DAT WORK_DIR

- the datafile holds exactly 14 samples, object n being effect n;
- no effect is longer than 0.7 s, and the two step sounds (arrow and boulder,
  one per one-cell move, 30 ms apart at the default animation delay) stay
  under 50 ms so that they do not smear into each other;
- no effect clips, and their loudness (RMS) lies within 2 dB of each other.
Prints one line per effect and "N passed, M failed".
"""
import array
import math
import subprocess
import sys
import wave

STEP_EFFECTS = (10, 11)


def measure(path):
    with wave.open(path) as w:
        frames = w.readframes(w.getnframes())
        seconds = w.getnframes() / w.getframerate()
    samples = array.array("h")
    samples.frombytes(frames)
    if sys.byteorder != "little":
        samples.byteswap()
    peak = max(abs(v) for v in samples) / 32768.0
    rms = math.sqrt(sum(v * v for v in samples) / len(samples)) / 32768.0
    return seconds, peak, rms


def main():
    dat, work = sys.argv[1:3]
    listing = subprocess.run(["dat", "-l", dat], check=True, stdout=subprocess.PIPE,
                             text=True).stdout
    kinds = [line.split()[1] for line in listing.splitlines() if line.startswith("- ")]
    passed = failed = 0

    def check(ok, what):
        nonlocal passed, failed
        if ok:
            passed += 1
        else:
            failed += 1
            print("FAILED: " + what)

    check(kinds == ["SAMP"] * 14, "samples.dat holds %s, not 14 samples" % kinds)
    levels = []
    for n in range(14):
        seconds, peak, rms = measure("%s/effect%02d.wav" % (work, n))
        print("effect %2d: %.3f s, peak %.2f, RMS %.1f dB" % (n, seconds, peak, 20 * math.log10(rms)))
        limit = 0.05 if n in STEP_EFFECTS else 0.7
        check(seconds <= limit, "effect %d lasts %.3f s (at most %.2f s)" % (n, seconds, limit))
        check(peak < 0.999, "effect %d clips" % n)
        levels.append(20 * math.log10(rms))
    check(max(levels) - min(levels) <= 2.0,
          "loudness spreads over %.1f dB" % (max(levels) - min(levels)))
    print("%d passed, %d failed" % (passed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
