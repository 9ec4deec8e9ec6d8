#!/usr/bin/env bash
# Holds src/ to its layers: a file includes only from its own folder or from
# a lower layer. Also holds that frd (tools/frd) never includes the main
# job's code (tools/play) and that the simulated host (simhost/) never
# includes the plug-in's (src/). With a build folder, also checks that the
# core library makes no host calls (no undefined XPLM, XP or gl symbol).
# Usage: scripts/check-layers.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."

# Top to bottom. Folders on one line share a layer and may not include each other.
layers=(
  "plugin"
  "ui"
  "recording"
  "playback"
  "data host"
  "widgets"
  "base"
)

# Inside src/playback, top to bottom: the controller drives the host
# readings, the panel, the writer (with its cockpit part) and the ground
# contact, which all build on the frame, its cockpit and the ground fit, and
# the transport, which stands alone.
playback_layers=(
  "playback_controller"
  "ground_contact host_readings playback_panel simulator_writer"
  "cockpit_writer"
  "ground_fit simulator_frame transport"
  "cockpit_frame"
)

declare -A rank
for i in "${!layers[@]}"; do
  for folder in ${layers[$i]}; do rank[$folder]=$i; done
done

declare -A playback_rank
for i in "${!playback_layers[@]}"; do
  for module in ${playback_layers[$i]}; do playback_rank[$module]=$i; done
done

# The module of a path such as playback/simulator_writer.h: its file name
# without the extension.
module_of() {
  local name=${1##*/}
  echo "${name%.*}"
}

# The includes of a file, one a line.
includes_of() {
  sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]\([^">]*\)[">].*/\1/p' "$1"
}

# Whether an include of `file` names a file of `foreign` (a folder) and none
# of the folders `own...` the file may include from.
names_foreign() {
  local file=$1 included=$2 foreign=$3
  shift 3
  [ -e "$foreign/$included" ] || return 1
  [ -e "$(dirname "$file")/$included" ] && return 1
  local folder
  for folder in "$@"; do
    [ -e "$folder/$included" ] && return 1
  done
  return 0
}

failed=0
for file in $(find src -name '*.h' -o -name '*.cpp' | sort); do
  folder=${file#src/}
  folder=${folder%%/*}
  if [ -z "${rank[$folder]+set}" ]; then
    echo "FAIL: $file lies in src/$folder, which is in no layer"
    failed=1
    continue
  fi
  while IFS= read -r included; do
    target=${included%%/*}
    [ -z "${rank[$target]+set}" ] && continue  # not a folder of src/
    if [ "$target" != "$folder" ] && [ "${rank[$target]}" -le "${rank[$folder]}" ]; then
      echo "FAIL: $file includes $included from a layer not below its own"
      failed=1
    fi
    if [ "$folder" = playback ] && [ "$target" = playback ]; then
      from=$(module_of "$file")
      to=$(module_of "$included")
      if [ -z "${playback_rank[$from]+set}" ] || [ -z "${playback_rank[$to]+set}" ]; then
        echo "FAIL: $file or $included is in no layer of src/playback"
        failed=1
      elif [ "$from" != "$to" ] && [ "${playback_rank[$to]}" -le "${playback_rank[$from]}" ]; then
        echo "FAIL: $file includes $included, which is not below it inside src/playback"
        failed=1
      fi
    fi
  done < <(includes_of "$file")
done

for file in $(find tools/frd -name '*.h' -o -name '*.cpp' | sort); do
  while IFS= read -r included; do
    if [ "${included%%/*}" = play ] || names_foreign "$file" "$included" tools/play tools/frd tools src; then
      echo "FAIL: $file includes $included from tools/play: frd stands without the main job"
      failed=1
    fi
  done < <(includes_of "$file")
done

for file in $(find simhost -name '*.h' -o -name '*.cpp' | sort); do
  while IFS= read -r included; do
    if names_foreign "$file" "$included" src simhost simhost/include simhost/src sdk; then
      echo "FAIL: $file includes $included from src/: the simulated host stands without the plug-in"
      failed=1
    fi
  done < <(includes_of "$file")
done

if [ $# -ge 1 ]; then
  core=$(find "$1" -name 'libtarnwick_core.a' | head -n 1)
  if [ -z "$core" ]; then
    echo "FAIL: no libtarnwick_core.a below $1"
    failed=1
  else
    host_calls=$(nm -u "$core" | awk '{print $NF}' | grep -E '^(XPLM|XP[A-Z]|gl[A-Z])' | sort -u || true)
    if [ -n "$host_calls" ]; then
      echo "FAIL: the core library calls the host:" $host_calls
      failed=1
    fi
  fi
fi

[ "$failed" -eq 0 ] && echo "OK: the includes of src/ (and inside src/playback) run one way, frd and the simulated host include nothing of the main job and the plug-in, and the core makes no host calls."
exit "$failed"
