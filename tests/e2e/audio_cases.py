#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""Sound for real: the game plays into an ALSA device that writes to a file, and
the capture is measured around the player's keys.

    audio_cases.py --build BUILD_DIR [--vga 1|2] CASE

The capture is raw unsigned 16-bit stereo at 44100 Hz. The null sink behind it
is not paced, so the file grows about 2.3 times faster than the clock; the
cases therefore mark the file's length at the moment of a key and measure the
spans after such marks, never absolute times.
"""

import array
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from delvirk_e2e import E2EError, Session, poll, run_cases, screen_file  # noqa: E402

WALL = "#" * 40
# The explorer beside a diamond: l takes it.
DIAMOND = screen_file([WALL, "#@*    X", WALL], "Chime Test")
FRAME = 4                    # bytes per stereo frame
RATE = 44100
SILENT_PEAK = 64             # deviation from the midpoint that still counts as silence
SOUND_PEAK = 1000


def expect(condition, message):
    if not condition:
        raise E2EError(message)


class Capture:
    def __init__(self, path):
        self.path = path

    def size(self):
        return os.path.getsize(self.path) if os.path.exists(self.path) else 0

    def wait_grown(self, start, seconds, timeout=20):
        """Waits until the capture holds `seconds` of sound after byte `start`."""
        want = start + int(seconds * RATE) * FRAME
        poll(lambda: self.size() >= want, timeout, "%.1f s more of the capture" % seconds)
        return want

    def samples(self, start, end):
        """The unsigned 16-bit samples of both channels over the bytes start..end."""
        start -= start % FRAME
        end -= end % FRAME
        with open(self.path, "rb") as f:
            f.seek(start)
            data = f.read(end - start)
        samples = array.array("H")
        samples.frombytes(data[:len(data) - len(data) % 2])
        if sys.byteorder != "little":
            samples.byteswap()
        return samples

    def peak(self, start, end):
        """Largest deviation from silence over the bytes start..end (both channels)."""
        return max((abs(v - 32768) for v in self.samples(start, end)), default=0)

    def rms(self, start, end):
        """Root mean square deviation from silence over the bytes start..end."""
        samples = self.samples(start, end)
        return (sum((v - 32768) ** 2 for v in samples) / max(1, len(samples))) ** 0.5


def session(build, name, vga, cap_path, **settings):
    base = {"vga": vga, "audio": 1, "midi": 0}
    base.update(settings)
    return Session(build, name, settings=base, screens={1: DIAMOND}, audio=cap_path)


def diamond_case(audio):
    def case(build, vga):
        name = "audio-diamond-%s.vga%d" % ("on" if audio else "off", vga)
        cap_path = os.path.join(build, "e2e-shots", name + ".raw")
        if os.path.exists(cap_path):
            os.remove(cap_path)
        with session(build, name, vga, cap_path, audio=audio) as s:
            cap = Capture(cap_path)
            s.start()
            s.pass_cover()
            # The cover track has stopped; the screen itself is silent (music is off).
            quiet_from = cap.size()
            quiet_to = cap.wait_grown(quiet_from, 0.5)
            before = cap.peak(quiet_from, quiet_to)
            expect(before <= SILENT_PEAK, "the screen is not silent before the move (peak %d)" % before)
            mark = cap.size()
            s.key("l", "diamond-taken")
            end = cap.wait_grown(mark, 1.5)
            after = cap.peak(mark, end)
            if audio:
                expect(after >= SOUND_PEAK,
                       "no sound in the capture after taking the diamond (peak %d)" % after)
            else:
                expect(after <= SILENT_PEAK,
                       "a sound was played with audio 0 (peak %d)" % after)
    return case


def music_case(midi):
    def case(build, vga):
        name = "audio-music-%s.vga%d" % ("on" if midi else "off", vga)
        cap_path = os.path.join(build, "e2e-shots", name + ".raw")
        if os.path.exists(cap_path):
            os.remove(cap_path)
        with session(build, name, vga, cap_path, audio=0, midi=midi) as s:
            cap = Capture(cap_path)
            s.start()
            s.pass_cover()
            mark = cap.size()
            end = cap.wait_grown(mark, 3.0)
            level = cap.peak(mark, end)
            if midi:
                expect(level >= SOUND_PEAK, "the screen's track is not audible (peak %d)" % level)
            else:
                expect(level <= SILENT_PEAK, "music plays with midi 0 (peak %d)" % level)
    return case


def menu_music(build, vga):
    """The options menu switches the music off at once, and on again."""
    name = "audio-menu-music.vga%d" % vga
    cap_path = os.path.join(build, "e2e-shots", name + ".raw")
    if os.path.exists(cap_path):
        os.remove(cap_path)
    with session(build, name, vga, cap_path, audio=0, midi=1) as s:
        cap = Capture(cap_path)
        s.start()
        s.pass_cover()

        def toggle_music(arrow):
            s.key("F6")
            for _ in range(6):
                s.key("Down")
            s.key(arrow)
            s.key("Escape")

        mark = cap.size()
        playing = cap.peak(mark, cap.wait_grown(mark, 1.0))
        expect(playing >= SOUND_PEAK, "the track is not playing before the menu (peak %d)" % playing)
        toggle_music("Left")
        mark = cap.size()
        off = cap.peak(mark, cap.wait_grown(mark, 1.5))
        expect(off <= SILENT_PEAK, "music off in the menu did not stop the track (peak %d)" % off)
        toggle_music("Right")
        mark = cap.size()
        on = cap.peak(mark, cap.wait_grown(mark, 1.5))
        expect(on >= SOUND_PEAK, "music on in the menu did not start the track (peak %d)" % on)


# The tracks of the music list play about equally loud. Each track is measured
# in a case of its own (they run side by side), which keeps its level in the
# shots directory; "music-levels" then compares them: a track 6 dB quieter than
# the loudest fails.
LEVELS_DIR = "audio-music-levels.vga%d"


def level_file(build, vga, screen):
    return os.path.join(build, "e2e-shots", LEVELS_DIR % vga, "track-%d.rms" % screen)


def music_level(screen):
    """Screen `screen` starts with its track: audible for the 10 s measured."""
    def case(build, vga):
        name = "audio-music-level-%d.vga%d" % (screen, vga)
        cap_path = os.path.join(build, "e2e-shots", name + ".raw")
        result = level_file(build, vga, screen)
        for path in (cap_path, result):
            if os.path.exists(path):
                os.remove(path)
        with Session(build, name, settings={"vga": vga, "audio": 0, "midi": 1, "level": screen},
                     audio=cap_path) as s:
            cap = Capture(cap_path)
            s.start()
            s.pass_cover()
            mark = cap.size()
            end = cap.wait_grown(mark, 10.0)
            peak, level = cap.peak(mark, end), cap.rms(mark, end)
        expect(peak >= SOUND_PEAK, "the track of screen %d is not audible (peak %d)" % (screen, peak))
        os.makedirs(os.path.dirname(result), exist_ok=True)
        with open(result, "w") as f:
            f.write("%f\n" % level)
    return case


def music_levels(build, vga):
    """Compares the levels that the music-level cases measured."""
    folder = os.path.join(build, "e2e-shots", LEVELS_DIR % vga)
    count = len(read_music_list(build))
    levels = []
    for screen in range(1, count + 1):
        path = level_file(build, vga, screen)
        expect(os.path.exists(path), "no level measured for the track of screen %d (%s): run its case first"
               % (screen, os.path.basename(path)))
        with open(path) as f:
            levels.append(float(f.read()))
    expect(levels, "the music list in %s is empty" % folder)
    loudest = max(levels)
    for screen, level in enumerate(levels, 1):
        expect(level * 2 >= loudest,
               "the track of screen %d is much quieter than the loudest (rms %s)"
               % (screen, ", ".join("%.0f" % v for v in levels)))


def read_music_list(build):
    """The entries of the built music list (the first word of each line)."""
    with open(os.path.join(build, "game", "mids", "index")) as f:
        return [line.split()[0] for line in f if line.split()][:20]


def no_device(build, vga):
    """No sound device, the patch set present: install_sound fails, the game says
    so on the console and plays on silently without waiting for a terminal key."""
    name = "audio-no-device.vga%d" % vga
    with Session(build, name, settings={"vga": vga}, screens={1: DIAMOND}, audio=None) as s:
        conf = os.path.join(build, "e2e-shots", name + ".asound.conf")
        os.makedirs(os.path.dirname(conf), exist_ok=True)
        with open(conf, "w") as f:
            f.write("pcm.!default { type hw; card 97 }\nctl.!default { type hw; card 97 }\n")
        s.extra_env["ALSA_CONFIG_PATH"] = conf
        s.start()
        s.pass_cover()
        s.key("l", "moved-silently")
        out, _ = s.output()
        expect("An error occurred while attempting to install_sound." in out,
               "no install_sound message on the console: %r" % out[-300:])
        expect(s.running(), "the game stopped after the sound failure")


CASES = {
    "diamond-sound": diamond_case(1),
    "diamond-silent": diamond_case(0),
    "music-on": music_case(1),
    "music-off": music_case(0),
    "menu-music": menu_music,
    "music-levels": music_levels,
    "no-device": no_device,
}

CASES.update({"music-level-%d" % n: music_level(n) for n in range(1, 21)})

if __name__ == "__main__":
    sys.exit(run_cases(CASES))
