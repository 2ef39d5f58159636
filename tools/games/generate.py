#!/usr/bin/env python3
"""Writes the spinner game's scenes, its wheel art and the figures and labels of the wheel.

  content/scenes/SpinnerScene.json              the spinner scene "SpinnerScene"
  content/scenes/TimelineScene.json             the timeline scene "TimelineScene"
  content/templates/Spinner/Figures/<G>/<K>.json  an item as a figure on the wheel (tap to play)
  content/templates/Spinner/Labels/<G>/<K>.json   an item as a text label (colours and words)
  content/templates/Spinner/Burst.json          the sparkles over the picked slot
  content/rigs/spinner/<G>/<K>.json             the figure's rig: its picture and animations
  content/pictures/spinner/*.svg                the wheel, the needle, the spin handle, a slot's disc

The items (group, key, title, picture, colour) come from the records tool's table, so the wheel
shows exactly what the records name. See README.md beside this file for the layout.

Usage: generate.py [--check]   (--check: write nothing, exit 1 if a file would change)
"""
import argparse
import importlib.util
import json
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import scene_parts  # noqa: E402
from scene_parts import image, rect, source  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
CONTENT = os.path.join(ROOT, "content")


def load_records_tool():
    spec = importlib.util.spec_from_file_location(
        "records_generate", os.path.join(ROOT, "tools", "records", "generate.py"))
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


# ---- Layout (canvas units; reference 1920 x 1080, centre origin) ----------------------------------
WHEEL_C = (0, -60)      # the wheel's centre, low enough to leave the top for the picked colour
WHEEL_R = 470           # the wheel's radius (its art is 2 x 480 with the rim)
TIP_R = 185             # where the needle's tip trigger runs (inside the ring of items)
TIP_RADIUS = 6
SLOT_R = 285            # where the items sit
SLOT = 210              # a slot's disc
FIGURE = 170            # a figure's size
HUB = 220               # the spin handle
NEEDLE = (120, 300)     # the needle's picture; its origin is NEEDLE_BASE above its bottom
NEEDLE_BASE = 90
BUTTON = 136
SEGMENTS = [("Green", "#43A047"), ("Purple", "#8E24AA"), ("Yellow", "#FDD835"),
            ("Orange", "#FB8C00"), ("Pink", "#EC407A"), ("Blue", "#1E88E5")]

# The wheel's tuning (per frame by design: see games/spinner.h).
# A tap turns the needle 9 times round and 60 degrees more (218 frames), so a spin that starts in
# the middle of a segment ends in the middle of the next one clockwise, never on a border.
SPIN = {"_spinnerSpeedFlt": 0.5, "_endCountInt": 28, "topSpread": 6, "reducerFlt": 0.15}
TURN = {"DeltaLimit": 12, "DeltaReduce": 1.5}
FADE_SECONDS = 0.5

# A figure's animations: "Idle" at rest, three tap animations (seconds).
TAP_ANIMATIONS = ["Jump", "Wiggle", "Spin"]
LABEL_COLOR = "#3B2F6B"
# Two colours' names would not read on a white disc: white in a pale grey, yellow in a deep one.
LABEL_ON_DISC = {"WHITE": "#90A4AE", "YELLOW": "#F9A825"}


def direction(k, radius):
    """Segment k's centre: clockwise from the top, 60 degrees a segment."""
    a = math.radians(60 * k)
    return (round(radius * math.sin(a), 3), round(radius * math.cos(a), 3))


def offset(p):
    return (round(WHEEL_C[0] + p[0], 3), round(WHEEL_C[1] + p[1], 3))


# ---- Pictures -------------------------------------------------------------------------------------

def svg(comment, w, h, body):
    return ('<?xml version="1.0" encoding="utf-8"?>\n'
            f'<!-- Wagonwise spinner art (own work, MIT), written by tools/games/generate.py: {comment} -->\n'
            f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 {w} {h}" width="{w}" height="{h}">\n'
            + body + '</svg>\n')


