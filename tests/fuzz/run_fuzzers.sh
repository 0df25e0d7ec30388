#!/usr/bin/env bash
# Builds the fuzz targets (the fuzz preset: clang, libFuzzer, ASan and
# UBSan) and runs each of them at the same time for SECONDS (default 60).
# New inputs go to a working corpus under the build folder, seeded from
# tests/fuzz/corpus; a crash, a sanitizer report or a hang leaves its
# input in build/fuzz/findings/TARGET/ and fails the run.
#
#   tests/fuzz/run_fuzzers.sh [SECONDS] [TARGET ...]
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(fixture screen_file host_names key_names key_decoder history)

cmake --preset fuzz > /dev/null
cmake --build --preset fuzz

build=build/fuzz
failed=()
pids=()
for t in "${targets[@]}"; do
  mkdir -p "$build/corpus/$t" "$build/findings/$t"
  # ASan's leak check stays on: the readers must not leak either.
  "$build/tests/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=10 \
    -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$build/findings/$t/" \
    "$build/corpus/$t" "tests/fuzz/corpus/$t" > "$build/fuzz_$t.log" 2>&1 &
  pids+=($!)
done
for i in "${!targets[@]}"; do
  t=${targets[$i]}
  if wait "${pids[$i]}"; then
    runs=$(grep -o 'stat::number_of_executed_units: [0-9]*' \
      "$build/fuzz_$t.log" | grep -o '[0-9]*$' || echo '?')
    cov=$(grep -o 'cov: [0-9]*' "$build/fuzz_$t.log" | tail -1 || true)
    echo "fuzz_$t: ${runs} runs, ${cov:-cov: ?}, no findings"
  else
    echo "fuzz_$t: FAILED, see $build/fuzz_$t.log and $build/findings/$t/"
    tail -n 40 "$build/fuzz_$t.log"
    failed+=("$t")
  fi
done
[ ${#failed[@]} -eq 0 ]
