// SPDX-License-Identifier: GPL-2.0-or-later
// explorer.h: the explorer's move into the target cell.
#pragma once

// Applies the turn's key to Game.targetX/targetY. Returns 1 when the screen was
// completed (play_screen then returns the completed outcome), else 0.
int move_explorer(void);
