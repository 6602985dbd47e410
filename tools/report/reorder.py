#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""Puts the screens of a set in rising difficulty within each band of five.

The bands (1-5, 6-10, ...) are the set's chapters: a screen never leaves its
band, only its place inside it changes. The difficulty is the score of the set
report's difficulty column, read from a report (--report REPORT.md) or made
here by delvirk-report, one band at a time, several bands side by side. Equal
scores (as the report prints them, to a tenth) keep their present order.

The first screens of the set (1-3, --keep-start) are its gentle start: they
stay where they are when the sorted order would put there a screen that needs
more interactions (the "needs:" of its note) than the one it replaces, since a
low score on a screen that turns on two ideas does not make it a first one.

A move takes together the screen (assets/content/SET/screen.N), its kept
solution (assets/solutions/SET/path.N) and its line of ideas.txt, and rewrites
the lists of screen numbers in tests/tools.cmake and tests/ideas.cmake. Other
files of the tree that name a moved screen by number (benchmarks, end-to-end
cases, examples in the README and manual pages) are listed for a hand fix.

  reorder.py [--root DIR] [--set NAME] [--report REPORT.md] [--dry-run]

Prints the permutation (band by band, new number <- old number and score),
then what it moved and the references to fix by hand."""
import argparse
import concurrent.futures
import os
import re
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from reporttable import read_table  # noqa: E402

BAND = 5
LISTS = (("tests/tools.cmake", "PLANLESS_FALLS_"), ("tests/ideas.cmake", "IDEA_SKIPPED_"),
         ("tests/ideas.cmake", "IDEA_STATES_"))


def fail(message):
    sys.exit("reorder.py: " + message)


def report_band(tool, screens, solutions, numbers, seconds, states):
    """The report rows of some screens, made on a directory that holds only them."""
    with tempfile.TemporaryDirectory(prefix="reorder.") as tmp:
        level, sol = os.path.join(tmp, "level"), os.path.join(tmp, "solu")
        os.mkdir(level)
        os.mkdir(sol)
        for n in numbers:
            os.symlink(os.path.join(screens, "screen.%d" % n), os.path.join(level, "screen.%d" % n))
            kept = os.path.join(solutions, "path.%d" % n)
            if os.path.exists(kept):
                os.symlink(kept, os.path.join(sol, "path.%d" % n))
        ideas = os.path.join(solutions, "ideas.txt")
        if os.path.exists(ideas):
            os.symlink(ideas, os.path.join(sol, "ideas.txt"))
        cmd = [tool, level, "--solutions", sol, "--seconds", str(seconds), "--states", str(states)]
        run = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, universal_newlines=True)
        if run.returncode not in (0, 1):
            fail("%s failed (status %d): %s" % (" ".join(cmd), run.returncode, run.stderr.strip()))
        return read_table(run.stdout.splitlines())


def find_tool(root, given):
    if given:
        return given
    for build in sorted(os.listdir(root)):
        candidate = os.path.join(root, build, "delvirk-report")
        if build.startswith("build") and os.access(candidate, os.X_OK):
            return candidate
    found = shutil.which("delvirk-report")
    if not found:
        fail("no delvirk-report in a build directory of %s or on PATH: build it or give --report-tool" % root)
    return found


def needs_of(ideas_path):
    """{screen: number of interactions its note needs}."""
    needs = {}
    if not os.path.exists(ideas_path):
        return needs
    with open(ideas_path, encoding="utf-8") as f:
        for line in f:
            fields = line.rstrip("\n").split("\t")
            if fields[0].isdigit():
                names = [f[len("needs:"):] for f in fields[1:] if f.startswith("needs:")]
                needs[int(fields[0])] = len([n for n in ",".join(names).split(",") if n.strip()])
    return needs


def permutation(scores, needs, keep_start):
    """{old number: new number} for every screen, and one line of explanation per band."""
    mapping, notes = {}, []
    for first in range(1, max(scores) + 1, BAND):
        band = [n for n in range(first, first + BAND) if n in scores]
        if not band:
            continue
        if any(scores[n] is None for n in band):
            order = band
            notes.append("band %d-%d kept as it is: no score for %s" %
                         (first, first + BAND - 1, ", ".join(str(n) for n in band if scores[n] is None)))
        else:
            order = sorted(band, key=lambda n: (round(scores[n], 1), n))
            held = [p for p in range(len(band)) if band[p] <= keep_start]
            harder = [band[p] for p in held if needs.get(order[p], 0) > needs.get(band[p], 0)]
            if harder:
                fixed = [band[p] for p in held]
                rest = sorted([n for n in band if n not in fixed], key=lambda n: (round(scores[n], 1), n))
                order = fixed + rest
                notes.append("screens %s kept as the gentle start: the sorted order puts a screen needing "
                             "more interactions in place of %s" %
                             (", ".join(str(n) for n in fixed), ", ".join(str(n) for n in harder)))
        for new, old in zip(band, order):
            mapping[old] = new
    return mapping, notes


def move_files(directory, stem, mapping):
    moved = {old: new for old, new in mapping.items() if old != new}
    present = [old for old in moved if os.path.exists(os.path.join(directory, "%s.%d" % (stem, old)))]
    for old in present:
        os.rename(os.path.join(directory, "%s.%d" % (stem, old)), os.path.join(directory, ".reorder.%s.%d" % (stem, old)))
    for old in present:
        target = os.path.join(directory, "%s.%d" % (stem, moved[old]))
        os.rename(os.path.join(directory, ".reorder.%s.%d" % (stem, old)), target)
        # A rename keeps the old time, older than the build's copy of the set:
        # the moved file is new to the build.
        os.utime(target)
    return len(present)


def renumber_ideas(path, mapping):
    if not os.path.exists(path):
        return
    with open(path, encoding="utf-8") as f:
        lines = f.read().splitlines(True)
    other, numbered = [], []
    for line in lines:
        head, tab, rest = line.partition("\t")
        if head.isdigit() and tab:
            n = mapping.get(int(head), int(head))
            numbered.append((n, "%d\t%s" % (n, rest)))
        else:
            other.append(line)
    numbered.sort(key=lambda e: e[0])
    with open(path, "w", encoding="utf-8") as f:
        f.write("".join(other + [line for _, line in numbered]))


def renumber_list(path, name, mapping):
    """Rewrites the screen numbers of the cmake list `set(NAME ...)`, one entry a
    line, "N" or "N=VALUE" (the value stays with its screen); False when the file
    has no such list."""
    if not os.path.exists(path):
        return False
    with open(path, encoding="utf-8") as f:
        text = f.read()
    m = re.search(r"^([ \t]*)set\(" + re.escape(name) + r"[ \t]*\n((?:[ \t]*\d+(?:=\d+)?[ \t]*\n)*)([ \t]*)\)",
                  text, re.M)
    if not m:
        return False
    items = re.findall(r"(\d+)(=\d+)?", m.group(2))
    indent = re.match(r"[ \t]*", m.group(2)).group(0) if items else m.group(1) + "  "
    entries = sorted((mapping.get(int(n), int(n)), value) for n, value in items)
    body = "".join("%s%d%s\n" % (indent, n, value) for n, value in entries)
    text = text[:m.start(2)] + body + text[m.end(2):]
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)
    return True


def tree_files(root):
    try:
        out = subprocess.run(["git", "-C", root, "ls-files"], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                             universal_newlines=True, check=True).stdout
        return [p for p in out.splitlines() if os.path.isfile(os.path.join(root, p))]
    except (OSError, subprocess.CalledProcessError):
        files = []
        for top, dirs, names in os.walk(root):
            dirs[:] = [d for d in dirs if not d.startswith(".") and not d.startswith("build")]
            files += [os.path.relpath(os.path.join(top, n), root) for n in names]
        return files


def references(root, set_name, mapping, others):
    """(file, line number, old screen, text) for every line outside the moved files that names a moved screen."""
    moved = {old for old, new in mapping.items() if old != new}
    skip = {"assets/content/%s/" % set_name, "assets/solutions/%s/" % set_name}
    handled = {path for path, _ in LISTS}
    pattern = re.compile(r"(?:(\w+)/)?(?:screen|path)\.(\d+)\b|\b[Ss]creens? (\d+)((?:(?:, | and | to |-)\d+)*)")
    found = []
    for path in tree_files(root):
        if path in handled or any(path.startswith(s) for s in skip) or "reorder" in os.path.basename(path):
            continue
        try:
            with open(os.path.join(root, path), encoding="utf-8") as f:
                lines = f.read().splitlines()
        except (UnicodeDecodeError, OSError):
            continue
        for i, line in enumerate(lines, 1):
            if other_set_only(line, set_name, others):
                continue
            names = set()
            for m in pattern.finditer(line):
                if m.group(2):
                    if m.group(1) not in (None, set_name, "solu"):
                        continue
                    names.add(int(m.group(2)))
                else:
                    names.update(int(n) for n in re.findall(r"\d+", m.group(3) + (m.group(4) or "")))
            for n in sorted(names & moved):
                found.append((path, i, n, line.strip()))
    return found


def other_set_only(line, set_name, others):
    """A line about another set (easy/screen.4) and not this one."""
    return any(o + "/" in line or '"%s"' % o in line for o in others) and set_name + "/" not in line


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0],
                                 epilog="\n\n".join(__doc__.split("\n\n")[1:]),
                                 formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--root", default=os.path.normpath(os.path.join(here, "..", "..")),
                    help="the source tree (default: the one this script is in)")
    ap.add_argument("--set", default="screens", help="the set under assets/content (default: screens)")
    ap.add_argument("--report", help="read the scores from this set report instead of making one")
    ap.add_argument("--report-tool", help="the delvirk-report program (default: ROOT/build*/delvirk-report, then PATH)")
    ap.add_argument("--seconds", type=float, default=5,
                    help="delvirk-report's solver budget for each screen (default 5)")
    ap.add_argument("--states", type=int, default=100000, help="delvirk-report's --states (default 100000)")
    ap.add_argument("--jobs", type=int, default=6, help="bands reported side by side (default 6)")
    ap.add_argument("--keep-start", type=int, default=3, metavar="N",
                    help="the gentle start: screens 1..N (default 3), see above")
    ap.add_argument("--save-report", metavar="FILE", help="write the report table in the present order")
    ap.add_argument("--save-after", metavar="FILE", help="write the same rows renumbered in the new order")
    ap.add_argument("--dry-run", action="store_true", help="print the permutation and references, change nothing")
    a = ap.parse_args()

    screens = os.path.join(a.root, "assets", "content", a.set)
    solutions = os.path.join(a.root, "assets", "solutions", a.set)
    if not os.path.isdir(screens):
        fail("no set %s: %s is not a directory" % (a.set, screens))
    numbers = sorted(int(n[len("screen."):]) for n in os.listdir(screens)
                     if n.startswith("screen.") and n[len("screen."):].isdigit())
    if not numbers:
        fail("no screen.N in " + screens)

    if a.report:
        try:
            with open(a.report, encoding="utf-8", errors="replace") as f:
                header, rows = read_table(f)
        except OSError as e:
            fail("cannot read %s: %s" % (a.report, e.strerror))
        if header is None:
            fail("no difficulty column in " + a.report)
    else:
        tool = find_tool(a.root, a.report_tool)
        print("measured with %s --seconds %g --states %d" % (tool, a.seconds, a.states))
        bands = [[n for n in numbers if (n - 1) // BAND == b] for b in sorted({(n - 1) // BAND for n in numbers})]
        header, rows = None, {}
        with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, a.jobs)) as pool:
            for h, r in pool.map(lambda band: report_band(tool, screens, solutions, band, a.seconds, a.states), bands):
                header = header or h
                rows.update(r)
        if header is None:
            fail("delvirk-report wrote no difficulty column")

    scores = {n: rows[n][0] if n in rows else None for n in numbers}
    mapping, notes = permutation(scores, needs_of(os.path.join(solutions, "ideas.txt")), a.keep_start)

    def write_table(path, renumber):
        with open(path, "w", encoding="utf-8") as f:
            f.write("| " + " | ".join(header) + " |\n|" + "---|" * len(header) + "\n")
            for old in sorted(rows, key=lambda n: mapping.get(n, n) if renumber else n):
                cells = list(rows[old][1])
                cells[0] = str(mapping.get(old, old) if renumber else old)
                f.write("| " + " | ".join(cells) + " |\n")

    if a.save_report:
        write_table(a.save_report, False)
    if a.save_after:
        write_table(a.save_after, True)

    print("permutation of %s (new <- old, score):" % a.set)
    inverse = {new: old for old, new in mapping.items()}
    for first in range(1, numbers[-1] + 1, BAND):
        band = [n for n in range(first, first + BAND) if n in inverse]
        if band:
            cells = ["%d<-%d (%s)" % (n, inverse[n], "?" if scores[inverse[n]] is None else "%.1f" % scores[inverse[n]])
                     for n in band]
            print("  %d-%d: %s" % (first, first + BAND - 1, "  ".join(cells)))
    for note in notes:
        print("  " + note)
    moves = sorted((old, new) for old, new in mapping.items() if old != new)
    print("moves: " + (", ".join("%d->%d" % m for m in moves) if moves else "none"))

    if moves and not a.dry_run:
        moved = move_files(screens, "screen", mapping)
        kept = move_files(solutions, "path", mapping)
        renumber_ideas(os.path.join(solutions, "ideas.txt"), mapping)
        print("moved %d screens and %d kept solutions, renumbered ideas.txt" % (moved, kept))
        for path, prefix in LISTS:
            if renumber_list(os.path.join(a.root, path), prefix + a.set, mapping):
                print("rewrote %s%s in %s" % (prefix, a.set, path))
            else:
                print("no list %s%s in %s" % (prefix, a.set, path))

    others = [d for d in os.listdir(os.path.dirname(screens)) if d != a.set]
    refs = references(a.root, a.set, mapping, others)
    print("to fix by hand (%s): %d" % ("names a screen that moves" if a.dry_run else "named a screen that moved",
                                       len(refs)))
    for path, line, old, text in refs:
        print("  %s:%d: screen %d is now %d: %s" % (path, line, old, mapping[old], text[:120]))


if __name__ == "__main__":
    main()
