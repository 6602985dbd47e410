#!/usr/bin/env bash
# Sets up everything (packages, build, the game directory) and starts the game in
# the player's own game directory, where it keeps its settings, solutions and
# saved games: $DELVIRK_HOME, or ~/.local/share/delvirk.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/install-deps.sh"
"$here/scripts/build.sh" "$here/build"
dest="${DELVIRK_HOME:-${XDG_DATA_HOME:-$HOME/.local/share}/delvirk}"
"$here/scripts/install-game-dir.sh" "$here/build/game" "$dest"
cd "$dest"
if [ -z "${DISPLAY:-}" ]; then
  echo "The game is set up in $dest, but it needs an X display to start: DISPLAY is not set." >&2
  echo "Run this command again from a desktop session (or with DISPLAY pointing at an X server)." >&2
  exit 1
fi
exec "$here/build/delvirk" "$@"
