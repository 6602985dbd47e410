#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""The program shell in the real game under Xvfb: the fallback from 640 x 480
to 320 x 240, and a starting level without a screen file.

    shell_cases.py --build BUILD_DIR [--vga 1|2] CASE
"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "e2e"))
from delvirk_e2e import E2EError, Session, Skip, run_cases, screen_file  # noqa: E402

WALL = "#" * 40
ROOM = screen_file([WALL, "#@     :::", "#", "#", WALL], "Shell Room")
FALLBACK_TEXTS = [
    "The program was unable to switch to SVGA mode using your\n",
    "video adapter driver and running in MSDOS. It requires a\n",
    "screen 640 by 480 by 8 bits. A UniVBE drive may fix this\n",
    "problem.\n",
    "\n\nPress any key to continue in VGA mode.\n",
]


def playable(build):
    """The game ends at start-up without all its data files."""
    for name in ("fonts.dat", "samples.dat", "delvspr0.dat", "vgaspr0.dat"):
        if not os.path.exists(os.path.join(build, "game", "dat", name)):
            raise Skip("the game directory has no dat/%s yet" % name)


def expect(condition, message):
    if not condition:
        raise E2EError(message)


def leave(s):
    """ESC during play, ESC on the death screen: the game ends with status 0."""
    s.key("Escape", "death-screen", quiet=0.8)
    s.send("Escape")
    expect(s.wait_exit() == 0, "the game did not end with status 0 after ESC on the death screen")
    out, _ = s.output()
    expect("the Delvirk developers" in out.splitlines()[-1], "no closing line: %r" % out[-200:])


def case_fallback(build, vga):
    """640 x 480 fails. vga 1: the texts, then 320 x 240, and vga=2 in the
    settings. vga 2: 640 x 480 is never tried, so no texts at all."""
    playable(build)
    with Session(build, "shell-fallback.vga%d" % vga, settings={"vga": vga, "midi": 0, "level": 4},
                 screens={4: ROOM}, env={"DELVIRK_TEST_REFUSE_640X480": "1"}) as s:
        s.start()
        _, first = s.pass_cover()
        expect((first.width, first.height) == (320, 240),
               "the game display is %dx%d, not 320x240" % (first.width, first.height))
        s.key("l", "moved")
        leave(s)
        out, _ = s.output()
        if vga == 1:
            expect("".join(FALLBACK_TEXTS) in out, "the fallback texts are missing: %r" % out)
        else:
            expect(FALLBACK_TEXTS[0] not in out, "the fallback texts came without a fallback: %r" % out)
        written = s.settings_written()
        expect(written["vga"] == 2 and written["level"] == 4, "settings written: %s" % written)


def case_fallback_signal(build, vga):
    """SIGTERM while the fallback waits for a key on a terminal: the game leaves
    at once, as it does elsewhere (status 0, the settings written)."""
    playable(build)
    if vga != 1:
        raise Skip("320 x 240 has no fallback")
    import pty
    import signal
    import time
    master, slave = pty.openpty()
    try:
        with Session(build, "shell-fallback-signal", settings={"vga": 1, "midi": 0, "level": 4},
                     screens={4: ROOM}, env={"DELVIRK_TEST_REFUSE_640X480": "1"}) as s:
            s.start(stdin=slave)
            s.wait_settled("cover")
            s.send("space")
            deadline = time.monotonic() + 20
            while FALLBACK_TEXTS[-1] not in s.output()[0]:
                expect(time.monotonic() < deadline and s.running(), "the fallback never waited for its key")
                time.sleep(0.05)
            time.sleep(0.3)  # into the read
            s.proc.send_signal(signal.SIGTERM)
            expect(s.wait_exit(timeout=5) == 0, "the game did not leave on SIGTERM at the key wait")
            expect(s.settings_written()["level"] == 4, "the settings were not written")
    finally:
        os.close(master)
        os.close(slave)


def case_missing_level(build, vga):
    """The starting level has no file: its box, then screen 1 of the set."""
    playable(build)
    with Session(build, "shell-missing.vga%d" % vga, settings={"vga": vga, "midi": 0, "level": 999},
                 screens={1: ROOM}) as s:
        s.start()
        s.pass_cover()  # the box "File for screen 999 unavailable." comes up
        s.key("space", "screen-1")
        s.key("l", "moved")
        leave(s)
        written = s.settings_written()
        expect(written["level"] == 1, "the level written is %d, not 1" % written["level"])


CASES = {"fallback": case_fallback, "fallback_signal": case_fallback_signal, "missing_level": case_missing_level}

if __name__ == "__main__":
    sys.exit(run_cases(CASES))
