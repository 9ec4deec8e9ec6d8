#!/usr/bin/env bash
# Checks that the tracked C++ files are formatted as .clang-format says;
# names each file that is not and exits 1. Changes nothing.
# Usage: scripts/check-format.sh [clang-format program]
set -euo pipefail
cd "$(dirname "$0")/.."
formatter=${1:-clang-format}
if ! command -v "$formatter" >/dev/null; then
  echo "FAIL: $formatter not found (Debian package clang-format)"
  exit 1
fi
mapfile -t files < <(git ls-files -- '*.cpp' '*.h' '*.cc' '*.hpp')
if "$formatter" --dry-run -Werror --style=file "${files[@]}"; then
  echo "OK: ${#files[@]} C++ files are formatted as .clang-format says."
else
  echo "FAIL: the files named above are not formatted as .clang-format says (clang-format -i FILE formats one)."
  exit 1
fi
