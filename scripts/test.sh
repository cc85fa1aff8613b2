#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the test suite, then the
# same suite built with AddressSanitizer and UndefinedBehaviorSanitizer, then the
# fuzz targets of the file readers, then the program itself under a virtual display.
set -euo pipefail
cd "$(dirname "$0")/.."

# clang and its runtime for libFuzzer; Xvfb, xdotool and PIL for the display test.
scripts/setup.sh clang libclang-rt-14-dev xvfb xdotool python3-pil
ctest --test-dir build --output-on-failure -j"$(nproc)"

scripts/sanitize.sh
scripts/fuzz.sh
