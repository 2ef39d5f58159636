#!/usr/bin/env python3
"""Checks that the app's folders include one another only downwards.

The app is built in layers (bottom to top): engine/, shell/, services/, then home/ beside the
lessons: lessons/common/ under lessons/words/, lessons/alphabet_numbers/ and games/. A folder may
include its own files and those of the layers below it; nothing climbs, and the folders of one
layer never include each other. A lower folder that needs a higher one at run time declares an
interface that the higher one registers. app/ wires everything and may include anything.

Usage: layers.py [ROOT]   exits 1 and lists every include that breaks the rules.
"""
import pathlib
import re
import sys

ENGINE = ("engine/",)
SHELL = ENGINE + ("shell/",)
SERVICES = SHELL + ("services/",)
COMMON = SERVICES + ("lessons/common/",)

# folder -> include prefixes it may use
ALLOWED = {
    "engine/core/": ("engine/core/",),
    "engine/": ENGINE,
    "shell/": SHELL,
    "services/": SERVICES,
    "home/": SERVICES + ("home/",),
    # The grown-ups' corner: part of the home screen (its trains, its gate), nothing beside it.
    "home/grownups/": SERVICES + ("home/",),
    "lessons/common/": COMMON,
    "lessons/words/": COMMON + ("lessons/words/",),
    "lessons/alphabet_numbers/": COMMON + ("lessons/alphabet_numbers/",),
    "games/": COMMON + ("games/",),
}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
PROJECT = ("engine/", "shell/", "services/", "home/", "lessons/", "games/", "app/")


def rule_for(path: str):
    # The longest folder prefix decides (engine/core/ is stricter than engine/).
    best = None
    for folder in ALLOWED:
        if path.startswith(folder) and (best is None or len(folder) > len(best)):
            best = folder
    return best


def main() -> int:
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
    broken = []
    for file in sorted(root.rglob("*")):
        if file.suffix not in (".h", ".cpp") or not file.is_file():
            continue
        rel = file.relative_to(root).as_posix()
        folder = rule_for(rel)
        if folder is None:
            continue
        for target in INCLUDE.findall(file.read_text(encoding="utf-8", errors="replace")):
            if not target.startswith(PROJECT):
                continue  # a system or library header
            if not target.startswith(ALLOWED[folder]):
                broken.append(f"{rel}: includes {target} ({folder} may not reach it)")
    for line in broken:
        print(line)
    if broken:
        print(f"{len(broken)} include(s) climb the app's layers")
        return 1
    print("layers: every include goes downwards")
    return 0


if __name__ == "__main__":
    sys.exit(main())
