#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Checks that every #include "folder/file" between the folders of src/ points
# one way, down this order (a folder may include itself and the folders below it):
#
#   platform < config < screen < present < engine < play < headless, ui < shell
#
# headless/ and ui/ are the two presentations behind present/present.h: neither
# includes the other, and nothing but the shell's main.cpp (the game) includes
# ui/. ui/ includes nothing of engine/ and names none of the play globals that
# screen/ and config/ declare (the grid, its name, the screen number, the
# letters, the level directory): what it draws comes through the seam's calls;
# only the options menu and the start-up and way out read the settings.
# Prints every include or name that breaks this and exits 1, else exits 0.
set -euo pipefail
src="${1:-$(cd "$(dirname "$0")/.." && pwd)/src}"

declare -A allowed=(
  [platform]="platform"
  [config]="config platform"
  [screen]="screen config platform"
  [present]="present screen config platform"
  [engine]="engine present screen config platform"
  [play]="play engine present screen config platform"
  [headless]="headless engine present screen config platform"
  [ui]="ui present screen config platform"
  [shell]="shell play engine present screen config platform"
)

bad=0
for dir in "$src"/*/; do
  folder=$(basename "$dir")
  if [[ -z "${allowed[$folder]+x}" ]]; then
    echo "src/$folder: a folder the include order does not know; add it to $(basename "$0")"
    bad=1
    continue
  fi
  while IFS=: read -r file line text; do
    target=$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"/]+)\/.*/\1/' <<<"$text")
    [[ "$target" == "$text" ]] && continue  # an include without a folder
    ok=0
    for a in ${allowed[$folder]}; do [[ "$a" == "$target" ]] && ok=1; done
    # The game's entry point is the one place that starts the library's presentation.
    [[ "$folder/$(basename "$file")" == "shell/main.cpp" && "$target" == "ui" ]] && ok=1
    if [[ $ok -eq 0 ]]; then
      echo "${file#"$src"/}:$line: $folder/ must not include $target/ ($text)"
      bad=1
    fi
  done < <(grep -Hn '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$dir"*.h "$dir"*.cpp 2>/dev/null || true)
done
while IFS=: read -r file line text; do
  code=${text%%//*}  # a comment may name them
  if grep -qE '\b(CurrentScreen|ScreenGrid|ScreenName|KeyLetters|LevelDirectory)\b' <<<"$code"; then
    echo "${file#"$src"/}:$line: ui/ reads a play global behind the seam ($text)"
    bad=1
  fi
done < <(grep -HnE '\b(CurrentScreen|ScreenGrid|ScreenName|KeyLetters|LevelDirectory)\b' "$src"/ui/*.h "$src"/ui/*.cpp 2>/dev/null || true)
# The settings are read in ui/ only by the options menu, which edits them, and
# by the start-up and the way out, which choose the display mode and write the
# settings file; everything else gets them as arguments.
while IFS=: read -r file line text; do
  code=${text%%//*}
  case "$(basename "$file")" in options.cpp | startup.cpp) continue ;; esac
  if grep -qE '\bSettings\b' <<<"$code"; then
    echo "${file#"$src"/}:$line: ui/ reads the settings behind the seam ($text)"
    bad=1
  fi
done < <(grep -HnE '\bSettings\b' "$src"/ui/*.h "$src"/ui/*.cpp 2>/dev/null || true)
if [[ $bad -eq 0 ]]; then echo "include order: every include between the folders points one way; ui/ reads no play global"; fi
exit $bad
