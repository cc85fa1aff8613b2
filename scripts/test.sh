#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the test suite, then the
# same suite built with AddressSanitizer and UndefinedBehaviorSanitizer, then the
# fuzz targets of the file readers, then the program itself under a virtual
# display, as built and as built with the sanitizers.
set -euo pipefail
cd "$(dirname "$0")/.."

# clang and its runtime for libFuzzer; Xvfb, xdotool and PIL for the display test;
# CUPS with a PDF queue for the print test; poppler for reading that PDF back;
# locales for the test under a comma decimal separator.
scripts/setup.sh clang libclang-rt-14-dev xvfb xdotool python3-pil \
  cups printer-driver-cups-pdf poppler-utils locales
cmake --build build

# A PDF printer as the default printer while the suite runs.
scripts/cups-test-printer.sh start
trap 'scripts/cups-test-printer.sh stop' EXIT
ctest --test-dir build --output-on-failure -j"$(nproc)"
scripts/cups-test-printer.sh stop
trap - EXIT

scripts/sanitize.sh
scripts/fuzz.sh
scripts/display-test.sh
ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  scripts/display-test.sh --build build-asan
