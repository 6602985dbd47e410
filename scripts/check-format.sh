#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Checks that the C and C++ sources (src/, tests/, tools/, bench/) are laid out
# as .clang-format says. Prints each file that is not, with the lines clang-format
# would change, and exits 1; exits 0 when every file is formatted.
#   scripts/check-format.sh          check the tree
#   scripts/check-format.sh --fix    reformat the files in place instead
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"

tool=$(command -v clang-format || command -v clang-format-14 || true)
if [[ -z "$tool" ]]; then
  echo "clang-format is not installed: run scripts/install-deps.sh" >&2
  exit 2
fi

mapfile -t files < <(git ls-files 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'tests/*.c' \
  'tools/*.cpp' 'tools/*.h' 'bench/*.cpp' 'bench/*.h')

if [[ "${1:-}" == "--fix" ]]; then
  "$tool" --style=file -i "${files[@]}"
  exit 0
fi

unformatted=0
for f in "${files[@]}"; do
  if ! diff -q "$f" <("$tool" --style=file "$f") >/dev/null; then
    echo "--- $f is not formatted:"
    diff -u "$f" <("$tool" --style=file "$f") | sed -n '3,40p' || true
    unformatted=$((unformatted + 1))
  fi
done
if [[ $unformatted -gt 0 ]]; then
  echo "$unformatted of ${#files[@]} files are not formatted (scripts/check-format.sh --fix formats them)"
  exit 1
fi
echo "all ${#files[@]} files are formatted"
