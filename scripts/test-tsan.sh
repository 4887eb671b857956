#!/usr/bin/env bash
# Builds the tests of the threaded snap evaluation with ThreadSanitizer in
# build/tsan and runs them with four and more workers forced: the worker
# split, the two snap passes over random models, the snap buffers that run
# them, and the model write and read on the pool (one test program of their files,
# over the layers up to the tool framework, unoptimised: the tests take
# seconds, the build was most of the step at -O1; each library and the test
# program are one unity batch, as in scripts/test.sh). Any report fails.
# scripts/test.sh runs it last.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/steps.sh"
build=${STAVORA_TSAN_BUILD:-$root/build/tsan}
jobs=${STAVORA_JOBS:-$(nproc)}
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1 CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-5G}
step "configure (thread sanitizer)" cmake -S "$root" -B "$build" -G Ninja \
  -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O0 -g1" \
  -DCMAKE_CXX_COMPILER_LAUNCHER=ccache \
  -DSTAVORA_TSAN=ON -DSTAVORA_WERROR=ON -DSTAVORA_BENCH=OFF \
  -DSTAVORA_UNITY_BATCH_SIZE=64 -DSTAVORA_UNITY_TEST_BATCH_SIZE=64
step "build (thread sanitizer)" cmake --build "$build" -j "$jobs" --target tsan_tests
export TSAN_OPTIONS=halt_on_error=1:exitcode=66:second_deadlock_stack=1
step "tests (thread sanitizer)" "$build/tsan_tests" --gtest_brief=1 \
  --gtest_filter="WorkerSplit.*:Threads.*:SnapPasses.*:SnapNurbs.*:NurbsSnapBuff.*:FocusBuff.*:NurbsWrite.*:NurbsReadPool.*"
