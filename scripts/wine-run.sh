#!/usr/bin/env bash
# Runs one Windows program under Wine, headless, in the build's own Wine
# prefix (made on first use), with the OPENGL32.dll beside the program picked
# over Wine's own. The cross build uses it as its emulator.
#   scripts/wine-run.sh program.exe [arguments...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

wine=${TARNWICK_WINE:-/usr/lib/wine/wine64}
[ -x "$wine" ] || wine=$(command -v wine64 || command -v wine || true)
if [ -z "$wine" ]; then
  echo "wine-run.sh: no wine64 found (Debian: wine64)" >&2
  exit 1
fi

export WINEPREFIX=${WINEPREFIX:-$root/build-windows/wine-prefix}
export WINEDEBUG=-all
export WINEARCH=win64
# opengl32=n: the native (beside the program) DLL first; no Mono or Gecko.
export WINEDLLOVERRIDES="opengl32=n;mscoree=;mshtml="
unset DISPLAY WAYLAND_DISPLAY

if [ ! -f "$WINEPREFIX/system.reg" ]; then
  mkdir -p "$(dirname "$WINEPREFIX")"
  # One prefix for programs started in parallel: the first one makes it.
  exec 9>"$WINEPREFIX.lock"
  flock 9
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    "$wine" wineboot -i >/dev/null 2>&1
  fi
  flock -u 9
  exec 9>&-
fi
exec "$wine" "$@"