def wheel_svg():
    c, r = 480, WHEEL_R - 10
    out = [f'  <circle cx="{c}" cy="{c}" r="{c - 2}" fill="#5D4037"/>\n',
           f'  <circle cx="{c}" cy="{c}" r="{c - 14}" fill="#FFF3E0"/>\n']
    for k, (_, colour) in enumerate(SEGMENTS):
        a0, a1 = math.radians(60 * k - 30), math.radians(60 * k + 30)
        x0, y0 = c + r * math.sin(a0), c - r * math.cos(a0)
        x1, y1 = c + r * math.sin(a1), c - r * math.cos(a1)
        out.append(f'  <path d="M{c},{c} L{x0:.2f},{y0:.2f} A{r},{r} 0 0,1 {x1:.2f},{y1:.2f} Z" '
                   f'fill="{colour}" stroke="#FFFFFF" stroke-width="8" stroke-linejoin="round"/>\n')
    for i in range(24):  # the rim's lamps
        a = math.radians(15 * i + 7.5)
        x, y = c + (c - 8) * math.sin(a), c - (c - 8) * math.cos(a)
        out.append(f'  <circle cx="{x:.2f}" cy="{y:.2f}" r="5" fill="#FFE082"/>\n')
    out.append(f'  <circle cx="{c}" cy="{c}" r="{HUB // 2 + 24}" fill="#FFFFFF" opacity="0.9"/>\n')
    return svg("the wheel, six segments clockwise from the top: " +
               ", ".join(n for n, _ in SEGMENTS) + ".", 2 * c, 2 * c, "".join(out))


def needle_svg():
    w, h = NEEDLE
    cx, base = w / 2, h - NEEDLE_BASE
    body = (f'  <path d="M{cx},6 L{cx + 48},{86} L{cx + 16},{86} L{cx + 16},{base} '
            f'L{cx - 16},{base} L{cx - 16},{86} L{cx - 48},{86} Z" fill="#D32F2F" '
            f'stroke="#FFFFFF" stroke-width="7" stroke-linejoin="round"/>\n'
            f'  <circle cx="{cx}" cy="{base}" r="40" fill="#D32F2F"/>\n')
    return svg(f"the needle, an arrow pointing up; it turns about ({cx}, {base}).", w, h, body)


def hub_svg():
    s = HUB
    c = s / 2
    star = []
    for i in range(10):
        a = math.radians(36 * i)
        rr = 52 if i % 2 == 0 else 22
        star.append(f"{c + rr * math.sin(a):.2f},{c - rr * math.cos(a):.2f}")
    body = (f'  <circle cx="{c}" cy="{c}" r="{c - 3}" fill="#FFFFFF"/>\n'
            f'  <circle cx="{c}" cy="{c}" r="{c - 14}" fill="#E53935"/>\n'
            f'  <circle cx="{c}" cy="{c}" r="{c - 30}" fill="#EF5350"/>\n'
            f'  <polygon points="{" ".join(star)}" fill="#FFD54F" stroke="#FFFFFF" stroke-width="4" '
            f'stroke-linejoin="round"/>\n'
            f'  <circle cx="{c}" cy="{c - 72}" r="14" fill="#FFFFFF" opacity="0.9"/>\n')
    return svg("the spin handle: tap it, or turn it by its white knob.", s, s, body)


def disc_svg():
    s = SLOT
    c = s / 2
    body = (f'  <circle cx="{c}" cy="{c}" r="{c - 2}" fill="#FFFFFF" opacity="0.92"/>\n'
            f'  <circle cx="{c}" cy="{c}" r="{c - 8}" fill="none" stroke="#FFFFFF" stroke-width="4"/>\n')
    return svg("the disc behind an item on the wheel.", s, s, body)


# ---- Figures and labels ---------------------------------------------------------------------------

