#!/usr/bin/env python3
"""Derives every shipped level's par time, the median winning time of the simulator's `good`
player over races 1-100 (to the next tenth of a second above it), and writes them to tools/levels/par_times.json, where
make_levels.py takes them for the map property `par` (the third star).

    python3 tools/levels/par_times.py build/release/maneken-sim
    python3 tools/levels/make_levels.py

Run it after changing a level or anything that changes races; the suite's curve check
(`ctest -L curve`) fails while a shipped par is not what the simulator derives.
"""

import argparse
import json
import math
import os
import statistics
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
TABLE = os.path.join(HERE, "par_times.json")
RACES = 100  # seeds 1..100, the races the suite derives the par from


def par_of(median):
    """The next tenth of a second above the median: the star goes to a time under par, so a good
    player's median run earns it (many of its runs take just that time, to the hundredth)."""
    return round(math.floor(median * 10 + 1e-9) / 10 + 0.1, 1)


def median_wins(report):
    pars = {}
    for level in report["levels"]:
        wins = [race["gameSeconds"] for race in level["races"] if race["outcome"] == "player won"]
        name = os.path.splitext(level["file"])[0]
        # A level `good` never wins has no par: winning at all earns the star.
        pars[name] = par_of(statistics.median(wins)) if wins else 0.0
    return pars


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("sim", help="the maneken-sim program")
    parser.add_argument("--jobs", type=int, default=min(6, os.cpu_count() or 1))
    args = parser.parse_args()
    run = subprocess.run([args.sim, "--player", "good", "--races", str(RACES), "--seed", "1", "--jobs", str(args.jobs),
                          "--json"], capture_output=True, text=True)
    if not run.stdout:
        sys.exit(f"{args.sim} failed: {run.stderr.strip()}")
    pars = median_wins(json.loads(run.stdout))
    with open(TABLE, "w", encoding="utf-8") as f:
        json.dump(pars, f, indent=1, sort_keys=True)
        f.write("\n")
    for name, par in sorted(pars.items()):
        print(f"{name:24s} {par:6.1f} s")
    return 0


if __name__ == "__main__":
    sys.exit(main())
