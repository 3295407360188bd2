#!/usr/bin/env python3
"""Prints the folder-level include graph of src/ and fails on a loop.

A folder is one of src/platform/*/ or a game folder (src/shell, src/making, ...). Folders are
printed lowest first, each with the folders it includes. The run fails (exit 1) when the
folders include each other in a loop, naming one include of each step of it, or when a
platform/ folder includes a game folder (the runtime knows no game).

    scripts/include_graph.py [SOURCE_ROOT]    (default: the repository this script is in)
"""
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def folder(path: str) -> str | None:
    """The folder of a path relative to src/ ("platform/scene", "kitchen"), or None."""
    parts = path.split("/")
    if parts[0] == "platform":
        return "platform/" + parts[1] if len(parts) > 2 else None
    return parts[0] if len(parts) > 1 else None


def read_graph(src: pathlib.Path):
    """{folder: {included folder: first include seen, as "file:line -> header"}}"""
    graph: dict[str, dict[str, str]] = {}
    for file in sorted(src.rglob("*")):
        if file.suffix not in (".h", ".cpp") or not file.is_file():
            continue
        rel = file.relative_to(src).as_posix()
        here = folder(rel)
        if here is None:
            continue
        graph.setdefault(here, {})
        for number, line in enumerate(file.read_text(encoding="utf-8", errors="replace").splitlines(), 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            there = folder(m.group(1))
            if there is None or there == here or not (src / m.group(1)).is_file():
                continue
            graph[here].setdefault(there, f"{rel}:{number} -> {m.group(1)}")
    for edges in list(graph.values()):
        for there in edges:
            graph.setdefault(there, {})
    return graph


def find_loop(graph):
    """One loop as a list of folders (first == last), or None."""
    state: dict[str, int] = {}  # 1 on the path, 2 done
    path: list[str] = []

    def visit(node):
        state[node] = 1
        path.append(node)
        for nxt in sorted(graph[node]):
            if state.get(nxt) == 1:
                return path[path.index(nxt):] + [nxt]
            if nxt not in state:
                found = visit(nxt)
                if found:
                    return found
        path.pop()
        state[node] = 2
        return None

    for node in sorted(graph):
        if node not in state:
            found = visit(node)
            if found:
                return found
    return None


def layers(graph):
    """Folders lowest first: each after everything it includes (ties by name)."""
    depth: dict[str, int] = {}

    def height(node):
        if node not in depth:
            depth[node] = 0  # a loop is reported elsewhere; this keeps the walk finite
            depth[node] = 1 + max((height(n) for n in graph[node]), default=-1)
        return depth[node]

    return sorted(graph, key=lambda n: (height(n), not n.startswith("platform/"), n))


def main() -> int:
    root = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent
    graph = read_graph(root / "src")
    for node in layers(graph):
        below = ", ".join(sorted(graph[node])) or "-"
        print(f"{node:20} includes {below}")

    problems = []
    loop = find_loop(graph)
    if loop:
        steps = "\n".join(f"  {a} -> {b}: {graph[a][b]}" for a, b in zip(loop, loop[1:]))
        problems.append("folders include each other in a loop:\n" + steps)
    for node, edges in sorted(graph.items()):
        if node.startswith("platform/"):
            for there, where in sorted(edges.items()):
                if not there.startswith("platform/"):
                    problems.append(f"{node} includes the game folder {there}: {where}")
    for p in problems:
        print("include graph: " + p, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
