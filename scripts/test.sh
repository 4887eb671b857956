#!/usr/bin/env bash
# Installs what is missing, checks the formatting, builds everything but the
# benchmarks (scripts/bench.sh builds those, in Release) with the sanitizers
# and runs all tests. Each step prints its wall and CPU time.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/steps.sh"
step "install" bash "$root/scripts/install-deps.sh"
step "format check" bash "$root/scripts/check-format.sh"
step "layer check" bash "$root/scripts/check-layers.sh"
build=${STAVORA_TEST_BUILD:-$root/build/test}
jobs=${STAVORA_JOBS:-$(nproc)}
# ccache keyed relative to the checkout, so a fresh clone elsewhere reuses the cache.
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1 CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-5G}
# Line tables only (-g1): sanitizer reports keep their files and lines, and the
# build is about a fifth cheaper than with full debug information. Every
# library and test program is one unity batch (64 files): the inline and
# template code of the shared headers is then compiled once per target, not
# once per batch (a quarter less CPU for the targets that had two batches).
step "configure (sanitizers)" cmake -S "$root" -B "$build" -G Ninja \
  -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-Og -g1" \
  -DCMAKE_CXX_COMPILER_LAUNCHER=ccache \
  -DSTAVORA_SANITIZE=ON -DSTAVORA_SHARED_TESTS=ON -DSTAVORA_WERROR=ON -DSTAVORA_BENCH=OFF \
  -DSTAVORA_UNITY_BATCH_SIZE=64 -DSTAVORA_UNITY_TEST_BATCH_SIZE=64
step "build (sanitizers)" cmake --build "$build" -j "$jobs"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cd "$build"
# The summary is kept for callers that report it last (.ci/run).
step "tests" bash -c 'set -o pipefail; ctest --output-on-failure -j "$1" --timeout 600 | tee ctest.log' _ "$jobs"
# The threaded snap evaluation under ThreadSanitizer (its own build folder;
# seconds with a warm cache, about three minutes on three cores cold).
step "thread sanitizer" bash "$root/scripts/test-tsan.sh"