def figure_rig(picture, size):
    w, h = size
    return {
        "bones": [{"name": "root"}, {"name": "body", "parent": "root"}],
        "slots": [{"name": "body", "bone": "body", "attachment": "body",
                   "attachments": {"body": {"picture": picture, "size": [w, h]}}}],
        "animations": {
            "Idle": {"duration": 1.6, "bones": {"body": {
                "translate": [[0, 0, 0, "InOutSine"], [0.8, 0, 8, "InOutSine"], [1.6, 0, 0]],
                "scale": [[0, 1, 1, "InOutSine"], [0.8, 1.04, 0.97, "InOutSine"], [1.6, 1, 1]]}}},
            "Jump": {"duration": 0.9, "bones": {"body": {
                "translate": [[0, 0, 0, "OutQuad"], [0.35, 0, 46, "InQuad"], [0.7, 0, 0],
                              [0.9, 0, 0]],
                "scale": [[0, 1.1, 0.9, "OutQuad"], [0.2, 0.95, 1.08], [0.7, 1.12, 0.88, "OutQuad"],
                          [0.9, 1, 1]]}}},
            "Wiggle": {"duration": 0.8, "bones": {"body": {
                "rotate": [[0, 0, "InOutSine"], [0.2, -14, "InOutSine"], [0.4, 14, "InOutSine"],
                           [0.6, -8, "InOutSine"], [0.8, 0]]}}},
            "Spin": {"duration": 0.9, "bones": {"body": {
                "rotate": [[0, 0, "InOutQuad"], [0.9, -360]],
                "scale": [[0, 1, 1, "OutQuad"], [0.45, 1.15, 1.15, "InQuad"], [0.9, 1, 1]]}}},
        },
    }


def tap_control():
    return {"type": "CharacterAnimationControl", "StartAnim": "Idle",
            "playRandomAnimation": TAP_ANIMATIONS}


def tap_button():
    return {"type": "Button", "onClick": [{"target": ".", "method": "ClickRandomOnCharacter"}]}


def figure_template(item, rig):
    if rig is None:  # numbers: the digits themselves, a text item that pulses and shakes
        return {"name": item.key,
                "note": "A number on the wheel (generated by tools/games/generate.py).",
                "rect": rect(size=(SLOT - 20, SLOT - 40)),
                "components": [{"type": "Text", "text": item.title, "font": "andika",
                                "fontSize": 120 if len(item.title) < 3 else 92,
                                "color": "#3949AB00"},
                               tap_button(), tap_control()]}
    return {"name": item.key,
            "note": "An item's figure on the wheel (generated by tools/games/generate.py); it "
                    "starts transparent and the spinner fades it in.",
            "rect": rect(size=(FIGURE, FIGURE)),
            "components": [{"type": "SkeletonGraphic", "rig": rig, "startingAnimation": "Idle",
                            "startingLoop": True, "color": "#FFFFFF00"},
                           tap_button(), tap_control()]}


def label_template(item):
    colour = item.text_color if item.group == "Color" else LABEL_COLOR
    if item.group == "Color":
        colour = LABEL_ON_DISC.get(item.key, colour)
    size = 52 if len(item.title) <= 6 else 42
    return {"name": item.key,
            "note": "An item's name on the wheel (generated by tools/games/generate.py); it starts "
                    "transparent and the spinner fades it in.",
            "rect": rect(size=(SLOT + 20, 90)),
            "components": [{"type": "Text", "text": item.title, "font": "andika", "fontSize": size,
                            "color": colour + "00"},
                           tap_button(), tap_control()]}


