#!/usr/bin/env bash
# Builds the fuzz targets of the file readers (clang, libFuzzer, ASan, UBSan)
# into build-fuzz/, writes their seed corpora and runs each for FUZZ_SECONDS
# (60 by default), both at once. A crash or a wrong result fails; the input
# that caused it is kept in build-fuzz/findings/.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${FUZZ_SECONDS:-60}
export ASAN_OPTIONS=abort_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

cmake -S tests/fuzz -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-fuzz

rm -rf build-fuzz/seeds build-fuzz/corpus build-fuzz/findings
mkdir -p build-fuzz/corpus/recording build-fuzz/corpus/calibration build-fuzz/findings
build-fuzz/fuzz_seeds build-fuzz/seeds/recording build-fuzz/seeds/calibration

declare -A max_len=([recording]=100000 [calibration]=256)
pids=()
for target in recording calibration; do
  build-fuzz/fuzz_$target -max_total_time="$seconds" -max_len="${max_len[$target]}" -timeout=20 \
    -print_final_stats=1 -artifact_prefix="build-fuzz/findings/$target-" \
    build-fuzz/corpus/$target build-fuzz/seeds/$target >build-fuzz/$target.log 2>&1 &
  pids+=($!)
done

failed=0
i=0
for target in recording calibration; do
  if wait "${pids[$i]}"; then
    echo "fuzz_$target: no finding in ${seconds} s ($(grep -o 'stat::number_of_executed_units: *[0-9]*' build-fuzz/$target.log | grep -o '[0-9]*$') runs)"
  else
    echo "fuzz_$target FAILED; its log follows, the input is in build-fuzz/findings/" >&2
    tail -n 60 build-fuzz/$target.log >&2
    failed=1
  fi
  i=$((i + 1))
done
exit $failed
