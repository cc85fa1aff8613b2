#!/usr/bin/env bash
# Starts the built program under Xvfb and drives it with xdotool as a person
# would (tests/display/display_test.py). Extra arguments go to the script,
# e.g. --runs 10. Screenshots of a failed run are kept in build/display-failures/.
set -euo pipefail
cd "$(dirname "$0")/.."
# Debian's own Python: it has PIL (python3-pil).
exec /usr/bin/python3 tests/display/display_test.py --build build "$@"
