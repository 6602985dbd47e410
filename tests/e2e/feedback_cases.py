#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""What the player is told and shown at the moments that matter: undo, the
end of a set, every completion, the open exit, running out of moves, notices
that stay in sight in both views, a long typed name, the start-up error box.

    feedback_cases.py --build BUILD_DIR [--vga 1|2] CASE
"""

import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from delvirk_e2e import MODE_SIZES, Session, ink_mismatch, render_text, run_cases, screen_file  # noqa: E402
from player_cases import box_filled, check_death_box, death_box_shown, expect  # noqa: E402

WALL = "#" * 40
# A dust room with a boulder over the explorer's way and a landmine at its end.
ROOM = screen_file([WALL, "#@ :::    !", "#  :::O:", "#  ::: :", "#", WALL], "Undo Room")
EXIT = screen_file([WALL, "#@ *X", WALL], "Last Screen")
LIMITED = screen_file([WALL, "#@     *X", WALL], "Two Moves", limit=2)


def text_at(s, image, xy, text, what, background=None):
    x, y = xy
    bad = s.text_mismatch(image, x, y, text, background or {image.pixel(max(0, x - 1), y)})
    expect(bad == 0, "%s: %r is not shown (%d pixels differ)" % (what, text, bad))


def case_undo(build, vga):
    """Ctrl-Z brings back the picture before each move, one at a time; on the
    death box it takes back the fatal step onto the landmine."""
    with Session(build, "undo.vga%d" % vga, settings={"vga": vga, "midi": 0}, screens={1: ROOM}) as s:
        s.start()
        _, start = s.pass_cover()
        lay = s.layout
        pictures = [start]
        for k in ("l", "l", "l"):
            pictures.append(s.key(k, "move"))
        for back in (2, 1):
            undone = s.key("ctrl+z", "undo")
            expect(lay.playfield(undone).rgb == lay.playfield(pictures[back]).rgb,
                   "Ctrl-Z did not bring back the field before move %d" % (back + 1))
        for k in ("l", "l", "l", "l", "l", "l", "l"):
            before = s.key(k)
        dead = s.key_until("l", lambda im: death_box_shown(s, im), "the death box", "mine", quiet=0.8)
        check_death_box(s, dead, "an exploding landmine")
        back = s.key("ctrl+z", "fatal-move-taken-back")
        expect(lay.playfield(back).rgb == lay.playfield(before).rgb,
               "Ctrl-Z on the death box did not take back the step onto the mine")
        s.key_until("Escape", lambda im: death_box_shown(s, im), "the death box", quiet=0.8)
        s.send("Escape")
        expect(s.wait_exit() == 0, "the game did not end with status 0")


def case_set_end(build, vga):
    """The only screen of a set: the exit opens after the diamond, the explorer
    is drawn in it under the completion box, then the set's box with the score,
    then screen 1 again with level 1."""
    with Session(build, "setend.vga%d" % vga, settings={"vga": vga, "midi": 0}, screens={1: EXIT},
                 whole_sets=True) as s:
        s.start()
        _, start = s.pass_cover()
        lay = s.layout
        closed = lay.cell_image(start, 4, 1)
        s.key("l")
        taken = s.key("l", "diamond-taken")
        expect(lay.cell_image(taken, 4, 1).rgb != closed.rgb, "the exit does not look open after the last diamond")
        done = s.key_until("l", lambda im: box_filled(im, lay.completion_box), "the completion box",
                           "completed", quiet=0.8)
        explorer = lay.cell_image(start, 1, 1)
        expect(lay.cell_image(done, 4, 1).rgb != lay.cell_image(taken, 4, 1).rgb,
               "the explorer is not drawn in the exit under the completion box")
        x, y = lay.completion_line0
        bx, by = lay.completion_box
        fill = done.pixel(bx + 2, by + 2)
        for i, line in enumerate(("Congratulations, you completed this level",
                                  "for the first time. The solution has been", "saved in the subdirectory solu.")):
            text_at(s, done, (x, (350 + 15 * i) // vga), line, "completion line %d" % i, {fill})
        message = s.key_until("space", lambda im: box_filled(im, lay.at(100, 300)), "the set's box",
                              "set-complete", quiet=0.8)
        mx, my = lay.at(120, 320)
        bx, by = lay.at(100, 300)
        text_at(s, message, (mx, my), "Set complete! 1 of 1 solved. Score: 260", "the set's box",
                {message.pixel(bx + 2, by + 2)})
        again = s.key("space", "screen-1-again")
        expect(lay.playfield(again).rgb == lay.playfield(start).rgb, "screen 1 does not start again")
        expect(lay.cell_image(again, 1, 1).rgb == explorer.rgb, "the explorer is not back at the start")
        s.key_until("Escape", lambda im: death_box_shown(s, im), "the death box", quiet=0.8)
        s.send("Escape")
        expect(s.wait_exit() == 0, "the game did not end with status 0")
        expect(s.settings_written()["level"] == 1, "the level stored is not screen 1")


def case_kept(build, vga):
    """A completion whose solution is no shorter than the kept one still gets a
    box, which says the kept one stays; the kept file is unchanged."""
    with Session(build, "kept.vga%d" % vga, settings={"vga": vga, "midi": 0}, screens={1: EXIT, 2: ROOM}) as s:
        s.start()
        with open(s.path("screens", "solu", "path.1"), "w") as f:
            f.write("lll)")
        s.pass_cover()
        lay = s.layout
        s.key("l")
        s.key("l")
        done = s.key_until("l", lambda im: box_filled(im, lay.completion_box), "the completion box",
                           "kept", quiet=0.8)
        x, y = lay.completion_line0
        bx, by = lay.completion_box
        fill = done.pixel(bx + 2, by + 2)
        for i, line in enumerate(("Congratulations, you completed this level.", "The solution kept in the subdirectory",
                                  "solu is as short, so it stays.")):
            text_at(s, done, (x, (350 + 15 * i) // vga), line, "completion line %d" % i, {fill})
        s.key("space", "next-screen")
        s.key_until("Escape", lambda im: death_box_shown(s, im), "the death box", quiet=0.8)
        s.send("Escape")
        expect(s.wait_exit() == 0, "the game did not end with status 0")
        with open(s.path("screens", "solu", "path.1")) as f:
            expect(f.read() == "lll)", "the kept solution was replaced")


def case_out_of_moves(build, vga):
    """The last move: the death box, and the status says 0 moves left."""
    with Session(build, "outofmoves.vga%d" % vga, settings={"vga": vga, "midi": 0}, screens={1: LIMITED}) as s:
        s.start()
        s.pass_cover()
        lay = s.layout
        s.key("l")
        dead = s.key_until("l", lambda im: death_box_shown(s, im), "the death box", "out-of-moves", quiet=0.8)
        check_death_box(s, dead, "running out of moves")
        # The death box's bottom edge lies on the moves line's top row: the rows
        # below it are compared.
        x, y = lay.moves_left
        ink = render_text(build, "   0 moves left", vga)[1:]
        bad = ink_mismatch(dead, x, y + 1, ink, {dead.pixel(0, dead.height - 1)})
        expect(bad == 0, "the status does not say 0 moves left (%d pixels differ)" % bad)
        s.send("Escape")
        expect(s.wait_exit() == 0, "the game did not end with status 0")


def shown_tail(build, text, vga, room):
    """The end of `text` that fits in `room` pixels in the game's font."""
    for i in range(len(text)):
        ink = render_text(build, text[i:], vga)
        if len(ink[0]) <= room:
            return text[i:]
    return ""


