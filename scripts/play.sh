#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Sets up what a player needs (the packages that build and run the game, the
# game and its tools built without tests or benchmarks, an installation) and
# starts the game through its installed launcher. The game is installed into
# $DELVIRK_PREFIX, by default ~/.local: the launcher ~/.local/bin/delvirk, a
# menu entry and icon, the manual pages and the data under
# ~/.local/share/games/delvirk. The launcher keeps the player's settings,
# solutions and saved games in the player's own game directory: $DELVIRK_HOME,
# else $XDG_DATA_HOME/delvirk, else ~/.local/share/delvirk.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
prefix="${DELVIRK_PREFIX:-$HOME/.local}"
"$here/scripts/install-deps.sh" --player
"$here/scripts/build.sh" "$here/build" -DDELVIRK_TESTS=OFF -DDELVIRK_BENCH=OFF
cmake --install "$here/build" --prefix "$prefix" >/dev/null
exec "$prefix/bin/delvirk" "$@"
