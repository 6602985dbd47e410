#!/usr/bin/env bash
# Sets up everything (packages, the build, an installation) and starts the game
# through its installed launcher. The game is installed into $DELVIRK_PREFIX, by
# default ~/.local: the launcher ~/.local/bin/delvirk, a menu entry and icon, the
# manual pages and the data under ~/.local/share/delvirk. The launcher keeps the
# player's settings, solutions and saved games in the player's own game
# directory: $DELVIRK_HOME, else $XDG_DATA_HOME/delvirk, else ~/.local/share/delvirk.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
prefix="${DELVIRK_PREFIX:-$HOME/.local}"
"$here/scripts/install-deps.sh"
"$here/scripts/build.sh" "$here/build"
cmake --install "$here/build" --prefix "$prefix" >/dev/null
exec "$prefix/bin/delvirk" "$@"
