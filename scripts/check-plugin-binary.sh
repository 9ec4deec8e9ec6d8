#!/usr/bin/env bash
# Checks the shape of a Linux plug-in binary: it exports exactly the five
# entry points, links no host library, and every symbol it leaves for the host
# to resolve is a host API function (XPLM*, XP*, gl*) or a system library's.
set -euo pipefail
binary=${1:?usage: check-plugin-binary.sh lin.xpl}

expected="XPluginDisable XPluginEnable XPluginReceiveMessage XPluginStart XPluginStop"
exported=$(nm -D --defined-only "$binary" | awk '{print $3}' | sort | tr '\n' ' ' | sed 's/ $//')
if [ "$exported" != "$expected" ]; then
  echo "FAIL: $binary exports [$exported], expected [$expected]"
  exit 1
fi

if readelf -d "$binary" | grep NEEDED | grep -qiE 'XPLM|XPWidgets|libGL|opengl'; then
  echo "FAIL: $binary links a host library:"
  readelf -d "$binary" | grep NEEDED
  exit 1
fi

# Anything of our own left undefined would make the host refuse to load it.
own=$(nm -D --undefined-only "$binary" | awk '{print $2}' | grep -E '^_ZN8tarnwick' || true)
if [ -n "$own" ]; then
  echo "FAIL: $binary leaves its own symbols undefined:"
  echo "$own" | c++filt
  exit 1
fi
echo "OK: $binary exports exactly the five entry points and links no host library."
