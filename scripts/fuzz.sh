#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time.
# Fails on any crash, leak, sanitizer report or broken invariant.
# Usage: scripts/fuzz.sh [total seconds, default 60]
set -euo pipefail
cd "$(dirname "$0")/.."

total_seconds=${1:-60}
build_dir=${TARNWICK_FUZZ_BUILD_DIR:-build-fuzz}

# clang 14 and its sanitizer and fuzzer runtimes, installed when missing.
missing=()
for package in clang-14 libclang-rt-14-dev; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  $sudo_cmd apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -q "${missing[@]}"
fi

targets=(tarnwick_list_box_fuzzer tarnwick_frd_readers_fuzzer tarnwick_data_file_fuzzer)

CC=clang-14 CXX=clang++-14 cmake -S . -B "$build_dir" -G Ninja \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARNWICK_FUZZ=ON -DTARNWICK_SANITIZE=ON
cmake --build "$build_dir" -j "$(nproc)" --target "${targets[@]}"

seconds_each=$(( total_seconds / ${#targets[@]} ))
[ "$seconds_each" -lt 1 ] && seconds_each=1
for target in "${targets[@]}"; do
  corpus="$build_dir/fuzz/corpus/$target"
  artifacts="$build_dir/fuzz/artifacts/$target/"
  mkdir -p "$corpus" "$artifacts"
  seeds=()
  [ -d "fuzz/seeds/$target" ] && seeds=("fuzz/seeds/$target")
  echo "Fuzzing $target for ${seconds_each}s"
  # libFuzzer exits nonzero on a crash, a leak, a timeout or a sanitizer
  # report; set -e turns that into the script's failure.
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$build_dir/fuzz/$target" -max_total_time="$seconds_each" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$artifacts" "$corpus" "${seeds[@]}"
done
echo "Fuzzing found nothing."
