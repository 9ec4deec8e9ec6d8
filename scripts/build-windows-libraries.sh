#!/usr/bin/env bash
# Builds the libraries frd.exe's readers need for MinGW-w64 (pugixml, minizip,
# nlohmann-json, PROJ with SQLite) from Debian's own source packages, in the
# versions this machine's Linux frd is built with, and prints the folder that
# holds them (include/, lib/, lib/cmake/, share/proj/ with PROJ's database
# and the EGM96 grid). zlib is Debian's MinGW-w64 package (libz-mingw-w64-dev).
#
# Built once per machine under ${XDG_CACHE_HOME:-~/.cache}/tarnwick/, in a
# folder named after the versions and this recipe, so that a change of
# either builds a new one. Only what frd needs is built: static libraries,
# PROJ without network, TIFF, programs or tests, SQLite from its single
# amalgamated file.
#   prefix=$(scripts/build-windows-libraries.sh)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
jobs=${TARNWICK_JOBS:-$(nproc)}
log() { echo "build-windows-libraries: $*" >&2; }

# The source packages, each in the version of the Linux package frd uses.
sources=()
for binary in libpugixml-dev libminizip-dev nlohmann-json3-dev libproj-dev libsqlite3-dev; do
  source=$(dpkg-query -W -f='${source:Package}=${source:Version}' "$binary" 2>/dev/null) || {
    log "$binary is not installed (scripts/install-deps.sh installs it)"
    exit 1
  }
  sources+=("$source")
done
zlib=$(dpkg-query -W -f='${source:Package}=${source:Version}' libz-mingw-w64-dev 2>/dev/null) || {
  log "libz-mingw-w64-dev is not installed (scripts/install-deps.sh installs it)"
  exit 1
}
grid=$(dpkg -L proj-data 2>/dev/null | grep '/egm96_15\.gtx$' | head -n 1 || true)
if [ -z "$grid" ]; then
  log "the EGM96 grid egm96_15.gtx of proj-data is not installed (scripts/install-deps.sh installs it)"
  exit 1
fi
compiler=$(x86_64-w64-mingw32-g++-posix -dumpfullversion)
recipe=$(cat "$0" cmake/mingw-w64.cmake | cksum | cut -d' ' -f1)
wanted="${sources[*]} $zlib mingw-w64-g++=$compiler recipe=$recipe"

cache=${XDG_CACHE_HOME:-$HOME/.cache}/tarnwick
prefix=$cache/mingw-w64-libraries-$(printf '%s' "$wanted" | cksum | cut -d' ' -f1)
stamp=$prefix/.tarnwick-libraries
if [ "$(cat "$stamp" 2>/dev/null)" = "$wanted" ]; then
  echo "$prefix"
  exit 0
fi

# One build per machine: a second clone waits for the first, then uses it.
mkdir -p "$cache"
exec 9>"$prefix.lock"
flock 9
if [ "$(cat "$stamp" 2>/dev/null)" = "$wanted" ]; then
  echo "$prefix"
  exit 0
fi
log "building ${sources[*]} for MinGW-w64 into $prefix"
started=$(date +%s)
work=$prefix.work
rm -rf "$work" "$prefix"
mkdir -p "$work/apt/lists/partial" "$work/apt/cache/archives/partial" "$work/apt/sources" "$work/src"
trap 'rm -rf "$work"' EXIT

# Source entries made from the machine's Debian entries, in an apt state of
# our own: the machine's apt configuration is left as it is.
{
  for list in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$list" ] && sed -n 's/^[[:space:]]*deb\([[:space:]].*debian.*\)$/deb-src\1/p' "$list"
  done
} > "$work/apt/sources/debian-src.list"
for list in /etc/apt/sources.list.d/*.sources; do
  [ -f "$list" ] || continue
  # deb822 stanzas, separated by blank lines: the Debian ones, as sources.
  awk 'BEGIN { RS = ""; ORS = "\n\n" }
       /(^|\n)Types:[^\n]*deb/ && /(^|\n)URIs:[^\n]*debian/ && !/(^|\n)Enabled:[[:space:]]*no/ {
         sub(/(^|\n)Types:[^\n]*/, "\nTypes: deb-src"); print }' "$list" > "$work/apt/sources/$(basename "$list")"
