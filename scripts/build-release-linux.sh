#!/usr/bin/env bash
# Builds the release lin.xpl for the Linux systems X-Plane runs on: inside a
# Debian 11 (bullseye) root, so it is linked against glibc 2.31 and references
# no newer symbol version, with the C++ runtime linked in. The simulated host
# and the main job are built there too, and the main job plays the sample
# flight through the release plug-in inside that root.
#
# The root is made once with debootstrap and kept outside the clone
# (${XDG_CACHE_HOME:-~/.cache}/tarnwick/), with only g++, cmake and ninja in it.
# Result: build-release/Tarnwick/ (64/lin.xpl and the sample flight).
set -euo pipefail
cd "$(dirname "$0")/.."

suite=bullseye
mirror=${TARNWICK_DEBIAN_MIRROR:-http://deb.debian.org/debian}
packages=(g++ cmake ninja-build)
cache=${XDG_CACHE_HOME:-$HOME/.cache}/tarnwick
rootfs=$cache/$suite-root
stamp=$rootfs/.tarnwick-root
wanted="$suite ${packages[*]}"

# Making and entering the root needs root (debootstrap, chroot).
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null; then
    exec sudo "$0" "$@"
  fi
  echo "build-release-linux.sh: needs root for debootstrap and chroot (no sudo found)" >&2
  exit 1
fi

in_root() { chroot "$rootfs" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 "$@"; }

if [ "$(cat "$stamp" 2>/dev/null)" != "$wanted" ]; then
  echo "Making the Debian 11 root in $rootfs"
  rm -rf "$rootfs"
  mkdir -p "$cache"
  debootstrap --variant=minbase "$suite" "$rootfs" "$mirror"
  in_root apt-get update -q
  in_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${packages[@]}"
  in_root apt-get clean
  echo "$wanted" > "$stamp"
fi

# The sources the plug-in, the host and the tools are built from; the copy
# keeps its time stamps, so a repeated build only redoes what changed. The
# root serves every clone on the machine: each builds in a folder of its own,
# or one clone's objects would pass for another's.
clone=tarnwick-$(printf '%s' "$PWD" | cksum | cut -d' ' -f1)
work=$rootfs/$clone
mkdir -p "$work/source"
tar -cf - CMakeLists.txt cmake sdk src simhost tools | tar -xf - -C "$work/source"

in_root cmake -S "/$clone/source" -B "/$clone/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DTARNWICK_BUILD_TESTS=OFF -DTARNWICK_BUILD_SIMHOST=ON
in_root cmake --build "/$clone/build" -j "$(nproc)" --target tarnwick_plugin tarnwick-play sample_flight

echo "Playing the sample flight through the release plug-in inside the Debian 11 root"
in_root "/$clone/build/bin/tarnwick-play" --quiet --out "/$clone/main-job" \
  --plugin "/$clone/build/Tarnwick/64/lin.xpl" "/$clone/build/Tarnwick/sample-circuit.frd"

rm -rf build-release
mkdir -p build-release
cp -a "$work/build/Tarnwick" build-release/
echo "OK: build-release/Tarnwick/64/lin.xpl, built and played on Debian 11."
