#!/usr/bin/env bash
# scripts/check-layers.sh on small trees: a tree whose includes point down
# passes; an include of a higher layer's header (also from a room, a
# sub-folder of a layer), and a source outside every layer, fail and are
# named. Tests may include any layer. Tables that do not read as the tree
# fail: a top-level folder split into two runs, a nested layer listed below
# its parent.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
tmp=$(mktemp -d "${STAVORA_TEST_TMP:-/tmp}/check-layers.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
mk() { mkdir -p "$tmp/$1" && rm -f "$tmp/$1"/*.h "$tmp/$1"/*.cpp; }
write() { mkdir -p "$(dirname "$tmp/$1")" && printf '%s\n' "$2" >"$tmp/$1"; }
fail=0
table=$here/layers.txt
expect() {  # expect <0|1> <text the output must hold> <name>
  local out rc=0
  out=$(bash "$here/check-layers.sh" "$tmp" "$table" 2>&1) || rc=$?
  if [ "$rc" -ne "$1" ] || ! grep -qF -- "$2" <<<"$out"; then
    echo "FAIL $3: exit $rc, output:"; echo "$out"; fail=1
  else
    echo "ok   $3"
  fi
}
mk foundation; mk geometry/curve; mk host/adapters
write foundation/Vec.h '#pragma once'
write geometry/curve/Seg.h '#include "foundation/Vec.h"
#include <vector>'
write host/adapters/Scene.cpp '#include "geometry/curve/Seg.h"'
write geometry/curve/tests/Seg_test.cpp '#include "host/adapters/Scene.h"'
write geometry/curve/room/tests/Knot_test.cpp '#include "host/adapters/Scene.h"'
write host/adapters/Scene.h '#pragma once'
write geometry/curve/room/Knot.h '#include "foundation/Vec.h"'
expect 0 "every include points down" "downward includes pass"
write geometry/curve/Draw.cpp '#include "foundation/Vec.h"
  #  include "host/adapters/Scene.h"'
expect 1 'geometry/curve/Draw.cpp:2: includes host/adapters/Scene.h (host/adapters is above geometry/curve)' "an upward include fails"
rm "$tmp/geometry/curve/Draw.cpp"
write geometry/curve/room/Draw.cpp '#include "host/adapters/Scene.h"'
expect 1 'geometry/curve/room/Draw.cpp:1: includes host/adapters/Scene.h (host/adapters is above geometry/curve)' "an upward include from a room fails"
rm "$tmp/geometry/curve/room/Draw.cpp"
# Tables that do not read as the tree.
table=$tmp/split.txt
printf 'foundation foundation\ncurve geometry/curve\nhostadapt host/adapters\nsurface geometry/surface\n' >"$table"
expect 1 'geometry/surface: row 4 of the table, but geometry/curve ends the rows of geometry/ at row 2' "a top-level folder in two runs fails"
table=$tmp/nested.txt
printf 'foundation foundation\ncurve geometry/curve\nnested geometry/curve/room\nhostadapt host/adapters\n' >"$table"
expect 0 "every include points down" "a nested layer above its parent passes"
printf 'foundation foundation\nnested geometry/curve/room\ncurve geometry/curve\nhostadapt host/adapters\n' >"$table"
expect 1 'geometry/curve/room: row 2 of the table, inside geometry/curve of row 3' "a nested layer below its parent fails"
table=$here/layers.txt
write stray/Thing.cpp '#include "foundation/Vec.h"'
expect 1 "stray/Thing.cpp: not in any layer" "a source outside the layers fails"
exit $fail
