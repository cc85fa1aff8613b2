#!/usr/bin/env python3
"""Builds a target that must not link and checks that the linker refused it
for the expected reason: every named function undefined, or every one defined
twice.

    expect_link_error.py CMAKE BUILD_DIR TARGET TARGET_FILE undefined|doubled FUNCTION...
"""
import os
import re
import subprocess
import sys

# GNU ld's words, then lld's.
MESSAGES = {
    "undefined": r"(undefined reference to [`']|undefined symbol: ){}\(",
    "doubled": r"(multiple definition of [`']|duplicate symbol: ){}\(",
}


def main() -> int:
    cmake, build, target, target_file, kind, *functions = sys.argv[1:]
    if kind not in MESSAGES or not functions:
        print(__doc__)
        return 2
    # A file left by an earlier build that did link would stop the link from being tried.
    if os.path.exists(target_file):
        os.remove(target_file)
    run = subprocess.run([cmake, "--build", build, "--target", target],
                         stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    if run.returncode == 0:
        print(run.stdout[-4000:])
        print(f"{target} linked, but every program must have exactly one definition of {', '.join(functions)}")
        return 1
    missing = [f for f in functions if not re.search(MESSAGES[kind].format(re.escape(f)), run.stdout)]
    if missing:
        print(run.stdout[-8000:])
        print(f"{target} did not link, but the linker did not name as {kind}: {', '.join(missing)}")
        return 1
    print(f"{target}: the linker refused it, {kind}: {', '.join(functions)}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
