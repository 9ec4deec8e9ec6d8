#!/usr/bin/env bash
# The main job: builds what tarnwick-play needs (the plug-in, the simulated
# host, the tool and the sample flights) and plays the given flight files, or
# every sample flight of the build when none is given. The outputs go to a
# folder per flight under the current folder.
#
#   scripts/run.sh [FLIGHT...]     (options of tarnwick-play may come first)
set -euo pipefail
here=$(pwd)
repo=$(cd "$(dirname "$0")/.." && pwd)
"$repo/scripts/install-deps.sh" main-job
cmake -S "$repo" -B "$repo/build" -G Ninja >/dev/null
cmake --build "$repo/build" -j "$(nproc)" --target main-job

cd "$here"
flights=()
for argument in "$@"; do
  case "$argument" in
    -*) ;;
    *) flights+=("$argument") ;;
  esac
done
if [ ${#flights[@]} -eq 0 ]; then
  shopt -s nullglob
  samples=("$repo"/build/Tarnwick/*.frd)
  if [ ${#samples[@]} -eq 0 ]; then
    echo "run.sh: the build made no sample flight" >&2
    exit 2
  fi
  set -- "$@" "${samples[@]}"
fi
exec "$repo/build/bin/tarnwick-play" "$@"
