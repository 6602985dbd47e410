#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""What the game keeps and refuses when the player's files and moves go
against it: a kept solution is one that replays, whatever was restored or
loaded during the attempt (checked with the replay tool over the files the
game left).

    reliability_cases.py --build BUILD_DIR [--vga 1|2] CASE
"""

import os
import subprocess
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from delvirk_e2e import Session, Skip, run_cases, screen_file  # noqa: E402
from player_cases import box_filled, death_box_shown, expect  # noqa: E402

WALL = "#" * 40
CORRIDOR = screen_file([WALL, "# @   *X", WALL], "Corridor")
KEPT = b"       lllll)"  # a real solution of CORRIDOR, 12 keys from its start


def check_levels(build, s):
    """delvirk-replay --check over the level set the game played in: its
    report for screen 1."""
    tool = os.path.join(build, "delvirk-replay")
    if not os.access(tool, os.X_OK):
        raise Skip("no replay tool at %s" % tool)
    r = subprocess.run([tool, "--check", s.path("screens")], stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                       timeout=60)
    out = r.stdout.decode(errors="replace")
    return [line for line in out.splitlines() if line.startswith("screen 1:")][0]


def kept_file(s):
    with open(s.path("screens", "solu", "path.1"), "rb") as f:
        return f.read()


def complete_and_leave(s, key, label):
    """The key that completes the screen, the completion box closed, ESC twice."""
    s.key_until(key, lambda im: box_filled(im, s.layout.completion_box), "the completion box", label, quiet=2.5)
    s.key("space", "next")
    s.key_until("Escape", lambda im: death_box_shown(s, im), "the death box", quiet=0.8)
    s.send("Escape")
    expect(s.wait_exit() == 0, "the game did not end with status 0")


def with_kept_solution(game_dir):
    os.makedirs(os.path.join(game_dir, "screens", "solu"), exist_ok=True)
    with open(os.path.join(game_dir, "screens", "solu", "path.1"), "wb") as f:
        f.write(KEPT)
    with open(os.path.join(game_dir, "typed"), "wb") as f:
        f.write(b"  lllll)")


def case_restore_complete(build, vga):
    """l l S F4 R l l l: the restored game goes on behind the keys from the
    screen's start, so the shorter solution stored is one that replays."""
    with Session(build, "restorecomplete.vga%d" % vga, settings={"vga": vga, "midi": 0}, screens={1: CORRIDOR},
                 env={"SAVENAME": "game.sav"}) as s:
        s.start(prepare=with_kept_solution)
        s.pass_cover()
        for k in ("l", "l", "S", "F4", "R", "l", "l"):
            s.key(k)
        complete_and_leave(s, "l", "completed")
        expect(kept_file(s) == b"lllll)", "the stored solution is %r" % kept_file(s))
        report = check_levels(build, s)
        expect(report.startswith("screen 1: completed"), "the stored solution does not replay: %s" % report)


def case_load_complete(build, vga):
    """l l, Ctrl-R of a file, F5 from where the attempt stands: the keys in the
    recording do not start at the screen's start, so the kept solution stays."""
    with Session(build, "loadcomplete.vga%d" % vga, settings={"vga": vga, "midi": 0, "pause2": 0},
                 screens={1: CORRIDOR}) as s:
        s.start(prepare=with_kept_solution)
        s.pass_cover()
        s.key("l")
        s.key("l")
        s.key("ctrl+r", "prompt")
        for k in "typed":
            s.key(k)
        s.key("Return", "loaded")
        complete_and_leave(s, "F5", "completed")
        expect(kept_file(s) == KEPT, "the kept solution became %r" % kept_file(s))
        report = check_levels(build, s)
        expect(report.startswith("screen 1: completed"), "the kept solution does not replay: %s" % report)


def case_fifo_track(build, vga):
    """A track the player added to mids/index that is a FIFO: the screen starts
    with a box naming it, and the game answers its keys (it is never opened)."""
    def fifo_track(game_dir):
        mids = os.path.join(game_dir, "mids")
        with open(os.path.join(mids, "index"), "w") as f:
            f.write("pipe.mid\n")
        os.mkfifo(os.path.join(mids, "pipe.mid"))

    with Session(build, "fifotrack.vga%d" % vga, settings={"vga": vga, "midi": 1}, screens={1: CORRIDOR}) as s:
        s.start(prepare=fifo_track)
        s.send("space")  # past the cover, onto the screen whose music is the FIFO
        from delvirk_e2e import MODE_SIZES
        s.mode = MODE_SIZES[vga]
        s.wait_for(lambda im: box_filled(im, s.layout.at(100, 300)), "the box naming the track", timeout=20)
        s.save(s.picture(), "fifo-box")
        s.key("space", "box-closed")
        s.key_until("Escape", lambda im: death_box_shown(s, im), "the death box", quiet=0.8)
        s.send("Escape")
        expect(s.wait_exit(timeout=15) == 0, "the game did not end with status 0")
        _, err = s.output()
        expect("can't load ./mids/pipe.mid: not a regular file" in err, "stderr does not name the track: %r" % err)


def case_long_reason(build, vga):
    """A write failure with a long name and the system's reason: the box holds
    the whole text inside the window, wrapped, and closing it leaves the
    display as it was before (screenshots of both in each mode)."""
    name = "no/such/folder/a saved game with a name as long as a player may type it.sav"
    with Session(build, "longreason.vga%d" % vga, settings={"vga": vga, "midi": 0}, screens={1: CORRIDOR},
                 env={"SAVENAME": name}) as s:
        s.start()
        s.pass_cover()
        before = s.key("l", "before")
        lay = s.layout
        box = s.key_until("S", lambda im: box_filled(im, lay.at(100, 300)) or box_filled(im, (0, 0)),
                          "the message box", "long-reason", quiet=0.8)
        x0, y0 = lay.at(100, 300)
        fill = box.pixel(x0 + 2, y0 + 2)
        changed = box.differs(before)
        expect(changed is not None, "no box")
        left, top, right, bottom = changed
        expect(right < box.width and bottom < box.height, "the box leaves the window: %s" % (changed,))
        # Every pixel that changed lies on the box: its fill or its text, never
        # text run past its edge onto the display.
        inks = set()
        for y in range(top, bottom + 1):
            for x in range(left, right + 1):
                if box.pixel(x, y) != before.pixel(x, y):
                    inks.add(box.pixel(x, y))
        fills = [x for x in range(left, right + 1) if box.pixel(x, bottom) == fill]
        expect(len(fills) == right - left + 1, "the box's bottom edge is not all box: the text runs past it")
        expect(len(inks) == 2, "the changed pixels are not just the box and its text: %s" % inks)
        wrapped = bottom - top > 60 // vga
        expect(wrapped, "the text was not wrapped")
        after = s.key("space", "closed")
        expect(after.differs(before) is None, "closing the box left %s changed" % (after.differs(before),))
        _, err = s.output()
        expect("Write error on '%s': No such file or directory" % name in err, "stderr: %r" % err)
        s.key_until("Escape", lambda im: death_box_shown(s, im), "the death box", quiet=0.8)
        s.send("Escape")
        expect(s.wait_exit() == 0, "the game did not end with status 0")


CASES = {
    "longreason": case_long_reason,
    "fifotrack": case_fifo_track,
    "restorecomplete": case_restore_complete,
    "loadcomplete": case_load_complete,
}

if __name__ == "__main__":
    sys.exit(run_cases(CASES))
