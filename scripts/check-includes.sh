#!/usr/bin/env bash
# Checks that every #include "folder/file" between the folders of src/ points
# one way, down this order (a folder may include itself and the folders below it):
#
#   platform < config < screen < engine < play < headless, ui < shell
#
# headless/ and ui/ are the two presentations behind engine/present.h: neither
# includes the other, and nothing but the shell's main.cpp (the game) includes
# ui/. Prints every include that breaks the order and exits 1, else exits 0.
set -euo pipefail
src="${1:-$(cd "$(dirname "$0")/.." && pwd)/src}"

declare -A allowed=(
  [platform]="platform"
  [config]="config platform"
  [screen]="screen config platform"
  [engine]="engine screen config platform"
  [play]="play engine screen config platform"
  [headless]="headless engine screen config platform"
  [ui]="ui engine screen config platform"
  [shell]="shell play engine screen config platform"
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
if [[ $bad -eq 0 ]]; then echo "include order: every include between the folders points one way"; fi
exit $bad
