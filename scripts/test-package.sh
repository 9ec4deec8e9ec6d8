#!/usr/bin/env bash
# Installs the package the way a user does and plays the sample flight with it:
# unpacks dist/Tarnwick-<version>.zip into a simulated X-Plane folder's
# Resources/plugins/ and has the main job play the unpacked sample flight
# through the unpacked lin.xpl.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/package.sh >/dev/null

version=$(sed -n 's/^#define TARNWICK_VERSION "\(.*\)"$/\1/p' build/generated/tarnwick/version.h)
package=dist/Tarnwick-$version.zip
xplane=$(mktemp -d)/X-Plane
trap 'rm -rf "$(dirname "$xplane")"' EXIT
mkdir -p "$xplane/Resources/plugins"
unzip -q "$package" -d "$xplane/Resources/plugins"
plugin_folder=$xplane/Resources/plugins/Tarnwick

fail() { echo "FAIL: $package: $*"; exit 1; }
for file in 64/lin.xpl 64/win.xpl sample-circuit.frd user-guide.md; do
  [ -f "$plugin_folder/$file" ] || fail "no Tarnwick/$file"
done
unexpected=$(cd "$xplane/Resources/plugins" && find . -type f | sed 's|^\./||' |
  grep -vE '^Tarnwick/(64/(lin|win)\.xpl|[^/]+\.frd|[^/]*NOTICE[^/]*|user-guide\.md)$' || true)
[ -z "$unexpected" ] || fail "unexpected files: $unexpected"
scripts/check-glibc.sh "$plugin_folder/64/lin.xpl"

# The main job on the unpacked plug-in and sample flight.
play_with_plugin() { build/bin/tarnwick-play --quiet --out "$xplane/../main-job" --plugin "$1" "$2"; }
play_with_plugin "$plugin_folder/64/lin.xpl" "$plugin_folder/sample-circuit.frd" > "$xplane/../play.log" ||
  { cat "$xplane/../play.log"; fail "the unpacked lin.xpl did not play the sample flight"; }
tail -n 1 "$xplane/../play.log"
# And the unpacked win.xpl under Wine, when the Windows programs are built.
windows_player=build-windows/bin/tarnwick-play.exe
if [ -f "$windows_player" ]; then
  scripts/wine-run.sh "$windows_player" --quiet --out "$xplane/../main-job-windows" --plugin "$plugin_folder/64/win.xpl" "$plugin_folder/sample-circuit.frd" \
    > "$xplane/../play-windows.log" ||
    { cat "$xplane/../play-windows.log"; fail "the unpacked win.xpl did not play the sample flight"; }
  tail -n 1 "$xplane/../play-windows.log"
else
  echo "Not run: the unpacked win.xpl under Wine (no $windows_player: scripts/test-windows.sh builds it)"
fi
echo "OK: $package unpacks into Resources/plugins and its plug-in plays the sample flight."