def burst_template():
    return {"name": "Burst",
            "note": "Sparkles over the picked slot (generated by tools/games/generate.py).",
            "rect": rect(size=(10, 10)),
            "components": [{
                "type": "ParticleSystem", "duration": 1.2, "looping": False, "playOnAwake": True,
                "startLifetime": [0.6, 1.1], "startSpeed": [160, 340], "startSize": [22, 44],
                "rotationSpeed": [-120, 120], "startColor": ["#FFE45C", "#FFFFFF"],
                "colorOverLifetime": ["#FFFFFFFF", "#FFFFFF00"], "rateOverTime": 0,
                "bursts": [{"time": 0, "count": 28}], "maxParticles": 40, "shape": "circle",
                "radius": 60, "material": "ui/sparkle", "randomSeed": 17}]}


# ---- Scenes ---------------------------------------------------------------------------------------

def segment(k, name):
    x, y = offset(direction(k, TIP_R))
    return {"name": name, "note": f"Segment {k}: slot {k}'s colour.",
            "rect": rect(pos=(x, y), size=(TIP_R, round(TIP_R * 0.4))), "rotation": -60 * k,
            "components": [
                {"type": "BoxCollider2D", "isTrigger": True, "size": [TIP_R, round(TIP_R * 0.4)]},
                {"type": "PlayAudio", "Arrspinnersoundaudiosources": [
                    f"GameObjects/Segments/{name}/Tick0", f"GameObjects/Segments/{name}/Tick1"],
                 "_minPitchFlt": 0.9, "_maxPitchFlt": 1.15}],
            "children": [{"name": "Tick0", "components": [source("sfx/pop")]},
                         {"name": "Tick1", "components": [source("sfx/pop")]}]}


def slot(k):
    x, y = direction(k, SLOT_R)
    return {"name": f"Slot{k}", "tag": str(k), "rect": rect(pos=(x, y), size=(SLOT, SLOT)),
            "components": [image("spinner/slot_disc")]}


def corner_button(name, picture, anchor, pos, target, method):
    return {"name": name, "rect": rect(anchors=anchor, pos=pos, size=(BUTTON, BUTTON)),
            "components": [image(picture, raycast=True),
                           {"type": "Button", "onClick": [
                               {"target": target, "method": method, "arg": "Canvas/" + name
                                if target == "SpinnerController" else "TimelineUi/" + name}]}]}


# The sky picture covers the screen at its own shape, never stretched: on a narrower screen its
# sides are cut, more on the left (the sun is on the right), on a wider one its bottom (grass).
def sky_background():
    return scene_parts.sky_background(pivot=(0.75, 1), aspect=round(1920 / 1080, 4))


