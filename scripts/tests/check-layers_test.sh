#!/usr/bin/env bash
# scripts/check-layers.sh on small trees: a tree whose includes point down
# passes; an include of a higher layer's header, and a source outside every
# layer, fail and are named. Tests may include any layer.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
tmp=$(mktemp -d "${STAVORA_TEST_TMP:-/tmp}/check-layers.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
mk() { mkdir -p "$tmp/$1" && rm -f "$tmp/$1"/*.h "$tmp/$1"/*.cpp; }
write() { mkdir -p "$(dirname "$tmp/$1")" && printf '%s\n' "$2" >"$tmp/$1"; }
fail=0
expect() {  # expect <0|1> <text the output must hold> <name>
  local out rc=0
  out=$(bash "$here/check-layers.sh" "$tmp" 2>&1) || rc=$?
  if [ "$rc" -ne "$1" ] || ! grep -qF -- "$2" <<<"$out"; then
    echo "FAIL $3: exit $rc, output:"; echo "$out"; fail=1
  else
    echo "ok   $3"
  fi
}
mk foundation; mk geometry/curve; mk host
write foundation/Vec.h '#pragma once'
write geometry/curve/Seg.h '#include "foundation/Vec.h"
#include <vector>'
write host/Scene.cpp '#include "geometry/curve/Seg.h"'
write geometry/curve/tests/Seg_test.cpp '#include "host/Scene.h"'
write host/Scene.h '#pragma once'
expect 0 "every include points down" "downward includes pass"
write geometry/curve/Draw.cpp '#include "foundation/Vec.h"
  #  include "host/Scene.h"'
expect 1 'geometry/curve/Draw.cpp:2: includes host/Scene.h (host is above geometry/curve)' "an upward include fails"
rm "$tmp/geometry/curve/Draw.cpp"
write stray/Thing.cpp '#include "foundation/Vec.h"'
expect 1 "stray/Thing.cpp: not in any layer" "a source outside the layers fails"
exit $fail
