#!/usr/bin/env bash
# Checks that a Linux plug-in loads on the oldest systems X-Plane users run
# (Debian 11, Ubuntu 20.04): it references no glibc symbol version newer than
# GLIBC_2.31 and needs no C++ runtime (libstdc++, libgcc_s) from the system.
#   scripts/check-glibc.sh lin.xpl [highest allowed version, default 2.31]
set -euo pipefail
binary=${1:?usage: check-glibc.sh lin.xpl [version]}
allowed=${2:-2.31}

versions=$(objdump -T "$binary" | grep -oE 'GLIBC_[0-9]+(\.[0-9]+)+' | sed 's/^GLIBC_//' | sort -uV)
if [ -z "$versions" ]; then
  echo "FAIL: $binary references no glibc symbol version: not a dynamically linked Linux binary?"
  exit 1
fi
highest=$(echo "$versions" | tail -n 1)
echo "$binary: highest glibc symbol version GLIBC_$highest (allowed GLIBC_$allowed)"
if [ "$(printf '%s\n%s\n' "$highest" "$allowed" | sort -V | tail -n 1)" != "$allowed" ]; then
  echo "FAIL: $binary needs glibc $highest; these symbols need more than $allowed:"
  objdump -T "$binary" | grep -E 'GLIBC_[0-9.]+' | awk -v allowed="$allowed" '{
      match($0, /GLIBC_[0-9.]+/); v = substr($0, RSTART + 6, RLENGTH - 6)
      split(v, a, "."); split(allowed, b, ".")
      if (a[1] > b[1] || (a[1] == b[1] && a[2] + 0 > b[2] + 0)) print "  " $NF "@GLIBC_" v }' | sort -u
  exit 1
fi

runtime=$(readelf -d "$binary" | grep NEEDED | grep -oE 'lib(stdc\+\+|gcc_s)[^]]*' || true)
if [ -n "$runtime" ]; then
  echo "FAIL: $binary needs the system's C++ runtime: $runtime"
  exit 1
fi
echo "OK: $binary loads with glibc $allowed or newer and brings its own C++ runtime."
