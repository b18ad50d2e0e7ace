#!/usr/bin/env bash
# The creature bench's cost per creature from 100 to 1,000 and from 1,000 to
# 5,000 creatures, over several layouts: one layout's figure moves by up to a
# tenth with its seed, and a single run by a few per cent with the host. Each
# cell is the lowest of ROUNDS runs (each the median of 3); the slopes come
# from those, and the last line is their mean over the seeds.
#   scripts/creature-slopes.sh [SEEDS] [ROUNDS]   (defaults 16 and 3)
#   BENCH=path/to/creature_load CORE=3 scripts/creature-slopes.sh   (another build, pinned)
set -euo pipefail
cd "$(dirname "$0")/.."
seeds=${1:-16}
rounds=${2:-3}
bench=${BENCH:-build/release/bench/creature_load}
if [ ! -x "$bench" ]; then
  cmake --preset release >/dev/null
  cmake --build --preset release --target creature_load >/dev/null
fi
pin=()
if [ -n "${CORE:-}" ]; then pin=(taskset -c "$CORE"); fi

for round in $(seq "$rounds"); do
  echo "round $round of $rounds" >&2
  for seed in $(seq "$seeds"); do
    # A layout where some event never happens still times its frames.
    "${pin[@]}" "$bench" 100 1000 5000 --seed "$seed" --repeats 3 2>/dev/null |
      awk -v seed="$seed" '{print seed, $1, $3}' || true
  done
done | awk '
  { k = $1 " " $2; if (!(k in best) || $3 < best[k]) best[k] = $3; seeds[$1] = 1 }
  END {
    printf "%5s %9s %9s %9s %8s %8s %7s\n", "seed", "100", "1000", "5000", "ns 1", "ns 2", "gap"
    for (s = 1; s in seeds; ++s) {
      a = best[s " 100"]; b = best[s " 1000"]; c = best[s " 5000"]
      s1 = (b - a) / 0.0009; s2 = (c - b) / 0.004
      printf "%5d %9.4f %9.4f %9.4f %8.1f %8.1f %+6.1f%%\n", s, a, b, c, s1, s2, 100 * (s2 - s1) / s1
      m1 += s1; m2 += s2; n++
    }
    if (n) printf "mean %39s %8.1f %8.1f %+6.1f%%\n", "", m1 / n, m2 / n, 100 * (m2 - m1) / m1
  }'