def spinner_scene(vegetables):
    nx, ny = NEEDLE
    wheel_children = [
        *sky_background(),
        {"name": "Wheel", "rect": rect(pos=WHEEL_C, size=(960, 960)),
         "components": [image("spinner/wheel")]},
        {"name": "Segments", "rect": rect(size=(0, 0)),
         "children": [segment(k, n) for k, (n, _) in enumerate(SEGMENTS)]},
        {"name": "SkeletonFiles", "note": "The slots, one per segment, tagged with their index.",
         "rect": rect(pos=WHEEL_C, size=(0, 0)),
         "children": [slot(k) for k in range(6)]},
        {"name": "Needle", "note": "Turns with the spin handle; its tip trigger reads the segment.",
         "rect": rect(pos=WHEEL_C, pivot=(0.5, NEEDLE_BASE / ny), size=(nx, ny)),
         "components": [
             image("spinner/needle"),
             {"type": "CircleCollider2D", "isTrigger": True, "radius": TIP_RADIUS,
              "offset": [0, TIP_R]},
             {"type": "Needle", "selectedValueTxt": "Canvas/SelectedValue",
              "ParticleGO": "Spinner/Burst", "spinnerStopAS": "SpinnerSounds/Stop"}]},
        {"name": "NeedleClickGO", "note": "The spin handle: a tap spins, a finger turns it.",
         "rect": rect(pos=WHEEL_C, size=(HUB, HUB)),
         "components": [
             image("spinner/hub"),
             {"type": "CircleCollider2D", "enabled": False, "radius": HUB / 2},
             {"type": "Spinner", "clickColliderGO": ".", "needleGO": "../Needle", **SPIN},
             {"type": "RotateNeedle", **TURN}],
         "children": [{"name": "Grip", "note": "The white knob: where a finger turns the handle.",
                       "rect": rect(pos=(0, 72), size=(40, 40))}]},
    ]
    canvas_children = [
        corner_button("SpinnerBack", "ui/btn_home", (0, 1), (28 + BUTTON / 2, -24 - BUTTON / 2),
                      "SpinnerController", "OnCloseButtonClick"),
        corner_button("SpinnerReset", "ui/btn_restart", (1, 1), (-28 - BUTTON / 2, -24 - BUTTON / 2),
                      "SpinnerController", "RandomSkeletonGeneration"),
        {"name": "SelectedValue", "note": "The name of the segment the needle picked.",
         "rect": rect(anchors=(0.5, 1), pos=(0, -60), size=(800, 90)),
         "components": [{"type": "Text", "text": " ", "fontSize": 64, "color": LABEL_COLOR,
                         "raycastTarget": False}]},
    ]
    return {
        "note": "The spinner game scene, generated by tools/games/generate.py: edit the generator, "
                "not this file.",
        "objects": [
            {"name": "SpinnerCamera", "tag": "MainCamera", "components": [
                {"type": "Camera", "orthographicSize": 5.4, "backgroundColor": "#B5E4FA"}]},
            {"name": "SpinnerController", "components": [
                {"type": "Controller", "gameObjectsGO": "GameObjects", "canvasGO": "Canvas",
                 "skeletonFiles": "GameObjects/SkeletonFiles", "mainCamera": "SpinnerCamera",
                 "btnBack": "Canvas/SpinnerBack", "btnReset": "Canvas/SpinnerReset",
                 "fadeInOutSecFlt": FADE_SECONDS, "isSpinnerScene": True,
                 "ObjectVoiceoverAS": "SpinnerController"},
                {"type": "ClickControl"},
                source(),
                {"type": "SkeletonFilesData", "Vagetables": [
                    {"TemplateName": k, "skeletonFile": "Spinner/Figures/Vegetable/" + k}
                    for k in vegetables]}]},
            {"name": "SpinnerSounds", "children": [
                {"name": "Stop", "components": [source("sfx/ding")]}]},
            {"name": "GameObjects", "rect": {}, "components": [
                {"type": "Canvas", "renderMode": 1, "worldCamera": "SpinnerCamera",
                 "sortingOrder": 0},
                # 1150 units high on any screen: the wheel (960) with room above it for the
                # picked colour's name and a little below.
                {"type": "CanvasScaler", "uiScaleMode": 1, "referenceResolution": [1920, 1150],
                 "matchWidthOrHeight": 1},
                {"type": "GraphicRaycaster"}],
             "children": wheel_children},
            {"name": "Canvas", "rect": {}, "components": [
                {"type": "Canvas", "renderMode": 0, "sortingOrder": 10},
                {"type": "CanvasScaler", "uiScaleMode": 1, "referenceResolution": [1920, 1080],
                 "matchWidthOrHeight": 0.5},
                {"type": "GraphicRaycaster"}],
             "children": canvas_children},
        ],
    }


