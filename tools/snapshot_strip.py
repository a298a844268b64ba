#!/usr/bin/env python3
"""Drops the wall-clock readings from the game's outputs, for behaviour-snapshot.sh:
`sim` (stdin: one maneken-sim --json document) and `analytics` (stdin: analytics.jsonl)."""
import json
import sys


def without(value, keys):
    if isinstance(value, dict):
        return {k: without(v, keys) for k, v in value.items() if k not in keys}
    if isinstance(value, list):
        return [without(v, keys) for v in value]
    return value


def main():
    what = sys.argv[1] if len(sys.argv) == 2 else ""
    if what == "sim":
        # speed is game seconds over wall seconds; run holds the whole run's wall times
        json.dump(without(json.load(sys.stdin), {"wallSeconds", "speed", "run"}), sys.stdout, indent=2, sort_keys=True)
        sys.stdout.write("\n")
    elif what == "analytics":
        for line in sys.stdin:
            if line.strip():
                sys.stdout.write(json.dumps(without(json.loads(line), {"time"}), sort_keys=True) + "\n")
    else:
        sys.exit("usage: snapshot_strip.py sim|analytics <INPUT")


if __name__ == "__main__":
    main()
