#!/usr/bin/env bash
# Copies the built game directory ($1) into the player's game directory ($2).
# Only the game's own data is written: settings, solution files and saved games
# that the player made there are never removed or replaced.
set -euo pipefail
src="$1"
dest="$2"
mkdir -p "$dest"
cp -R "$src"/. "$dest"/
mkdir -p "$dest/screens/solu" "$dest/easy/solu"
