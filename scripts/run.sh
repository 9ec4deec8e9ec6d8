#!/usr/bin/env bash
# Builds everything and runs the main job: the sample flight played through
# the plug-in binary in the simulated X-Plane host.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -G Ninja
cmake --build build -j "$(nproc)"
build/tools/play_sample_flight build/Tarnwick/64/lin.xpl build/Tarnwick/sample-circuit.frd
