#!/usr/bin/env bash
# The client frame benchmark: the release build on Mesa's software renderer
# (llvmpipe) under Xvfb, no pacing, MainScene after its first OK (soft
# shadows, as shipped). Prints, per window size, the median and 90th
# percentile frame time (each frame timed to the end of its GPU work), the
# first frame's time from the start of the run, and draw calls and
# triangles a frame.
#   scripts/client-bench.sh [FRAMES]      (default 600: 10 s of play)
set -euo pipefail
cd "$(dirname "$0")/.."
frames=${1:-600}
cmake --preset release >/dev/null
cmake --build --preset release -j "${JOBS:-3}" --target pawquest >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The quest box's OK at 2 s; frames after 2.5 s count.
printf '2.0  click Canvas/Popups/Info/OK\n' >"$work/ok.timeline"
skip=150
printf '%-9s %9s %9s %12s %11s %10s\n' size median_ms p90_ms first_frame_ms draw_calls triangles
for size in 405x720 720x1280; do
  w=${size%x*} h=${size#*x}
  LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy \
    xvfb-run -a -s "-screen 0 1280x1400x24" build/release/app/client/pawquest \
    --scene MainScene --width "$w" --height "$h" --frames "$frames" --timeline "$work/ok.timeline" \
    --store "$work/store-$size" --frame-stats "$work/$size.csv" >"$work/$size.log" 2>&1 ||
    { cat "$work/$size.log"; exit 1; }
  first=$(awk -F, 'NR == 2 { print $2 }' "$work/$size.csv")
  tail -n +$((skip + 2)) "$work/$size.csv" | sort -t, -k2 -g | awk -F, -v size="$size" -v first="$first" '
    { ms[NR] = $2; if ($3 > calls) calls = $3; if ($4 > tris) tris = $4 }
    END {
      median = ms[int((NR + 1) / 2)]; p90 = ms[int(NR * 0.9 + 0.5)]
      printf "%-9s %9.2f %9.2f %12.1f %11d %10d\n", size, median, p90, first, calls, tris
    }'
done
echo "(draw calls and triangles: the largest frame, 3D view with its shadow pass; the HUD is drawn apart)"
