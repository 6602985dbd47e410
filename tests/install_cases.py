#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""The installed game: what `cmake --install` lays out, the desktop files and
manual pages, and the launcher that makes a player's game directory.

    install_cases.py --build BUILD --prefix PREFIX [--tools "a;b"] CASE

`tree` installs into PREFIX (removed first) and checks the tree; the other
cases use that installation (CTest fixture delvirk-installed) and work on
copies of it, so they can run side by side. Exit status 0 passed, 1 failed,
77 skipped (a tool that the check needs is missing).
"""

import argparse
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "support"))
from textfiles import read, write  # noqa: E402

SKIP_CODE = 77
DATA = os.path.join("share", "games", "delvirk")
LAUNCHER = os.path.join("bin", "delvirk")
GAME = os.path.join("libexec", "delvirk", "delvirk")
ICON_SIZES = (16, 32, 48, 64, 128, 256)


class Failure(AssertionError):
    pass


class Skip(Exception):
    pass


def expect(condition, message):
    if not condition:
        raise Failure(message)


def run(cmd, env=None, cwd=None, timeout=60):
    return subprocess.run(cmd, env=env, cwd=cwd, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE, timeout=timeout)


def need(tool):
    if shutil.which(tool) is None:
        raise Skip("%s is not installed (scripts/install-deps.sh installs it)" % tool)


def files_under(top):
    """Paths of the files and links under `top`, relative to it."""
    found = set()
    for dirpath, dirnames, filenames in os.walk(top):
        for name in filenames + [d for d in dirnames if os.path.islink(os.path.join(dirpath, d))]:
            found.add(os.path.relpath(os.path.join(dirpath, name), top))
    return found


def shipped_data(build, source):
    """The data files the game ships, from the sources and the built game
    directory: every screen of both sets with the solutions kept for them and their notes, the data files and
    their manifest, the music list and the tracks it names, the cover, the help text and the
    patch set."""
    game = os.path.join(build, "game")
    names = {"help.txt", "cover.pcx", "cover.mid", "patches.dat", os.path.join("mids", "index"),
             os.path.join("dat", "manifest")}
    for level in ("screens", "easy"):
        for name in os.listdir(os.path.join(source, "assets", "content", level)):
            if name.startswith("screen."):
                names.add(os.path.join(level, name))
        for name in os.listdir(os.path.join(source, "assets", "solutions", level)):
            if name.startswith("path.") or name == "ideas.txt":
                names.add(os.path.join(level, "shipped", name))
    names.update(os.path.join("dat", n) for n in os.listdir(os.path.join(game, "dat")) if n.endswith(".dat"))
    names.update(os.path.join("mids", n) for n in os.listdir(os.path.join(game, "mids")) if n.endswith(".mid"))
    return names


def snapshot(top):
    """What is under `top`: each path's kind and the content or link target."""
    found = {}
    for dirpath, dirnames, filenames in os.walk(top):
        for name in dirnames + filenames:
            path = os.path.join(dirpath, name)
            if os.path.islink(path):
                found[path] = ("link", os.readlink(path))
            elif os.path.isfile(path):
                with open(path, "rb") as f:
                    found[path] = ("file", f.read())
            else:
                found[path] = ("folder", None)
    return found


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    expect(head[:8] == b"\x89PNG\r\n\x1a\n", "%s is not a PNG picture" % path)
    return struct.unpack(">II", head[16:24])


def environment(**values):
    """The environment for the launcher: no X display and none of the game's
    own variables unless given; None removes a variable."""
    env = dict(os.environ)
    for name in ("DISPLAY", "DELVIRK_HOME", "XDG_DATA_HOME", "NEWKEYS", "SAVENAME"):
        env.pop(name, None)
    for name, value in values.items():
        if value is None:
            env.pop(name, None)
        else:
            env[name] = value
    return env


# ---------------------------------------------------------------- cases

