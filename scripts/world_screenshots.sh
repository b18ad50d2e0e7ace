#!/usr/bin/env bash
# Screenshots of the gameplay world's pieces (docs/game/world.md), one client run
# each: the cat walks there with the stick axes and the camera turns with the
# look axis, as the simulator's timelines do.
#   scripts/world_screenshots.sh [BUILD_DIR] [OUT_DIR]
# SIM=1 runs the same timelines in the simulator instead and prints where the cat
# and the piece stand at the end (fast, to tune a timeline).
set -euo pipefail
build=${1:-build/asan}
out=${2:-out/screenshots/world}
mkdir -p "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# shot NAME SCENE SECONDS: the timeline comes on standard input.
shot() {
  local name=$1 scene=$2 seconds=$3
  cat > "$tmp/$name.timeline"
  local frames
  frames=$(awk -v s="$seconds" 'BEGIN { printf "%d", s * 60 + 0.5 }')
  if [[ ${SIM:-0} == 1 ]]; then
    "$build/app/sim/pawquest-sim" --scene "$scene" --timeline "$tmp/$name.timeline" \
      --duration "$seconds" --dump "$tmp/$name.json"
    python3 - "$tmp/$name.json" "$name" <<'PY'
import json, sys
d = json.load(open(sys.argv[1]))
want = {'Cat', 'Camera', 'Guard', 'Fox1', 'Mouse1', 'Goose2', 'FoxBody'}
print(sys.argv[2], {o['path']: [round(x, 1) for x in o['position']] for o in d['objects'] if o['path'] in want})
PY
    return
  fi
  SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s "-screen 0 1024x768x24" \
    "$build/app/client/pawquest" --scene "$scene" \
    --store "$tmp/store-$name" --timeline "$tmp/$name.timeline" --frames "$frames" \
    --screenshot "$out/$name.png" > "$tmp/$name.log" 2>&1 || { cat "$tmp/$name.log"; exit 1; }
  echo "$out/$name.png"
}

# The guard on its round in the east field, its watch volume ahead of it.
shot guard MainScene 9.35 <<'T'
2.0 click Canvas/Popups/Info/OK
2.2 axis Horizontal 1
6.2 axis Horizontal 0
6.2 axis Vertical 1
7.95 axis Vertical 0
8.0 axis "Mouse X" 1
8.2 axis "Mouse X" 0
T

# The eating chain: the first bowl eaten, the next spot shown.
shot picnic MainScene 10.6 <<'T'
2.0 click Canvas/Popups/Info/OK
2.2 axis Horizontal 1
5.45 axis Horizontal 0
5.5 axis Vertical 1
6.75 axis Vertical 0
7.2 click Canvas/Controls/Action
T

# The drinking chain: the birdbath drunk dry, the trough shown.
shot birdbath MainScene 8.2 <<'T'
2.0 click Canvas/Popups/Info/OK
2.2 axis Vertical 1
4.95 axis Vertical 0
5.0 axis Horizontal -1
7.25 axis Horizontal 0
7.4 click Canvas/Controls/Action
T

# The plain chain: the first flower bed open, the next one shown.
shot flowers MainScene 7.9 <<'T'
2.0 click Canvas/Popups/Info/OK
2.1 axis "Mouse X" 1
2.7 axis "Mouse X" 0
2.8 axis Vertical 1
6.175 axis Vertical 0
6.2 axis Horizontal 1
6.45 axis Horizontal 0
6.8 click Canvas/Controls/Action
T

# The house: the door open and the porch lit as the cat arrives; the special
# attack's claws show in front of it.
shot house MainScene 7.0 <<'T'
2.0 click Canvas/Popups/Info/OK
2.2 axis Horizontal 1
3.95 axis Horizontal 0
4.0 axis Vertical 1
4.9 axis Vertical 0
5.4 press Fire2
T

# A fox coming for the cat in the south-west; then, killed beside the cat, its
# remains with the action button that eats them.
to_fox='2.0 click Canvas/Popups/Info/OK
2.2 axis Vertical -1
5.2 axis Vertical 0
5.3 axis "Mouse X" -1
5.6 axis "Mouse X" 0
5.7 axis Vertical 1
9.0 axis Vertical 0'
shot fox MainScene 10.3 <<< "$to_fox"
shot remains MainScene 12.9 <<< "$to_fox
12.0 call Fox1 HealthBehaviour TakeDamage 100
12.5 axis Horizontal -1
12.6 axis Horizontal 0"

# Mice and geese on the rocky hill.
shot rocks MainScene 9.3 <<'T'
2.0 click Canvas/Popups/Info/OK
2.2 axis Vertical 1
4.45 axis Vertical 0
4.5 axis "Mouse X" -1
4.8 axis "Mouse X" 0
4.9 axis Vertical 1
8.5 axis Vertical 0
T

# The menu's settings panel sliding in.
shot settings MainMenu 1.25 <<'T'
1.0 click Canvas/Main/Settings
T
