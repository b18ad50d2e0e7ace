#!/usr/bin/env bash
# Sets up, builds every target under the given preset (asan by default) and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-asan}"
scripts/setup.sh
cmake --preset "$preset"
cmake --build --preset "$preset"
ctest --preset "$preset"
