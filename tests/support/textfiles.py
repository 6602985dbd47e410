# SPDX-License-Identifier: GPL-2.0-or-later
"""Whole text files for the Python test scripts: written with their folders
made first, and read back."""

import os


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(text)


def read(path):
    with open(path) as f:
        return f.read()