def case_tree(a):
    """A fresh installation holds exactly the shipped data and every program,
    page, icon and desktop file in its place."""
    shutil.rmtree(a.prefix, ignore_errors=True)
    r = run(["cmake", "--install", a.build, "--prefix", a.prefix], timeout=120)
    expect(r.returncode == 0, "cmake --install failed:\n%s%s" % (r.stdout.decode(), r.stderr.decode()))

    data = os.path.join(a.prefix, DATA)
    expected = shipped_data(a.build, a.source)
    found = files_under(data)
    expect(found == expected, "the installed data differs from what the game ships:\n"
           "  missing: %s\n  not shipped data: %s"
           % (sorted(expected - found), sorted(found - expected)))

    # P/share/delvirk is a player's game directory when P is ~/.local.
    expect(not os.path.lexists(os.path.join(a.prefix, "share", "delvirk")),
           "the installation put files into share/delvirk, a player's default game directory")

    with open(os.path.join(a.prefix, LAUNCHER), "rb") as f:
        expect(f.read(2) == b"#!", "bin/delvirk is not the launcher script")
    with open(os.path.join(a.prefix, GAME), "rb") as f:
        expect(f.read(4) == b"\x7fELF", "%s is not the game binary" % GAME)
    programs = [LAUNCHER, GAME] + [os.path.join("bin", t) for t in a.tools]
    pages = [os.path.join("share", "man", "man6", "delvirk.6")] + \
        [os.path.join("share", "man", "man1", t + ".1") for t in a.tools]
    for path in programs:
        expect(os.access(os.path.join(a.prefix, path), os.X_OK), "%s is not installed as a program" % path)
    for path in pages:
        expect(os.path.isfile(os.path.join(a.prefix, path)), "the manual page %s is not installed" % path)

    for name in ("COPYING", "FONTS", "PATCHES"):
        expect(os.path.isfile(os.path.join(a.prefix, "share", "doc", "delvirk", name)),
               "the notice share/doc/delvirk/%s is not installed" % name)

    for size in ICON_SIZES:
        icon = os.path.join(a.prefix, "share", "icons", "hicolor", "%dx%d" % (size, size), "apps", "delvirk.png")
        expect(os.path.isfile(icon), "no %dx%d icon" % (size, size))
        expect(png_size(icon) == (size, size), "the %dx%d icon is %dx%d" % ((size, size) + png_size(icon)))

    entry = os.path.join(a.prefix, "share", "applications", "delvirk.desktop")
    with open(entry) as f:
        lines = f.read().splitlines()
    launcher = os.path.join(os.path.abspath(a.prefix), LAUNCHER)
    expect("Exec=" + launcher in lines, "the desktop entry does not start %s: %s" % (launcher, lines))
    expect("Categories=Game;LogicGame;" in lines, "the desktop entry's categories: %s" % lines)
    expect("Icon=delvirk" in lines, "the desktop entry names no icon delvirk")
    # The window's WM_CLASS is delvirk/Delvirk: the desktop ties the window to this entry.
    expect("StartupWMClass=Delvirk" in lines, "the desktop entry names no StartupWMClass Delvirk")

    need("desktop-file-validate")
    r = run(["desktop-file-validate", entry])
    expect(r.returncode == 0 and not r.stdout.strip() and not r.stderr.strip(),
           "desktop-file-validate: %s%s" % (r.stdout.decode(), r.stderr.decode()))
    need("appstreamcli")
    metainfo = os.path.join(a.prefix, "share", "metainfo", "org.delvirk.delvirk.metainfo.xml")
    r = run(["appstreamcli", "validate", "--no-net", "--pedantic", metainfo])
    expect(r.returncode == 0, "appstreamcli validate: %s%s" % (r.stdout.decode(), r.stderr.decode()))


def case_pages(a):
    """Every installed manual page renders without a warning."""
    need("groff")
    need("man")
    pages = []
    for section in ("man1", "man6"):
        folder = os.path.join(a.prefix, "share", "man", section)
        pages += [os.path.join(folder, n) for n in sorted(os.listdir(folder))]
    expect(len(pages) == 1 + len(a.tools), "manual pages installed: %s" % pages)
    env = dict(os.environ, MANWIDTH="80", LC_ALL="C.UTF-8", MAN_KEEP_FORMATTING="")
    for page in pages:
        r = run(["groff", "-ww", "-z", "-man", page], env=env)
        expect(r.returncode == 0 and not r.stderr, "groff warns about %s: %s" % (page, r.stderr.decode()))
        r = run(["man", "-l", page], env=env)
        text = r.stdout.decode(errors="replace")
        expect(r.returncode == 0 and not r.stderr, "man -l %s: %s" % (page, r.stderr.decode()))
        expect("NAME" in text and "SEE ALSO" in text, "man -l %s rendered no page: %r" % (page, text[:200]))


def installed_copy(a, tmp):
    """A copy of the installation in `tmp` (the launcher finds its prefix from
    its own place); returns its prefix."""
    prefix = os.path.join(tmp, "prefix")
    shutil.copytree(a.prefix, prefix, symlinks=True)
    return prefix


