#!/usr/bin/env python3
"""Writes the number lessons' explanation clips, content/templates/Clips/Numbers/1.json .. 100.json.

A number clip shows the number three ways: as digits, as that many things to count, and by its name
on a card ("Seven", "One hundred"). The things are the ones the number's closing explanation asks
to count ("Seven. Count seven balls!" -> balls), so what the child hears at the end matches what was
counted. They stand in tidy rows of ten, split after the fifth of a row and after the fifth row, so
that every size up to a hundred reads the same way; up to ten they come in one by one, above ten one
row of ten at a time.

The clips are made like the word lessons' clips (tools/records/generate.py, whose helpers this tool
uses): the root carries the clip player (StopAll) and a TimelinePlayer whose end signal calls
StopEvent; the replay control sits on a nested canvas that the timeline switches on a moment after
the start, so that it keeps its raycaster; a turning star behind the digits, the bobbing digits, the
gently breathing rows and a sparkle emitter are what the player slows to a halt at the end.

Usage: generate.py [--content DIR] [--check]
  --check  write nothing; exit 1 if a clip would change or a voice line or picture is missing.
"""

import argparse
import importlib.util
import json
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_CONTENT = os.path.normpath(os.path.join(HERE, "..", "..", "content"))
TOOL = "tools/number_clips/generate.py"

sys.path.insert(0, os.path.join(HERE, ".."))
from scene_parts import compact_json  # noqa: E402


def _load_records_tool():
    path = os.path.join(HERE, "..", "records", "generate.py")
    spec = importlib.util.spec_from_file_location("records_generate", path)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


R = _load_records_tool()
key, clip_track, rect, image, text, num = R.key, R.clip_track, R.rect, R.image, R.text, R.num

NUMBERS = R.NUMBERS
CLIP_SECONDS = 5
REPLAY_ON = R.REPLAY_ON

# ---- Layout (canvas units on the 1920 x 1080 reference; the card is centred) -------------------
#
# The card is tall and narrow so that one layout fits a landscape screen (1080 units high) and a
# tall phone held upright (about 960 units wide there).

CARD_PICTURE = "ui/number_card"
NAME_PICTURE = "ui/name_card"
CARD_SIZE = (940, 1010)
NUMBER_Y = 340
NUMBER_FONT = 220
STAR_SIZE = 300
STAR_ALPHA = 0.45
GRID_Y = -60                 # centre of the counting area
GRID_SIZE = (800, 500)       # the counting area the rows must fit in
BIGGEST_THING = 170          # a lone thing is not blown up to the whole area
THING_SHARE = 0.88           # of its cell
SPLIT = 0.5                  # the gap after the fifth thing of a row and after the fifth row, in cells
NAME_Y = -410
NAME_CARD_SIZE = (560, 150)
NAME_FONT = 84               # at most; a long name is set smaller to stay on one line
NAME_WIDTH = 440             # what the name may fill of its card
EM_PER_LETTER = 0.56         # a generous average width of an Andika letter
REPLAY_SIZE = 130
LINE = 140                   # the written files keep a thing, a key or a rect on one line

# The digits' colours, in turn: bright, and dark enough to read on the cream card.
DIGIT_COLORS = ["#E53935", "#1E88E5", "#43A047", "#8E24AA", "#FB8C00", "#D81B60", "#00897B"]

# ---- Timing (seconds from the clip's start) ---------------------------------------------------

COUNT_FROM = 0.9             # the first thing (or row) arrives
COUNT_UNTIL = 3.5            # the last one has arrived
COUNT_STEP_MAX = 0.45        # one thing after another, at a child's counting pace at most
ROW_STEP_MAX = 0.7           # a row of ten takes a little longer to take in
POP = 0.35                   # one thing (or row) popping in
NAME_AT = 3.7                # the name card comes in
NAME_POP = 0.6
CHEER_AT = 4.35              # the digits hop once when everything is there


def step_for(units, longest):
    if units <= 1:
        return 0
    return min(longest, (COUNT_UNTIL - COUNT_FROM) / (units - 1))


