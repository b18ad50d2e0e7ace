#!/usr/bin/env bash
# Remakes every sound of the game: content/sounds/*.ogg and the audio clip
# entries of content/assets.json, byte for byte, from tools/soundgen.
# `scripts/make-sounds.sh --check` changes nothing and fails when a file differs.
# The preset's build tree is used (asan by default: PRESET=release to change).
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${PRESET:-asan}"
[[ -d "build/$preset" ]] || cmake --preset "$preset"
cmake --build --preset "$preset" --target pawquest-soundgen
"build/$preset/tools/soundgen/pawquest-soundgen" "$@" content
