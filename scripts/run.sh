#!/usr/bin/env bash
# The main job on a fresh Debian machine: installs what is missing, builds the
# plug-in module, the headless host and the viewer (Release), and runs the
# sample script,
# the modelling session, the UCS session (the UCS Magnet and UCS face
# tools), the primitive tools', the drawing and the solids sessions, then the sessions over the test module, which adds its test tools
# to the module's commands (snapping, point, chain, vector and angle
# sketchers, edge tool, dragging, segment and profile tools), and the
# sessions of the two old polygon-type modules. After the VR
# send session the viewer's reader reads what it sent and compares the counts;
# the VR session then starts the viewer itself on the headless OpenXR runtime
# and the eyes' PNG pictures are checked.
# Extra arguments name other scripts to run
# after them; the job fails at the first script that fails. Every OBJ file a
# script writes is read back with assimp, and the job fails when its vertex
# and face counts differ from those the host printed, or when an OBJ file
# the script marks as solid ("# solid" on the line before its "obj") does
# not close. STAVORA_WERROR=ON makes
# warnings errors. The build uses clang++-14 (STAVORA_CXX names another), so
# that CI keeps both compilers honest: the sanitizer tests build with g++.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/steps.sh"
step "install" bash "$root/scripts/install-deps.sh" run
build=${STAVORA_RUN_BUILD:-$root/build/run}
cxx=${STAVORA_CXX:-clang++-14}
# A build folder set up for another compiler starts afresh.
if [ -f "$build/CMakeCache.txt" ]; then
  cached=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$build/CMakeCache.txt")
  [ "$(basename "${cached:-none}")" = "$(basename "$cxx")" ] || rm -rf "$build"
fi
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1 CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-5G}
launcher=()
command -v ccache >/dev/null 2>&1 && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
# One unity batch per library, as in the sanitizer build (scripts/test.sh).
step "configure (Release, $cxx)" cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CXX_COMPILER="$cxx" -DSTAVORA_SANITIZE=OFF -DSTAVORA_WERROR="${STAVORA_WERROR:-OFF}" -DSTAVORA_BENCH=OFF \
  -DSTAVORA_UNITY_BATCH_SIZE=64 -DSTAVORA_UNITY_TEST_BATCH_SIZE=64 "${launcher[@]}"
step "build (Release module, host, viewer and layer links)" \
  cmake --build "$build" --target kemdo_2025 kemdo_test_module kemdo_dim kemdo_cur headless_host StavoraVR stavora_xrruntime layer_links \
  -j "${STAVORA_JOBS:-$(nproc)}"

# Runs one script over a module (the plug-in by default), its output shown
# and kept in the log.
run_script() {
  "$build/headless_host/headless_host" "${3:-$build/kemdo_2025.so}" "$1" | tee "$2"
}

# The OBJ files a script marks as solids: its "obj <path>" lines right
# after a "# solid" line.
solid_objs() {
  awk '/^# solid[[:space:]]*$/ { mark = 1; next } /^obj / { if (mark) print $2 } { mark = 0 }' "$1"
}

