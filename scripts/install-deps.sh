#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Installs the Debian packages Delvirk needs: with --player only those that
# building and playing the game need (scripts/play.sh), else also everything
# the tests, the checks and the fuzzing use (scripts/test.sh).
# Idempotent: packages already present are left alone. Works as root or, for a
# normal user, through sudo.
set -euo pipefail

PLAYER=(
  # build
  build-essential cmake pkg-config python3
  liballegro4-dev
  # game data made at build time: music, patches, samples, fonts
  abcmidi freepats sox pcf2bdf xfonts-base
)
TESTS=(
  # the tests, benchmarks and the layout check
  clang-format libgtest-dev googletest libbenchmark-dev
  # the clang build and the fuzz build
  clang
  # tests: a virtual X display, key sending, screenshots, sound capture
  xvfb xdotool x11-apps x11-utils alsa-utils
  # a small window manager, for the window's frame, work area and full screen
  openbox
  libx11-dev libxtst-dev libxdamage-dev
  # tests of the installed game: the desktop files and the manual pages
  desktop-file-utils appstream groff-base man-db
)

case ${1:-} in
  --player) PACKAGES=("${PLAYER[@]}") ;;
  "") PACKAGES=("${PLAYER[@]}" "${TESTS[@]}") ;;
  *) echo "usage: install-deps.sh [--player]" >&2; exit 2 ;;
esac

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
  SUDO=()
else
  SUDO=(sudo)
fi

echo "Installing: ${missing[*]}"
"${SUDO[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
"${SUDO[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
