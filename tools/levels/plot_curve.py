#!/usr/bin/env python3
"""Draws the difficulty curve from a `maneken-sim --json` report: the player's win rate on
every level for every player model, as a PNG, and prints the same figures as a Markdown
table for docs/levels.md.

    maneken-sim --races 100 --player all --jobs "$(nproc)" --json >curve.json
    python3 tools/levels/plot_curve.py curve.json docs/levels-curve.png

Needs Debian's python3-matplotlib (scripts/setup.sh installs it).
"""

import argparse
import json
import sys

import matplotlib

matplotlib.use("Agg")  # no display: straight to a file
import matplotlib.pyplot as plt  # noqa: E402

# One colour per model, the same in every picture; models not listed take the next free ones.
COLOURS = {"bot": "#8A8F98", "masher": "#C77DFF", "perfect": "#2E86DE", "good": "#27AE60", "casual": "#F39C12",
           "rhythm": "#E74C3C"}


FAMILIES = ("rhythm",)  # models that differ in one value: drawn as the best of the family


def family(model):
    head, _, tail = model.partition("-")
    return head if head in FAMILIES and tail else None


def load(path):
    with open(path, encoding="utf-8") if path != "-" else sys.stdin as f:
        report = json.load(f)
    rates = report.get("winRates")
    if not rates or not rates.get("levels"):
        sys.exit(f"{path}: no win rates in this report (is it maneken-sim --json?)")
    races = {}
    for level in report.get("levels", []):
        races.setdefault(level["player"], level["summary"]["races"])
    # A family's line is its best model on each level (the beat a player settles on); `best`
    # names it for the table.
    models, best = [], {}
    for model in rates["models"]:
        name = family(model) or model
        if name not in models:
            models.append(name)
    for level in rates["levels"]:
        for model, rate in list(level["rates"].items()):
            name = family(model)
            if name and rate >= level["rates"].get(name, -1):
                level["rates"][name] = rate
                best[(level["file"], name)] = model.partition("-")[2]
    return models, rates["levels"], races, best


def plot(models, levels, races, out):
    numbers = [level["number"] or i + 1 for i, level in enumerate(levels)]
    fig, ax = plt.subplots(figsize=(11, 5.6), dpi=110)
    ax.axhspan(30, 60, color="#27AE60", alpha=0.07, lw=0)
    ax.axhline(25, color="#F39C12", alpha=0.5, lw=1, ls="--")
    for model in models:
        ys = [100 * level["rates"][model] if model in level["rates"] else None for level in levels]
        label = model + " (best beat)" if model in FAMILIES else model
        ax.plot(numbers, ys, marker="o", ms=4.5, lw=2.4 if model in ("good", "casual") else 1.4,
                color=COLOURS.get(model), label=label)
    ax.set_xticks(numbers)
    ax.set_xlim(numbers[0] - 0.5, numbers[-1] + 0.5)
    ax.set_ylim(-2, 102)
    ax.set_xlabel("level")
    ax.set_ylabel("player's win rate (%)")
    count = max(races.values()) if races else 0
    ax.set_title(f"Maneken Race: the player's win rate on each level by player model ({count} races each;"
                 " band: where good ends; dashes: casual's floor)", fontsize=11)
    ax.grid(True, alpha=0.3)
    ax.legend(loc="upper center", bbox_to_anchor=(0.5, -0.12), ncol=len(models), fontsize=10, frameon=False)
    fig.tight_layout()
    fig.savefig(out)


def table(models, levels, best):
    lines = ["| Level | " + " | ".join(f"`{m}` (beat)" if m in FAMILIES else f"`{m}`" for m in models) + " |",
             "|---|" + "---:|" * len(models)]
    for i, level in enumerate(levels):
        title = level.get("title") or level["file"]
        cells = []
        for m in models:
            if m not in level["rates"]:
                cells.append("–")
                continue
            beat = best.get((level["file"], m))
            cells.append(f"{100 * level['rates'][m]:.0f}%" + (f" ({beat} s)" if beat else ""))
        lines.append(f"| {level['number'] or i + 1} {title} | " + " | ".join(cells) + " |")
    return "\n".join(lines)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("report", help="maneken-sim --json output, or - for standard input")
    parser.add_argument("png", help="the picture to write")
    args = parser.parse_args()
    models, levels, races, best = load(args.report)
    plot(models, levels, races, args.png)
    print(table(models, levels, best))
    return 0


if __name__ == "__main__":
    sys.exit(main())
