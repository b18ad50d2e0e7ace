#!/usr/bin/env bash
# Sets up (with the client's packages), builds every target under the given preset
# (asan by default: clang with AddressSanitizer and UndefinedBehaviorSanitizer) and runs
# every test, the client's window, GL and audio tests on a virtual display. The
# clang tree also builds the fuzz targets (scripts/fuzz.sh runs them from it).
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-asan}"
PAWQUEST_CLIENT=1 scripts/setup.sh
scripts/setup-gltf-validator.sh
fuzz=()
[[ $preset == asan ]] && fuzz=(-DPAWQUEST_FUZZ=ON)
cmake --preset "$preset" "${fuzz[@]}"
cmake --build --preset "$preset"
xvfb-run -a -s "-screen 0 1280x1024x24" ctest --preset "$preset"
