#!/usr/bin/env python3
"""Checks that the app's folders include one another only downwards.

The app is built in layers (bottom to top): engine/, shell/, services/, then home/ beside the
lessons: lessons/common/ under lessons/words/, lessons/alphabet_numbers/ and games/. A folder may
include its own files and those of the layers below it; nothing climbs, and the folders of one
layer never include each other. A lower folder that needs a higher one at run time declares an
interface that the higher one registers. app/ wires everything and may include anything.
Every folder of lessons/ other than lessons/common/ is a lesson kind, with the lesson kinds' rule;
a C++ file in any other folder without a rule is an error, and includes are read in both forms
("..." and <...>).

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
    # home/ opens the lessons through the lesson kinds' seam (lessons/common/lesson_kind.h).
    "home/": COMMON + ("home/",),
    # The grown-ups' corner: part of the home screen (its trains, its gate), nothing beside it.
    "home/grownups/": COMMON + ("home/",),
    "lessons/common/": COMMON,
    "lessons/words/": COMMON + ("lessons/words/",),
    "lessons/alphabet_numbers/": COMMON + ("lessons/alphabet_numbers/",),
    "games/": COMMON + ("games/",),
}

INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^">]+)[">]', re.M)
PROJECT = ("engine/", "shell/", "services/", "home/", "lessons/", "games/", "app/")
# Folders that are not the app's layers: they may include anything.
OUTSIDE = ("app/", "tests/", "bench/", "fuzz/", "tools/", "build/", "content/", "packaging/",
           "scripts/", "cmake/")
LESSON_KIND = re.compile(r"^(lessons/[^/]+/)")


def rule_for(path: str):
    # A lesson kind's folder: the lessons' shared folder and its own.
    kind = LESSON_KIND.match(path)
    if kind and kind.group(1) != "lessons/common/":
        return COMMON + (kind.group(1),)
    # The longest folder prefix decides (engine/core/ is stricter than engine/).
    best = None
    for folder in ALLOWED:
        if path.startswith(folder) and (best is None or len(folder) > len(best)):
            best = folder
    return ALLOWED[best] if best else None


def main() -> int:
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
    broken = []
    for file in sorted(root.rglob("*")):
        if file.suffix not in (".h", ".cpp") or not file.is_file():
            continue
        rel = file.relative_to(root).as_posix()
        if rel.startswith(OUTSIDE) or any(part.startswith(".") for part in rel.split("/")):
            continue
        allowed = rule_for(rel)
        if allowed is None:
            broken.append(f"{rel}: its folder has no layer rule (add one to {pathlib.Path(__file__).name})")
            continue
        for target in INCLUDE.findall(file.read_text(encoding="utf-8", errors="replace")):
            if not target.startswith(PROJECT):
                continue  # a system or library header
            if not target.startswith(allowed):
                folder = rel.rsplit("/", 1)[0] + "/"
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
