#!/usr/bin/env bash
# Builds everything and runs every test: the normal build, the build with
# address and undefined-behaviour sanitizers, the Windows cross build run
# under Wine, the release Linux plug-in built and played on Debian 11, the
# package installed and played, and a bounded fuzzing run.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh all

jobs=$(nproc)

run_suite() {
  local dir=$1
  shift
  cmake -S . -B "$dir" -G Ninja -DTARNWICK_REQUIRE_TESTS=ON "$@"
  cmake --build "$dir" -j "$jobs"
  ctest --test-dir "$dir" -j "$jobs" --output-on-failure --timeout 300
}

run_suite build
scripts/check-plugin-binary.sh build/Tarnwick/64/lin.xpl
run_suite build-sanitize -DTARNWICK_SANITIZE=ON
scripts/test-windows.sh
scripts/build-release-linux.sh
scripts/check-glibc.sh build-release/Tarnwick/64/lin.xpl
scripts/test-package.sh
if [ -x scripts/fuzz.sh ]; then
  scripts/fuzz.sh
fi
echo "All tests passed."
