#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ in their own tree (build/fuzz, clang,
# AddressSanitizer and UBSan) and runs each for an equal share of a time
# budget, on a corpus seeded from content/.
#
#   scripts/fuzz.sh            about 60 s in all (CI)
#   scripts/fuzz.sh 3600       an hour (the longer run)
#   scripts/fuzz.sh 600 store  one target only
#
# Prints executions and crashes per target; exits 1 when a target crashed
# (the input is kept in build/fuzz/crashes/). The corpus grows across runs in
# build/fuzz/corpus/.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
total=${1:-60}
shift || true
targets=("$@")
[[ ${#targets[@]} -gt 0 ]] || targets=(scene prefab assets timeline store)
build=${PAWQUEST_FUZZ_BUILD:-$root/build/fuzz}
jobs=${PAWQUEST_FUZZ_JOBS:-2}

# A tree already built with the fuzz targets (CI passes the test tree) is used as it is.
if ! grep -q '^PAWQUEST_FUZZ:BOOL=ON' "$build/CMakeCache.txt" 2>/dev/null; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DPAWQUEST_SANITIZE=ON -DPAWQUEST_FUZZ=ON > "$build.configure.log" 2>&1 ||
    { cat "$build.configure.log"; exit 2; }
fi
cmake --build "$build" -j "$jobs" --target "${targets[@]/#/fuzz_}"

seeds() {
  case $1 in
    scene) echo "$root"/content/scenes/*.json "$root"/tests/fixtures/scenes/*.json ;;
    prefab) echo "$root"/content/prefabs/*.json ;;
    assets) echo "$root"/content/assets.json ;;
    timeline) echo "$root"/content/timelines/*.timeline "$root"/tests/fixtures/*.timeline ;;
    store) echo "$root"/fuzz/seeds/store/* ;;
  esac
}

per=$(( total / ${#targets[@]} ))
(( per >= 1 )) || per=1
failed=0
mkdir -p "$build/crashes"
printf '%-10s %12s %8s %8s\n' target executions crashes seconds
for t in "${targets[@]}"; do
  corpus=$build/corpus/$t
  mkdir -p "$corpus"
  for s in $(seeds "$t"); do cp -n "$s" "$corpus/" 2>/dev/null || true; done
  log=$build/fuzz_$t.log
  status=0
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    "$build/fuzz/fuzz_$t" -max_total_time="$per" -dict="$root/fuzz/$t.dict" -max_len=262144 \
    -timeout=20 -rss_limit_mb=4096 -print_final_stats=1 -artifact_prefix="$build/crashes/$t-" \
    "$corpus" > "$log" 2>&1 || status=$?
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  crashes=0
  if (( status != 0 )); then
    crashes=1
    failed=1
    grep -m1 -E 'ERROR|runtime error|==[0-9]+==' "$log" || tail -5 "$log"
  fi
  printf '%-10s %12s %8s %8s\n' "$t" "${execs:-?}" "$crashes" "$per"
done
exit $failed
