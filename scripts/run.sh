#!/usr/bin/env bash
# Installs what is missing, builds, and starts the tool.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
# The program alone; the test command builds the tests and benchmarks.
cmake --build build --target tovel
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "tovel is a desktop program and needs a display: no DISPLAY or WAYLAND_DISPLAY is set." >&2
  exit 1
fi
exec build/tovel