def case_notices(build, vga):
    """"Game saved." is in sight in the zoomed view too and goes with the next
    key; a 40-character typed name scrolls so that its end stays in sight."""
    name = "a-saved-game-with-a-long-name-0123456789"
    with Session(build, "notices.vga%d" % vga, settings={"vga": vga, "midi": 0}, screens={1: ROOM}) as s:
        s.start()
        s.pass_cover()
        lay = s.layout
        s.key("F3", "zoomed")
        s.key("S", "prompt")
        for ch in name[:-1]:
            s.send(ch if ch.isalnum() else "minus")
        typed = s.key(name[-1], "typed-name")
        field_x = (420 - 180 * (vga - 1))
        tail = shown_tail(build, name, vga, typed.width - 2 - field_x)
        expect(tail != name, "a 40-character name is expected to need scrolling")
        text_at(s, typed, (field_x, lay.prompt_label[1]), tail, "the end of the typed name",
                {typed.pixel(typed.width - 1, lay.prompt_label[1])})
        saved = s.key("Return", "saved-in-zoom")
        text_at(s, saved, lay.status_notice, "Game saved.", "the notice in the zoomed view",
                {saved.pixel(saved.width - 1, lay.status_notice[1])})
        expect(os.path.exists(s.path(name)), "no saved game under the typed name")
        after = s.key("h", "notice-gone")
        x, y = lay.status_notice
        area = after.crop(x, y, after.width - x, 13 // vga)
        expect(set(area.colours()) == {after.pixel(after.width - 1, y)}, "the notice stays after the next key")
        s.key("F3")
        s.key_until("Escape", lambda im: death_box_shown(s, im), "the death box", quiet=0.8)
        s.send("Escape")
        expect(s.wait_exit() == 0, "the game did not end with status 0")


def case_early_box(build, vga):
    """Without fonts.dat the start-up error box holds its whole text, and the
    game ends with status 1 and one line naming the file on stderr."""
    with Session(build, "earlybox.vga%d" % vga, settings={"vga": vga, "midi": 0}) as s:
        s.start(prepare=lambda game: os.remove(os.path.join(game, "dat", "fonts.dat")))
        s.wait_settled("cover")
        s.mode = MODE_SIZES[vga]
        before, _ = s.grab()
        s.send("space")
        s.wait_for(lambda im: im.pixel(*((20, 160) if vga == 2 else (110, 310))) != im.pixel(0, 0), "the error box")
        box = s.wait_settled("early-box")
        bx0, by0 = (10, 150) if vga == 2 else (100, 300)
        fill = box.pixel(bx0 + 2, by0 + 2)
        expect(fill != box.pixel(0, 0), "no box is shown")
        # The box grows to hold a longer text: its edges are where its fill ends.
        bx1, by1 = bx0, by0
        while bx1 + 1 < box.width and box.pixel(bx1 + 1, by0) == fill:
            bx1 += 1
        while by1 + 1 < box.height and box.pixel(bx0, by1 + 1) == fill:
            by1 += 1
        for y in range(by0, by1 + 1):
            for x in list(range(0, bx0)) + list(range(bx1 + 1, box.width)):
                expect(box.pixel(x, y) == box.pixel(0, 0), "the box's text runs past its edge at %d,%d" % (x, y))
        s.send("space")
        status = s.wait_exit()
        expect(status == 1, "the game ended with status %d after its start-up failure" % status)
        _, err = s.output()
        lines = err.splitlines()
        expect(lines and lines[-1] == "delvirk: cannot start: unable to load file dat/fonts.dat: it is missing",
               "the start-up failure's line on stderr: %r" % err[-300:])


CASES = {
    "undo": case_undo,
    "setend": case_set_end,
    "kept": case_kept,
    "outofmoves": case_out_of_moves,
    "notices": case_notices,
    "earlybox": case_early_box,
}

if __name__ == "__main__":
    sys.exit(run_cases(CASES))