def case_launcher(a):
    """The launcher's options, its choice of the game directory, and its one
    line without an X display."""
    with tempfile.TemporaryDirectory(prefix="delvirk-install-") as tmp:
        prefix = installed_copy(a, tmp)
        launcher = os.path.join(prefix, LAUNCHER)
        home = os.path.join(tmp, "home")
        os.makedirs(home)

        # Options are the game's own answer, given before any game directory is made.
        r = run([launcher, "-v"], env=environment(HOME=home))
        out = r.stdout.decode()
        expect(r.returncode == 0 and "Version 4.00." in out, "delvirk -v: status %d, %r %r"
               % (r.returncode, out, r.stderr.decode()))
        r = run([launcher, "-q"], env=environment(HOME=home))
        expect(r.returncode == 1 and ("Usage: %s [" % launcher) in r.stderr.decode(),
               "delvirk -q: status %d, %r" % (r.returncode, r.stderr.decode()))
        expect(os.listdir(home) == [], "an option made files in HOME: %s" % os.listdir(home))

        # Where the game directory goes.
        xdg = os.path.join(tmp, "xdg")
        table = [
            ({"DELVIRK_HOME": os.path.join(tmp, "mine"), "XDG_DATA_HOME": xdg}, os.path.join(tmp, "mine")),
            ({"XDG_DATA_HOME": xdg}, os.path.join(xdg, "delvirk")),
            ({"XDG_DATA_HOME": "relative/ignored"}, os.path.join(home, ".local", "share", "delvirk")),
            ({}, os.path.join(home, ".local", "share", "delvirk")),
        ]
        for variables, where in table:
            r = run([launcher], env=environment(HOME=home, **variables), cwd=tmp)
            err = r.stderr.decode()
            expect(r.returncode == 1, "without a display (%s) the status is %d" % (variables, r.returncode))
            expect(err.count("\n") == 1 and "DISPLAY" in err and not r.stdout,
                   "without a display (%s) the launcher said %r %r" % (variables, r.stdout.decode(), err))
            target = os.path.realpath(os.path.join(prefix, DATA, "screens", "screen.1"))
            link = os.path.join(where, "screens", "screen.1")
            expect(os.path.islink(link) and os.path.realpath(link) == target,
                   "(%s) no link %s to the installed screen" % (variables, link))
            for level in ("screens", "easy"):
                solu = os.path.join(where, level, "solu")
                expect(os.path.isdir(solu) and not os.path.islink(solu), "(%s) no folder %s" % (variables, solu))

        # A game directory that is, holds or lies inside the installed data, also
        # through a link, is refused in one line, and the data stays as it was.
        data = os.path.join(prefix, DATA)
        before = snapshot(data)
        os.symlink(os.path.join(data, "easy"), os.path.join(tmp, "to-easy"))
        games = os.path.dirname(data)
        for variables in ({"DELVIRK_HOME": data}, {"DELVIRK_HOME": games},
                          {"DELVIRK_HOME": os.path.join(data, "screens", "mine")},
                          {"DELVIRK_HOME": os.path.join(tmp, "to-easy")},
                          {"XDG_DATA_HOME": games}, {"DELVIRK_HOME": prefix}):
            env = environment(**dict({"HOME": home}, **variables))
            r = run([launcher], env=env, cwd=tmp)
            err = r.stderr.decode()
            expect(r.returncode == 1 and err.count("\n") == 1 and "installed game data" in err,
                   "a game directory overlapping the data (%s): status %d, %r" % (variables, r.returncode, err))
            expect(snapshot(data) == before, "(%s) the launcher changed the installed data" % variables)

        with open(os.path.join(home, "file"), "w") as f:
            f.write("in the way\n")
        r = run([launcher], env=environment(DELVIRK_HOME=os.path.join(home, "file", "below")), cwd=tmp)
        expect(r.returncode == 1 and "cannot make the game directory" in r.stderr.decode(),
               "a game directory that cannot be made: %d %r" % (r.returncode, r.stderr.decode()))