def split_offset(index, count, cell):
    """Where the index-th of `count` cells sits along one axis, centred, with the gap after the
    fifth when there are more than five."""
    gap = SPLIT * cell if count > 5 else 0
    extent = count * cell + gap
    return -extent / 2 + (index + 0.5) * cell + (gap if index >= 5 else 0)


def layout(n):
    """The counting grid of n things: (cell, [(row, x, y) per thing], [y per row])."""
    cols = min(n, 10)
    rows = math.ceil(n / 10)
    width_cells = cols + (SPLIT if cols > 5 else 0)
    height_cells = rows + (SPLIT if rows > 5 else 0)
    cell = min(BIGGEST_THING, GRID_SIZE[0] / width_cells, GRID_SIZE[1] / height_cells)
    cell = math.floor(cell)
    row_y = [-split_offset(r, rows, cell) for r in range(rows)]  # the first row on top
    things = []
    for i in range(n):
        r, c = divmod(i, 10)
        # A last, shorter row starts at the left edge, under the full rows, as a child counts.
        things.append((r, split_offset(c, cols, cell), row_y[r]))
    return cell, things, row_y


def name_size(name):
    """The name's font size: NAME_FONT, or less so that the name stays on one line of its card."""
    return min(NAME_FONT, math.floor(NAME_WIDTH / (EM_PER_LETTER * len(name))))


quiet = R.quiet