done
apt_options=(-q -o "Dir::Etc::SourceList=$work/apt/sources/debian-src.list" -o "Dir::Etc::SourceParts=$work/apt/sources"
  -o "Dir::State::Lists=$work/apt/lists" -o "Dir::Cache=$work/apt/cache" -o Debug::NoLocking=1
  -o APT::Sandbox::User="$(id -un)")
apt-get "${apt_options[@]}" update >&2
(cd "$work/src" && apt-get "${apt_options[@]}" source --download-only "${sources[@]}" >&2)
for dsc in "$work"/src/*.dsc; do
  (cd "$work/src" && dpkg-source -x "$dsc" >&2)
done
source_folder() { find "$work/src" -mindepth 1 -maxdepth 1 -type d -name "$1-*" | head -n 1; }

cross=(-G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" "-DTARNWICK_WINDOWS_LIBRARIES=$prefix"
  -DCMAKE_BUILD_TYPE=Release "-DCMAKE_INSTALL_PREFIX=$prefix" -DBUILD_SHARED_LIBS=OFF -DBUILD_TESTING=OFF)
cmake_install() {
  local name=$1
  shift
  cmake -S "$(source_folder "$name")" -B "$work/build-$name" "${cross[@]}" "$@" >&2
  cmake --build "$work/build-$name" -j "$jobs" >&2
  cmake --install "$work/build-$name" >&2
}
cc=x86_64-w64-mingw32-gcc-posix

cmake_install pugixml -DPUGIXML_BUILD_TESTS=OFF
cmake_install nlohmann-json3 -DJSON_BuildTests=OFF -DJSON_Install=ON

# minizip: the zip and unzip sources, over MinGW-w64's zlib.
minizip=$(source_folder minizip)
mkdir -p "$work/build-minizip" "$prefix/include/minizip" "$prefix/lib"
for file in ioapi unzip zip; do
  "$cc" -O2 -c "$minizip/$file.c" -o "$work/build-minizip/$file.o" >&2
done
x86_64-w64-mingw32-ar rcs "$prefix/lib/libminizip.a" "$work"/build-minizip/*.o
cp "$minizip"/{ioapi.h,unzip.h,zip.h} "$prefix/include/minizip/"

# SQLite: its single amalgamated file, made by its own build on this machine.
sqlite=$(source_folder sqlite3)
mkdir -p "$work/build-sqlite"
(cd "$work/build-sqlite" && "$sqlite/configure" --disable-tcl --disable-readline >&2 && make sqlite3.c >&2)
"$cc" -O2 -DSQLITE_OMIT_LOAD_EXTENSION=1 -DSQLITE_THREADSAFE=1 -c "$work/build-sqlite/sqlite3.c" \
  -o "$work/build-sqlite/sqlite3.o" >&2
x86_64-w64-mingw32-ar rcs "$prefix/lib/libsqlite3.a" "$work/build-sqlite/sqlite3.o"
cp "$work/build-sqlite"/{sqlite3.h,sqlite3ext.h} "$prefix/include/"

# PROJ: the library and its database (made with this machine's sqlite3).
cmake_install proj -DENABLE_CURL=OFF -DENABLE_TIFF=OFF -DBUILD_APPS=OFF -DBUILD_PROJSYNC=OFF \
  -DNLOHMANN_JSON_ORIGIN=external "-DSQLITE3_INCLUDE_DIR=$prefix/include" "-DSQLITE3_LIBRARY=$prefix/lib/libsqlite3.a" \
  "-DEXE_SQLITE3=$(command -v sqlite3)"
cp "$grid" "$prefix/share/proj/"

echo "$wanted" > "$stamp"
log "built in $(( $(date +%s) - started )) s"
echo "$prefix"
