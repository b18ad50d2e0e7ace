#!/usr/bin/env bash
# Sets up, builds and plays. Until the desktop client lands, "playing" is the
# headless simulator on the gameplay scene; its dump goes to standard output.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset release
cmake --build --preset release
exec build/release/app/sim/pawquest-sim --content content --scene "${1:-MainScene}" --duration 5 "${@:2}"