def number_clip(w, n):
    where = "templates/Clips/Numbers/" + str(n)
    voice = "numbers/" + str(n)
    explanation = w.voices.get(voice + "/explain")
    if explanation is None:
        w.problems.append(f"{where}: no voice line '{voice}/explain' in content/voices.json")
        explanation = ""
    name = w.voices.get(voice + "/name")
    if not name:
        w.problems.append(f"{where}: no voice line '{voice}/name' in content/voices.json")
        name = str(n)
    sprite = w.picture(R.counting_picture(explanation), where)
    for pic in (CARD_PICTURE, NAME_PICTURE, "shapes/star", "ui/sparkle", R.REPLAY_PICTURE):
        w.picture(pic, where)

    cell, things, row_y = layout(n)
    size = round(cell * THING_SHARE)
    one_by_one = n <= 10
    groups = []
    for r, y in enumerate(row_y):
        children = []
        for i, (tr, x, _) in enumerate(things):
            if tr != r:
                continue
            # Kept short (centred anchors are the default; the clip's canvas takes no touches
            # anyway): a hundred of these make up most of the biggest clip.
            children.append({"name": "Thing" + str(i + 1), "rect": {"pos": [round(x), 0], "size": [size, size]},
                             "components": [{"type": "Image", "sprite": sprite}] if sprite else []})
        groups.append({"name": "Row" + str(r + 1), "rect": rect(pos=(0, round(y)), size=(0, 0)),
                       "children": children})

    star = R.turning_star("Star", NUMBER_Y, STAR_SIZE, R.GLOW_COLOR)
    sparkles = R.sparkle_ring(NUMBER_Y, speed=[20, 60], size=[16, 32], rate=8, most=32,
                              radius=220, seed=n, colors=R.SPARKLE_COLORS)
    digits = {
        "name": "Number",
        "rect": rect(pos=(0, NUMBER_Y), size=(600, 280)),
        "children": [{
            "name": "Digits",
            "rect": rect(size=(600, 280)),
            "components": [quiet(text(str(n), NUMBER_FONT, DIGIT_COLORS[(n - 1) % len(DIGIT_COLORS)])), {
                "type": "StateAnimator", "defaultState": "Bob",
                "states": [{"name": "Bob", "loop": True, "clip": {
                    "name": "bob", "duration": 1.6, "tracks": [
                        clip_track(".", "anchoredPosition",
                                   [key(0, 0, 0, ease="InOutSine"), key(0.8, 0, 14, ease="InOutSine"),
                                    key(1.6, 0, 0)])]}}],
            }],
        }],
    }
    counting = {
        "name": "Things",
        "note": "Rows of ten; the timeline pops " + ("each thing" if one_by_one else "each row") + " in.",
        "rect": rect(pos=(0, GRID_Y), size=GRID_SIZE),
        "children": [{
            "name": "Breathe",
            "rect": rect(size=GRID_SIZE),
            "components": [{
                "type": "StateAnimator", "defaultState": "Breathe",
                "states": [{"name": "Breathe", "loop": True, "clip": {
                    "name": "breathe", "duration": 2.4, "tracks": [
                        clip_track(".", "scale", [key(0, 1, ease="InOutSine"), key(1.2, 1.03, ease="InOutSine"),
                                                  key(2.4, 1)])]}}],
            }],
            "children": groups,
        }],
    }
    name_card = {
        "name": "NameCard",
        "rect": rect(pos=(0, NAME_Y), size=NAME_CARD_SIZE),
        "components": [quiet(image(NAME_PICTURE, "#FFFFFF00"))],
        "children": [{"name": "Name", "rect": rect(pos=(0, -3), size=(NAME_CARD_SIZE[0] - 20, 130)),
                      "components": [quiet(text(name, name_size(name), R.LABEL_COLOR + "00"))]}],
    }
    replay = {
        "name": "ReplayCanvas",
        "active": False,
        "note": "Switched on by the timeline after the clip has started, so that it keeps its "
                "raycaster: the replay control stays touchable when the clip has ended.",
        "rect": rect(stretch=True),
        "components": [{"type": "Canvas", "renderMode": 0}, {"type": "GraphicRaycaster"}],
        "children": [{
            "name": "ReplayButton",
            "rect": rect(pos=(CARD_SIZE[0] / 2 - 85, -CARD_SIZE[1] / 2 + 85), size=(REPLAY_SIZE, REPLAY_SIZE)),
            "components": [image(R.REPLAY_PICTURE),
                           {"type": "Button", "onClick": [{"target": str(n), "method": "ReStartAnim"}]}],
        }],
    }
    card = {"name": "Card", "rect": rect(size=CARD_SIZE),
            "components": [dict(quiet(image(CARD_PICTURE)), preserveAspect=False)]}
    canvas = {
        "name": "Canvas",
        "rect": rect(stretch=True),
        "components": [
            {"type": "Canvas", "renderMode": 0, "sortingOrder": R.CLIP_SORTING_ORDER},
            {"type": "CanvasScaler", "uiScaleMode": 1, "referenceResolution": [1920, 1080],
             "matchWidthOrHeight": 0.5},
            {"type": "GraphicRaycaster"},
        ],
        "children": [card, star, sparkles, digits, counting, name_card, replay],
    }

    tracks = [
        {"kind": "activation", "target": "./Canvas/ReplayCanvas", "start": REPLAY_ON},
        {"kind": "clip", "target": "./Canvas/Number", "start": 0, "clip": {"name": "number", "tracks": [
            clip_track(".", "scale", [key(0, 0, ease="OutBack"), key(0.7, 1.1, ease="InOutSine"), key(1, 1),
                                      key(CHEER_AT, 1, ease="OutQuad"), key(CHEER_AT + 0.2, 1.15, ease="InOutSine"),
                                      key(CHEER_AT + 0.5, 1)]),
            clip_track(".", "anchoredPosition", [key(0, 0, NUMBER_Y - 120, ease="OutBack"),
                                                 key(0.7, 0, NUMBER_Y)]),
            clip_track(".", "rotation", [key(0, -15, ease="OutBack"), key(0.7, 0)]),
        ]}},
        {"kind": "clip", "target": "./Canvas/Star", "start": 0, "clip": {"name": "glow", "tracks": [
            clip_track(".", "alpha", [key(0, 0), key(0.5, 0, ease="OutQuad"), key(1.3, STAR_ALPHA)]),
        ]}},
    ]
    step = step_for(n, COUNT_STEP_MAX) if one_by_one else step_for(len(groups), ROW_STEP_MAX)
    units = ([("./Canvas/Things/Breathe/Row1/Thing" + str(i + 1)) for i in range(n)] if one_by_one
             else [("./Canvas/Things/Breathe/Row" + str(r + 1)) for r in range(len(groups))])
    for i, target in enumerate(units):
        at = COUNT_FROM + i * step
        tracks.append({"kind": "clip", "target": target, "start": 0, "clip": {"name": "count", "tracks": [
            clip_track(".", "scale", [key(0, 0), key(at, 0, ease="OutBack"), key(at + POP, 1)]),
        ]}})
    tracks.append({"kind": "clip", "target": "./Canvas/NameCard", "start": 0, "clip": {"name": "name", "tracks": [
        clip_track(".", "alpha", [key(0, 0), key(NAME_AT, 0, ease="OutQuad"), key(NAME_AT + NAME_POP * 0.6, 1)]),
        clip_track("Name", "alpha", [key(0, 0), key(NAME_AT, 0, ease="OutQuad"), key(NAME_AT + NAME_POP * 0.6, 1)]),
        clip_track(".", "scale", [key(0, 0.6), key(NAME_AT, 0.6, ease="OutBack"), key(NAME_AT + NAME_POP, 1)]),
        clip_track(".", "anchoredPosition", [key(0, 0, NAME_Y - 50), key(NAME_AT, 0, NAME_Y - 50, ease="OutBack"),
                                             key(NAME_AT + NAME_POP, 0, NAME_Y)]),
    ]}})
    timeline = {"type": "TimelinePlayer", "duration": CLIP_SECONDS, "playOnAwake": True, "tracks": tracks,
                "onEnd": [{"target": ".", "method": "StopEvent"}]}
    frame = {"type": "StateAnimator", "defaultState": "Shown", "states": [{"name": "Shown", "clip": {
        "name": "shown", "duration": 0, "tracks": [clip_track("Canvas/Card", "alpha", [key(0, 1)])]}}]}
    stop_all = {"type": "StopAll", "smothness": 2, "possitions": [
        {"transform": "./Canvas/Number"}, {"transform": "./Canvas/Number/Digits"},
        {"transform": "./Canvas/NameCard"}]}
    return {
        "name": str(n),
        "note": "Explanation clip, " + str(CLIP_SECONDS) + " s: generated by " + TOOL + ".",
        "components": [frame, timeline, stop_all],
        "children": [canvas],
    }


