#!/usr/bin/env python3
"""Around the whole test run: the tests keep their settings in a folder of
their own, and the Qt settings file of whoever runs them stays as it was.

    user_settings.py record STATE TEST_HOME   empties TEST_HOME, notes the user's file
    user_settings.py check STATE TEST_HOME    fails when the user's file was made or changed

The user's file is found from this script's own environment, which the tests'
does not replace: $XDG_CONFIG_HOME, or $HOME/.config, then QtProject.conf.
"""
import hashlib
import json
import os
import shutil
import sys
from pathlib import Path


def user_file() -> Path:
    config = os.environ.get("XDG_CONFIG_HOME") or os.path.join(os.path.expanduser("~"), ".config")
    return Path(config) / "QtProject.conf"


def state(path: Path) -> dict:
    if not path.exists():
        return {"exists": False}
    st = path.stat()
    return {"exists": True, "size": st.st_size, "mtime_ns": st.st_mtime_ns,
            "sha256": hashlib.sha256(path.read_bytes()).hexdigest()}


def main() -> int:
    if len(sys.argv) != 4 or sys.argv[1] not in ("record", "check"):
        print(__doc__)
        return 2
    command, state_file, test_home = sys.argv[1], Path(sys.argv[2]), Path(sys.argv[3])
    mine = user_file()
    if test_home.resolve() in (mine.parent.resolve(), *mine.parent.resolve().parents):
        print(f"the tests' home {test_home} holds the user's settings {mine}")
        return 1
    if command == "record":
        shutil.rmtree(test_home, ignore_errors=True)
        (test_home / "config").mkdir(parents=True)
        state_file.write_text(json.dumps({"path": str(mine), "state": state(mine)}))
        print(f"user's settings {mine}: {'present' if mine.exists() else 'absent'}")
        return 0
    before = json.loads(state_file.read_text())
    if before["path"] != str(mine):
        print(f"the user's settings file moved from {before['path']} to {mine} during the run")
        return 1
    ours = test_home / "config" / "QtProject.conf"
    print(f"the tests' settings: {ours} ({'written' if ours.exists() else 'not written'} by this run)")
    now = state(mine)
    if now != before["state"]:
        made = "made" if not before["state"]["exists"] else "changed"
        print(f"the tests {made} the user's settings {mine}")
        return 1
    print(f"user's settings {mine}: untouched")
    return 0


if __name__ == "__main__":
    sys.exit(main())