# Reads back every OBJ file the log names ("> obj <path>" then "obj: <n>
# vertices, <n> faces, <n> lines, <n> corners"): assimp's raw import counts
# every corner as a vertex and every face and two-point line as a face. An
# OBJ file the script marks as solid must close, read by its own reader
# (scripts/obj-closed.py: every edge run as often one way as the other).
check_objs() {
  local log=$1 script=${2:-} path="" line faces lines corners info av af checked=0 solids=""
  [ -n "$script" ] && solids=$(solid_objs "$script")
  while IFS= read -r line; do
    if [[ $line =~ ^\>\ obj\ (.*)$ ]]; then
      path=${BASH_REMATCH[1]}
      path=${path#\"}
      path=${path%\"}
    elif [[ $line =~ ^obj:\ [0-9]+\ vertices,\ ([0-9]+)\ faces,\ ([0-9]+)\ lines,\ ([0-9]+)\ corners ]]; then
      faces=${BASH_REMATCH[1]} lines=${BASH_REMATCH[2]} corners=${BASH_REMATCH[3]}
      if ! info=$(assimp info "$path" --raw 2>&1); then
        grep -v '%$' <<<"$info" >&2
        echo "run: assimp could not read $path" >&2
        return 1
      fi
      av=$(awk '$1 == "Vertices:" { print $2 }' <<<"$info")
      af=$(awk '$1 == "Faces:" { print $2 }' <<<"$info")
      echo "assimp: $path: $av vertices, $af faces (host: $corners corners, $((faces + lines)) faces and lines)"
      if [ "$av" != "$corners" ] || [ "$af" != "$((faces + lines))" ]; then
        echo "run: $path: assimp's counts differ from the host's" >&2
        return 1
      fi
      if grep -qxF "$path" <<<"$solids"; then
        python3 "$root/scripts/obj-closed.py" "$path" || return 1
      fi
      checked=$((checked + 1))
    fi
  done <"$log"
  echo "assimp: $checked OBJ files of $(basename "$log" .log) read back"
}

# Scripts name their settings folders and files relative to the checkout.
cd "$root"
# Sessions over the module, in order, and those of them that must write OBJ
# files.
obj_sessions=(modelling ucs drawing solids uvsurface wallsnet walls windows windoor floorroof roofs stairs stairtools railings libtools libadd transforms measure instances clones meshedit random smartedges dxf dimension oldcurve nurbsedit nurbsvault roads)
module_scripts=()
for name in sample modelling ucs primitives drawing drawpanels solids uvsurface wallsnet walls windows windoor floorroof roofs stairs stairtools railings libtools libadd transforms measure vrsend instances clones meshedit random smartedges dxf nurbsedit roads vr; do
  module_scripts+=("$root/headless_host/scripts/$name.txt")
done
# Sessions over the test module; later tools add their script here.
test_module_scripts=()
for name in snapping points chains sketchers edgtool dragging segtool profile nurbsvault; do
  test_module_scripts+=("$root/headless_host/scripts/$name.txt")
done
# Every DXF file a session exports ("file request save \"DXF Export\" ... ->
# \"<path>\"") is read back and audited by ezdxf (scripts/dxf-check.py, on
# Debian's python3, which has it).
check_dxfs() {
  local files
  files=$(sed -n 's/^file request save "DXF Export" base "[^"]*" -> "\(.*\)"$/\1/p' "$1")
  [ -z "$files" ] && return 0
  # shellcheck disable=SC2086
  /usr/bin/python3 "$root/scripts/dxf-check.py" $files
}
# Sessions over the two old polygon-type modules, each over its own.
old_module_scripts=()
for name in dimension oldcurve; do
  old_module_scripts+=("$root/headless_host/scripts/$name.txt")
done
old_module_of() {
  case "$(basename "$1")" in
    dimension.txt) echo "$build/plugins/kemdo_dim.so" ;;
    oldcurve.txt) echo "$build/plugins/kemdo_cur.so" ;;
  esac
}
# The viewer's reader after the VR send session: it reads the record the
# session left in the scene bridge into the viewer's buffers (the headless
# OpenXR runtime, lavapipe, both validation layers; small capacities for the
# CPU device) and must print the counts the session's "expect vr:" line gives,
# with no validation message.
read_vr() {
  local log=$1 out=$2 want got
  want=$(sed -n 's/^expect vr: //p' "$log")
  XR_RUNTIME_JSON="$build/vr/stavora_xrruntime.json" XR_ENABLE_API_LAYERS=XR_APILAYER_LUNARG_core_validation \
    VK_INSTANCE_LAYERS=VK_LAYER_KHRONOS_validation VK_ICD_FILENAMES="$lvp_icd" \
    "$build/vr/viewer/StavoraVR" --read-once --wait-ms 10000 --mesh-units 65536 --heads 1024 --commands 1024 \
    | tee "$out"
  got=$(sed -n 's/^received: //p' "$out")
  if grep -qE 'VUID-|Validation (Error|Warning)|VALID_(ERROR|WARNING)' "$out"; then
    echo "run: the viewer's reader printed validation messages" >&2
    return 1
  fi
  if [ -z "$want" ] || [ "$got" != "$want" ]; then
    echo "run: the viewer received \"$got\", the session sent \"$want\"" >&2
    return 1
  fi
  echo "vr: the viewer received what the session sent: $got"
}
# The VR session: "VR Send" starts the viewer beside the module (put there
# for this session only, so that the send session before leaves its record
# for the reader), which draws the building until the runtime ends the
# session after its frames; the run is bounded by a time-out that takes the
# viewer with the host. Small images keep the CPU device fast; a wide eye
# distance makes the eyes' pictures apart by pixels.
vr_frames=24
vr_shot=16
run_vr() {
  local script=$1 log=$2 pngs="$build/vr_png" rc=0
  rm -rf "$pngs" && mkdir -p "$pngs" "$build/VR"
  ln -sf "$build/vr/viewer/StavoraVR" "$build/VR/StavoraVR"
  XR_RUNTIME_JSON="$build/vr/stavora_xrruntime.json" XR_ENABLE_API_LAYERS=XR_APILAYER_LUNARG_core_validation \
    VK_INSTANCE_LAYERS=VK_LAYER_KHRONOS_validation VK_ICD_FILENAMES="$lvp_icd" \
    STAVORA_XR_RUNTIME="view0=128x128;view1=128x128;ipd=0.5;head=24,1.6,-9,180;frames=$vr_frames;shots=$vr_shot;png=$pngs" \
    STAVORA_VR_OPTIONS="--mesh-units 65536 --heads 1024 --commands 1024" \
    timeout 300 "$build/headless_host/headless_host" "$build/kemdo_2025.so" "$script" </dev/null | tee "$log" || rc=$?
  rm -f "$build/VR/StavoraVR"
  [ "$rc" = 0 ] || { echo "run: the VR session failed or timed out ($rc)" >&2; return 1; }
  check_vr_log "$log" && python3 "$root/scripts/check-vr-png.py" "$pngs/frame${vr_shot}_left.png" "$pngs/frame${vr_shot}_right.png"
}
# The viewer's console in the VR session's log: no validation message, the
# frames counted from "frame 0" to the runtime's last, the prompt reached.
check_vr_log() {
  local log=$1 first last
  if grep -qE 'VUID-|Validation (Error|Warning)|VALID_(ERROR|WARNING)' "$log"; then
    echo "run: the viewer printed validation messages" >&2
    return 1
  fi
  first=$(grep -m1 'SessionVR::RenderFrame() frame' "$log" || true)
  if [ "$first" != '✅ SessionVR::RenderFrame() frame 0 completed successfully.' ]; then
    echo "run: the viewer's first frame line is \"$first\"" >&2
    return 1
  fi
  last=$(grep -c 'SessionVR::RenderFrame() frame [0-9]* completed successfully.' "$log")
  if [ "$last" != "$vr_frames" ] || ! grep -q 'Press any key to exit' "$log"; then
    echo "run: the viewer drew $last frames of $vr_frames or did not reach its prompt" >&2
    return 1
  fi
  echo "vr: the viewer drew $last frames and ended"
}
lvp_icd=$(ls /usr/share/vulkan/icd.d/lvp_icd.*.json | head -n 1)
# A scene bridge of this run's own, removed at the end.
export STAVORA_SCENE_BRIDGE="Run$$"
trap 'rm -f /dev/shm/StavoraSceneBridge${STAVORA_SCENE_BRIDGE}_*' EXIT

