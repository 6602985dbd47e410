# SPDX-License-Identifier: GPL-2.0-or-later
"""The set report's Markdown table, as the tools beside delvirk-report read it."""
import re


def read_table(lines):
    """The header and {screen: (difficulty score or None, the row's cells)} of
    the first table in lines; (None, {}) when it has no difficulty column."""
    header, rows = None, {}
    for line in lines:
        if not line.startswith("|"):
            if header:
                break
            continue
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        if header is None:
            header = cells
            continue
        if set(cells[0]) <= set("-") or not cells[0].isdigit():
            continue
        score = None
        if "difficulty" in header:
            col = header.index("difficulty")
            m = re.match(r"([0-9]+(?:\.[0-9]+)?)", cells[col]) if col < len(cells) else None
            score = float(m.group(1)) if m else None
        rows[int(cells[0])] = (score, cells)
    if header is None or "difficulty" not in header:
        return None, {}
    return header, rows
