#!/usr/bin/env bash
# Fails when a tracked C++ file differs from the house style (.clang-format);
# `clang-format -i <file>` mends it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
files=()
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  while IFS= read -r -d '' f; do
    [ -f "$f" ] && files+=("$f")
  done < <(git ls-files -z -- '*.cpp' '*.h' '*.inc')
else
  while IFS= read -r -d '' f; do
    files+=("$f")
  done < <(find . -path ./build -prune -o -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.inc' \) -print0)
fi
# Several files to each run, runs side by side; any violation fails.
printf '%s\0' "${files[@]}" | xargs -0 -n 40 -P "$(nproc)" clang-format --dry-run -Werror
echo "format: ${#files[@]} files follow .clang-format"
