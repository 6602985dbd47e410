#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""The moments a player gets stuck or lost: the list of screens in the options
menu, the par and the moves, the shipped solution shown after a warning, F4
taken back, what Ctrl-W and F5 say, the whole help text, the teleport's
arrival mark and a designer's file played alone.

    stuck_cases.py --build BUILD_DIR [--vga 1|2] CASE
"""

import os
import shutil
import sys
import tempfile

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from delvirk_e2e import Session, run_cases, screen_file  # noqa: E402
from feedback_cases import text_at  # noqa: E402
from player_cases import box_filled, check_key_bar, expect, notice_shows, quit_game  # noqa: E402

WALL = "#" * 40
EXIT = screen_file([WALL, "#@ *X", WALL], "Short Walk")
ROOM = screen_file([WALL, "#@     *X", WALL], "Long Walk")
# A teleport beside the explorer and its arrival cell (A) far to the right.
PORTAL = screen_file([WALL, "#@T          A     *X", WALL], "Portal")


def case_chooser(build, vga):
    """F6, the starting level, Enter: the list holds exactly the set's three
    screens, by number and name, the solved one with its moves and the par;
    Enter on the third plays it."""
    screens = {1: EXIT, 2: ROOM, 3: screen_file([WALL, "#@*X", WALL], "Third One")}

    def prepare(game):
        with open(os.path.join(game, "screens", "solu", "path.2"), "w") as f:
            f.write("llllllll)")
        with open(os.path.join(game, "screens", "shipped", "path.2"), "w") as f:
            f.write("lllllll)")
    with Session(build, "chooser.vga%d" % vga, settings={"vga": vga, "midi": 0}, screens=screens,
                 whole_sets=True) as s:
        s.start(prepare=prepare)
        s.pass_cover()
        lay = s.layout
        s.key("F6", "menu")
        s.key("Down")
        menu = s.key("Down", "starting-level")
        text_at(s, menu, lay.at(120, 270), "Enter: choose from the list", "the starting level's help line",
                {menu.pixel(*lay.at(112, 122))})
        listed = s.key("Return", "list")
        fill = listed.pixel(*lay.at(52, 46))
        check_key_bar(s, listed, False)  # the list opens below the key bar
        rows = [" 1  Short Walk", " 2  Long Walk", " 3  Third One"]
        for i, row in enumerate(rows):
            text_at(s, listed, lay.at(60, 74 + 15 * i), row, "row %d" % (i + 1), {fill})
        text_at(s, listed, lay.at(340, 89), "solved 8 / par 7", "the solved screen's figures", {fill})
        # Only the screens the set has: nothing below the third row.
        x, y = lay.at(60, 74 + 15 * 3)
        area = listed.crop(x, y, 300 // vga, 14 // vga)
        expect(set(area.colours()) == {fill}, "a fourth row is offered for a set of three screens")
        s.key("Down")
        s.key("Down", "third-selected")
        played = s.key("Return", "third-played")
        text_at(s, played, lay.screen_line, "screen  3 :Third One", "the screen line of the chosen screen",
                {played.pixel(0, played.height - 1)})
        quit_game(s)
        expect(s.settings_written()["level"] == 3, "the chosen screen is not the level kept")


def case_par(build, vga):
    """An unlimited screen counts the moves made where the limit would be; the
    completion box gives the moves taken and the par."""
    def prepare(game):
        with open(os.path.join(game, "screens", "shipped", "path.1"), "w") as f:
            f.write("lll)")
    with Session(build, "par.vga%d" % vga, settings={"vga": vga, "midi": 0}, screens={1: EXIT, 2: ROOM}) as s:
        s.start(prepare=prepare)
        s.pass_cover()
        lay = s.layout
        s.key("h")  # into the wall: a move all the same
        moved = s.key("l", "two-moves")
        x, y = lay.moves_left
        bad = s.text_mismatch(moved, x, y, "   2 moves made", {moved.pixel(0, moved.height - 1)})
        expect(bad == 0, "the status does not count 2 moves made (%d pixels differ)" % bad)
        s.key("l")
        done = s.key_until("l", lambda im: box_filled(im, lay.completion_box), "the completion box",
                           "completed", quiet=0.8)
        bx, by = lay.completion_box
        text_at(s, done, (205 // vga, 395 // vga), "You took 4 moves; par is 3.", "the moves line",
                {done.pixel(bx + 2, by + 2)})
        s.key("space", "next")
        quit_game(s)


def case_shown(build, vga):
    """Ctrl-P asks first, and no loads nothing; yes loads the shipped solution,
    F5 plays it with a notice that it runs, and it completes the screen. A key
    during a playback takes over with a notice that it ended."""
    with Session(build, "shown.vga%d" % vga, settings={"vga": vga, "midi": 0, "pause2": 400},
                 screens={1: ROOM, 2: EXIT}) as s:
        def prepare(game):
            with open(os.path.join(game, "screens", "shipped", "path.1"), "w") as f:
                f.write("lllllll)")
        s.start(prepare=prepare)
        _, start = s.pass_cover()
        lay = s.layout
        asked = s.key("ctrl+p", "asked", quiet=0.5)
        fill = asked.pixel(*lay.at(102, 302))
        text_at(s, asked, lay.at(120, 315), "Watch the solution shipped with the game?", "the question", {fill})
        text_at(s, asked, lay.at(120, 330), "It gives the puzzle away.", "the warning", {fill})
        text_at(s, asked, lay.at(120, 350), "Press Y for yes, any other key for no.", "the answers", {fill})
        declined = s.key("n", "declined")
        expect(lay.playfield(declined).rgb == lay.playfield(start).rgb, "no changed the field")
        s.key("ctrl+p", quiet=0.5)
        loaded = s.key_until("y", lambda im: notice_shows(s, im, "Loaded: F5 plays it."),
                             "the loaded notice", "loaded")
        expect(loaded.differs(start) is not None, "the key bar does not offer the playback")
        s.key_until("F5", lambda im: notice_shows(s, im, "Playing back."), "the running notice",
                    "playing", quiet=0.05)
        s.key_until("h", lambda im: notice_shows(s, im, "Playback ended."), "the ended notice", "taken-over")
        # F4 and the whole shipped solution played to the end.
        s.key("F4", "restarted")
        s.key("ctrl+p", quiet=0.5)
        s.key_until("y", lambda im: notice_shows(s, im, "Loaded: F5 plays it."), "the loaded notice")
        s.send("F5")
        s.wait_for(lambda im: box_filled(im, lay.completion_box), "the completion box of the playback",
                   "played-to-the-end", timeout=30)
        s.wait_settled(quiet=0.8)
        s.key("space", "next")
        quit_game(s)


def case_restart_undo(build, vga):
    """F4 abandons the attempt; Ctrl-Z brings it back as it stood."""
    with Session(build, "restartundo.vga%d" % vga, settings={"vga": vga, "midi": 0}, screens={1: ROOM}) as s:
        s.start()
        s.pass_cover()
        lay = s.layout
        s.key("l")
        moved = s.key("l", "moved")
        restarted = s.key("F4", "restarted")
        expect(lay.playfield(restarted).rgb != lay.playfield(moved).rgb, "F4 did not restart the screen")
        back = s.key("ctrl+z", "restart-taken-back")
        expect(lay.playfield(back).rgb == lay.playfield(moved).rgb, "Ctrl-Z did not take the F4 back")
        x, y = lay.moves_left
        bad = s.text_mismatch(back, x, y, "   2 moves made", {back.pixel(0, back.height - 1)})
        expect(bad == 0, "after Ctrl-Z the moves made are not 2 again")
        quit_game(s)


def case_written(build, vga):
    """Ctrl-W names its file and says "Recording written." beside the screen line."""
    with Session(build, "written.vga%d" % vga, settings={"vga": vga, "midi": 0}, screens={1: ROOM}) as s:
        s.start()
        s.pass_cover()
        s.key("l")
        s.key("ctrl+w", "prompt")
        for ch in "rec":
            s.key(ch)
        written = s.key_until("Return", lambda im: notice_shows(s, im, "Recording written."), "the notice",
                              "written")
        with open(s.path("rec")) as f:
            expect(f.read() == "l", "the recording file does not hold the move")
        expect(written is not None, "no picture")
        quit_game(s)


def case_help_whole(build, vga):
    """F1 and a key per page: the last page shows the last line of help.txt."""
    with Session(build, "helpwhole.vga%d" % vga, settings={"vga": vga, "midi": 0}) as s:
        s.start()
        _, start = s.pass_cover()
        with open(s.path("help.txt")) as f:
            lines = [line.rstrip("\n") for line in f]
        last_line = [line for line in lines if line.strip()][-1]
        index = len(lines) - 1 - lines[::-1].index(last_line)
        page = s.key("F1", "page-1")
        pages = 1
        while True:
            after = s.key("space", "page-%d" % (pages + 1), quiet=0.5)
            if after.pixel(*s.layout.at(52, 32)) != page.pixel(*s.layout.at(52, 32)):
                break  # the help has closed
            page, pages = after, pages + 1
        expect(pages == 1 + (len(lines) - 15 + 20) // 21, "the help showed %d pages for %d lines"
               % (pages, len(lines)))
        row = (index - 15) % 21
        first = last_line.split()[0]
        text_at(s, page, s.layout.at(60, 50 + 15 * row), first, "the last line of help.txt on the last page",
                {page.pixel(*s.layout.at(52, 32))})
        quit_game(s)


def case_arrival(build, vga):
    """The teleport's arrival cell shows a faint mark, unlike an empty cell of
    the same tile; the explorer arrives there, and with no teleport left the
    mark is gone once he moves on."""
    with Session(build, "arrival.vga%d" % vga, settings={"vga": vga, "midi": 0}, screens={1: PORTAL}) as s:
        s.start()
        _, start = s.pass_cover()
        lay = s.layout
        marked, plain = lay.cell_image(start, 13, 1), lay.cell_image(start, 15, 1)
        expect(marked.rgb != plain.rgb, "the arrival cell looks like any empty cell")
        expect(sum(1 for i in range(0, len(marked.rgb), 3) if marked.rgb[i:i + 3] != plain.rgb[i:i + 3]) <= 8,
               "the arrival mark is more than a faint mark")
        arrived = s.key("l", "teleported")
        expect(lay.cell_image(arrived, 13, 1).rgb == lay.cell_image(start, 1, 1).rgb,
               "the explorer is not at the arrival cell")
        moved_on = s.key("l", "moved-on")
        expect(lay.cell_image(moved_on, 13, 1).rgb == plain.rgb, "the mark stays without a teleport left")
        quit_game(s)


def case_play_file(build, vga):
    """delvirk --play FILE: the designer's file is played alone; its completion
    keeps the solution beside it, not in the game's sets, and the settings keep
    their starting level."""
    designs = tempfile.mkdtemp(prefix="delvirk-e2e-design-")
    design = os.path.join(designs, "mylevel.txt")
    with open(design, "w") as f:
        f.write(screen_file([WALL, "#@*X", WALL], "My Level"))
    with Session(build, "playfile.vga%d" % vga, settings={"vga": vga, "midi": 0, "level": 2}) as s:
        s.start(args=["--play", design])
        _, first = s.pass_cover()
        lay = s.layout
        text_at(s, first, lay.screen_line, "screen  1 :My Level", "the designer's screen line",
                {first.pixel(0, first.height - 1)})
        s.key("l")
        s.key_until("l", lambda im: box_filled(im, lay.completion_box), "the completion box", "completed",
                    quiet=0.8)
        again = s.key("space", "again")
        expect(lay.playfield(again).rgb == lay.playfield(first).rgb, "the designer's file is not played again")
        quit_game(s)
        with open(os.path.join(designs, "mylevel.sol")) as f:
            expect(f.read() == "ll)", "the solution beside the file is not the attempt's")
        expect(os.listdir(s.path("screens", "solu")) == [], "a solution went into the game's own set")
        expect(s.settings_written()["level"] == 2, "the settings lost their starting level")
    shutil.rmtree(designs, ignore_errors=True)


CASES = {
    "chooser": case_chooser,
    "par": case_par,
    "shown": case_shown,
    "restartundo": case_restart_undo,
    "written": case_written,
    "helpwhole": case_help_whole,
    "arrival": case_arrival,
    "playfile": case_play_file,
}

if __name__ == "__main__":
    sys.exit(run_cases(CASES))