def case_player_files(a):
    """The player's own files survive every start and every upgrade, also where
    the installed data holds files of the same names."""
    with tempfile.TemporaryDirectory(prefix="delvirk-install-") as tmp:
        prefix = installed_copy(a, tmp)
        data = os.path.join(prefix, DATA)
        launcher = os.path.join(prefix, LAUNCHER)
        home = os.path.join(tmp, "player")

        def start():
            r = run([launcher], env=environment(DELVIRK_HOME=home), cwd=tmp)
            expect(r.returncode == 1, "the launcher without a display: status %d" % r.returncode)
            return r.stderr.decode()

        # Files of the same names in the installed data and in the player's directory.
        own = {
            "game.sav": "the player's saved game",
            os.path.join("easy", "solu", "path.1"): "the player's solution",
            "delvallg.ini": "level=3\n",
            os.path.join("screens", "screen.1"): "the player's own screen 1",
        }
        for name in ("game.sav", os.path.join("easy", "solu", "path.1"), "delvallg.ini"):
            write(os.path.join(data, name), "installed " + name)
        for name, text in own.items():
            write(os.path.join(home, name), text)
        # A copy of installed data left by an older set-up, a link the player made,
        # and a link to data that is no longer installed.
        shutil.copy(os.path.join(data, "help.txt"), os.path.join(home, "help.txt"))
        write(os.path.join(tmp, "notes.txt"), "notes")
        os.symlink(os.path.join(tmp, "notes.txt"), os.path.join(home, "notes"))
        os.symlink(os.path.join(data, "screens", "screen.999"), os.path.join(home, "screens", "screen.999"))
        # The player's links to screens in a folder of their own that happens to
        # be called delvirk, one of them leading nowhere: both are the player's.
        write(os.path.join(tmp, "delvirk", "screens", "screen.2"), "a screen of the player's")
        theirs = {os.path.join("screens", "screen.%d" % n): os.path.join(tmp, "delvirk", "screens", "screen.%d" % n)
                  for n in (2, 3)}
        for name, target in theirs.items():
            os.symlink(target, os.path.join(home, name))
        # A link to where this installation kept its data before: re-pointed.
        write(os.path.join(prefix, "share", "delvirk", "cover.pcx"), "an older cover")
        os.symlink(os.path.join(prefix, "share", "delvirk", "cover.pcx"), os.path.join(home, "cover.pcx"))

        def check(stage):
            for name, text in own.items():
                path = os.path.join(home, name)
                expect(not os.path.islink(path) and read(path) == text,
                       "%s: the player's %s was replaced" % (stage, name))
            expect(os.readlink(os.path.join(home, "notes")) == os.path.join(tmp, "notes.txt"),
                   "%s: the player's own link was changed" % stage)
            for name, target in theirs.items():
                expect(os.path.islink(os.path.join(home, name)) and os.readlink(os.path.join(home, name)) == target,
                       "%s: the player's link %s was changed" % (stage, name))
            expect(os.readlink(os.path.join(home, "cover.pcx")) == os.path.join(data, "cover.pcx"),
                   "%s: the link to the former data place was not re-pointed" % stage)
            help_link = os.path.join(home, "help.txt")
            expect(os.path.islink(help_link) and read(help_link) == read(os.path.join(data, "help.txt")),
                   "%s: the old copy of help.txt did not become a link" % stage)
            expect(not os.path.lexists(os.path.join(home, "screens", "screen.999")),
                   "%s: the link to data that is gone stayed" % stage)

        err = start()
        check("first start")
        # The kept files (the saved game, the solution, the settings, screen 1
        # and the player's two links) are counted in one line that names the
        # first four and marks the rest.
        named = re.search(r"\((.*), \.\.\.\)", err)
        named = named.group(1).split(", ") if named else []
        expect("6 " in err and "kept" in err and err.count("\n") == 2 and len(named) == 4
               and all(os.path.lexists(os.path.join(home, n)) for n in named),
               "the launcher's note on the kept files: %r" % err)
        start()
        check("second start")

        # An upgrade: a screen more, a track fewer; the links follow.
        write(os.path.join(data, "screens", "screen.998"), "a new screen")
        track = sorted(n for n in os.listdir(os.path.join(data, "mids")) if n.endswith(".mid"))[0]
        os.remove(os.path.join(data, "mids", track))
        start()
        check("after the upgrade")
        expect(read(os.path.join(home, "screens", "screen.998")) == "a new screen",
               "the new screen is not linked")
        expect(not os.path.lexists(os.path.join(home, "mids", track)), "the link to the removed track stayed")


