#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""What a player waits for, measured from outside the game (not a test: the
figures depend on the machine). For each display mode and window scale:
key to picture over N keys (XTest keys at random moments, X DAMAGE events), the game's
peak resident memory after them, and start to cover over M starts.

    measure_latency.py --build BUILD_DIR [--keys 200] [--starts 12] [--scales 1,2,3] [--seed 1] [--quiet 150]
"""

import argparse
import os
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from delvirk_e2e import Session, Xvfb, alsa_config, make_game_dir, screen_file  # noqa: E402

ROOM = screen_file(["#" * 40, "#    @     ", "#", "#", "#" * 40], "Open Room")


def memory_kib(pid):
    """The process's peak resident memory so far (VmHWM) and, of what it holds
    now, the memory it shares with the X server (the window's image), in KiB."""
    found = {}
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            key = line.split(":")[0]
            if key in ("VmHWM", "RssShmem"):
                found[key] = int(line.split()[1])
    return found.get("VmHWM", 0), found.get("RssShmem", 0)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", required=True)
    ap.add_argument("--keys", type=int, default=200)
    ap.add_argument("--starts", type=int, default=12)
    ap.add_argument("--scales", default="1,2,3")
    ap.add_argument("--seed", type=int, default=1, help="seed of the random delays before the keys")
    ap.add_argument("--quiet", type=float, default=150,
                    help="ms the window must be quiet before the next key (a few ms: a fast typist)")
    a = ap.parse_args()
    tool = os.path.join(os.path.abspath(a.build), "e2e-latency")
    for vga in (1, 2):
        for scale in [int(s) for s in a.scales.split(",")]:
            label = "%s at scale %d" % ("640x480" if vga == 1 else "320x240", scale)
            settings = {"vga": vga, "midi": 0, "audio": 0, "pause1": 0}
            with Session(a.build, "latency", settings=settings, screens={1: ROOM}, scale=scale) as s:
                s.start()
                s.pass_cover()
                out = subprocess.run([tool, "keys", str(a.keys), s.window, str(a.seed), str(a.quiet)], env=s.xvfb.env(),
                                     capture_output=True, text=True)
                print(label, out.stdout.strip() or out.stderr.strip()[-300:], flush=True)
                peak, shared = memory_kib(s.proc.pid)
                print(label, "peak memory: %.1f MiB, %.1f MiB of it the window's image shared with the X server"
                      % (peak / 1024, shared / 1024), flush=True)
            with tempfile.TemporaryDirectory() as tmp:
                game = make_game_dir(a.build, tmp, dict(settings, midi=1, audio=1))
                xvfb = Xvfb("2048x1536x24").start()
                try:
                    env = xvfb.env()
                    env["DELVIRK_SCALE"] = str(scale)
                    env["ALSA_CONFIG_PATH"] = alsa_config(tmp, "null")
                    out = subprocess.run([tool, "start", str(a.starts), game,
                                          os.path.join(os.path.abspath(a.build), "delvirk")],
                                         env=env, capture_output=True, text=True)
                    print(label, out.stdout.strip() or out.stderr.strip()[-300:], flush=True)
                finally:
                    xvfb.stop()


if __name__ == "__main__":
    main()
