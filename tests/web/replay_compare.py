#!/usr/bin/env python3
"""The simulator built for the browser checks the native game's replays to the same answers.

  replay_compare.py NATIVE_GAME NATIVE_SIM WEB_SIM_JS

Plays two races headless in the native game (each leaves a replay), makes a replay with a
moved tap and a damaged one from them, and runs `--verify` on all of them in both simulators:
the lines must be the same, the played races verified. Exit 0 when they are, 1 when not, 77
when node or the browser build is missing.
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile

RACE = """wait 0.5
click btnStartLevel
wait 3
click btnStartGame
wait 2
tap
wait 1
tap
wait 1.3
tap
wait 30
quit
"""


def main():
    game, native_sim, web_sim = sys.argv[1:4]
    node = shutil.which("node")
    if not node:
        print("SKIP: node is not installed (scripts/setup.sh installs it with emscripten)")
        return 77
    if not os.path.exists(web_sim):
        print(f"SKIP: no browser build at {web_sim} (emscripten is not installed)")
        return 77
    with tempfile.TemporaryDirectory(prefix="maneken-replays-") as tmp:
        script = os.path.join(tmp, "race.txt")
        with open(script, "w") as f:
            f.write(RACE)
        files = []
        for seed, frames in (("5", []), ("9", ["--frame-ms", "7,16,33,11"])):
            data = os.path.join(tmp, "data-" + seed)
            done = subprocess.run([game, "--headless", "--script", script, "--seed", seed, "--data-dir", data,
                                   "--trace", os.path.join(tmp, "trace.jsonl")] + frames,
                                  capture_output=True, text=True, timeout=600)
            if done.returncode != 0:
                print(f"the game failed ({done.returncode}): {done.stderr.strip()}")
                return 1
            folder = os.path.join(data, "replays")
            files += [os.path.join(folder, name) for name in sorted(os.listdir(folder))]
        with open(files[0]) as f:
            replay = json.load(f)
        if replay["jumps"]:
            replay["jumps"][0] += 7
        moved = os.path.join(tmp, "moved.json")
        with open(moved, "w") as f:
            json.dump(replay, f)
        damaged = os.path.join(tmp, "damaged.json")
        with open(files[0]) as f, open(damaged, "w") as out:
            out.write(f.read()[:300])
        checked = files + [moved, damaged]
        native = subprocess.run([native_sim, "--verify"] + checked, capture_output=True, text=True, timeout=600)
        web = subprocess.run([node, "--no-experimental-fetch", "--stack-size=4096", os.path.abspath(web_sim),
                              "--verify"] + checked, capture_output=True, text=True, timeout=600)
        lines = native.stdout.splitlines()
        if web.stdout != native.stdout or web.returncode != native.returncode:
            print("the web simulator answers otherwise than the native one:")
            print("native (exit %d):\n%s" % (native.returncode, native.stdout))
            print("web (exit %d):\n%s%s" % (web.returncode, web.stdout, web.stderr[-2000:]))
            return 1
        if len(lines) != len(checked) or not all(": verified (" in line for line in lines[:len(files)]):
            print("a played race did not verify:\n" + native.stdout)
            return 1
        print(f"{len(checked)} replays: the web simulator answers as the native one")
        return 0


if __name__ == "__main__":
    sys.exit(main())
