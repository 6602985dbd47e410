#!/usr/bin/env bash
# Copies the built game directory ($1) into the player's game directory ($2).
# Only the game's own data is written: settings, solution files and saved games
# that the player made there are never removed or replaced, even when a game
# was played inside the build's own game directory.
set -euo pipefail
src="$1"
dest="$2"
mkdir -p "$dest"
tar -C "$src" --exclude=./delvallg.ini --exclude='./screens/solu/*' --exclude='./easy/solu/*' -cf - . \
  | tar -C "$dest" -xf -
mkdir -p "$dest/screens/solu" "$dest/easy/solu"
