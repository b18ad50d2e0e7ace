#!/usr/bin/env bash
# Sets up (with the client's packages), builds and plays in a desktop window.
# Arguments go to the client, e.g. scripts/play.sh --scene Sandbox; without
# --scene it starts at the start-up screen (Startup).
set -euo pipefail
cd "$(dirname "$0")/.."
PAWQUEST_CLIENT=1 scripts/setup.sh
cmake --preset release
cmake --build --preset release
exec build/release/app/client/pawquest --content content "$@"
