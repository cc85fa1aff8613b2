#!/usr/bin/env bash
# Builds the tool and its tests with AddressSanitizer and UndefinedBehaviorSanitizer
# into build-asan/ and runs the whole test suite there. Any finding fails.
set -euo pipefail
cd "$(dirname "$0")/.."

# Qt and fontconfig keep caches for the life of the process; LeakSanitizer would
# report those on every test. Out-of-bounds access, use after free and undefined
# behaviour are what this run is for.
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

# TOVEL_SANITIZE holds every sanitizer flag, float-cast-overflow among them.
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTOVEL_SANITIZE=ON -DTOVEL_BENCHMARKS=OFF >/dev/null
cmake --build build-asan
ctest --test-dir build-asan --output-on-failure -j"$(nproc)"