def to_json(value, indent=0):
    """The clips' JSON: objects and lists of up to LINE characters on one line, at any depth."""
    return compact_json(value, LINE, indent, shrink=0)


class Writer(R.Writer):
    """The records tool's writer (its voice line and picture checks, its --check), writing the
    longer lines of to_json above: the clips hold many short things and keys."""

    def _write(self, rel, data):
        file = os.path.join(self.content, *rel.split("/"))
        self.expected.add(os.path.normpath(file))
        out = to_json(data) + "\n"
        try:
            with open(file, encoding="utf-8") as f:
                if f.read() == out:
                    return
        except OSError:
            pass
        self.changed.append(rel)
        if self.check:
            return
        os.makedirs(os.path.dirname(file), exist_ok=True)
        tmp = file + ".tmp"
        with open(tmp, "w", encoding="utf-8") as f:
            f.write(out)
        os.replace(tmp, file)
        self.written += 1


def stale_files(w):
    root = os.path.join(w.content, "templates", "Clips", "Numbers")
    out = []
    for dirpath, _, files in os.walk(root):
        for f in files:
            p = os.path.normpath(os.path.join(dirpath, f))
            if f.endswith(".json") and p not in w.expected:
                out.append(os.path.relpath(p, w.content))
    return sorted(out)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--content", default=DEFAULT_CONTENT, help="the content folder (default: %(default)s)")
    ap.add_argument("--check", action="store_true", help="write nothing; exit 1 if anything would change")
    args = ap.parse_args()

    voices = R.read_voice_lines(args.content)
    if voices is None:
        return 1

    w = Writer(args.content, args.check, voices, records_only=False)
    for n in NUMBERS:
        w.template("Clips/Numbers/" + str(n), number_clip(w, n))
    for p in sorted(set(w.problems)):
        print("missing: " + p, file=sys.stderr)
    for p in stale_files(w):
        print("not generated (left alone): " + p, file=sys.stderr)
    if args.check:
        for p in w.changed:
            print("out of date: " + p, file=sys.stderr)
        print(f"{len(w.expected)} files checked, {len(w.changed)} out of date, {len(set(w.problems))} problems")
        return 0 if not w.changed and not w.problems else 1
    print(f"{len(w.expected)} files, {w.written} written, {len(set(w.problems))} problems")
    return 1 if w.problems else 0


if __name__ == "__main__":
    sys.exit(main())
