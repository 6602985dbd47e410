#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""tools/report/reorder.py on small trees of its own: what moves, what moves
with it, what stays, and the report it makes with the real delvirk-report.

  tools_reorder_cases.py REORDER.py DELVIRK_REPORT"""
import os
import subprocess
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "support"))
from textfiles import read, write  # noqa: E402

REORDER, REPORT_TOOL = sys.argv[1], sys.argv[2]
HEADER = "| N | name | idea | needs | elements | events | ending | kept | par | limit | difficulty |\n|---|---|---|---|---|---|---|---|---|---|---|\n"


def make_tree(root, scores, needs):
    """A set "s" of len(scores) screens whose files all say which screen they were."""
    ideas = ""
    rows = HEADER
    for n, score in enumerate(scores, 1):
        write(os.path.join(root, "assets/content/s/screen.%d" % n), "screen was %d\n" % n)
        write(os.path.join(root, "assets/solutions/s/path.%d" % n), "path was %d)" % n)
        note = ("\tneeds: " + needs[n]) if n in needs else ""
        ideas += "%d\tidea was %d%s\n" % (n, n, note)
        shown = "-" if score is None else "%.1f (proof 10, dead 20%% of 100, random 0/40)" % score
        rows += "| %d | name %d | | | | | | 9 | 9 | - | %s |\n" % (n, n, shown)
    write(os.path.join(root, "assets/solutions/s/ideas.txt"), ideas)
    write(os.path.join(root, "assets/content/easy/screen.1"), "other set\n")
    write(os.path.join(root, "tests/tools.cmake"), "  set(PLANLESS_FALLS_s\n    4\n    7\n  )\n  set(PLANLESS_FALLS_easy\n    4\n  )\n")
    write(os.path.join(root, "tests/ideas.cmake"), "  set(IDEA_SKIPPED_s\n  )\n  set(IDEA_STATES_s\n    4=3000\n    6=500\n  )\n")
    write(os.path.join(root, "bench/b.cpp"), '"s/screen.4"\njoin("easy", "screen.4") + "easy/path.4"\n// screen 2 and 3\n')
    write(os.path.join(root, "report.md"), rows)


def run(root, *args):
    return subprocess.run([sys.executable, REORDER, "--root", root, "--set", "s"] + list(args),
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE, universal_newlines=True)


def snapshot(root):
    out = {}
    for top, _, names in os.walk(root):
        for n in names:
            out[os.path.join(top, n)] = read(os.path.join(top, n))
    return out


class Reorder(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.root = self.tmp.name

    def tearDown(self):
        self.tmp.cleanup()

    def was(self, n):
        """(screen, solution, idea) now numbered n, by the number each one had."""
        screen = read(os.path.join(self.root, "assets/content/s/screen.%d" % n)).split()[-1]
        path = read(os.path.join(self.root, "assets/solutions/s/path.%d" % n)).rstrip(")").split()[-1]
        lines = read(os.path.join(self.root, "assets/solutions/s/ideas.txt")).splitlines()
        idea = [line.split("\t")[1].split()[-1] for line in lines if line.startswith("%d\t" % n)]
        return screen, path, idea[0] if len(idea) == 1 else idea

    def test_sorts_each_band_and_moves_everything_of_a_screen_together(self):
        # Band 6-7 holds the set's easiest screens, and they stay in it.
        make_tree(self.root, [1.0, 2.0, 3.0, 6.0, 5.0, 0.5, 0.2], {})
        stamp = os.path.getmtime(os.path.join(self.root, "report.md"))
        os.utime(os.path.join(self.root, "assets/content/s/screen.4"), (0, 0))
        after = os.path.join(self.root, "after.md")
        r = run(self.root, "--report", os.path.join(self.root, "report.md"), "--save-after", after)
        self.assertEqual(r.returncode, 0, r.stderr)
        order = [int(self.was(n)[0]) for n in range(1, 8)]
        self.assertEqual(order, [1, 2, 3, 5, 4, 7, 6])
        for n in range(1, 8):
            self.assertEqual(len(set(self.was(n))), 1, self.was(n))
        ideas = read(os.path.join(self.root, "assets/solutions/s/ideas.txt")).splitlines()
        self.assertEqual([int(line.split("\t")[0]) for line in ideas], list(range(1, 8)))
        self.assertIn("set(PLANLESS_FALLS_s\n    5\n    6\n  )\n  set(PLANLESS_FALLS_easy\n    4\n",
                      read(os.path.join(self.root, "tests/tools.cmake")))
        # A screen's own search budget goes with it.
        self.assertIn("set(IDEA_STATES_s\n    5=3000\n    7=500\n  )\n", read(os.path.join(self.root, "tests/ideas.cmake")))
        # The moved screen is newer than the build's copy of the set would be.
        self.assertGreaterEqual(os.path.getmtime(os.path.join(self.root, "assets/content/s/screen.5")), stamp - 1)
        self.assertIn('bench/b.cpp:1: screen 4 is now 5: "s/screen.4"', r.stdout)
        self.assertNotIn("bench/b.cpp:2", r.stdout)
        self.assertNotIn("bench/b.cpp:3", r.stdout)
        # Measured in the new order, the set stays as it is.
        r = run(self.root, "--report", after)
        self.assertIn("moves: none", r.stdout)
        self.assertEqual([int(self.was(n)[0]) for n in range(1, 8)], order)

    def test_the_gentle_start_moves_only_towards_fewer_needs(self):
        cases = [
            # (needs, screens 1-5 in their new order)
            ({}, [3, 2, 1, 5, 4]),
            ({3: "push-boulder", 1: "push-boulder"}, [3, 2, 1, 5, 4]),
            ({3: "push-boulder, boulder-falls"}, [1, 2, 3, 5, 4]),
            ({5: "bomb-blast, wall-broken"}, [1, 2, 3, 5, 4]),
        ]
        for needs, expected in cases:
            with self.subTest(needs=needs), tempfile.TemporaryDirectory() as root:
                self.root = root
                make_tree(root, [3.0, 2.0, 1.0, 5.0, 4.0] if 5 not in needs else [3.0, 2.0, 2.5, 5.0, 0.1], needs)
                r = run(root, "--report", os.path.join(root, "report.md"))
                self.assertEqual(r.returncode, 0, r.stderr)
                self.assertEqual([int(self.was(n)[0]) for n in range(1, 6)], expected, r.stdout)

    def test_changes_nothing_when_it_should_not(self):
        cases = [
            # (scores, extra arguments, exit status, order after)
            ([2.0, 1.0, 3.0, 6.0, 5.0, 0.5, 0.2], ["--dry-run"], 0, [1, 2, 3, 4, 5, 6, 7]),
            ([2.0, 1.0, 3.0, 6.0, None, 0.5, 0.2], [], 0, [1, 2, 3, 4, 5, 7, 6]),
        ]
        for scores, extra, status, expected in cases:
            with self.subTest(scores=scores, extra=extra), tempfile.TemporaryDirectory() as root:
                self.root = root
                make_tree(root, scores, {})
                r = run(root, "--report", os.path.join(root, "report.md"), *extra)
                self.assertEqual(r.returncode, status, r.stderr)
                self.assertEqual([int(self.was(n)[0]) for n in range(1, 8)], expected, r.stdout)
                self.assertIn("6<-7", r.stdout)
        make_tree(self.root, [2.0, 1.0], {})
        write(os.path.join(self.root, "bare.md"), "| N | name |\n|---|---|\n| 1 | a |\n")
        before = snapshot(self.root)
        for report in ("bare.md", "missing.md"):
            with self.subTest(report=report):
                r = run(self.root, "--report", os.path.join(self.root, report))
                self.assertNotEqual(r.returncode, 0)
                self.assertIn("reorder.py: ", r.stderr)
                self.assertEqual(snapshot(self.root), before)

    def test_measures_the_set_with_delvirk_report(self):
        # Two bands of one screen each.
        write(os.path.join(self.root, "assets/content/s/screen.1"), "@ *  X\n")
        write(os.path.join(self.root, "assets/solutions/s/path.1"), "lllll)")
        write(os.path.join(self.root, "assets/content/s/screen.6"), "@  * X\n")
        write(os.path.join(self.root, "assets/solutions/s/path.6"), "lllll)")
        write(os.path.join(self.root, "assets/solutions/s/ideas.txt"), "1\twalk\n6\twalk\n")
        saved = os.path.join(self.root, "measured.md")
        r = run(self.root, "--report-tool", REPORT_TOOL, "--seconds", "1", "--states", "1000", "--dry-run",
                "--save-report", saved)
        self.assertEqual(r.returncode, 0, r.stderr)
        rows = [line for line in read(saved).splitlines() if line[:3] in ("| 1", "| 6")]
        self.assertEqual(len(rows), 2, read(saved))
        self.assertRegex(rows[1], r"\| [0-9.]+ \(proof [0-9]+, detour [0-9]+ of [0-9]+, dead .*random [0-9]+/40\) \|$")
        self.assertIn("moves: none", r.stdout)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
