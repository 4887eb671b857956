#!/usr/bin/env bash
# The benchmarks on a fresh Debian machine: installs what is missing (the
# benchmark library, and the comparison library's development packages that
# the archive offers), builds every benchmark in Release without sanitizers,
# runs each one briefly and ends with one table of our time against the
# comparison library's. Arguments go to every benchmark (for example
# --benchmark_filter=Project). Each step prints its wall and CPU time.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/steps.sh"

install_comparison() {
  local sudo="" p
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  # The visualization package carries a collection header the modelling headers include.
  local want=(libocct-foundation-dev libocct-modeling-data-dev libocct-modeling-algorithms-dev
    libocct-visualization-dev libocct-data-exchange-dev libpolyclipping-dev libgeos-dev libcgal-dev)
  local missing=() have=()
  for p in "${want[@]}"; do
    dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
  done
  [ ${#missing[@]} -gt 0 ] || return 0
  $sudo apt-get update -qq
  for p in "${missing[@]}"; do
    if apt-cache show "$p" >/dev/null 2>&1; then
      have+=("$p")
    else
      echo "bench: $p is not in the archive; its comparisons are left out"
    fi
  done
  [ ${#have[@]} -gt 0 ] || return 0
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${have[@]}"
}

step "install" bash "$root/scripts/install-deps.sh"
step "install (comparison library)" install_comparison

build=${STAVORA_BENCH_BUILD:-$root/build/bench}
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1 CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-5G}
launcher=()
command -v ccache >/dev/null 2>&1 && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
step "configure (Release, benchmarks)" cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DSTAVORA_SANITIZE=OFF -DSTAVORA_WERROR="${STAVORA_WERROR:-OFF}" -DSTAVORA_BENCH=ON "${launcher[@]}"
targets=()
for f in "$root"/bench/*.cpp; do
  targets+=("bench_$(basename "$f" .cpp)")
done
step "build (benchmarks)" cmake --build "$build" --target "${targets[@]}" -j "${STAVORA_JOBS:-$(nproc)}"

# Each benchmark appends its ratio rows here (bench/BenchRatio.h).
ratios="$build/ratios.tsv"
: >"$ratios"
export STAVORA_BENCH_RATIOS="$ratios"
min_time=${STAVORA_BENCH_MIN_TIME:-0.05}
# Each row three times, the rows of a benchmark in random order, and the ratio of the two
# sides' medians: the machine's load and the other side's own time swing between runs.
reps=${STAVORA_BENCH_REPS:-3}
cd "$build"
for t in "${targets[@]}"; do
  echo "== $t"
  step "run $t" "$build/bench/$t" --benchmark_min_time="$min_time" --benchmark_repetitions="$reps" \
    --benchmark_enable_random_interleaving=true "$@"
done

echo
if [ -s "$ratios" ]; then
  echo "CPU time per iteration in ns (median of $reps runs); ratio = ours / theirs (below 1 is faster)"
  awk -F'\t' 'BEGIN { printf "%-14s %14s %14s %8s\n", "benchmark", "ours", "theirs", "ratio" }
              { printf "%-14s %14s %14s %8s\n", $1, $2, $3, $4 }' "$ratios"
else
  echo "No comparison ran (the comparison library was not found)."
fi