def timeline_scene():
    return {
        "note": "The timeline scene (the picked item's explanation clip), generated by "
                "tools/games/generate.py: edit the generator, not this file.",
        "objects": [
            {"name": "TimelineCamera", "tag": "MainCamera", "components": [
                {"type": "Camera", "orthographicSize": 5.4, "backgroundColor": "#B5E4FA"}]},
            {"name": "TimelineController", "components": [
                {"type": "SelectTimeline", "timelineParent": "TimelineParent",
                 "backButtonGO": "TimelineUi/TimelineBack", "bgCanvas": "TimelineBg",
                 "_nameOfTimelineText": "TimelineUi/TimelineName"}]},
            {"name": "TimelineBg", "rect": {}, "components": [
                {"type": "Canvas", "renderMode": 1, "worldCamera": "TimelineCamera",
                 "sortingOrder": 0, "planeDistance": 200},
                {"type": "CanvasScaler", "uiScaleMode": 1, "referenceResolution": [1920, 1080],
                 "matchWidthOrHeight": 0.5}],
             "children": sky_background()},
            {"name": "TimelineParent",
             "note": "The explanation clip's parent, a root of its own: the clip player takes the "
                     "raycasters of the canvases around the clip, and the back button is not one "
                     "of them.",
             "components": [source()]},
            {"name": "TimelineUi", "rect": {}, "components": [
                {"type": "Canvas", "renderMode": 0, "sortingOrder": 30},
                {"type": "CanvasScaler", "uiScaleMode": 1, "referenceResolution": [1920, 1080],
                 "matchWidthOrHeight": 0.5},
                {"type": "GraphicRaycaster"}],
             "children": [
                 corner_button("TimelineBack", "ui/btn_home", (0, 1),
                               (28 + BUTTON / 2, -24 - BUTTON / 2), "TimelineController",
                               "BackButton"),
                 # Above the clip's card even on a 21:9 screen, where the card's top is 67
                 # units under the screen's.
                 {"name": "TimelineName", "rect": rect(anchors=(0.5, 1), pos=(0, -36),
                                                       size=(900, 64)),
                  "components": [{"type": "Text", "text": "", "fontSize": 46,
                                  "color": LABEL_COLOR, "raycastTarget": False}]}]},
        ],
    }


# ---- Output ---------------------------------------------------------------------------------------

class Writer:
    def __init__(self, check):
        self.check = check
        self.changed = []
        self.count = 0

    def text(self, rel, data):
        self.count += 1
        path = os.path.join(CONTENT, rel)
        try:
            with open(path, encoding="utf-8") as f:
                if f.read() == data:
                    return
        except OSError:
            pass
        self.changed.append(rel)
        if not self.check:
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(data)

    def json(self, rel, value):
        self.text(rel, json.dumps(value, indent=2, ensure_ascii=False) + "\n")


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--check", action="store_true", help="write nothing; exit 1 if out of date")
    args = ap.parse_args()
    records = load_records_tool()
    items = records.build_items()
    w = Writer(args.check)

    w.text("pictures/spinner/wheel.svg", wheel_svg())
    w.text("pictures/spinner/needle.svg", needle_svg())
    w.text("pictures/spinner/hub.svg", hub_svg())
    w.text("pictures/spinner/slot_disc.svg", disc_svg())

    for item in items:
        rig = None
        if item.group == "Letters":
            picture, size = "letters/" + item.key + "_fill", (FIGURE * 180 // 220, FIGURE)
        elif item.group == "Numbers":
            picture = None
        else:
            picture, size = item.picture, (FIGURE, FIGURE)
        if picture:
            rig = "spinner/" + item.group + "/" + item.key
            w.json("rigs/" + rig + ".json", figure_rig(picture, size))
        w.json("templates/" + item.figure_template + ".json", figure_template(item, rig))
        w.json("templates/" + item.label_template + ".json", label_template(item))
    w.json("templates/Spinner/Burst.json", burst_template())

    vegetables = [i.key for i in items if i.group == "Vegetable"]
    w.json("scenes/SpinnerScene.json", spinner_scene(vegetables))
    w.json("scenes/TimelineScene.json", timeline_scene())

    if args.check:
        for rel in w.changed:
            print("out of date: " + rel, file=sys.stderr)
        print(f"{w.count} files checked, {len(w.changed)} out of date")
        return 1 if w.changed else 0
    print(f"{w.count} files, {len(w.changed)} written")
    return 0


if __name__ == "__main__":
    sys.exit(main())
