#!/usr/bin/env bash
# Fails on any include of a higher layer's header. The layers and their order
# come from scripts/layers.txt (the table CMakeLists.txt builds the layer
# libraries from): a source file may include headers of its own folder and of
# folders listed before it. Tests (*/tests/*), benchmarks (bench/) and the
# build's own helpers (cmake/) may use any layer and are not checked. A
# source outside every listed folder fails too, so a new folder takes its
# place in the table first.
# The table itself must read as the tree: each top-level folder is one run of
# rows, and a listed folder inside another listed one comes after it.
# Usage: check-layers.sh [<root> [<table>]]  (defaults: the checkout holding
# this script and its scripts/layers.txt)
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
table=${2:-"$(cd "$(dirname "$0")" && pwd)/layers.txt"}
table=$(cd "$(dirname "$table")" && pwd)/$(basename "$table")
cd "$root"
files=$(mktemp)
trap 'rm -f "$files"' EXIT
# The tracked files when root is a checkout of its own, else every file under it.
if [ "$(git rev-parse --show-toplevel 2>/dev/null)" = "$(pwd -P)" ]; then
  git ls-files -co --exclude-standard -- '*.cpp' '*.h' '*.inc' | while IFS= read -r f; do
    [ -f "$f" ] && echo "$f"
  done >"$files"
else
  find . -path ./build -prune -o -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.inc' \) -print |
    sed 's|^\./||' >"$files"
fi
# Every source file's quoted includes, as "<file> <line> <path>" lines after
# the list of all files (which tells the project's headers from others).
{
  sed 's/$/ 0 -/' "$files"
  grep -v -e '/tests/' -e '^bench/' -e '^cmake/' "$files" | tr '\n' '\0' |
    xargs -0 awk 'FNR == 1 { print FILENAME, 0, "+" }
      match($0, /^[ \t]*#[ \t]*include[ \t]*"[^"]+"/) {
        s = substr($0, RSTART, RLENGTH); sub(/^[^"]*"/, "", s); sub(/"$/, "", s)
        print FILENAME, FNR, s }'
} | awk -v table="$table" '
  BEGIN {
    n = 0
    while ((getline line < table) > 0) {
      if (line ~ /^[ \t]*(#|$)/) continue
      split(line, c, /[ \t]+/)
      n++; folder[n] = c[2]; pos[c[2]] = n
    }
    if (n == 0) { print "check-layers: no layers in " table > "/dev/stderr"; exit 2 }
    # Each top-level folder one run of rows.
    for (k = 1; k <= n; k++) {
      top = folder[k]; sub(/\/.*/, "", top)
      if ((top in last) && last[top] != k - 1) {
        printf "%s: row %d of the table, but %s ends the rows of %s/ at row %d (top-level folders must be one run)\n", folder[k], k, folder[last[top]], top, last[top]
        bad++
      }
      last[top] = k
    }
    # A listed folder inside another comes after it.
    for (k = 1; k <= n; k++)
      for (j = k + 1; j <= n; j++)
        if (index(folder[k], folder[j] "/") == 1) {
          printf "%s: row %d of the table, inside %s of row %d (a nested layer must lie above its parent)\n", folder[k], k, folder[j], j
          bad++
        }
  }
  # The layer folder of a path: the longest listed folder it lies in.
  function layer(p,   best, k) {
    best = ""
    for (k = 1; k <= n; k++)
      if (index(p, folder[k] "/") == 1 && length(folder[k]) > length(best)) best = folder[k]
    return best
  }
  $3 == "-" { exists[$1] = 1; next }
  $3 == "+" {
    at[$1] = layer($1)
    if (at[$1] == "") { printf "%s: not in any layer of the table\n", $1; bad++ }
    next
  }
  {
    src = $1
    if (at[src] == "" || !($3 in exists)) next   # system headers and unknown files
    to = layer($3)
    if (to != "" && pos[to] > pos[at[src]]) {
      printf "%s:%d: includes %s (%s is above %s)\n", src, $2, $3, to, at[src]
      bad++
    }
  }
  END {
    if (bad) { printf "check-layers: %d includes or files break the layer order\n", bad > "/dev/stderr"; exit 1 }
    printf "layers: %d folders, every include points down\n", n
  }'
