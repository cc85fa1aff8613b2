#!/usr/bin/env python3
"""Checks that each source is compiled into one library only: no object file
name is in two of the given static libraries (listed with `ar t`) or object
files. Objects are named after their sources."""
import subprocess
import sys
from collections import defaultdict
from pathlib import Path


def members(path: Path) -> list[str]:
    if path.suffix == ".a":
        out = subprocess.run(["ar", "t", str(path)], check=True, capture_output=True, text=True).stdout
        return out.split()
    return [path.name]


def main() -> int:
    paths = [Path(p) for p in sys.argv[1:]]
    if len(paths) < 2:
        print("usage: check_archives.py LIBRARY|OBJECT ...")
        return 2
    where: dict[str, list[str]] = defaultdict(list)
    for path in paths:
        names = members(path)
        if not names:
            print(f"{path}: empty")
            return 1
        for name in names:
            where[name].append(path.name)
    problems = [f"{name} is in {', '.join(libs)}" for name, libs in sorted(where.items()) if len(libs) > 1]
    for p in problems:
        print(p)
    print(f"{len(paths)} libraries and objects, {len(where)} object names, {len(problems)} in more than one")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
