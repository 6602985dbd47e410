#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""A new player's journey, played on an installed copy of the game, in parts
that run side by side:

journey: the launcher with an empty game directory, the first-run question
answered n on the console, the cover and the music, the training set chosen in
the options menu, a few moves up to the first diamond, the help pages and the
about box, F4, screen 1 completed by its kept solution loaded with Ctrl-R, ESC
twice; then the next start, back on the next screen in the same display mode.

journey-death: back on the first training screen with a hazard, a death, the
screen again and F5 up to the fatal moves, F4, S and R with typed names, F3 and
back, ESC twice; the next start comes back to the same screen.

first: the README's first command after its build: the install into
HOME/.local of a new HOME and the launcher started with no XDG_* or DELVIRK_*
variable on a 1920 x 1080 desktop; the cover, screen 1, ESC twice, and every
installed file whole afterwards, also after a save named help.txt.

    journey_case.py --build BUILD_DIR --prefix INSTALLED_PREFIX [--vga N] journey|journey-death
    journey_case.py --build BUILD_DIR first

The screens are whatever the installation ships: the moves and the completion
come from the kept solutions in assets/solutions/easy, read here and traced
with the installed delvirk-replay. Screenshots: <build>/e2e-shots/journey*/.
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from delvirk_e2e import (MODE_SIZES, E2EError, Layout, Session, Skip, Xvfb, alsa_config, run_cases,  # noqa: E402
                         settings_text)
from audio_cases import SOUND_PEAK, Capture  # noqa: E402
from player_cases import (box_filled, check_death_box, check_key_bar, check_screen_line,  # noqa: E402
                          death_box_shown, notice_shows, shrunk)

SOURCE = os.path.dirname(os.path.dirname(HERE))
SOLUTIONS = os.path.join(SOURCE, "assets", "solutions", "easy")
QUESTION = "Do you wish to try the SVGA mode? Type y or n and press enter key:"
PREFIX = None           # the installed copy, from --prefix
MOST_TYPED_MOVES = 40   # moves typed one at a time to the first diamond
DATA = os.path.join("share", "games", "delvirk")  # the installed game data under a prefix


def expect(condition, message):
    if not condition:
        raise E2EError(message)


class InstalledSession(Session):
    """A Session that starts the installed launcher with DELVIRK_HOME = `home`
    (kept between sessions) and `answer` on standard input."""

    def __init__(self, build, name, home, vga, capture=None, answer=None):
        Session.__init__(self, build, name, audio=capture if capture else "null")
        self.home = home
        self.answer = answer
        self.vga = vga
        self.layout = Layout(vga)

    def start(self, args=()):
        launcher = os.path.join(PREFIX, "bin", "delvirk")
        self._prepare(launcher, "no installed launcher at %s (ctest runs install.tree first)" % launcher)
        self.game_dir = self.home
        self.xvfb = Xvfb().start()
        env = self.xvfb.env()
        env["DELVIRK_HOME"] = self.home
        # The pictures are checked at the display mode's own size (the enlarged
        # window has a case of its own).
        env["DELVIRK_SCALE"] = "1"
        for name in ("NEWKEYS", "SAVENAME", "XDG_DATA_HOME"):
            env.pop(name, None)
        env["ALSA_CONFIG_PATH"] = alsa_config(self.tmp, self.audio)
        self.stdout_path = os.path.join(self.tmp, "stdout.txt")
        self.stderr_path = os.path.join(self.tmp, "stderr.txt")
        self.started = time.monotonic()
        with open(self.stdout_path, "wb") as out, open(self.stderr_path, "wb") as err:
            self.proc = subprocess.Popen([launcher] + list(args), cwd=self.tmp, env=env,
                                         stdin=subprocess.PIPE if self.answer is not None else subprocess.DEVNULL,
                                         stdout=out, stderr=err)
        if self.answer is not None:
            self.proc.stdin.write(self.answer.encode())
            self.proc.stdin.close()
        return self


# ---------------------------------------------------------------- what the installed copy ships

def installed_screen(number):
    path = os.path.join(PREFIX, DATA, "easy", "screen.%d" % number)
    with open(path) as f:
        lines = [line.rstrip("\r") for line in f.read().split("\n")]
    expect(len(lines) > 16, "%s has no name line" % path)
    return lines


def screen_name(number):
    return installed_screen(number)[16]


def explorer_start(number):
    """Where the explorer starts: the last @ in reading order."""
    where = None
    for row, line in enumerate(installed_screen(number)[:16]):
        for col, ch in enumerate(line[:40]):
            if ch == "@":
                where = (col, row)
    return where