def case_planted(a):
    """Folders of the player's directory that are links are never entered,
    whether they lead out of it or into the installed data; and launchers
    started at once on a new directory all lay it out whole."""
    with tempfile.TemporaryDirectory(prefix="delvirk-install-") as tmp:
        prefix = installed_copy(a, tmp)
        data = os.path.join(prefix, DATA)
        launcher = os.path.join(prefix, LAUNCHER)
        before = snapshot(data)
        home = os.path.join(tmp, "player")
        outside = os.path.join(tmp, "outside")
        os.makedirs(home)
        os.makedirs(outside)
        os.symlink(outside, os.path.join(home, "screens"))
        os.symlink(os.path.join(data, "dat"), os.path.join(home, "dat"))
        r = run([launcher], env=environment(DELVIRK_HOME=home), cwd=tmp)
        err = r.stderr.decode()
        expect(r.returncode == 1 and "DISPLAY" in err, "status %d, %r" % (r.returncode, err))
        for folder in ("screens", "dat"):
            expect(("%s/%s is a link" % (home, folder)) in err, "no note on the linked folder %s: %r" % (folder, err))
        expect(os.listdir(outside) == [], "the launcher laid out files through a linked folder: %s"
               % os.listdir(outside))
        expect(snapshot(data) == before, "the launcher changed the installed data through a linked folder")
        expect(os.path.islink(os.path.join(home, "easy", "screen.1")) and
               os.path.isdir(os.path.join(home, "easy", "solu")), "the rest of the directory is not laid out")

        expected = shipped_data(a.build, a.source)
        for attempt in range(5):
            home = os.path.join(tmp, "together%d" % attempt)
            procs = [subprocess.Popen([launcher], env=environment(DELVIRK_HOME=home), cwd=tmp,
                                      stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
                     for _ in range(4)]
            for p in procs:
                out, err = p.communicate(timeout=60)
                expect(p.returncode == 1 and err.decode().count("\n") == 1 and "DISPLAY" in err.decode(),
                       "launchers at once: status %d, %r" % (p.returncode, err.decode()))
            found = files_under(home)
            expect(found == expected, "launchers at once laid out %s" % sorted(found ^ expected))
            for name in found:
                expect(os.path.realpath(os.path.join(home, name)) == os.path.join(os.path.realpath(data), name),
                       "launchers at once: %s is no link to the installed data" % name)


def configure_and_build(a, build, *options, targets=()):
    """A clean build of the source tree in `build` with the given cache options,
    without tests or benchmarks."""
    r = run(["cmake", "-S", a.source, "-B", build, "-DDELVIRK_TESTS=OFF", "-DDELVIRK_BENCH=OFF"]
            + list(options), timeout=300)
    expect(r.returncode == 0, "cmake failed: %s" % r.stderr.decode()[-600:])
    cmd = ["cmake", "--build", build, "-j", "4"]
    for target in targets:
        cmd += ["--target", target]
    r = run(cmd, timeout=900)
    expect(r.returncode == 0, "the build failed: %s" % (r.stdout.decode() + r.stderr.decode())[-1200:])


DEBIAN_GAMES = ["-DCMAKE_INSTALL_PREFIX=/usr", "-DCMAKE_INSTALL_BINDIR=games",
                "-DCMAKE_INSTALL_DATADIR=share/games"]


def case_packager_layout(a):
    """A staged installation with Debian's games layout (programs in
    /usr/games, data under /usr/share/games), stripped, as a package is made:
    the desktop entry, the icons, the AppStream file, the pages and the notices
    land where desktops and man look, the entry starts the launcher by name,
    the staged tree plays from where it lies, and the uninstall target removes
    every file it installed."""
    with tempfile.TemporaryDirectory(prefix="delvirk-layout-") as tmp:
        build, stage = os.path.join(tmp, "build"), os.path.join(tmp, "stage")
        configure_and_build(a, build, *DEBIAN_GAMES)
        env = dict(os.environ, DESTDIR=stage)
        r = run(["cmake", "--install", build, "--strip"], env=env, timeout=120)
        expect(r.returncode == 0, "cmake --install --strip failed: %s" % r.stderr.decode()[-600:])
        usr = os.path.join(stage, "usr")
        found = files_under(usr)
        wanted = {"games/delvirk", "games/delvirk-replay", "games/delvirk-shot",
                  "libexec/delvirk/delvirk", "share/applications/delvirk.desktop",
                  "share/metainfo/org.delvirk.delvirk.metainfo.xml", "share/man/man6/delvirk.6",
                  "share/man/man1/delvirk-shot.1", "share/doc/delvirk/COPYING",
                  "share/doc/delvirk/FONTS", "share/doc/delvirk/PATCHES",
                  "share/games/delvirk/patches.dat", "share/games/delvirk/screens/screen.1"}
        wanted |= {"share/icons/hicolor/%dx%d/apps/delvirk.png" % (n, n) for n in ICON_SIZES}
        expect(wanted <= found, "not installed where they belong: %s" % sorted(wanted - found))
        misplaced = sorted(f for f in found if f.startswith("share/games/")
                           and not f.startswith("share/games/delvirk/"))
        expect(not misplaced, "installed under share/games/ where no desktop looks: %s" % misplaced)
        expect(not any(f.startswith("bin/") for f in found), "programs in /usr/bin beside /usr/games")
        r = run(["file", "-b", os.path.join(usr, "libexec", "delvirk", "delvirk")])
        expect(r.returncode != 0 or b"not stripped" not in r.stdout, "--strip left the game unstripped: %s"
               % r.stdout.decode())
        with open(os.path.join(usr, "share", "applications", "delvirk.desktop")) as f:
            lines = f.read().splitlines()
        expect("Exec=delvirk" in lines, "the entry of a /usr/games launcher does not start it by name: %s" % lines)
        with open(os.path.join(usr, "share", "doc", "delvirk", "COPYING")) as f:
            expect("GNU GENERAL PUBLIC LICENSE" in f.read(2000), "COPYING is not the GPL")

        # The staged tree is a moved tree: its launcher finds its own data.
        home = os.path.join(tmp, "home")
        r = run([os.path.join(usr, "games", "delvirk")], env=environment(DELVIRK_HOME=home))
        expect(r.returncode == 1 and b"DISPLAY" in r.stderr, "the staged launcher: %r" % r.stderr)
        expect(os.path.realpath(os.path.join(home, "screens", "screen.1"))
               == os.path.join(os.path.realpath(usr), "share", "games", "delvirk", "screens", "screen.1"),
               "the staged launcher did not link its own data")

        r = run(["cmake", "--build", build, "--target", "uninstall"], env=env, timeout=120)
        expect(r.returncode == 0, "the uninstall target failed: %s" % (r.stdout + r.stderr).decode()[-600:])
        left = files_under(usr)
        expect(not left, "left after uninstalling: %s" % sorted(left)[:10])


def data_files(build):
    """Every file the build made for the game to ship, with its bytes: the game
    directory and the icons."""
    found = {}
    for top in (os.path.join(build, "game"), os.path.join(build, "dist", "icons")):
        for rel in files_under(top):
            with open(os.path.join(top, rel), "rb") as f:
                found[os.path.join(os.path.basename(top), rel)] = f.read()
    return found


def case_reproducible(a):
    """Two clean builds of one tree, in folders of different names, make the
    same data files byte for byte."""
    with tempfile.TemporaryDirectory(prefix="delvirk-repro-") as tmp:
        first, second = os.path.join(tmp, "one"), os.path.join(tmp, "second-build")
        for build in (first, second):
            configure_and_build(a, build, targets=("gamedir", "icons"))
        one, two = data_files(first), data_files(second)
        expect(set(one) == set(two), "the builds made different files: %s" % sorted(set(one) ^ set(two)))
        differ = sorted(name for name in one if one[name] != two[name])
        expect(not differ, "differ between two clean builds: %s" % differ)
        expect(len(one) > 20, "too few data files compared: %s" % sorted(one))


def case_screenshots(a):
    """The screenshots kept for the AppStream file are what the build draws now."""
    with tempfile.TemporaryDirectory(prefix="delvirk-shots-") as tmp:
        kept = os.path.join(a.source, "dist", "screenshots")
        names = sorted(os.listdir(kept))
        expect(names, "no screenshots kept in dist/screenshots")
        screens = [os.path.join(a.source, "assets", "content", "screens", n[:-4]) for n in names]
        r = run([sys.executable, os.path.join(a.source, "tools", "mkart", "mkshot.py")] + screens
                + ["--scale", "2", "--out", tmp])
        expect(r.returncode == 0, "mkshot failed: %s" % r.stderr.decode())
        for name in names:
            with open(os.path.join(kept, name), "rb") as f, open(os.path.join(tmp, name), "rb") as g:
                expect(f.read() == g.read(), "dist/screenshots/%s is not what the build draws: "
                       "cmake --build BUILD --target screenshots" % name)


def case_system_freepats(a):
    """DELVIRK_SYSTEM_FREEPATS=ON ships no patches.dat; the game finds the
    system's freepats beside its program, in the build tree and installed, and
    plays its music with them (the audio case, from that build)."""
    with tempfile.TemporaryDirectory(prefix="delvirk-freepats-") as tmp:
        build, prefix = os.path.join(tmp, "build"), os.path.join(tmp, "prefix")
        configure_and_build(a, build, "-DDELVIRK_SYSTEM_FREEPATS=ON")
        expect(not os.path.exists(os.path.join(build, "game", "patches.dat")), "a patches.dat was made")
        with open(os.path.join(build, "game", "dat", "manifest")) as f:
            expect("patches.dat" not in f.read(), "the manifest names patches.dat")
        r = run(["cmake", "--install", build, "--prefix", prefix], timeout=120)
        expect(r.returncode == 0, "cmake --install failed: %s" % r.stderr.decode()[-600:])
        found = files_under(prefix)
        expect(not any(f.endswith("patches.dat") for f in found), "patches.dat installed")
        cfg = os.path.join(prefix, "libexec", "delvirk", "freepats", "gus.cfg")
        expect(os.path.isfile(cfg), "no freepats/gus.cfg beside the installed game")
        with open(cfg) as f:
            patches = [w[1] for w in (line.split() for line in f) if len(w) > 1 and w[1].endswith(".pat")]
        missing = [p for p in patches if not os.path.isfile(os.path.join(os.path.dirname(cfg), p))]
        expect(patches and not missing, "the installed configuration names missing patches: %s" % missing[:5])
        r = run([sys.executable, os.path.join(a.source, "tests", "e2e", "audio_cases.py"), "--build", build,
                 "--vga", "1", "music-on"], timeout=300)
        if r.returncode == SKIP_CODE:
            raise Skip(r.stdout.decode().strip())
        expect(r.returncode == 0, "no music with the system's freepats: %s" % (r.stdout + r.stderr).decode()[-800:])


ROCK = "#" * 40


def designer_screen(name="Round the Wall", limit="20", first_rows=("#@:#X", "#::#:", "#:*::")):
    """A small screen of the designer's own: the given rows padded with rock."""
    rows = [r.ljust(40, "#") for r in first_rows] + [ROCK] * (16 - len(first_rows))
    return "\n".join(rows + [name, limit]) + "\n"


def tool_env(prefix, home):
    """What a user has: the installed bin/ on PATH, a fresh HOME, none of the
    game's variables."""
    return environment(HOME=home, PATH=os.path.join(prefix, "bin") + ":/usr/bin:/bin", XDG_CONFIG_HOME=None)


def case_tool_options(a):
    """Every installed tool answers --help and --version on standard output
    with status 0, takes --opt=value as --opt value, ends its options at --
    (a file whose name starts with '-'), and reports an unknown option or a
    missing value in one line, with its usage, status 2."""
    with tempfile.TemporaryDirectory(prefix="delvirk-options-") as tmp:
        work = os.path.join(tmp, "work")
        os.makedirs(os.path.join(work, "set"))
        os.makedirs(os.path.join(work, "kept"))
        for path in ("-mylevel.txt", "set/screen.1"):
            with open(os.path.join(work, path), "w") as f:
                f.write(designer_screen())
        with open(os.path.join(work, "kept", "path.1"), "w") as f:
            f.write("jjlllkk)")
        env = tool_env(a.prefix, os.path.join(tmp, "home"))

        def tool(*args):
            return run(list(args), env=env, cwd=work, timeout=120)

        programs = ["delvirk"] + a.tools
        for name in programs:
            r = tool(name, "--version")
            expect(r.returncode == 0 and r.stdout.decode() == "%s 4.00\n" % name and not r.stderr,
                   "%s --version: status %d, %r %r" % (name, r.returncode, r.stdout, r.stderr))
            r = tool(name, "--help")
            expect(r.returncode == 0 and b"usage" in r.stdout.lower() and not r.stderr,
                   "%s --help: status %d, %r" % (name, r.returncode, r.stderr))
        for name in a.tools:
            for args, what in (([name, "--bogus", "-mylevel.txt"], "unknown option"),
                               ([name, "-mylevel.txt", "--out" if name == "delvirk-shot" else "--solutions"],
                                "missing value")):
                r = tool(*args)
                err = r.stderr.decode()
                expect(r.returncode == 2 and not r.stdout and err.startswith(name + ": ")
                       and "usage: " + name in err, "%s (%s): status %d, %r %r"
                       % (" ".join(args), what, r.returncode, r.stdout, err))

        # tool | arguments with --opt=value and -- | status | what standard output holds
        table = [
            (["delvirk-check", "--", "-mylevel.txt"], 0, "1 files, 0 problems\n"),
            (["delvirk-replay", "--keys=j2 l3 k2", "--limit=30", "--", "-mylevel.txt"], 0, "outcome: completed\n"),
            (["delvirk-replay", "--check=set", "--solutions=kept"], 0, "1 screens, 1 completed"),
            (["delvirk-solve", "--seconds=10", "--max-states=100000", "--", "-mylevel.txt"], 0, "proven: shortest"),
            (["delvirk-solve", "--forbid=bomb-blast,teleport", "--seconds=10", "--", "-mylevel.txt"], 0,
             "forbidden: bomb-blast teleport\n"),
            (["delvirk-report", "--events", "--", "-mylevel.txt", "kept/path.1"], 0, "end: completed\n"),
            (["delvirk-report", "--seconds=1", "--solutions=kept", "set"], 0, "| 1 | Round the Wall |"),
            (["delvirk-shot", "--scale=2", "--out=shots", "--", "-mylevel.txt"], 0, "shots/-mylevel.txt.png\n"),
        ]
        for args, status, wanted in table:
            if args[0] not in a.tools:
                continue
            r = tool(*args)
            out = r.stdout.decode()
            expect(r.returncode == status and wanted in out, "%s: status %d, %r %r"
                   % (" ".join(args), r.returncode, out[-400:], r.stderr.decode()[-400:]))
        expect(png_size(os.path.join(work, "shots", "-mylevel.txt.png")) == (1280, 512),
               "delvirk-shot --scale=2 drew no 1280 x 512 picture")


def case_designer(a):
    """The guide's workflow for a new screen, from an installation of its own
    in a fresh prefix, with a fresh HOME, a working folder outside the source
    tree and only the installed programs and pages: draw, check, bots, solve,
    set the limit, keep the solution in a set of one's own, play it back,
    trace it, read the set and draw it."""
    need("man")
    with tempfile.TemporaryDirectory(prefix="delvirk-designer-") as tmp:
        prefix, home, work = (os.path.join(tmp, n) for n in ("prefix", "home", "work"))
        r = run(["cmake", "--install", a.build, "--prefix", prefix], timeout=120)
        expect(r.returncode == 0, "cmake --install failed: %s" % r.stderr.decode()[-600:])
        for d in (home, work):
            os.makedirs(d)
        env = tool_env(prefix, home)
        env["MANPATH"] = os.path.join(prefix, "share", "man")

        def step(what, args, status=0):
            r = run(args, env=env, cwd=work, timeout=300)
            out = r.stdout.decode()
            expect(r.returncode == status, "step %s (%s): status %d\n%s%s"
                   % (what, " ".join(args), r.returncode, out[-600:], r.stderr.decode()[-600:]))
            return out

        # 1. Draw it, starting from a copy of an installed screen's form.
        installed = os.path.join(prefix, DATA, "screens", "screen.1")
        with open(installed) as f:
            expect(len(f.read().splitlines()[0]) == 40, "the installed screen.1 has no 40-symbol first row")
        level = designer_screen("Round the Wall", "", ("#@:#X", "#::#:", "#O*::"))
        level = level[:-1]  # no limit line yet
        with open(os.path.join(work, "mylevel.txt"), "w") as f:
            f.write(level)
        # 2. Check it.
        expect("1 files, 0 problems" in step("check", ["delvirk-check", "mylevel.txt"]), "the check found problems")
        # 3. The planless players (an open screen: they walk it, and the tool says it needs no plan).
        out = step("bots", ["delvirk-solve", "--bots", "mylevel.txt"], status=1)
        expect("verdict: a planless player completes it" in out, "no verdict from the bots: %r" % out)
        # 4. Solve it for par.
        out = step("solve", ["delvirk-solve", "--seconds", "20", "--out", "mylevel.sol", "mylevel.txt"])
        expect("proven: shortest" in out and "length: 7 keys, 7 moves" in out, "the solver: %r" % out)
        # 5. The limit from the moves, and solved again.
        with open(os.path.join(work, "mylevel.txt"), "a") as f:
            f.write("9\n")
        expect("1 files, 0 problems" in step("check with limit", ["delvirk-check", "mylevel.txt"]), "limit")
        step("solve again", ["delvirk-solve", "--seconds", "20", "mylevel.txt"])
        # 6. Keep the solution in a set of one's own.
        os.makedirs(os.path.join(work, "myset", "solu"))
        shutil.copy(os.path.join(work, "mylevel.txt"), os.path.join(work, "myset", "screen.1"))
        shutil.copy(os.path.join(work, "mylevel.sol"), os.path.join(work, "myset", "solu", "path.1"))
        with open(os.path.join(work, "myset", "solu", "ideas.txt"), "w") as f:
            f.write("1\tgo round the wall\n")
        out = step("replay --check", ["delvirk-replay", "--check", "myset"])
        expect("1 screens, 1 completed, 0 failed" in out, "replay --check: %r" % out)
        # 7. Trace it.
        out = step("events", ["delvirk-report", "--events", "myset/screen.1", "myset/solu/path.1"])
        expect("end: completed" in out, "the trace: %r" % out)
        # 8. Read the set beside the installed standard set.
        out = step("report", ["delvirk-report", "myset", "--seconds", "2", "--also",
                              os.path.join(prefix, DATA, "screens")])
        expect("| 1 | Round the Wall | go round the wall |" in out, "the set report: %r" % out[:600])
        # The pictures and the pages.
        out = step("shot", ["delvirk-shot", "myset/screen.1", "--out", "shots", "--scale", "2"])
        expect(png_size(os.path.join(work, "shots", "screen.1.png")) == (1280, 512), "no picture")
        for page in ("delvirk-check", "delvirk-solve", "delvirk-replay", "delvirk-report", "delvirk-shot"):
            out = step("man " + page, ["man", "-P", "cat", page])
            expect("SYNOPSIS" in out, "man %s shows no page" % page)
        # Nothing was written outside the working folder but the game's HOME.
        expect(os.listdir(home) == [] or all(n.startswith(".") for n in os.listdir(home)),
               "the tools wrote into HOME: %s" % os.listdir(home))


CASES = {"packager-layout": case_packager_layout, "reproducible": case_reproducible,
         "screenshots": case_screenshots, "system-freepats": case_system_freepats, "tree": case_tree, "pages": case_pages, "launcher": case_launcher, "player-files": case_player_files,
         "planted": case_planted, "tool-options": case_tool_options,
         "designer": case_designer}


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--build", required=True)
    p.add_argument("--prefix", required=True)
    p.add_argument("--tools", default="delvirk-replay", help="the installed tools, separated by ;")
    p.add_argument("case", choices=sorted(CASES))
    a = p.parse_args()
    a.build = os.path.abspath(a.build)
    a.prefix = os.path.abspath(a.prefix)
    a.source = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    a.tools = [t for t in a.tools.split(";") if t]
    try:
        CASES[a.case](a)
    except Skip as e:
        print("SKIPPED: %s" % e)
        return SKIP_CODE
    except (Failure, OSError, subprocess.SubprocessError) as e:
        print("FAILED: %s" % e)
        return 1
    print("passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
