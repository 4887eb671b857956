#!/usr/bin/env bash
# The main job on a fresh Debian machine: installs what is missing, builds the
# plug-in module and the headless host (Release), and runs the sample script.
# Extra arguments name other scripts to run after the sample; the job fails at
# the first script that fails. STAVORA_WERROR=ON makes warnings errors.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/steps.sh"
step "install" bash "$root/scripts/install-deps.sh"
build=${STAVORA_RUN_BUILD:-$root/build/run}
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1 CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-5G}
launcher=()
command -v ccache >/dev/null 2>&1 && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
step "configure (Release)" cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DSTAVORA_SANITIZE=OFF -DSTAVORA_WERROR="${STAVORA_WERROR:-OFF}" -DSTAVORA_BENCH=OFF "${launcher[@]}"
step "build (Release module and host)" \
  cmake --build "$build" --target kemdo_2025 headless_host -j "${STAVORA_JOBS:-$(nproc)}"
# Scripts name their settings folders relative to the checkout.
cd "$root"
for script in "$root/headless_host/scripts/sample.txt" "$@"; do
  echo "== $script"
  step "run $(basename "$script")" "$build/headless_host/headless_host" "$build/kemdo_2025.so" "$script"
done
