#!/usr/bin/env bash
# Installs every Debian package that building, playing and testing Delvirk needs.
# Idempotent: packages already present are left alone. Works as root or, for a
# normal user, through sudo.
set -euo pipefail

PACKAGES=(
  # build
  build-essential cmake pkg-config python3 clang clang-format
  liballegro4-dev
  libgtest-dev googletest libbenchmark-dev
  # game data made at build time: music, patches, samples, fonts, pictures
  abcmidi freepats sox pcf2bdf xfonts-base imagemagick
  # tests: a virtual X display, key sending, screenshots, sound capture
  xvfb xdotool x11-apps x11-utils alsa-utils
  libx11-dev libxtst-dev libxdamage-dev
  # tests of the installed game: the desktop files and the manual pages
  desktop-file-utils appstream groff-base man-db
)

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
