#!/usr/bin/env python3
"""Checks every include of the tree against src/layers.txt.

    tools/check_layers.py [--root DIR] [--expect FILE]

Prints one line per forbidden include (`path:line: what`) and exits 1 if there is any.
With --expect, it exits 0 only when the faults are exactly the lines of FILE, which is how
the suite proves that a planted forbidden include is caught.
"""
import argparse
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
RAW = re.compile(r"^(SDL|box2d/)")
SOURCES = (".h", ".hpp", ".cpp", ".cc")
# Folders that may include any game folder; they are checked only for SDL and Box2D.
TOP = ("app", "tests", "bench")
# Planted faults for the checker's own test live here.
SKIPPED = ("tests/fixtures",)


def read_rules(path):
    """{folder: set of folders it may include}, the raw-include exceptions, and faults."""
    allowed, raw, faults = {}, set(), []
    for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        line = line.split("#", 1)[0].strip()
        if not line:
            continue
        name, sep, rest = line.partition(":")
        if not sep:
            faults.append(f"{path.name}:{number}: expected 'FOLDER: FOLDERS'")
            continue
        name = name.strip()
        if name == "raw":
            raw.update(rest.split())
        elif name in allowed:
            faults.append(f"{path.name}:{number}: {name} listed twice")
        else:
            allowed[name] = set(rest.split())
    for name, targets in allowed.items():
        for target in sorted(targets - allowed.keys()):
            faults.append(f"{path.name}: {name} may include {target}, which is no listed folder")
    for circle in circles(allowed):
        faults.append(f"{path.name}: {', '.join(circle)} may include each other in a circle; layers go one way")
    return allowed, raw, faults


def circles(allowed):
    """Groups of folders that reach each other through what they may include, each sorted."""
    def reach(start):
        seen, todo = set(), [start]
        while todo:
            for target in allowed.get(todo.pop(), ()):
                if target not in seen:
                    seen.add(target)
                    todo.append(target)
        return seen

    reaches = {name: reach(name) for name in allowed}
    groups = []
    for name in sorted(allowed):
        if name in reaches[name] and not any(name in group for group in groups):
            groups.append(sorted(other for other in reaches[name] if name in reaches[other]))
    return groups


def folder_of(path, folders):
    """The longest listed folder that `path` (relative to src/) lies in."""
    best = None
    for folder in folders:
        if (path == folder or path.startswith(folder + "/")) and (best is None or len(folder) > len(best)):
            best = folder
    return best


def sources(root, top):
    base = root / top
    if not base.is_dir():
        return []
    found = []
    for path in sorted(base.rglob("*")):
        relative = path.relative_to(root).as_posix()
        if path.suffix in SOURCES and path.is_file() and not relative.startswith(SKIPPED):
            found.append((path, relative))
    return found


def includes(path):
    for number, line in enumerate(path.read_text(encoding="utf-8", errors="replace").splitlines(), 1):
        match = INCLUDE.match(line)
        if match:
            yield number, match.group(1), match.group(2)


def check(root):
    rules = root / "src" / "layers.txt"
    if not rules.is_file():
        return [f"{rules}: missing"]
    allowed, raw, faults = read_rules(rules)

    for path, relative in sources(root, "src"):
        own = folder_of(relative[len("src/"):], allowed)
        if own is None:
            faults.append(f"{relative}: in no folder of src/layers.txt")
            continue
        for number, quote, target in includes(path):
            where = f"{relative}:{number}"
            if RAW.match(target):
                if own != "platform":
                    faults.append(f"{where}: {own} includes {target}; only platform may")
                continue
            if quote != '"':
                continue
            if "/" not in target:
                continue  # beside the including file
            other = folder_of(target, allowed)
            if other is None:
                faults.append(f"{where}: {own} includes {target}, which is in no folder of src/layers.txt")
            elif other != own and other not in allowed[own]:
                faults.append(f"{where}: {own} may not include {other} ({target})")

    for top in TOP:
        for path, relative in sources(root, top):
            if relative in raw:
                continue
            for number, _, target in includes(path):
                if RAW.match(target):
                    faults.append(f"{relative}:{number}: includes {target}; only platform may")
    return faults


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=pathlib.Path(__file__).resolve().parent.parent, type=pathlib.Path)
    parser.add_argument("--expect", type=pathlib.Path, help="the exact faults the tree must show")
    args = parser.parse_args()
    faults = check(args.root)
    for fault in faults:
        print(fault)
    if args.expect:
        expected = [line for line in args.expect.read_text(encoding="utf-8").splitlines() if line]
        if faults != expected:
            print(f"check_layers: the faults differ from {args.expect}:", file=sys.stderr)
            for line in expected:
                print(f"  expected: {line}", file=sys.stderr)
            return 1
        return 0
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
