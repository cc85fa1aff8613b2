#!/usr/bin/env python3
"""Checks the include graph of src/: no circle between units (a .h and its
.cpp count as one), and every include points down the layers:
app -> ui -> {recording, dsp} -> platform, seam on top of all."""
import re
import sys
from pathlib import Path

SRC = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).resolve().parents[2] / "src")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)

# Which folders each folder may include from (besides itself).
ALLOWED = {
    "platform": set(),
    "recording": {"platform"},
    "dsp": {"platform"},
    "ui": {"platform", "recording", "dsp"},
    "seam": {"platform", "recording", "dsp", "ui"},
    "app": {"platform", "recording", "dsp", "ui"},
}


# The Qt-free core reaches only these pieces of the platform stand-in.
CORE_PLATFORM = {
    "platform/DynamicArray", "platform/Exception", "platform/FileSaving", "platform/Parallel", "platform/SaveSteps",
    "platform/SysUtils",
}


def unit(path: Path) -> str:
    return str(path.relative_to(SRC).with_suffix(""))


def main() -> int:
    graph: dict[str, set[str]] = {}
    problems = []
    for path in sorted(SRC.rglob("*")):
        if path.suffix not in (".h", ".cpp"):
            continue
        u = unit(path)
        graph.setdefault(u, set())
        folder = u.split("/")[0]
        for target in INCLUDE.findall(path.read_text(encoding="utf-8")):
            if not (SRC / target).exists():
                continue
            t = str(Path(target).with_suffix(""))
            if t == u:
                continue
            graph[u].add(t)
            to_folder = t.split("/")[0]
            if to_folder != folder and to_folder not in ALLOWED.get(folder, set()):
                problems.append(f"{path.relative_to(SRC)} includes {target}: {folder}/ may not reach {to_folder}/")
            core = folder in ("recording", "dsp") or u in CORE_PLATFORM
            if core and to_folder == "platform" and t not in CORE_PLATFORM:
                problems.append(f"{path.relative_to(SRC)} includes {target}: the core may not reach the window")

    # Depth-first search for a circle.
    state: dict[str, int] = {}
    stack: list[str] = []

    def visit(u: str) -> None:
        state[u] = 1
        stack.append(u)
        for t in sorted(graph.get(u, ())):
            if state.get(t) == 1:
                circle = stack[stack.index(t):] + [t]
                problems.append("circle: " + " -> ".join(circle))
            elif t not in state:
                visit(t)
        stack.pop()
        state[u] = 2

    for u in sorted(graph):
        if u not in state:
            visit(u)

    for p in problems:
        print(p)
    print(f"{len(graph)} units, {sum(len(v) for v in graph.values())} includes, {len(problems)} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
