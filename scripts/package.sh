#!/usr/bin/env bash
# Writes dist/Tarnwick-<version>.zip: the fat plug-in folder ready to copy into
# X-Plane's Resources/plugins/, holding
#   Tarnwick/64/lin.xpl    the release plug-in for Linux (built on Debian 11)
#   Tarnwick/64/win.xpl    the plug-in for 64-bit Windows (MinGW-w64)
#   Tarnwick/*.frd         the sample flights, with their notices
#   Tarnwick/user-guide.md the user guide
# The version is CMake's project version. Builds what is missing first.
set -euo pipefail
cd "$(dirname "$0")/.."

# The normal build: the version, the sample flights and their notices.
cmake -S . -B build -G Ninja >/dev/null
cmake --build build -j "$(nproc)"
version=$(sed -n 's/^#define TARNWICK_VERSION "\(.*\)"$/\1/p' build/generated/tarnwick/version.h)
if [ -z "$version" ]; then
  echo "package.sh: no version in build/generated/tarnwick/version.h" >&2
  exit 1
fi

# The Windows plug-in, in whichever configuration the Windows build has.
if [ -f build-windows/CMakeCache.txt ]; then
  cmake --build build-windows -j "$(nproc)" --target tarnwick_plugin
else
  scripts/build-windows.sh
fi
# The release Linux plug-in, made and checked on Debian 11.
scripts/build-release-linux.sh
scripts/check-glibc.sh build-release/Tarnwick/64/lin.xpl
scripts/check-plugin-binary.sh build-release/Tarnwick/64/lin.xpl

staging=$(mktemp -d)
trap 'rm -rf "$staging"' EXIT
folder=$staging/Tarnwick
mkdir -p "$folder/64"
cp build-release/Tarnwick/64/lin.xpl "$folder/64/"
# The Windows build keeps debug information for its tests; users get none.
x86_64-w64-mingw32-strip --strip-debug -o "$folder/64/win.xpl" build-windows/Tarnwick/64/win.xpl
shopt -s nullglob
flights=(build/Tarnwick/*.frd)
notices=(build/Tarnwick/*NOTICE*)
shopt -u nullglob
if [ ${#flights[@]} -eq 0 ]; then
  echo "package.sh: no sample flight in build/Tarnwick" >&2
  exit 1
fi
cp "${flights[@]}" ${notices[@]+"${notices[@]}"} "$folder/"
cp docs/user-guide.md "$folder/user-guide.md"

# Written next to its place and moved there whole.
mkdir -p dist
zip_name=Tarnwick-$version.zip
partial=dist/.$zip_name.partial
rm -f "$partial"
(cd "$staging" && zip -q -X -r -9 - Tarnwick) > "$partial"
mv -f "$partial" "dist/$zip_name"
echo "Wrote dist/$zip_name ($(stat -c %s "dist/$zip_name") bytes):"
unzip -l "dist/$zip_name"
