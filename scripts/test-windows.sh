#!/usr/bin/env bash
# Runs the Windows build under Wine: the test programs (each test in its own
# process, as on Linux) and the main job, all against win.xpl in the simulated
# host built as XPLM_64.dll, XPWidgets_64.dll and OPENGL32.dll.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=build-windows
scripts/build-windows.sh --tests

export WINEPREFIX=$root/$build/wine-prefix
wineserver=$(dirname "${TARNWICK_WINE:-/usr/lib/wine/wine64}")/wineserver
[ -x "$wineserver" ] || wineserver=$(command -v wineserver)
# The prefix first, then one Wine server for all the programs, stopped at the
# end (it serves only this build's prefix). Its session programs start with
# no terminal of ours open: a test's output pipe must close when the test ends.
start_session() { "$root/scripts/wine-run.sh" cmd /c exit 0 </dev/null >/dev/null 2>&1; }
start_session
"$wineserver" -w
"$wineserver" -p
start_session
trap '"$wineserver" -k || true' EXIT

# Tests that cannot pass under Windows, each with the reason. Not built for
# Windows at all: tarnwick-play's picture tests (no FreeType, libpng or PLplot
# for MinGW-w64, so its Windows build draws no pictures). Skipping themselves
# with their reason: the tests that need resource limits (setrlimit).
windows_exceptions=(
  # MinGW-w64's C library prints a NaN with its sign bit set as "nan"; the
  # plug-in's own "%f" text keeps glibc's "-nan" on every system.
  ValueText.MatchesLibraryOnRandomBitPatterns
  ValueText.CutsLikeSnprintfWhenTheBufferIsSmall
)
exclude=$(IFS='|'; echo "^(${windows_exceptions[*]})\$")
# The same tests left out where a test program runs all of its tests at once.
GTEST_FILTER=-$(IFS=':'; echo "${windows_exceptions[*]}")
export GTEST_FILTER

# frd.exe imports every shared sample (tests/data: GPX, KML, KMZ, IGC with
# GNSS altitude, readsb, .fdr, G1000) to the very same records, byte for
# byte, as the Linux frd of the normal build. It reads PROJ's database and
# the geoid beside itself, whatever PROJ_DATA says; without them it says so.
frd_imports_match_linux() {
  [ -f "$root/build/CMakeCache.txt" ] || cmake -S "$root" -B "$root/build" -G Ninja >/dev/null
  cmake --build "$root/build" -j "$(nproc)" --target frd >/dev/null
  local samples=frd-samples sample name part count=0
  rm -rf "$samples"
  mkdir -p "$samples"
  for sample in "$root"/tests/data/*/*; do
    case "$sample" in */NOTICE.md) continue ;; esac
    name=$(basename "$sample")
    mkdir -p "$samples/linux/$name" "$samples/windows/$name"
    "$root/build/bin/frd" import "$sample" -o "$samples/linux/$name/" >/dev/null 2>"$samples/messages" ||
      { cat "$samples/messages"; return 1; }
    PROJ_DATA='C:\nowhere' PROJ_LIB='C:\nowhere' "$root/scripts/wine-run.sh" bin/frd.exe import \
      "../tests/data/${sample#"$root"/tests/data/}" -o "$samples/windows/$name/" >/dev/null 2>"$samples/messages" ||
      { cat "$samples/messages"; return 1; }
    for part in "$samples/linux/$name"/*.frd; do
      cmp "$part" "$samples/windows/$name/$(basename "$part")"
      count=$((count + 1))
    done
    if [ "$(ls "$samples/windows/$name")" != "$(ls "$samples/linux/$name")" ]; then
      echo "FAIL: from $name frd.exe wrote $(ls "$samples/windows/$name"), frd $(ls "$samples/linux/$name")"
      return 1
    fi
    rm -rf "${samples:?}/linux/$name" "${samples:?}/windows/$name"
  done
  echo "frd.exe and frd wrote the same $count flight files from the shared samples"

  mkdir -p "$samples/alone"
  cp bin/frd.exe "$samples/alone/"
  if "$root/scripts/wine-run.sh" "$samples/alone/frd.exe" import ../tests/data/igc/olsztyn.igc \
       -o "$samples/alone/" >/dev/null 2>"$samples/messages" ||
     ! grep -q "proj.db is missing from" "$samples/messages"; then
    echo "FAIL: frd.exe without its proj folder did not say what is missing:"
    cat "$samples/messages"
    return 1
  fi
  echo "frd.exe without its proj folder says: $(tail -n 1 "$samples/messages")"
  rm -rf "$samples"
}

# The Windows jobs, each a command line run in the build folder; each must
# succeed. Under load Wine now and then fails to start a program at all (no
# output, in a hundredth of a second); a test that fails is run once more, so
# only a test that fails twice fails the run.
windows_jobs=(
  "ctest -j $(nproc) --output-on-failure --timeout 300 --repeat until-pass:2 -E \"\$exclude\""
  "$root/scripts/wine-run.sh bin/tarnwick-play.exe --quiet --out main-job --plugin Tarnwick/64/win.xpl Tarnwick/sample-circuit.frd"
  frd_imports_match_linux
)
for job in "${windows_jobs[@]}"; do
  echo "== Windows: $job"
  start=$(date +%s)
  (cd "$build" && eval "$job")
  echo "== took $(( $(date +%s) - start )) s"
done
echo "OK: the Windows tests and the main job pass under Wine against $build/Tarnwick/64/win.xpl."
