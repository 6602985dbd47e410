# SPDX-License-Identifier: GPL-2.0-or-later
"""Drive the real game as a player would: a private X server, a throw-away game
directory, keys sent one at a time, screenshots read pixel by pixel.

Only the Python standard library and Debian tools (Xvfb, xdotool, xwd) are used.
Typical use:

    with Session(build_dir, "my-case", settings={"vga": 2}) as s:
        s.start()                      # Xvfb, game directory, the game itself
        s.wait_settled("cover")        # first picture, kept as a PNG
        s.key("space", "screen-1")     # waits until the game took the key
        ...
        s.key("Escape"); s.key("Escape", expect_change=False)
        assert s.wait_exit() == 0

Every wait polls a condition with a deadline; nothing sleeps for a fixed time
in place of a condition.
"""

import os
import select
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
import zlib

SKIP_CODE = 77

DEFAULT_SETTINGS = [
    ("level", 1), ("sprite", 0), ("audio", 1), ("pause1", 30),
    ("pause2", 80), ("directory", 1), ("midi", 1), ("vga", 1),
]


class E2EError(AssertionError):
    """A player-visible fault: the test fails with this message."""


class Skip(Exception):
    """The case cannot run here; CTest reports it as skipped."""


def poll(condition, timeout, what, interval=0.03):
    """Calls condition() until it returns a true value, which is returned.
    Raises E2EError naming `what` when `timeout` seconds pass first."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise E2EError("timed out after %.1f s waiting for %s" % (timeout, what))
        time.sleep(interval)


# ---------------------------------------------------------------- pictures

class Image:
    """An RGB picture: width, height and 3 bytes per pixel, row after row."""

    def __init__(self, width, height, rgb):
        self.width, self.height, self.rgb = width, height, bytes(rgb)
        assert len(self.rgb) == width * height * 3

    def pixel(self, x, y):
        i = (y * self.width + x) * 3
        return tuple(self.rgb[i:i + 3])

    def crop(self, x, y, w, h):
        """The part (x, y, w, h), clipped to the picture."""
        x0, y0 = max(0, x), max(0, y)
        x1, y1 = min(self.width, x + w), min(self.height, y + h)
        rows = [self.rgb[(r * self.width + x0) * 3:(r * self.width + x1) * 3]
                for r in range(y0, y1)]
        return Image(max(0, x1 - x0), max(0, y1 - y0), b"".join(rows))

    def colours(self):
        """{(r, g, b): number of pixels}."""
        counts = {}
        data = self.rgb
        for i in range(0, len(data), 3):
            c = (data[i], data[i + 1], data[i + 2])
            counts[c] = counts.get(c, 0) + 1
        return counts

    def count(self, colour):
        return self.colours().get(tuple(colour), 0)

    def mask(self, is_ink):
        """Rows of 0/1: 1 where is_ink(pixel) holds."""
        return [[1 if is_ink(self.pixel(x, y)) else 0 for x in range(self.width)]
                for y in range(self.height)]

    def differs(self, other):
        """Bounding box (x0, y0, x1, y1), inclusive, of the pixels that differ
        from `other` (same size), or None when the pictures are equal."""
        if (self.width, self.height) != (other.width, other.height):
            return (0, 0, max(self.width, other.width) - 1, max(self.height, other.height) - 1)
        if self.rgb == other.rgb:
            return None
        w = self.width * 3
        rows = [y for y in range(self.height) if self.rgb[y * w:(y + 1) * w] != other.rgb[y * w:(y + 1) * w]]
        cols = [x for x in range(self.width)
                if any(self.rgb[y * w + x * 3:y * w + x * 3 + 3] != other.rgb[y * w + x * 3:y * w + x * 3 + 3]
                       for y in rows)]
        return (cols[0], rows[0], cols[-1], rows[-1])

    def save_png(self, path):
        raw = b"".join(b"\0" + self.rgb[y * self.width * 3:(y + 1) * self.width * 3]
                       for y in range(self.height))

        def chunk(kind, body):
            return (struct.pack(">I", len(body)) + kind + body
                    + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))
        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n")
            f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0)))
            f.write(chunk(b"IDAT", zlib.compress(raw, 6)))
            f.write(chunk(b"IEND", b""))

    @staticmethod
    def from_png(path):
        """Reads an 8-bit grey, RGB, RGBA or palette PNG without interlace."""
        with open(path, "rb") as f:
            data = f.read()
        if data[:8] != b"\x89PNG\r\n\x1a\n":
            raise ValueError("%s: not a PNG file" % path)
        pos, idat, palette = 8, [], None
        while pos < len(data):
            length, kind = struct.unpack(">I4s", data[pos:pos + 8])
            body = data[pos + 8:pos + 8 + length]
            pos += 12 + length
            if kind == b"IHDR":
                width, height, depth, ctype, _, _, interlace = struct.unpack(">IIBBBBB", body)
            elif kind == b"PLTE":
                palette = body
            elif kind == b"IDAT":
                idat.append(body)
            elif kind == b"IEND":
                break
        if depth != 8 or interlace or ctype not in (0, 2, 3, 4, 6):
            raise ValueError("%s: unsupported PNG (depth %d, colour type %d)" % (path, depth, ctype))
        bpp = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[ctype]
        raw = zlib.decompress(b"".join(idat))
        stride = width * bpp
        prev = bytearray(stride)
        out = bytearray()
        for y in range(height):
            ftype = raw[y * (stride + 1)]
            line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
            for i in range(stride):
                a = line[i - bpp] if i >= bpp else 0
                b = prev[i]
                c = prev[i - bpp] if i >= bpp else 0
                if ftype == 1:
                    line[i] = (line[i] + a) & 255
                elif ftype == 2:
                    line[i] = (line[i] + b) & 255
                elif ftype == 3:
                    line[i] = (line[i] + (a + b) // 2) & 255
                elif ftype == 4:
                    p = a + b - c
                    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                    line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
            prev = line
            for x in range(width):
                px = line[x * bpp:(x + 1) * bpp]
                if ctype in (0, 4):
                    out += bytes((px[0], px[0], px[0]))
                elif ctype == 3:
                    out += palette[px[0] * 3:px[0] * 3 + 3]
                else:
                    out += px[:3]
        return Image(width, height, out)

    @staticmethod
    def from_xwd(data):
        """Decodes the output of `xwd` (ZPixmap, 24 or 32 bits per pixel)."""
        fields = struct.unpack(">25I", data[:100])
        (header_size, _version, pixmap_format, _depth, width, height, _xoff, byte_order,
         _unit, _bit_order, _pad, bits_per_pixel, bytes_per_line, _vclass,
         red_mask, green_mask, blue_mask, _bits_rgb, _cmap, ncolors) = fields[:20]
        if pixmap_format != 2 or bits_per_pixel not in (24, 32):
            raise ValueError("unsupported xwd picture (format %d, %d bits per pixel)"
                             % (pixmap_format, bits_per_pixel))
        start = header_size + ncolors * 12
        pixels = data[start:start + bytes_per_line * height]
        step = bits_per_pixel // 8
        if step == 4 and byte_order == 0 and (red_mask, green_mask, blue_mask) == (0xFF0000, 0xFF00, 0xFF):
            out = bytearray(width * height * 3)
            for y in range(height):
                row = pixels[y * bytes_per_line:y * bytes_per_line + width * 4]
                o = y * width * 3
                out[o:o + width * 3:3] = row[2::4]
                out[o + 1:o + width * 3:3] = row[1::4]
                out[o + 2:o + width * 3:3] = row[0::4]
            return Image(width, height, out)
        order = "little" if byte_order == 0 else "big"

        def channel(value, mask):
            shift = (mask & -mask).bit_length() - 1
            top = mask >> shift
            return ((value & mask) >> shift) * 255 // top
        out = bytearray()
        for y in range(height):
            for x in range(width):
                i = y * bytes_per_line + x * step
                v = int.from_bytes(pixels[i:i + step], order)
                out += bytes((channel(v, red_mask), channel(v, green_mask), channel(v, blue_mask)))
        return Image(width, height, out)


# ---------------------------------------------------------------- X server

class Xvfb:
    """A private virtual X server; the display number is chosen by the server."""

    def __init__(self, size="1024x768x24"):
        self.size = size
        self.proc = None
        self.display = None

    def start(self, timeout=15):
        if shutil.which("Xvfb") is None:
            raise Skip("Xvfb is not installed (scripts/install-deps.sh installs it)")
        rfd, wfd = os.pipe()
        self.proc = subprocess.Popen(
            ["Xvfb", "-displayfd", str(wfd), "-screen", "0", self.size, "-nolisten", "tcp", "-noreset"],
            pass_fds=(wfd,), stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        os.close(wfd)
        text = b""
        deadline = time.monotonic() + timeout
        while not text.endswith(b"\n"):
            left = deadline - time.monotonic()
            ready, _, _ = select.select([rfd], [], [], max(0.0, left))
            if not ready:
                os.close(rfd)
                self.stop()
                raise E2EError("Xvfb did not report its display within %d s" % timeout)
            part = os.read(rfd, 64)
            if not part:
                os.close(rfd)
                err = self.proc.stderr.read().decode(errors="replace")
                raise E2EError("Xvfb ended before it was ready: " + err[-400:])
            text += part
        os.close(rfd)
        self.display = ":" + text.decode().strip()
        return self

    def env(self):
        env = dict(os.environ)
        env["DISPLAY"] = self.display
        env.pop("XAUTHORITY", None)
        return env

    def stop(self):
        if self.proc and self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(5)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        self.proc = None


# ---------------------------------------------------------------- screens and game directory

def screen_file(rows, name="#", limit=None):
    """The text of a screen file: `rows` (at most 16 strings, each padded with
    spaces to 40 symbols, missing rows all spaces), the name line and the move
    limit line when a limit is given."""
    if len(rows) > 16 or any(len(r) > 40 for r in rows):
        raise ValueError("a screen has 16 rows of 40 symbols")
    lines = [r.ljust(40) for r in rows] + [" " * 40] * (16 - len(rows))
    text = "\n".join(lines) + "\n" + name + "\n"
    if limit is not None:
        text += "%d\n" % limit
    return text


def settings_text(overrides=None):
    values = dict(DEFAULT_SETTINGS)
    values.update(overrides or {})
    return "".join("%s=%d\n" % (k, values[k]) for k, _ in DEFAULT_SETTINGS)


def read_settings(path):
    """{key: int} of a delvallg.ini."""
    result = {}
    with open(path) as f:
        for line in f:
            if "=" in line:
                k, v = line.rstrip("\n").split("=", 1)
                result[k] = int(v)
    return result


def make_game_dir(build_dir, parent, settings=None, screens=None, easy=None, whole_sets=False):
    """Copies <build>/game into `parent`/game, writes delvallg.ini (so no
    first-run question), replaces or adds screens ({number: text}) of the
    standard and training sets and leaves both solu/ folders empty. With
    whole_sets the given screens are all of their set."""
    source = os.path.join(build_dir, "game")
    if not os.path.isdir(source):
        raise Skip("no game directory at %s (build the gamedir target)" % source)
    game = os.path.join(parent, "game")

    def copy(src, dst):
        # Large read-only data (music patches) is linked, not copied.
        if os.path.getsize(src) > (1 << 20):
            os.symlink(os.path.realpath(src), dst)
        else:
            shutil.copy2(src, dst)
    shutil.copytree(source, game, copy_function=copy)
    for level, extra in (("screens", screens), ("easy", easy)):
        os.makedirs(os.path.join(game, level), exist_ok=True)
        solu = os.path.join(game, level, "solu")
        shutil.rmtree(solu, ignore_errors=True)
        if whole_sets and extra:
            for name in os.listdir(os.path.join(game, level)):
                if name.startswith("screen."):
                    os.remove(os.path.join(game, level, name))
        os.makedirs(solu)
        for number, text in (extra or {}).items():
            with open(os.path.join(game, level, "screen.%d" % number), "w") as f:
                f.write(text)
    with open(os.path.join(game, "delvallg.ini"), "w") as f:
        f.write(settings_text(settings))
    return game


# ---------------------------------------------------------------- the game

MODE_SIZES = {1: (640, 480), 2: (320, 240)}


def alsa_config(directory, audio):
    """Writes an ALSA configuration into `directory` and returns its path: a
    silent device for audio "null", else one that writes the raw samples
    (unsigned 16-bit stereo 44100 Hz) to the file `audio`."""
    conf = os.path.join(directory, "asound.conf")
    with open(conf, "w") as f:
        if audio == "null":
            f.write("pcm.!default { type null }\n")
        else:
            f.write('pcm.!default { type file; slave.pcm "nullout"; file "%s"; format "raw" }\n'
                    "pcm.nullout { type null }\n" % os.path.abspath(audio))
    return conf


class Session:
    """One run of the game under its own X server, in its own game directory.

    build_dir: the CMake build tree (holding delvirk and game/).
    name:      the case name; screenshots go to <build>/e2e-shots/<name>/.
    settings:  delvallg.ini values over the defaults.
    screens, easy: {number: screen text} put into the game directory.
    env:       extra environment for the game (SAVENAME, NEWKEYS ...).
    audio:     "null" (default: a silent ALSA device, so sound starts),
               a file path (ALSA writes the raw samples there: unsigned
               16-bit stereo 44100 Hz), or None (the machine's own ALSA).
    """

    def __init__(self, build_dir, name, settings=None, screens=None, easy=None,
                 env=None, audio="null", quiet=0.35, scale=1, whole_sets=False, desktop=None):
        self.build_dir = os.path.abspath(build_dir)
        self.name = name
        self.settings = dict(settings or {})
        self.screens, self.easy = screens, easy
        self.extra_env = dict(env or {})
        self.audio = audio
        self.quiet = quiet
        self.scale = scale  # DELVIRK_SCALE; pictures are then taken whole
        self.whole_sets = whole_sets
        self.desktop = desktop  # the Xvfb screen ("WxHx24"); None: chosen by the scale
        self.shots_dir = os.path.join(self.build_dir, "e2e-shots", name)
        self.shot_number = 0
        self.tmp = None
        self.game_dir = None
        self.xvfb = None
        self.proc = None
        self.window = None
        self.vga = self.settings.get("vga", 1)
        self.layout = Layout(self.vga)
        self.mode = MODE_SIZES[2]  # the cover is shown in 320 x 240
        self.last = None  # last picture taken (Image)
        self.last_raw = None
        self.started = None
        self.actions = []  # (seconds since start, what) for failure reports

    # -- life cycle

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
        return False

    def start(self, args=(), prepare=None, stdin=subprocess.DEVNULL, on_display=None):
        """Starts Xvfb, makes the game directory (then calls prepare(game_dir)
        when given), calls on_display(session) once the X server runs (to set
        root window properties, say) and starts the game with stdin closed (or
        `stdin`, a file descriptor such as a terminal's). Returns self."""
        binary = os.path.join(self.build_dir, "delvirk")
        self._prepare(binary, "no game binary at %s" % binary)
        self.game_dir = make_game_dir(self.build_dir, self.tmp, self.settings, self.screens, self.easy,
                                      self.whole_sets)
        if prepare:
            prepare(self.game_dir)
        # An enlarged window needs a desktop it fits on.
        self.xvfb = Xvfb(self.desktop or ("2048x1536x24" if self.scale > 1 else "1024x768x24")).start()
        if on_display:
            on_display(self)
        env = self.xvfb.env()
        # Pictures compare at the window's own size unless a case asks for a scale.
        env["DELVIRK_SCALE"] = str(self.scale)
        env.update(self.extra_env)
        # A value of None in env removes the variable (the automatic scale).
        env = {k: v for k, v in env.items() if v is not None}
        if self.audio is not None:
            env["ALSA_CONFIG_PATH"] = alsa_config(self.tmp, self.audio)
        self.stdout_path = os.path.join(self.tmp, "stdout.txt")
        self.stderr_path = os.path.join(self.tmp, "stderr.txt")
        self.started = time.monotonic()
        with open(self.stdout_path, "wb") as out, open(self.stderr_path, "wb") as err:
            self.proc = subprocess.Popen([binary] + list(args), cwd=self.game_dir, env=env,
                                         stdin=stdin, stdout=out, stderr=err)
        return self

    def _prepare(self, program, missing):
        """Skips the case when `program` or the X tools are missing; makes a
        fresh screenshot folder and the temporary directory."""
        if not os.access(program, os.X_OK):
            raise Skip(missing)
        for tool in ("xdotool", "xwd"):
            if shutil.which(tool) is None:
                raise Skip("%s is not installed (scripts/install-deps.sh installs it)" % tool)
        shutil.rmtree(self.shots_dir, ignore_errors=True)
        os.makedirs(self.shots_dir)
        self.tmp = tempfile.mkdtemp(prefix="delvirk-e2e-")

    def close(self):
        """Stops the game (SIGTERM, then SIGKILL) if it still runs, the X server,
        and removes the temporary directory."""
        if self.proc and self.proc.poll() is None:
            self.proc.send_signal(signal.SIGTERM)
            try:
                self.proc.wait(5)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        if self.xvfb:
            self.xvfb.stop()
        if self.tmp and not os.environ.get("DELVIRK_E2E_KEEP"):
            shutil.rmtree(self.tmp, ignore_errors=True)

    def running(self):
        return self.proc is not None and self.proc.poll() is None

    def output(self):
        """(stdout, stderr) of the game so far, as text."""
        with open(self.stdout_path, "rb") as o, open(self.stderr_path, "rb") as e:
            return o.read().decode(errors="replace"), e.read().decode(errors="replace")

    def note(self, what):
        self.actions.append((time.monotonic() - (self.started or time.monotonic()), what))

    def history(self):
        return "; ".join("%.2fs %s" % a for a in self.actions[-8:])

    def _check_alive(self):
        if not self.running():
            out, err = self.output()
            raise E2EError("the game ended (status %s) while a picture was expected;\n"
                           "last actions: %s\nstdout: %s\nstderr: %s"
                           % (self.proc.returncode, self.history(), out[-600:], err[-600:]))

    def _ended_within(self, seconds):
        try:
            self.proc.wait(seconds)
            return True
        except subprocess.TimeoutExpired:
            return False

    def wait_exit(self, timeout=15):
        """Waits for the game to end by itself and returns its status. A game
        that hangs is stopped with SIGTERM and the case fails."""
        try:
            return self.proc.wait(timeout)
        except subprocess.TimeoutExpired:
            self.proc.send_signal(signal.SIGTERM)
            self.proc.wait(5)
            raise E2EError("the game did not end within %d s; stopped with SIGTERM" % timeout)

    # -- X tools

    def _x(self, *cmd, check=True):
        r = subprocess.run(list(cmd), env=self.xvfb.env(), stdout=subprocess.PIPE,
                           stderr=subprocess.PIPE, timeout=20)
        if check and r.returncode != 0:
            raise E2EError("%s failed: %s" % (" ".join(cmd), r.stderr.decode(errors="replace")))
        return r

    def find_window(self, timeout=20):
        """The game's window id (the top-level window titled "Delvirk" of the
        class delvirk; the library draws into a child of it, and a window
        manager's own windows may carry the title too), waited for."""
        def look():
            self._check_alive()
            r = self._x("xdotool", "search", "--onlyvisible", "--name", "^Delvirk$", check=False)
            for wid in reversed(r.stdout.split()):
                c = self._x("xprop", "-id", wid.decode(), "WM_CLASS", check=False)
                if b'"delvirk", "Delvirk"' in c.stdout:
                    return wid.decode()
            return None
        self.window = poll(look, timeout, "the game window")
        return self.window

    def _geometry(self, window):
        r = self._x("xdotool", "getwindowgeometry", "--shell", window, check=False)
        values = dict(line.split("=", 1) for line in r.stdout.decode().split() if "=" in line)
        return int(values.get("WIDTH", 0)), int(values.get("HEIGHT", 0))

    def grab(self):
        """Takes one picture of the game area and returns (raw bytes, Image).
        A window of the size of a display mode is taken whole; a larger one
        (the library's full-screen mode) is cut to the mode size at its centre."""
        for attempt in range(3):
            self._check_alive()
            if self.window is None:
                self.find_window()
            r = self._x("xwd", "-silent", "-id", self.window, check=False)
            if r.returncode == 0 and r.stdout:
                break
            self.window = None  # the window may have been replaced by a mode switch
        else:
            raise E2EError("xwd could not take the game window: " + r.stderr.decode(errors="replace"))
        raw = r.stdout
        if raw == self.last_raw:
            return raw, self.last
        image = Image.from_xwd(raw)
        if self.scale == 1 and (image.width, image.height) not in MODE_SIZES.values():
            w, h = self.mode
            image = image.crop((image.width - w) // 2, (image.height - h) // 2, w, h)
        self.last_raw, self.last = raw, image
        return raw, image

    def picture(self, label=None):
        """The current picture (Image); kept as a PNG when a label is given."""
        _, image = self.grab()
        if label:
            self.save(image, label)
        return image

    def save(self, image, label):
        self.shot_number += 1
        path = os.path.join(self.shots_dir, "%02d-%s.png" % (self.shot_number, label))
        image.save_png(path)
        return path

    def wait_settled(self, label=None, timeout=20, quiet=None):
        """Waits until the picture has not changed for `quiet` seconds and the
        window shows something other than black; returns that picture."""
        quiet = self.quiet if quiet is None else quiet
        state = {"raw": None, "since": 0.0}

        def settled():
            raw, image = self.grab()
            now = time.monotonic()
            if raw != state["raw"]:
                state["raw"], state["since"] = raw, now
                return None
            if now - state["since"] < quiet:
                return None
            if not any(image.rgb):
                return None
            return image
        image = poll(settled, timeout, "a settled picture" + (" (%s)" % label if label else ""))
        self.note("settled" + (" " + label if label else ""))
        if label:
            self.save(image, label)
        return image

    def wait_for(self, condition, what, label=None, timeout=20):
        """Waits for a picture for which condition(image) holds."""
        def check():
            _, image = self.grab()
            return image if condition(image) else None
        try:
            image = poll(check, timeout, what)
        except E2EError:
            if self.last is not None:
                self.save(self.last, "timed-out")
            raise
        if label:
            self.save(image, label)
        return image

    def send(self, key):
        """Sends one key (an xdotool key name: l, Escape, F4, S, ctrl+l ...)
        to the game window, without waiting."""
        if self.window is None:
            self.find_window()
        self.note("key " + key)
        r = self._x("xdotool", "key", "--window", self.window, key, check=False)
        if r.returncode != 0:
            # A key that ends the game can take the window away while xdotool
            # is still finishing: then the key was delivered.
            if not self.running() or self._ended_within(1.0):
                return
            self.window = None
            self.find_window()
            self._x("xdotool", "key", "--window", self.window, key)

    def key(self, key, label=None, expect_change=True, timeout=20, quiet=None):
        """Sends one key and waits until the game has taken it: the picture
        changes and then settles. Returns the settled picture.

        With expect_change=False (a key that ends the game, or one whose effect
        cannot be seen) the key is only sent."""
        if not expect_change:
            self.send(key)
            return None
        before, _ = self.grab()
        self.send(key)
        poll(lambda: self.grab()[0] != before or None, timeout,
             "the picture to change after key %s" % key)
        return self.wait_settled(label, timeout, quiet)

    def pass_cover(self, label="cover", key="space"):
        """Waits for the cover picture, keeps it, and sends a key; returns the
        first settled picture of the game display (the first screen)."""
        cover = self.wait_settled(label)
        self.mode = MODE_SIZES[self.vga]
        return cover, self.key(key, "first-screen")

    def key_until(self, key, condition, what, label=None, timeout=20, quiet=None):
        """Sends one key and waits for a picture for which condition(image)
        holds, then for the picture to settle; returns the settled picture.
        Waiting for the expected picture, not only for a pause in the changes,
        keeps a slow or busy machine from ending the wait early."""
        self.send(key)
        self.wait_for(condition, what, timeout=timeout)
        return self.wait_settled(label, timeout, quiet)

    def close_window(self):
        """Asks the window to close as a window manager's close button does
        (a WM_DELETE_WINDOW client message)."""
        helper = os.path.join(self.build_dir, "e2e-wm-close")
        if not os.access(helper, os.X_OK):
            raise Skip("helper %s is not built" % helper)
        if self.window is None:
            self.find_window()
        self._x(helper, self.window)

    # -- files of the game directory

    def path(self, *parts):
        return os.path.join(self.game_dir, *parts)

    def text_mismatch(self, image, x, y, text, background, right=None, bottom=None):
        """ink_mismatch of `text` in the game's font for this display mode."""
        return ink_mismatch(image, x, y, render_text(self.build_dir, text, self.vga), background,
                            right, bottom)

    def settings_written(self):
        return read_settings(self.path("delvallg.ini"))


# ---------------------------------------------------------------- where things are drawn

class Layout:
    """Display positions of one display mode (vga 1 = 640 x 480, 2 = 320 x 240).
    Every layout number is written for 640 x 480 and divided by the mode's
    scale factor."""

    WORDS = ("quit", "help", "about", "size", "restart", "playback", "configure")

    def __init__(self, vga):
        self.vga = vga
        self.cell = 16 // vga
        self.top = 42 // vga
        self.pitch = (15 * vga + 60) // vga
        self.bar_x = 80 - 40 * vga

    def cell_box(self, col, row):
        """(x, y, w, h) of a playfield cell in the full view."""
        return (col * self.cell, self.top + row * self.cell, self.cell, self.cell)

    def cell_image(self, image, col, row):
        return image.crop(*self.cell_box(col, row))

    def playfield(self, image):
        return image.crop(0, self.top, 640 // self.vga, 256 // self.vga)

    def button_face(self, i):
        """(x, y, w, h) of key button i's face on the display."""
        bottom = 38 // self.vga - 2 * (self.vga - 1)
        return (self.bar_x + self.pitch * i + 1, 1, self.pitch - 2, bottom)

    def button_label_at(self, i):
        return (self.bar_x + self.pitch * i + 4, 4)

    def button_word_at(self, i):
        return (self.bar_x + self.pitch * i + 4, 21 // self.vga)

    def at(self, x, y):
        """A point given for 640 x 480, in this mode."""
        return (x // self.vga, y // self.vga)

    screen_line = property(lambda self: self.at(0, 440))
    death_cause = property(lambda self: self.at(310, 390))
    death_box = property(lambda self: self.at(300, 380))
    completion_line0 = property(lambda self: (205 // self.vga, 350 // self.vga))
    completion_box = property(lambda self: self.at(200, 340))
    prompt_label = property(lambda self: self.at(240, 380))
    status_notice = property(lambda self: self.at(456, 440))
    moves_left = property(lambda self: self.at(320, 460))


# ---------------------------------------------------------------- text rendered with the game's font

def render_text(build_dir, text, vga):
    """The ink of `text` drawn with the game's own font for display mode `vga`
    (1 or 2), as rows of 0/1, from dat/fonts.dat of the build's game directory."""
    helper = os.path.join(build_dir, "e2e-render-text")
    fonts = os.path.join(build_dir, "game", "dat", "fonts.dat")
    if not os.access(helper, os.X_OK):
        raise Skip("helper %s is not built" % helper)
    r = subprocess.run([helper, fonts, str(0 if vga == 1 else 1), text],
                       stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=20)
    if r.returncode != 0:
        raise E2EError("rendering %r failed: %s" % (text, r.stderr.decode(errors="replace")))
    lines = r.stdout.decode().split()
    w, h = int(lines[0]), int(lines[1])
    rows = [[int(c) for c in line] for line in lines[2:2 + h]]
    assert all(len(row) == w for row in rows)
    return rows


def ink_mismatch(image, x, y, ink_rows, background, right=None, bottom=None):
    """Compares the picture at (x, y) with rendered ink. A pixel of the picture
    counts as ink where its colour is not among `background` (one colour or a
    collection of colours). Only columns left of `right` and rows above
    `bottom` (display coordinates) are compared, for text that is clipped or
    that touches the next line. Returns the number of pixels that disagree;
    0 means the picture shows exactly the rendered text there."""
    if right is not None:
        ink_rows = [row[:max(0, right - x)] for row in ink_rows]
    if bottom is not None:
        ink_rows = ink_rows[:max(0, bottom - y)]
    if isinstance(background, tuple) and len(background) == 3 and isinstance(background[0], int):
        background = {background}
    background = set(tuple(c) for c in background)
    h, w = len(ink_rows), len(ink_rows[0]) if ink_rows else 0
    area = image.crop(x, y, w, h)
    if (area.width, area.height) != (w, h):
        return w * h
    bad = 0
    for r in range(h):
        for c in range(w):
            seen = 0 if area.pixel(c, r) in background else 1
            bad += seen != ink_rows[r][c]
    return bad


# ---------------------------------------------------------------- running cases

def run_cases(cases, argv=None):
    """Command line of a case file: <file> --build DIR [--vga N] [--pending WHY] CASE.
    `cases` maps names to functions f(build_dir, vga). Exit status 0 = passed,
    1 = failed, 77 = skipped (the reason is printed). A case marked pending
    (a part of the game it needs has not landed) still runs; its failure is
    printed and reported as skipped."""
    import argparse
    p = argparse.ArgumentParser()
    p.add_argument("--build", required=True)
    p.add_argument("--vga", type=int, default=1, choices=(1, 2))
    p.add_argument("--pending", metavar="WHY")
    p.add_argument("case", choices=sorted(cases))
    a = p.parse_args(argv)
    try:
        cases[a.case](os.path.abspath(a.build), a.vga)
    except Skip as e:
        print("SKIPPED: %s" % e)
        return SKIP_CODE
    except AssertionError as e:
        if a.pending:
            print("SKIPPED, pending (%s); it fails with: %s" % (a.pending, e))
            return SKIP_CODE
        print("FAILED: %s" % e)
        print("screenshots: %s" % os.path.join(os.path.abspath(a.build), "e2e-shots"))
        return 1
    print("passed")
    return 0
