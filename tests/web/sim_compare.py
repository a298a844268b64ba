#!/usr/bin/env python3
"""The simulator built for the browser gives the same --json results as the native one.

  sim_compare.py NATIVE_SIM WEB_SIM_JS [--races K] [--seed S]

Runs both over every shipped level with the same seeds and compares the documents with the
wall-clock times left out. Exit 0 when they match, 1 when not, 77 when node is missing.
"""
import argparse
import json
import os
import shutil
import subprocess
import sys


# Readings of the wall clock: times taken, game seconds per wall second, the share of the run
# the workers spent racing.
RATE_KEYS = {"speed", "busy"}


def is_wall_reading(key):
    return "wall" in key.lower() or key in RATE_KEYS


def without_wall_times(value):
    if isinstance(value, dict):
        return {k: without_wall_times(v) for k, v in value.items() if not is_wall_reading(k)}
    if isinstance(value, list):
        return [without_wall_times(v) for v in value]
    return value


def run(command):
    done = subprocess.run(command, capture_output=True, text=True, timeout=1800)
    if done.returncode not in (0, 1):  # 1: a race went wrong, still reported in the document
        sys.exit(f"{command[0]} failed ({done.returncode}): {done.stderr.strip()}")
    return json.loads(done.stdout)


def differences(a, b, path="$"):
    if type(a) is not type(b):
        yield f"{path}: {a!r} != {b!r}"
    elif isinstance(a, dict):
        for key in sorted(set(a) | set(b)):
            if key not in a or key not in b:
                yield f"{path}.{key}: only in {'native' if key in a else 'web'}"
            else:
                yield from differences(a[key], b[key], f"{path}.{key}")
    elif isinstance(a, list) and len(a) != len(b):
        yield f"{path}: {len(a)} items != {len(b)}"
    elif isinstance(a, list):
        for i, (x, y) in enumerate(zip(a, b)):
            yield from differences(x, y, f"{path}[{i}]")
    elif a != b:
        yield f"{path}: {a!r} != {b!r}"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("native")
    parser.add_argument("web")
    parser.add_argument("--races", default="3")
    parser.add_argument("--seed", default="1")
    args = parser.parse_args()
    node = shutil.which("node")
    if not node:
        print("SKIP: node is not installed (scripts/setup.sh installs it with emscripten)")
        return 77
    if not os.path.exists(args.web):
        print(f"SKIP: no browser build at {args.web} (emscripten is not installed)")
        return 77
    options = ["--json", "--races", args.races, "--seed", args.seed]
    env_node = [node, "--no-experimental-fetch", "--stack-size=4096", os.path.abspath(args.web)]
    native = without_wall_times(run([args.native] + options))
    web = without_wall_times(run(env_node + options))
    races = sum(len(level["races"]) for level in native["levels"])
    found = list(differences(native, web))
    if found:
        print(f"the web simulator differs from the native one in {len(found)} places:")
        for line in found[:40]:
            print("  " + line)
        return 1
    print(f"{races} races on {len(native['levels'])} levels: the web simulator matches the native one")
    return 0


if __name__ == "__main__":
    sys.exit(main())