def check_name(s, image, number):
    # A screen without a name shows a placeholder, which is not checked here.
    if screen_name(number) != "#":
        check_screen_line(s, image, number, screen_name(number))


def shows_screen(s, number):
    """A condition: the status line names training screen `number`."""
    name = screen_name(number)
    x, y = s.layout.screen_line

    def condition(image):
        if name == "#":
            return True
        return s.text_mismatch(image, x, y, "screen %2d :%s" % (number, name),
                               {image.pixel(*s.layout.at(448, 456))}) == 0
    return condition


def kept_solution(number):
    path = os.path.join(SOLUTIONS, "path.%d" % number)
    if not os.path.exists(path):
        raise Skip("no kept solution %s" % path)
    with open(path, "rb") as f:
        return path, f.read()


def replay_tool(number, *args):
    """Runs the installed delvirk-replay on installed training screen `number`:
    (exit status, report)."""
    replay = os.path.join(PREFIX, "bin", "delvirk-replay")
    screen = os.path.join(PREFIX, DATA, "easy", "screen.%d" % number)
    r = subprocess.run([replay] + list(args) + [screen], stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                       timeout=60)
    return r.returncode, r.stdout.decode()


def parse_turns(out):
    """The --trace lines of delvirk-replay: [(key, explorer (x, y), score, diamonds)]."""
    turns = []
    for m in re.finditer(r"^turn \d+: key (\d+) explorer (-?\d+) (-?\d+) score (-?\d+) moves -?\d+ "
                         r"diamonds (\d+)/\d+", out, re.M):
        turns.append((int(m.group(1)), (int(m.group(2)), int(m.group(3))), int(m.group(4)), int(m.group(5))))
    return turns


def trace(number, solution_path):
    """The turns of a kept solution on installed training screen `number`,
    which it must complete."""
    status, out = replay_tool(number, "--trace", "--playback", solution_path)
    expect(status == 0 and "outcome: completed" in out,
           "the kept solution does not complete the installed training screen %d: %s" % (number, out[-300:]))
    return parse_turns(out)


def trace_keys(number, keys):
    """The turns of typed `keys` on installed training screen `number`."""
    return parse_turns(replay_tool(number, "--trace", "--keys", keys)[1])


def key_name(code):
    return "space" if code == 32 else chr(code)


def type_moves(s, turns, start, label):
    """Types the moves one at a time from the explorer's place `start`; a move
    that changes his place or the score must change the picture, any other
    only has to settle. Returns the picture after each move."""
    pictures = []
    previous = (start, 0)
    for i, (code, where, score, _) in enumerate(turns):
        name = "%s-%d" % (label, i + 1)
        if (where, score) != previous:
            pictures.append(s.key(key_name(code), name))
        else:
            s.send(key_name(code))
            pictures.append(s.wait_settled(name))
        previous = (where, score)
    return pictures


def type_text(s, text):
    """Types `text` at a prompt without waiting between the keys (the game
    queues them), then waits for the prompt to settle."""
    for ch in text:
        s.send({".": "period"}.get(ch, ch))
    s.wait_settled()


def playfield(s, image):
    return s.layout.playfield(image).rgb


def prompt_shows(s, image, text):
    x, y = s.layout.prompt_label
    return s.text_mismatch(image, x, y, text, {image.pixel(x - 1, y)}) == 0


def leave(s, label):
    box = s.key_until("Escape", lambda im: death_box_shown(s, im), "the death box", label, quiet=0.8)
    check_death_box(s, box, "quitting the game")
    s.send("Escape")
    status = s.wait_exit()
    expect(status == 0, "the game ended with status %d after ESC twice" % status)


# ---------------------------------------------------------------- the journey

HAZARDS = set("O<>!MSB")


def find_death(number, solution):
    """The shortest way found to get the explorer killed on training screen
    `number`: a prefix of its kept solution and then one or two keys off it.
    Returns (keys, cause), or None for a screen without a hazard or a death."""
    if not HAZARDS & set("".join(installed_screen(number)[:16])):
        return None
    moves = [chr(b) for b in solution if b != ord(")")]
    endings = list("kjhl") + [a + b for a in "kjhl" for b in "kjhl"]
    for k in range(len(moves) + 1):
        for ending in endings:
            keys = "".join(moves[:k]) + ending
            status, out = replay_tool(number, "--keys", keys)
            m = re.search(r"^outcome: ended: (.*)$", out, re.M)
            if m and m.group(1) != "quitting the game":
                return keys, m.group(1)
    return None


