#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""The player's cases: the real game under Xvfb, keys one at a time, checks on
the pictures and on the files the game leaves behind.

    player_cases.py --build BUILD_DIR [--vga 1|2] CASE
"""

import os
import signal
import time
import sys

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from delvirk_e2e import MODE_SIZES, E2EError, Image, Session, poll, run_cases, screen_file  # noqa: E402

WALL = "#" * 40

# The explorer three steps left of the cell under a boulder: l, l, l walk him
# under it, j steps him out from under it and the boulder falls on him.
FALL = screen_file([WALL, "#   O", "#@", "#", "#", WALL], "Falling Test")
# A free step, a diamond, then the exit.
EXIT = screen_file([WALL, "#@ *X", WALL], "Exit Test")
ROOM = screen_file([WALL, "#@     :::", "#", "#", WALL], "Open Room")
NEXT = screen_file([WALL, "#@   *   X", WALL], "Second Screen")


def expect(condition, message):
    if not condition:
        raise E2EError(message)


def most_common(image):
    counts = image.colours()
    return max(counts, key=counts.get)


def check_key_bar(s, image, playback_word):
    """Seven buttons with one face colour, a highlight, their labels, and the
    words under them; the "playback" word only when `playback_word`."""
    lay = s.layout
    faces = [most_common(image.crop(*lay.button_face(i))) for i in range(7)]
    expect(len(set(faces)) == 1, "key buttons differ in face colour: %s" % faces)
    face = faces[0]
    bar_end = lay.bar_x + 7 * lay.pitch
    for i in range(7):
        x0 = lay.bar_x + lay.pitch * i
        background = image.pixel(x0, 20 // s.vga)
        expect(background != face, "button %d has no gap of bar colour at its left" % i)
        highlight = image.pixel(x0 + 10, 2)
        expect(highlight not in (face, background), "button %d has no highlight line" % i)
        label = "ESC" if i == 0 else "F%d" % i
        lx, ly = lay.button_label_at(i)
        wx, wy = lay.button_word_at(i)
        # In 320 x 240 the word starts on the label's last pixel row.
        bad = s.text_mismatch(image, lx, ly, label, {face}, bottom=wy)
        expect(bad == 0, "button %d: label %r differs from the game font in %d pixels" % (i, label, bad))
        word = lay.WORDS[i]
        visible = {face, background, image.pixel(min(image.width - 1, bar_end + 1), wy)}
        if i == 5 and not playback_word:
            area = image.crop(wx, wy, lay.pitch - 6, 7)
            expect(set(area.colours()) <= {face},
                   "the word under F5 is shown although no playback is available")
            continue
        bad = s.text_mismatch(image, wx, wy, word, visible, right=bar_end)
        expect(bad == 0, "button %d: word %r differs from the game font in %d pixels" % (i, word, bad))


def check_screen_line(s, image, number, name):
    x, y = s.layout.screen_line
    black = image.pixel(*s.layout.at(448, 456))
    text = "screen %2d :%s" % (number, name)
    bad = s.text_mismatch(image, x, y, text, {black})
    expect(bad == 0, "the status line is not %r (%d pixels differ)" % (text, bad))


def box_filled(image, corner):
    """A dialog box at `corner` is up: its top-left is filled with one colour
    other than the display's background (the picture's bottom-left pixel)."""
    bx, by = corner
    area = image.crop(bx + 1, by + 1, 3, 3)
    return len(area.colours()) == 1 and image.pixel(bx + 1, by + 1) != image.pixel(0, image.height - 1)


def death_box_shown(s, image, scale=1):
    if scale > 1:
        image = shrunk(image, scale)
        if image is None:
            return False
    return box_filled(image, s.layout.death_box)


def check_death_box(s, image, cause, undo=True):
    """The death box's lines; with undo, the line that names Ctrl-Z (the ESC
    for a quit, else the move) between the cause and the continue line."""
    lay = s.layout
    bx, by = lay.death_box
    fill = image.pixel(bx + 2, by + 2)
    x, y = lay.death_cause
    lines = [("Killed by " + cause, y), ("Press any key to continue.", 420 // s.vga),
             ("ESC key exits the game.", 435 // s.vga)]
    if undo:
        what = "ESC" if cause == "quitting the game" else "move"
        lines.insert(1, ("Ctrl-Z takes the %s back." % what, 405 // s.vga))
    for i, (text, ty) in enumerate(lines):
        below = lines[i + 1][1] if i + 1 < len(lines) else None
        bad = s.text_mismatch(image, x, ty, text, {fill}, right=image.width, bottom=below)
        expect(bad == 0, "death box line %r differs in %d pixels" % (text, bad))


def notice_shows(s, image, text):
    """Is `text` the notice beside the screen line?"""
    x, y = s.layout.status_notice
    return s.text_mismatch(image, x, y, text, {image.pixel(image.width - 1, y)}) == 0


def quit_game(s):
    """ESC, its box, ESC: the game ends with status 0. An enlarged window's
    pictures are taken whole, so there the box is found by its change rather
    than its place."""
    if s.scale == 1:
        s.key_until("Escape", lambda im: death_box_shown(s, im), "the death box", quiet=0.8)
    else:
        s.key("Escape", "quit-box", quiet=0.8)
    s.send("Escape")
    expect(s.wait_exit() == 0, "the game did not end with status 0")


def moved_one_cell(s, before, after, col, row, dcol):
    """The move from (col, row) to (col + dcol, row) changed those two cells
    and nothing else: the change lies inside them and reaches into both."""
    lay = s.layout
    # Only the field counts: below it the moves item counts the move.
    box = lay.playfield(after).differs(lay.playfield(before))
    if box:
        box = (box[0], box[1] + lay.top, box[2], box[3] + lay.top)
    x, y, _, _ = lay.cell_box(min(col, col + dcol), row)
    split = x + lay.cell
    inside = box and x <= box[0] and box[2] < x + 2 * lay.cell and y <= box[1] and box[3] < y + lay.cell
    expect(inside and box[0] < split <= box[2],
           "a step from cell %d,%d changed the area %s, not just the two cells" % (col, row, box))


# ---------------------------------------------------------------- cases

def case_start(build, vga):
    """The cover, then the first screen with its key bar and status line."""
    with Session(build, "start.vga%d" % vga, settings={"vga": vga, "level": 2},
                 screens={2: FALL}) as s:
        s.start()
        cover, first = s.pass_cover()
        expect((cover.width, cover.height) == (320, 240), "the cover is not shown in 320 x 240")
        expect(len(cover.colours()) >= 8, "the cover shows only %d colours" % len(cover.colours()))
        expect((first.width, first.height) == s.mode, "the game display is %dx%d" % (first.width, first.height))
        check_key_bar(s, first, playback_word=False)
        check_screen_line(s, first, 2, "Falling Test")
        s.key_until("Escape", lambda im: death_box_shown(s, im), "the death box", "quit-box", quiet=0.8)
        s.send("Escape")
        expect(s.wait_exit() == 0, "the game did not end with status 0")


def case_play(build, vga):
    """Moves one cell per key, a death by a falling boulder, a restart with
    any key, then ESC, ESC: status 0 and the settings written. The file read
    at the start holds values the game brings into range (a playback pause
    beyond the options menu's, a toggle of 3), so that only a file written
    by the game holds the expected values."""
    settings = {"vga": vga, "level": 2, "pause1": 25, "midi": 0, "pause2": 5000, "audio": 3}
    with Session(build, "play.vga%d" % vga, settings=settings, screens={2: FALL}) as s:
        s.start()
        _, start = s.pass_cover()
        lay = s.layout
        explorer = lay.cell_image(start, 1, 2)
        empty_odd = lay.cell_image(start, 3, 2)
        frames = [start]
        for step in range(3):
            frames.append(s.key("l", "step%d" % (step + 1)))
            moved_one_cell(s, frames[-2], frames[-1], 1 + step, 2, 1)
        expect(lay.cell_image(frames[2], 3, 2).rgb == explorer.rgb, "the explorer is not drawn two cells right")
        expect(lay.cell_image(frames[2], 1, 2).rgb == empty_odd.rgb, "the explorer's old cell is not empty")
        dead = s.key_until("j", lambda im: death_box_shown(s, im), "the death box", "killed", quiet=0.8)
        check_death_box(s, dead, "a falling boulder")
        again = s.key("x", "restarted")
        expect(lay.playfield(again).rgb == lay.playfield(start).rgb,
               "the screen after the restart differs from its start")
        check_key_bar(s, again, playback_word=True)
        quit_box = s.key_until("Escape", lambda im: death_box_shown(s, im), "the death box", "quit", quiet=0.8)
        check_death_box(s, quit_box, "quitting the game")
        s.send("Escape")
        expect(s.wait_exit() == 0, "the game did not end with status 0")
        written = s.settings_written()
        expect(written == dict(settings, level=2, sprite=0, audio=1, pause2=1000, directory=1),
               "delvallg.ini holds %s" % written)


def case_complete(build, vga):
    """A completed screen: the first-solution message, the solution file, the
    next screen."""
    with Session(build, "complete.vga%d" % vga, settings={"vga": vga, "midi": 0},
                 screens={1: EXIT, 2: NEXT}) as s:
        s.start()
        s.pass_cover()
        s.key("l", "step")
        s.key("l", "diamond")
        lay = s.layout
        done = s.key_until("l", lambda im: box_filled(im, lay.completion_box), "the completion box",
                           "completed", quiet=0.8)
        bx, by = lay.completion_box
        fill = done.pixel(bx + 2, by + 2)
        lines = ("Congratulations, you completed this level", "for the first time. The solution has been",
                 "saved in the subdirectory solu.")
        x, y = lay.completion_line0
        for i, text in enumerate(lines):
            bad = s.text_mismatch(done, x, (350 + 15 * i) // vga, text.rstrip(), {fill},
                                  bottom=(350 + 15 * (i + 1)) // vga)
            expect(bad == 0, "completion line %r differs in %d pixels" % (text, bad))
        solution = s.path("screens", "solu", "path.1")
        expect(os.path.exists(solution), "no solution file screens/solu/path.1")
        with open(solution, "rb") as f:
            expect(f.read() == b"lll)", "the solution file does not hold the three moves and the end mark")
        nxt = s.key("space", "next-screen")
        check_screen_line(s, nxt, 2, "Second Screen")
        s.key_until("Escape", lambda im: death_box_shown(s, im), "the death box", quiet=0.8)
        s.send("Escape")
        expect(s.wait_exit() == 0, "the game did not end with status 0")
        expect(s.settings_written()["level"] == 2, "the next screen is not stored as the level")


def case_replay(build, vga):
    """F4 restarts with the moves kept; F5 plays them back to the same place."""
    with Session(build, "replay.vga%d" % vga, settings={"vga": vga, "midi": 0},
                 screens={1: ROOM}) as s:
        s.start()
        _, start = s.pass_cover()
        lay = s.layout
        for k in ("l", "l", "j"):
            moved = s.key(k)
        s.save(moved, "three-moves")
        restarted = s.key("F4", "restarted")
        expect(lay.playfield(restarted).rgb == lay.playfield(start).rgb, "F4 did not restart the screen")
        check_key_bar(s, restarted, playback_word=True)
        replayed = s.key_until("F5", lambda im: lay.playfield(im).rgb == lay.playfield(moved).rgb,
                               "the playback to repeat the three moves", "replayed")
        check_key_bar(s, replayed, playback_word=False)
        s.key_until("Escape", lambda im: death_box_shown(s, im), "the death box", quiet=0.8)
        s.send("Escape")
        expect(s.wait_exit() == 0, "the game did not end with status 0")


def case_save_restore(build, vga):
    """S saves after two moves, R after two more brings the saved state back."""
    with Session(build, "saverestore.vga%d" % vga, settings={"vga": vga, "midi": 0},
                 screens={1: ROOM}, env={"SAVENAME": "game.sav"}) as s:
        s.start()
        s.pass_cover()
        lay = s.layout
        s.key("l")
        saved = s.key("l", "before-save")
        note = s.key("S", "saved")
        x, y = lay.status_notice
        bad = s.text_mismatch(note, x, y, "Game saved.", {note.pixel(x - 1, y)})
        expect(bad == 0, "\"Game saved.\" is not shown (%d pixels differ)" % bad)
        expect(os.path.getsize(s.path("game.sav")) >= 712, "the saved game is too short")
        s.key("j")
        moved = s.key("j", "moved-on")
        expect(lay.playfield(moved).rgb != lay.playfield(saved).rgb, "the moves after saving changed nothing")
        back = s.key("R", "restored")
        expect(lay.playfield(back).rgb == lay.playfield(saved).rgb, "R did not bring back the saved game")
        s.key_until("Escape", lambda im: death_box_shown(s, im), "the death box", quiet=0.8)
        s.send("Escape")
        expect(s.wait_exit() == 0, "the game did not end with status 0")


def leaves_as_escape(build, vga, name, how):
    """Plays a step on screen 3, then leaves by `how`(session): status 0, and
    the settings written as ESC on the death screen writes them (the screen
    played, the pause brought into range: the file read held 5000)."""
    with Session(build, "%s.vga%d" % (name, vga),
                 settings={"vga": vga, "level": 3, "midi": 0, "pause2": 5000}, screens={3: ROOM}) as s:
        s.start()
        s.pass_cover()
        s.key("l", "moved")
        how(s)
        status = s.wait_exit()
        expect(status == 0, "%s did not end the game with status 0 (%s)" % (name, status))
        written = s.settings_written()
        expect(written["level"] == 3 and written["pause2"] == 1000,
               "the settings were not written on leaving: %s" % written)
        return s.output()


def case_close(build, vga):
    """The window's close button leaves as ESC on the death screen does."""
    leaves_as_escape(build, vga, "close", lambda s: s.close_window())


def case_signals(build, vga):
    """SIGTERM, SIGHUP and SIGINT leave as ESC on the death screen does."""
    for sig in (signal.SIGTERM, signal.SIGHUP, signal.SIGINT):
        out, _ = leaves_as_escape(build, vga, "signal-%d" % sig, lambda s: s.proc.send_signal(sig))
        expect("Thank you for playing" in out, "no closing line after signal %d" % sig)


def case_lost_display(build, vga):
    """The X server going away leaves with the settings written."""
    _, err = leaves_as_escape(build, vga, "lost-display", lambda s: s.xvfb.stop())
    expect("lost its display" in err, "no word of the lost display: %r" % err)


def case_settings_unwritable(build, vga):
    """A settings file that cannot be written: the reason in a box in the
    window and on stderr, then the game ends as usual."""
    with Session(build, "settings-unwritable.vga%d" % vga, settings={"vga": vga, "level": 3, "midi": 0},
                 screens={3: ROOM}) as s:
        s.start()
        s.pass_cover()
        os.remove(s.path("delvallg.ini"))
        os.mkdir(s.path("delvallg.ini"))  # read at the start; now it cannot be replaced
        s.key("Escape", "death-screen", quiet=0.8)
        s.key("Escape", "settings-box", quiet=0.8)
        expect(s.running(), "the game ended without showing why the settings were not saved")
        s.send("space")
        expect(s.wait_exit() == 0, "the game did not end with status 0 after the box")
        _, err = s.output()
        expect("Settings not saved in delvallg.ini: Is a directory" in err, "stderr: %r" % err)


def case_no_cover(build, vga):
    """Without cover.pcx the message goes to the console and the key that goes
    on is read from the game window: the cover window stays until then."""
    with Session(build, "no-cover.vga%d" % vga, settings={"vga": vga, "level": 3, "midi": 0},
                 screens={3: ROOM}) as s:
        s.start(prepare=lambda game: os.remove(os.path.join(game, "cover.pcx")))
        poll(lambda: "could not find file cover.pcx" in s.output()[0], 20, "the missing-cover message")
        # The cover window stays (black, 320 x 240) as long as the picture stays
        # the same for the harness's quiet time: the game waits for its key.
        state = {"raw": None, "since": 0.0}

        def unchanged_cover():
            raw, image = s.grab()
            if raw != state["raw"]:
                state["raw"], state["since"] = raw, time.monotonic()
                return None
            return image if time.monotonic() - state["since"] >= 1.0 else None
        cover = poll(unchanged_cover, 20, "the cover window to stay")
        expect((cover.width, cover.height) == (320, 240),
               "the game went on from the cover without a key (%dx%d)" % (cover.width, cover.height))
        s.mode = (640, 480) if vga == 1 else (320, 240)
        first = s.key("space", "first-screen")
        expect((first.width, first.height) == s.mode, "no game display after the key")
        out, _ = s.output()
        expect("could not find file cover.pcx" in out, "stdout: %r" % out)


def shrunk(image, k):
    """The picture of which `image` is the k-times enlargement, or None when a
    k x k block of `image` is not one colour."""
    if image.width % k or image.height % k:
        return None
    w, h = image.width // k, image.height // k
    rows = []
    for y in range(h):
        for dy in range(k):
            row = image.rgb[(y * k + dy) * image.width * 3:(y * k + dy + 1) * image.width * 3]
            if dy == 0:
                first = row
                small = b"".join(row[x * k * 3:x * k * 3 + 3] for x in range(w))
                expected = b"".join(small[x * 3:x * 3 + 3] * k for x in range(w))
                if row != expected:
                    return None
            elif row != first:
                return None
        rows.append(small)
    return Image(w, h, b"".join(rows))


def case_scaled(build, vga):
    """DELVIRK_SCALE 2 and 3: the window is the picture enlarged, each pixel a
    block of one colour, and the blocks are the scale-1 picture pixel for
    pixel: the cover (in the game's window), the first screen, a move, the
    death box."""
    def play(scale):
        shots = []
        with Session(build, "scaled%d.vga%d" % (scale, vga), settings={"vga": vga, "midi": 0},
                     screens={1: ROOM}, scale=scale) as s:
            s.start()
            cover, first = s.pass_cover()
            shots += [cover, first, s.key("l", "moved")]
            shots.append(s.key_until("Escape", lambda im: death_box_shown(s, im, scale), "the death box",
                                     "quit-box", quiet=0.8))
            s.send("Escape")
            expect(s.wait_exit() == 0, "the game did not end with status 0")
        return shots

    base = play(1)
    mode = MODE_SIZES[vga]
    for scale in (2, 3):
        for i, (small, big) in enumerate(zip(base, play(scale))):
            what = ("the cover", "the first screen", "the screen after a move", "the death box")[i]
            expect((big.width, big.height) == (mode[0] * scale, mode[1] * scale),
                   "%s at scale %d is %dx%d" % (what, scale, big.width, big.height))
            # The cover's own 320 x 240 picture fills the game's window.
            k = scale * mode[0] // small.width
            got = shrunk(big, k)
            expect(got is not None, "%s at scale %d is not made of %dx%d blocks" % (what, scale, k, k))
            expect(got.rgb == small.rgb, "%s at scale %d differs from scale 1 in %s" % (what, scale, got.differs(small)))


CASES = {
    "start": case_start,
    "play": case_play,
    "complete": case_complete,
    "replay": case_replay,
    "saverestore": case_save_restore,
    "close": case_close,
    "scaled": case_scaled,
    "signals": case_signals,
    "lostdisplay": case_lost_display,
    "settingsunwritable": case_settings_unwritable,
    "nocover": case_no_cover,
}

if __name__ == "__main__":
    sys.exit(run_cases(CASES))