# Tools save their options into the session's settings folder: every run
# starts from the defaults, as on a fresh checkout.
rm -rf "$root"/build/headless_*/settings
for script in "${module_scripts[@]}" "${test_module_scripts[@]}" "${old_module_scripts[@]}" "$@"; do
  echo "== $script"
  log="$build/$(basename "$script" .txt).log"
  module="$build/kemdo_2025.so"
  for t in "${test_module_scripts[@]}"; do
    if [ "$script" = "$t" ]; then module="$build/headless_host/kemdo_test_module.so"; fi
  done
  old=$(old_module_of "$script")
  [ -n "$old" ] && module=$old
  if [ "$(basename "$script")" = vr.txt ]; then
    step "run vr.txt with the viewer" run_vr "$script" "$log"
    continue
  fi
  step "run $(basename "$script")" run_script "$script" "$log" "$module"
  step "check OBJ files of $(basename "$script")" check_objs "$log" "$script"
  step "check DXF files of $(basename "$script")" check_dxfs "$log"
  if [ "$(basename "$script")" = vrsend.txt ]; then
    step "read the VR record with the viewer" read_vr "$log" "$build/vrread.log"
  fi
done
for name in "${obj_sessions[@]}"; do
  if ! grep -q '^obj: ' "$build/$name.log"; then
    echo "run: $name.txt wrote no OBJ file" >&2
    exit 1
  fi
done
