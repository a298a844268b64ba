#!/usr/bin/env python3
"""Gathers the texts that levels show players into a gettext template for translators.

    python3 tools/levels/level_texts.py            # writes the template, updates every language
    python3 tools/levels/level_texts.py --check    # fails when the template is out of date

A level file keeps its English: the map property `title` (without one the game names the level
after its file, "03-wall-jump.tmj" reading "Wall Jump") and the `text` of its training areas.
Those go to data/locale/levels/levels.pot; each language translates them in
data/locale/levels/<code>.po, which this script brings up to date with gettext's msgmerge (new
texts arrive untranslated, texts no level shows any more are dropped) and creates for every
language of data/locale/ that has none yet. The game shows a text no catalog translates as the
level file says it.
"""

import argparse
import glob
import json
import os
import re
import shutil
import subprocess
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))

HEADER = '''# Texts of the levels of Maneken Race (titles, training hints); English is the source.
# Made by tools/levels/level_texts.py from data/levels/: edit the levels, not this file.
msgid ""
msgstr ""
"Project-Id-Version: Maneken Race levels\\n"
"Language: \\n"
"MIME-Version: 1.0\\n"
"Content-Type: text/plain; charset=UTF-8\\n"
"Content-Transfer-Encoding: 8bit\\n"
'''


def title_from_file(path):
    """The game's name for a level without a title: the file name's words after its number."""
    stem = re.sub(r"^[0-9_-]*", "", os.path.splitext(os.path.basename(path))[0])
    words = re.split(r"[-_]", stem)
    return " ".join(w[:1].upper() + w[1:] for w in words)


def training_texts(layers):
    for layer in layers:
        if layer.get("type") == "group":
            yield from training_texts(layer.get("layers", []))
            continue
        for obj in layer.get("objects", []):
            if (obj.get("type") or obj.get("class")) != "training":
                continue
            for prop in obj.get("properties", []):
                if prop.get("name") == "text" and prop.get("value"):
                    yield prop["value"]


def level_texts(levels_dir):
    """(text, file, what) in the order levels and their texts come, each text once."""
    seen = {}
    for path in sorted(glob.glob(os.path.join(levels_dir, "*.tmj"))):
        with open(path, encoding="utf-8") as f:
            level = json.load(f)
        name = os.path.basename(path)
        props = {p.get("name"): p.get("value") for p in level.get("properties", [])}
        title = props.get("title") or title_from_file(path)
        found = [(title, "The title of the level")]
        found += [(t, "A training hint of the level") for t in training_texts(level.get("layers", []))]
        for text, what in found:
            if text in seen:
                seen[text][1].append(name)
            else:
                seen[text] = (what, [name])
    return [(text, what, files) for text, (what, files) in seen.items()]


def quoted(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"').replace("\r", "\\r").replace("\n", "\\n") + '"'


def template(texts):
    out = [HEADER.rstrip("\n")]
    for text, what, files in texts:
        out.append("")
        out.append("#. " + what + ".")
        out.append("#: " + " ".join("data/levels/" + f for f in files))
        out.append("msgid " + quoted(text))
        out.append('msgstr ""')
    return "\n".join(out) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--levels", default=os.path.join(ROOT, "data", "levels"))
    parser.add_argument("--locale", default=os.path.join(ROOT, "data", "locale"))
    parser.add_argument("--check", action="store_true", help="compare instead of writing")
    args = parser.parse_args()

    folder = os.path.join(args.locale, "levels")
    pot = os.path.join(folder, "levels.pot")
    wanted = template(level_texts(args.levels))
    current = open(pot, encoding="utf-8").read() if os.path.exists(pot) else ""
    if args.check:
        if current != wanted:
            print(f"{pot} is out of date: run tools/levels/level_texts.py", file=sys.stderr)
            return 1
        return 0

    os.makedirs(folder, exist_ok=True)
    with open(pot, "w", encoding="utf-8") as f:
        f.write(wanted)
    if not shutil.which("msgmerge"):
        print("msgmerge not found (Debian package gettext): the languages were not updated", file=sys.stderr)
        return 1
    for game_po in sorted(glob.glob(os.path.join(args.locale, "*.po"))):
        code = os.path.splitext(os.path.basename(game_po))[0]
        po = os.path.join(folder, code + ".po")
        if not os.path.exists(po):
            start = wanted.replace('"Language: \\n"', f'"Language: {code}\\n"', 1)
            start = f"# Level texts of Maneken Race in {code}: translate each msgstr.\n" + start[start.index("msgid"):]
            with open(po, "w", encoding="utf-8") as f:
                f.write(start)
            print(f"{po}: new, to translate")
        subprocess.run(["msgmerge", "--quiet", "--update", "--no-fuzzy-matching", "--backup=none", po, pot], check=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