def complete_with_kept(s, cap, number, solution):
    """Completes training screen `number`: its kept solution is loaded with
    Ctrl-R under a typed name and played back with F5. Checks the message and
    the solution file; returns the capture's size when the playback began."""
    name = "kept%d" % number
    with open(s.path(name), "wb") as f:
        f.write(solution)
    asked = s.key("ctrl+r", "load-prompt-%d" % number)
    expect(prompt_shows(s, asked, "solution file name to load:"), "Ctrl-R shows no prompt")
    type_text(s, name)
    s.key("Return", "solution-loaded-%d" % number)
    mark = cap.size()
    lay = s.layout
    done = s.key_until("F5", lambda im: box_filled(im, lay.completion_box), "the completion box",
                       "completed-%d" % number, timeout=180, quiet=0.8)
    bx, by = lay.completion_box
    fill = done.pixel(bx + 2, by + 2)
    x, _ = lay.completion_line0
    for i, text in enumerate(("Congratulations, you completed this level",
                              "for the first time. The solution has been")):
        bad = s.text_mismatch(done, x, (350 + 15 * i) // 2, text, {fill}, bottom=(365 + 15 * i) // 2)
        expect(bad == 0, "completion line %r differs in %d pixels" % (text, bad))
    written = s.path("easy", "solu", "path.%d" % number)
    expect(os.path.isfile(written) and not os.path.islink(written), "no solution file easy/solu/path.%d" % number)
    status, out = replay_tool(number, "--playback", written)
    expect(status == 0, "easy/solu/path.%d does not complete the screen: %s" % (number, out[:200]))
    return mark


def training_screens():
    return sorted(int(n.split(".")[1]) for n in os.listdir(os.path.join(PREFIX, DATA, "easy"))
                  if re.match(r"screen\.\d+$", n))


def journey_home(build, label):
    """A fresh work folder and the capture file of part `label`: (work, home, capture)."""
    work = tempfile.mkdtemp(prefix="delvirk-journey-")
    cap_path = os.path.join(build, "e2e-shots", "%s.raw" % label)
    os.makedirs(os.path.dirname(cap_path), exist_ok=True)
    if os.path.exists(cap_path):
        os.remove(cap_path)
    return work, os.path.join(work, "home"), cap_path


def leave_training(s, number, own):
    """ESC twice on training screen `number`: the settings record it, with the
    display mode and the music off, and `own` is the player's own file."""
    leave(s, "quit")
    written = s.settings_written()
    want = {"vga": 2, "directory": 0, "level": number, "midi": 0, "audio": 1}
    expect(all(written.get(k) == v for k, v in want.items()), "delvallg.ini holds %s" % written)
    expect(not os.path.islink(s.path(own)), "%s is not the player's own file" % own)


def come_back(build, home, number, label):
    """The next start: no question, training screen `number` in 320 x 240."""
    with InstalledSession(build, label, home, 2) as s:
        s.start()
        s.wait_settled("cover")
        s.mode = MODE_SIZES[2]
        back = s.key_until("space", shows_screen(s, number), "training screen %d" % number,
                           "training-screen-%d" % number)
        expect((back.width, back.height) == (320, 240), "the next start is in %dx%d" % (back.width, back.height))
        check_name(s, back, number)
        out, _ = s.output()
        expect(QUESTION not in out, "the next start asked the first-run question again")
        leave(s, "quit")


def case_journey(build, vga):
    """The first start up to screen 1 of the training set completed, and the
    start after it."""
    kept1 = kept_solution(1)
    turns1 = trace(1, kept1[0])
    first_diamond = next((i for i, t in enumerate(turns1) if t[3] > 0), None)
    if first_diamond is not None and first_diamond < MOST_TYPED_MOVES:
        typed = turns1[:first_diamond + 1]
    else:
        typed = turns1[:5]
    took_diamond = typed[-1][3] > 0
    following = 2 if 2 in training_screens() else 1

    work, home, cap_path = journey_home(build, "journey")
    try:
        with InstalledSession(build, "journey", home, 2, capture=cap_path, answer="n\n") as s:
            cap = Capture(cap_path)
            s.start()
            # The cover in 320 x 240, after the question on the console.
            cover = s.wait_settled("cover")
            expect((cover.width, cover.height) == (320, 240), "the cover is %dx%d" % (cover.width, cover.height))
            expect(len(cover.colours()) >= 8, "the cover shows only %d colours" % len(cover.colours()))
            out, _ = s.output()
            expect(QUESTION in out, "the first start asked no question on the console: %r" % out[-300:])
            s.mode = MODE_SIZES[2]
            standard = s.key("space", "standard-screen-1")
            expect((standard.width, standard.height) == (320, 240),
                   "answered n, the game display is %dx%d" % (standard.width, standard.height))
            check_key_bar(s, standard, playback_word=False)
            # The screen's track plays with the installed patch set, found through its link.
            mark = cap.size()
            peak = cap.peak(mark, cap.wait_grown(mark, 1.0))
            expect(peak >= SOUND_PEAK, "no music on the first screen (peak %d)" % peak)

            # The options menu: the training set, and the music off so that the
            # capture holds only the sound effects.
            s.key("F6", "options")
            s.key("Right", "training-levels")
            for _ in range(6):
                s.key("Down")
            s.key("Left", "music-off")
            start = s.key_until("Escape", shows_screen(s, 1), "training screen 1", "training-screen-1")
            check_name(s, start, 1)
            for level in ("screens", "easy"):
                expect(os.path.isdir(s.path(level, "solu")), "the launcher made no %s/solu folder" % level)

            # A few moves, to the first diamond: its chime is in the capture.
            type_moves(s, typed[:-1], explorer_start(1), "move")
            mark = cap.size()
            moved = s.key(key_name(typed[-1][0]), "moves-done")
            if took_diamond:
                end = cap.wait_grown(mark, 1.0)
                peak = cap.peak(mark, end)
                expect(peak >= SOUND_PEAK, "no sound in the capture after the diamond (peak %d)" % peak)

            # The help pages and the about box; each leaves the screen as it was.
            legend = s.key("F1", "help-legend")
            fill = legend.pixel(50 // 2 + 1, 30 // 2 + 1)
            expect(s.text_mismatch(legend, 60 // 2, 390 // 2, "Hit any key to continue or ESC to exit.",
                                   {fill}) == 0, "the help's legend page shows no hint line")
            page2 = s.key("space", "help-page-2")
            expect(page2.differs(legend) is not None, "the second help page looks like the first")
            closed = s.key("Escape", "help-closed")
            expect(playfield(s, closed) == playfield(s, moved), "the playfield is not back after the help")
            about = s.key("F2", "about")
            fill = about.pixel(150 // 2 + 1, 120 // 2 + 1)
            expect(s.text_mismatch(about, 160 // 2, 130 // 2, "Delvirk 4.00", {fill}) == 0,
                   "the about box does not name the game and its version")
            closed_about = s.key("x", "about-closed")
            expect(closed_about.differs(closed) is None, "the screen is not as before after the about box")

            # F4 from the moves: the screen from its start, with a playback to offer.
            restarted = s.key_until("F4", lambda im: playfield(s, im) == playfield(s, start),
                                    "F4 to restart the screen", "restarted")
            check_key_bar(s, restarted, playback_word=True)

            # Screen 1 completed with its kept solution; the next screen follows.
            mark = complete_with_kept(s, cap, 1, kept1[1])
            if not took_diamond:
                peak = cap.peak(mark, cap.size())
                expect(peak >= SOUND_PEAK, "no sound in the capture while the diamonds were taken (peak %d)" % peak)
            here = s.key_until("space", shows_screen(s, following), "training screen %d" % following,
                               "training-screen-%d" % following)
            check_name(s, here, following)

            leave_training(s, following, "delvallg.ini")

        come_back(build, home, following, "journey-return")
    finally:
        if not os.environ.get("DELVIRK_E2E_KEEP"):
            shutil.rmtree(work, ignore_errors=True)


def case_journey_death(build, vga):
    """A player who left on a training screen with a hazard comes back to it:
    a death, the screen again and F5 up to the fatal moves, F4, S and R with
    typed names, F3 and back, ESC twice; the next start comes back there."""
    screens = training_screens()
    kept = {n: kept_solution(n) for n in screens}
    death = None
    for n in screens[1:]:
        found = find_death(n, kept[n][1])
        if found:
            death = (n, ) + found
            break
    expect(death is not None, "no training screen after the first has a death within reach of its solution")
    deadly, keys, cause = death
    deadly_turns = trace_keys(deadly, keys)
    start_deadly = explorer_start(deadly)
    saved_turns = trace(deadly, kept[deadly][0])
    moving = next((i for i, t in enumerate(saved_turns) if t[1] != start_deadly), 0)

    work, home, _ = journey_home(build, "journey-death")
    try:
        # What the first start left: the display mode, the training set at this
        # screen, the music off.
        os.makedirs(home)
        with open(os.path.join(home, "delvallg.ini"), "w") as f:
            f.write(settings_text({"vga": 2, "directory": 0, "level": deadly, "midi": 0}))
        with InstalledSession(build, "journey-death", home, 2) as s:
            s.start()
            s.wait_settled("cover")
            s.mode = MODE_SIZES[2]
            fresh = s.key_until("space", shows_screen(s, deadly), "training screen %d" % deadly,
                                "training-screen-%d" % deadly)
            check_name(s, fresh, deadly)

            # A death, the screen again, and F5 replays the attempt up to two
            # moves before the fatal one, where the player takes over.
            steps = type_moves(s, deadly_turns[:-1], start_deadly, "deadly")
            dead = s.key_until(key_name(deadly_turns[-1][0]), lambda im: death_box_shown(s, im), "the death box",
                               "death", quiet=0.8)
            check_death_box(s, dead, cause)
            again = s.key_until("space", lambda im: not death_box_shown(s, im) and
                                playfield(s, im) == playfield(s, fresh), "the screen again", "again")
            check_key_bar(s, again, playback_word=True)
            replay_end = steps[-2] if len(steps) >= 2 else fresh
            replayed = s.key_until("F5", lambda im: playfield(s, im) == playfield(s, replay_end),
                                   "the replay to stop before the fatal moves", "replayed", timeout=60)
            expect(playfield(s, replayed) == playfield(s, replay_end), "the replay went on past the recording's end")
            check_key_bar(s, replayed, playback_word=False)
            restarted = s.key_until("F4", lambda im: playfield(s, im) == playfield(s, fresh),
                                    "F4 to restart the screen", "restarted-%d" % deadly)
            check_key_bar(s, restarted, playback_word=True)

            # S and R with typed names: the saved state comes back after a move.
            asked = s.key("S", "save-prompt")
            expect(prompt_shows(s, asked, "Save game file name:"), "S shows no prompt")
            type_text(s, "journey.sav")
            saved = s.key("Return", "saved")
            expect(notice_shows(s, saved, "Game saved."), "\"Game saved.\" is not shown")
            expect(os.path.getsize(s.path("journey.sav")) >= 712, "the saved game is too short")
            type_moves(s, saved_turns[:moving + 1], start_deadly, "after-save")
            asked = s.key("R", "restore-prompt")
            expect(prompt_shows(s, asked, "Restore game file name:"), "R shows no prompt")
            type_text(s, "journey.sav")
            back = s.key_until("Return", lambda im: playfield(s, im) == playfield(s, saved),
                               "the saved game to come back", "restored")

            # F3: the magnified view and back.
            zoomed = s.key("F3", "zoomed")
            expect(playfield(s, zoomed) != playfield(s, back), "F3 did not change the view")
            s.key_until("F3", lambda im: playfield(s, im) == playfield(s, back), "F3 back to the full view",
                        "full-view")

            leave_training(s, deadly, "journey.sav")

        come_back(build, home, deadly, "journey-death-return")
    finally:
        if not os.environ.get("DELVIRK_E2E_KEEP"):
            shutil.rmtree(work, ignore_errors=True)


# ---------------------------------------------------------------- the README's first command

def installed_files(top):
    """Every file and link under `top` with its content or target."""
    found = {}
    for dirpath, _, filenames in os.walk(top):
        for name in filenames:
            path = os.path.join(dirpath, name)
            if os.path.islink(path):
                found[path] = "-> " + os.readlink(path)
            else:
                with open(path, "rb") as f:
                    found[path] = f.read()
    return found


class FirstStart(Session):
    """The game as the README's first command starts it after its build: the
    launcher installed into HOME/.local of a new HOME, started with none of
    the XDG_* or DELVIRK_* variables, on a 1920 x 1080 desktop; the window is
    the picture enlarged as the game chooses. Only the ALSA configuration is
    the test's own, a silent device."""

    def __init__(self, build, name, home):
        Session.__init__(self, build, name, settings={"vga": 2})
        self.home = home
        self.prefix = os.path.join(home, ".local")
        self.factor = 1
        self.scale = None  # the game's own choice: the window is taken whole

    def start(self, args=()):
        launcher = os.path.join(self.prefix, "bin", "delvirk")
        self._prepare(launcher, "no installed launcher at %s" % launcher)
        self.game_dir = os.path.join(self.home, ".local", "share", "delvirk")
        self.xvfb = Xvfb("1920x1080x24").start()
        env = {k: v for k, v in self.xvfb.env().items()
               if not k.startswith(("XDG_", "DELVIRK_")) and k not in ("NEWKEYS", "SAVENAME")}
        env["HOME"] = self.home
        env["ALSA_CONFIG_PATH"] = alsa_config(self.tmp, "null")
        self.stdout_path = os.path.join(self.tmp, "stdout.txt")
        self.stderr_path = os.path.join(self.tmp, "stderr.txt")
        self.started = time.monotonic()
        with open(self.stdout_path, "wb") as out, open(self.stderr_path, "wb") as err:
            self.proc = subprocess.Popen([launcher] + list(args), cwd=SOURCE, env=env, stdin=subprocess.DEVNULL,
                                         stdout=out, stderr=err)
        return self

    def grab(self):
        # The enlarged window is taken whole and shrunk back to the display's
        # own picture, which the checks and the layout are written for.
        raw, image = Session.grab(self)
        k = image.width // 320
        small = shrunk(image, k) if k >= 1 else None
        expect(small is not None and (small.width, small.height) == (320, 240),
               "the %dx%d window is no whole enlargement of 320 x 240" % (image.width, image.height))
        self.factor = k
        return raw, small


def case_first(build, vga):
    """The first start and a save named help.txt leave every installed file
    whole; the cover and screen 1 come up and ESC twice ends with status 0."""
    work = tempfile.mkdtemp(prefix="delvirk-first-")
    home = os.path.join(work, "home")
    prefix = os.path.join(home, ".local")
    try:
        os.makedirs(home)
        r = subprocess.run(["cmake", "--install", build, "--prefix", prefix], stdin=subprocess.DEVNULL,
                           stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=120)
        expect(r.returncode == 0, "cmake --install failed: %s" % r.stdout.decode()[-400:])
        installed = installed_files(prefix)
        screens = os.path.join(prefix, DATA, "screens")
        with open(os.path.join(screens, "screen.1")) as f:
            name = f.read().split("\n")[16]

        def whole(stage):
            now = installed_files(prefix)
            changed = [p for p, content in installed.items() if now.get(p) != content]
            expect(not changed, "%s: installed files changed or gone: %s" % (stage, changed[:5]))

        with FirstStart(build, "first-start", home) as s:
            s.start()
            # No terminal and no settings yet: the first-run question is the
            # window's; n keeps the 320 x 240 display.
            asked = s.wait_settled("question")
            expect(len(asked.colours()) == 2, "the first-run question is not in the window")
            cover = s.key("n", "cover")
            expect(len(cover.colours()) >= 8, "the cover shows only %d colours" % len(cover.colours()))
            expect(s.factor >= 4, "on 1920 x 1080 the 320 x 240 picture is enlarged only %d times" % s.factor)
            s.mode = MODE_SIZES[2]
            first = s.key("space", "screen-1")
            check_screen_line(s, first, 1, name)
            leave(s, "quit")
        whole("after the first start")

        with FirstStart(build, "first-save", home) as s:
            s.start()
            s.wait_settled("cover")
            s.mode = MODE_SIZES[2]
            s.key("space", "screen-1")
            asked = s.key("S", "save-prompt")
            expect(prompt_shows(s, asked, "Save game file name:"), "S shows no prompt")
            type_text(s, "help.txt")
            saved = s.key("Return", "saved")
            expect(notice_shows(s, saved, "Game saved."), "\"Game saved.\" is not shown")
            leave(s, "quit")
        whole("after a save named help.txt")
        mine = os.path.join(home, ".local", "share", "delvirk", "help.txt")
        expect(os.path.isfile(mine) and not os.path.islink(mine) and os.path.getsize(mine) >= 712,
               "the save named help.txt is not the player's own file in the game directory")
    finally:
        if not os.environ.get("DELVIRK_E2E_KEEP"):
            shutil.rmtree(work, ignore_errors=True)


CASES = {"journey": case_journey, "journey-death": case_journey_death, "first": case_first}

if __name__ == "__main__":
    argv = sys.argv[1:]
    if "--prefix" in argv:
        i = argv.index("--prefix")
        PREFIX = os.path.abspath(argv[i + 1])
        del argv[i:i + 2]
    elif "first" not in argv:
        sys.exit("journey_case.py: --prefix INSTALLED_PREFIX is needed")
    sys.exit(run_cases(CASES, argv))
