#!/usr/bin/env bash
# Makes the README's pictures under docs/ from the sample flight, in the
# turn onto base (250 s in): the simulated screen, the cockpit's panel, the
# file dialog and the plot of the flight, and the screen again at the 200 %
# interface scale.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja >/dev/null
cmake --build build -j "$(nproc)" --target main-job
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
build/bin/tarnwick-play --quiet --shot-at 250 --out "$out" build/Tarnwick/sample-circuit.frd
mkdir -p docs
for picture in screen.png panel.png file-dialog.png flight.png; do
  cp "$out/$picture" "docs/$picture"
  echo "docs/$picture"
done
build/bin/tarnwick-play --quiet --shot-at 250 --ui-scale 2 --out "$out/scale-2" build/Tarnwick/sample-circuit.frd
cp "$out/scale-2/screen.png" docs/screen-scale-2.png
echo docs/screen-scale-2.png
