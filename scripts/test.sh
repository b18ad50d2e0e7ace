#!/usr/bin/env bash
# Sets up (with the client's packages), builds every target under the given preset
# (asan by default: clang with AddressSanitizer and UndefinedBehaviorSanitizer) and runs
# every test, the client's window, GL and audio tests on a virtual display.
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-asan}"
PAWQUEST_CLIENT=1 scripts/setup.sh
cmake --preset "$preset"
cmake --build --preset "$preset"
xvfb-run -a -s "-screen 0 1280x1024x24" ctest --preset "$preset"
