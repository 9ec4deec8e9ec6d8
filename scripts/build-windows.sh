#!/usr/bin/env bash
# Cross-builds the Windows plug-in and the tools with MinGW-w64 and checks the
# plug-in's shape: the five entry points exported, the host's DLLs imported, no
# runtime DLL needed. frd.exe's readers use libraries built once per machine
# for MinGW-w64 (scripts/build-windows-libraries.sh); frd.exe finds PROJ's
# database and the EGM96 grid in bin/proj/ beside it.
#   scripts/build-windows.sh           the plug-in only
#   scripts/build-windows.sh --tests   also the simulated host's DLLs, the test
#                                      programs and the tools, run under Wine
set -euo pipefail
cd "$(dirname "$0")/.."
options=(-DTARNWICK_BUILD_TESTS=OFF -UCMAKE_CROSSCOMPILING_EMULATOR)
if [ "${1:-}" = "--tests" ]; then
  options=(-DTARNWICK_BUILD_TESTS=ON "-DCMAKE_CROSSCOMPILING_EMULATOR=$PWD/scripts/wine-run.sh")
fi
libraries=$(scripts/build-windows-libraries.sh)
# Libraries of other versions: configured afresh, or the cache keeps the old.
if [ -f build-windows/CMakeCache.txt ] &&
   ! grep -qxF "TARNWICK_WINDOWS_LIBRARIES:UNINITIALIZED=$libraries" build-windows/CMakeCache.txt; then
  rm build-windows/CMakeCache.txt
fi
cmake -S . -B build-windows -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
  "-DTARNWICK_WINDOWS_LIBRARIES=$libraries" "${options[@]}"
cmake --build build-windows -j "$(nproc)"

binary=build-windows/Tarnwick/64/win.xpl
exports=$(x86_64-w64-mingw32-objdump -p "$binary" | sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' |
  grep -oE 'XPlugin[A-Za-z]+' | sort | tr '\n' ' ' | sed 's/ $//')
if [ "$exports" != "XPluginDisable XPluginEnable XPluginReceiveMessage XPluginStart XPluginStop" ]; then
  echo "FAIL: $binary exports [$exports]"
  exit 1
fi
imports=$(x86_64-w64-mingw32-objdump -p "$binary" | awk '/DLL Name/ {print $3}' | sort | tr '\n' ' ' | sed 's/ $//')
if [ "$imports" != "KERNEL32.dll OPENGL32.dll XPLM_64.dll XPWidgets_64.dll msvcrt.dll" ]; then
  echo "FAIL: $binary imports [$imports]"
  exit 1
fi
echo "OK: $binary exports the five entry points and imports only the system's and the host's DLLs."

# frd.exe: one file needing only Windows' own DLLs, with PROJ's database and
# the geoid beside it.
frd=build-windows/bin/frd.exe
frd_imports=$(x86_64-w64-mingw32-objdump -p "$frd" | awk '/DLL Name/ {print $3}' | sort | tr '\n' ' ' | sed 's/ $//')
for dll in $frd_imports; do
  case "$dll" in
    KERNEL32.dll | SHELL32.dll | ADVAPI32.dll | USER32.dll | ole32.dll | msvcrt.dll) ;;
    *) echo "FAIL: $frd imports $dll, which is not a Windows DLL ([$frd_imports])"; exit 1 ;;
  esac
done
for data in proj.db egm96_15.gtx; do
  [ -f "build-windows/bin/proj/$data" ] || { echo "FAIL: build-windows/bin/proj/$data is missing"; exit 1; }
done
echo "OK: $frd imports only Windows' DLLs [$frd_imports]; PROJ's database and the geoid are in build-windows/bin/proj."
