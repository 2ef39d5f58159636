#!/usr/bin/env python3
"""Writes the home screen's content: the scene "Train_English", its car templates, the figure rigs
of the category buttons' characters, and the small stand-in lesson scenes a wagon opens.

The home scene is big and regular (ten trains, over two hundred wagons, a hundred of them numbered)
so it is made here by rule from the tables below and checked in as data. Edit the tables or the
layout numbers and rerun; never edit the generated files by hand.

Written (paths under the content folder):
  scenes/Train_English.json               the home screen
  templates/Home/Engine.json              the engine of a category train
  templates/Home/Wagon.json               a wagon of a category train (label, cargo, two wheels)
  templates/Home/ButtonEngine.json        the engine of the category-button train
  templates/Home/CategoryButton.json      a category button: a small wagon with its character
  templates/RatePopUp.json                the rate pop-up, placed in the home scene
  rigs/home/<character>.json              one figure per category-button character
  scenes/PlayScreenNumbers.json
                                          stand-in lesson scenes, each with a BackButton
(The word and letter lessons' scenes are authored with their lessons, and the spinner's scenes
SpinnerScene.json and TimelineScene.json with the spinner game (tools/games); they are not written
here.)

Structure the home code relies on (keep it when changing the layout):
  - a train is a scroll view whose first child is the content; the content's children are the
    engine (child 0, "Engine"), then the wagons, then `extraBox` children that are not cars;
  - category trains: the engine's wheels under its child 1, a wagon's wheels and its label
    "TxtDisplay" under its child 0 (the label is the wagon's first text);
  - the category-button train: the engine's wheels under its child 0, a wagon's under its child 1;
    each category button has a child "ImgChar" whose first child carries the character;
  - wheels are "ImgWheel", "ImgWheel1" (and "ImgWheel2", the engine's big wheel).

A few parts of the scene call components that not every build has yet (the settings panel's
`settingpanel`, the home screen's `MainScreen`, the stand-in lessons' `LessonBackButton`): such a
part is written only when the component's class is found in the app's sources, and the run says
which parts it left out. Rerun the tool when they arrive.

Usage: generate.py [--content DIR] [--check]
  --check  write nothing; exit 1 when a generated file differs from what is checked in.
"""

import argparse
import json
import os
import re
import sys
# The trains' items come from the one catalogue the generators share.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from catalogue import WORDS, SHAPES, COLORS, FRUITS, VEGETABLES

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.normpath(os.path.join(HERE, "..", ".."))
DEFAULT_CONTENT = os.path.join(REPO, "content")

# ---- The catalogue ------------------------------------------------------------------------------

# CategoryType names in value order: the value is the train's index on the home screen.
CATEGORY_TYPES = ["numbers", "CapitalABCD", "smallabcd", "words", "shape", "Color", "Fruit",
                  "Vegetable", "none", "Trace"]

# The play-games train: its labels in SubCategoryType order, then the wagon that cannot be tapped.
GAMES = ["Shapes", "Fruits", "Vegetables", "Colors", "CapitalAlphabets", "Numbers", "Words"]
GAMES_LAST = "Soon"
NUMBER_WAGONS = 100
# The tracing train: the capitals, the small letters, the digits.
TRACE_CHARACTERS = ([chr(c) for c in range(ord("A"), ord("Z") + 1)]
                    + [chr(c) for c in range(ord("a"), ord("z") + 1)]
                    + [str(d) for d in range(10)])

# Picture names of the words train's items (the content keys in lower case).
WORD_PICTURES = {"X-rays": "xray", "Yum-Yum": "yumyum"}
# What the play-games wagons carry.
GAME_CARGO = {
    "Shapes": ("picture", "shapes/star"),
    "Fruits": ("picture", "items/banana"),
    "Vegetables": ("picture", "items/carrot"),
    "Colors": ("picture", "colors/blue"),
    "CapitalAlphabets": ("glyph", "ABC"),
    "Numbers": ("glyph", "123"),
    "Words": ("picture", "items/kite"),
    "Soon": ("glyph", "?"),
}

# Per category: the character riding on its button and the sign it carries beside it.
BUTTONS = {
    "numbers": ("owl", ("glyph", "123")),
    "CapitalABCD": ("lion", ("glyph", "ABC")),
    "smallabcd": ("monkey", ("glyph", "abc")),
    "words": ("panda", ("picture", "items/ball")),
    "shape": ("frog", ("picture", "shapes/star")),
    "Color": ("unicorn", ("picture", "colors/red")),
    "Fruit": ("bear", ("picture", "items/banana")),
    "Vegetable": ("rabbit", ("picture", "items/carrot")),
    "none": ("penguin", ("picture", "ui/spinner_ring")),
    "Trace": ("fox", ("picture", "ui/pencil")),
}

# Cheerful glyph colours, taken in turn by the letters and numbers on the wagons.
GLYPH_COLORS = ["#E5533D", "#2A6DB5", "#3A9D3A", "#8E44AD", "#E67E22", "#D81B60", "#00897B",
                "#5D4037"]


def train_items(ctype):
    """[(label, cargo)] of a category train, cargo ("picture", path) or ("glyph", text)."""
    if ctype == "numbers":
        return [(str(i), ("glyph", str(i))) for i in range(1, NUMBER_WAGONS + 1)]
    if ctype == "CapitalABCD":
        return [(c, ("glyph", c)) for c in "ABCDEFGHIJKLMNOPQRSTUVWXYZ"]
    if ctype == "smallabcd":
        return [(c, ("glyph", c)) for c in "abcdefghijklmnopqrstuvwxyz"]
    if ctype == "words":
        return [(w, ("picture", "items/" + WORD_PICTURES.get(w, w.lower()))) for w in WORDS]
    if ctype == "shape":
        return [(s, ("picture", "shapes/" + s.lower())) for s in SHAPES]
    if ctype == "Color":
        return [(c, ("picture", "colors/" + c.lower())) for c in COLORS]
    if ctype == "Fruit":
        return [(f, ("picture", "items/" + f.lower())) for f in FRUITS]
    if ctype == "Vegetable":
        return [(v, ("picture", "items/" + v.lower())) for v in VEGETABLES]
    if ctype == "none":
        return [(g, GAME_CARGO[g]) for g in GAMES + [GAMES_LAST]]
    if ctype == "Trace":
        return [(c, ("glyph", c)) for c in TRACE_CHARACTERS]
    raise ValueError(ctype)


# ---- Layout (canvas units at the 1920 x 1080 reference; y up) ------------------------------------

REFERENCE = [1920, 1080]
MATCH = 0.5

# The art: train_engine.svg 420 x 280 facing right, wheels at (92, 232) r 40 (the big one),
# (206, 240) and (300, 240) r 32, chimney top (338, 40); wagon.svg 300 x 220, label panel centred
# (150, 136) about 170 x 32, deck at y 104, wheels (78, 186) and (222, 186) r 28; wheel.svg is
# 100 across with its rim at radius 48. Our trains run to the left, so the engine is drawn
# mirrored and every engine point is mirrored with it.
ENGINE_ART = (420, 280)
ENGINE_WHEELS = [("ImgWheel", 206, 240, 32), ("ImgWheel1", 300, 240, 32), ("ImgWheel2", 92, 232, 40)]
CHIMNEY = (338, 40)
WAGON_ART = (300, 220)
WAGON_WHEELS = [("ImgWheel", 78, 186, 28), ("ImgWheel1", 222, 186, 28)]
PANEL = (150, 136, 176, 40)
DECK_Y = 104
WHEEL_RIM = 0.48

# Category trains run on the upper track at full art size; the category-button train runs on the
# lower track, smaller, so that its engine and ten buttons fit on the screen of a 4:3 tablet
# (about 1660 units wide) as well as on a 16:9 phone.
UPPER_RAIL = 440          # the rail top the category trains' wheels stand on
LOWER_RAIL = 92
CAR_GAP = 6               # between the cars of a category train
BUTTON_ENGINE_SCALE = 0.46
BUTTON_WAGON_SCALE = 0.47
BUTTON_GAP = 2
GROUND_COLOR = "#4C9A34"  # the foot of grass_track.svg's ground
GROUND_BELOW = 3000       # canvas units: more than any upright screen leaves below the scene
TRACK_RAIL_FROM_BOTTOM = 108  # grass_track.svg: 200 high, rail top 92 from its top
# The home sky's pivot height: a wider screen crops the picture above and below in the ratio that
# keeps the upper rail's line of the picture (440 of 1080 from the bottom) on the upper rail.
SKY_PIVOT_Y = 0.22

# Where trains stand. Category trains: the content's left edge, from the screen's left edge.
# Train 0's authored place, where every category train waits: off the right edge of the widest
# screens too (a 32:9 screen is about 2700 units wide).
PARKED_X = 4000
ARRIVED_X = 40            # LevelManager._startPosOfContent
# The category-button train: its content is centred on the screen when it has arrived (0, which
# stays 0 when the train scales it by the canvas scale), and starts off the right edge.
BUTTON_TRAIN_START_X = 2400
# The reference point for leaving trains: half a wagon beyond the right edge, so that a car whose
# centre is past it is out of view, and one parked at its mirror is just off the left edge.
REFERENCE_BEYOND_EDGE = 150


def r2(v):
    return round(v, 2)


# ---- JSON building helpers -----------------------------------------------------------------------

def rect(anchors=None, anchor_min=None, anchor_max=None, pivot=None, pos=None, size=None):
    r = {}
    if anchors is not None:
        r["anchors"] = list(anchors)
    if anchor_min is not None:
        r["anchorMin"] = list(anchor_min)
    if anchor_max is not None:
        r["anchorMax"] = list(anchor_max)
    if pivot is not None:
        r["pivot"] = list(pivot)
    if pos is not None:
        r["pos"] = [r2(pos[0]), r2(pos[1])]
    if size is not None:
        r["size"] = [r2(size[0]), r2(size[1])]
    return r


STRETCH = {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]}


def obj(name, rect_=None, components=None, children=None, active=None, note=None, tag=None,
        scale=None, rotation=None, position=None):
    o = {"name": name}
    if note:
        o["note"] = note
    if tag:
        o["tag"] = tag
    if position is not None:
        o["position"] = position
    if rotation is not None:
        o["rotation"] = rotation
    if scale is not None:
        o["scale"] = scale
    if rect_ is not None:
        o["rect"] = rect_
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    if active is not None:
        o["active"] = active
    return o


def image(sprite=None, raycast=True, color=None, preserve=False):
    c = {"type": "Image"}
    if sprite:
        c["sprite"] = sprite
    if color:
        c["color"] = color
    if preserve:
        c["preserveAspect"] = True
    if not raycast:
        c["raycastTarget"] = False
    return c


def text(value, size, color="#3B2F6B", raycast=True, font=None):
    c = {"type": "Text", "text": value, "fontSize": size, "color": color}
    if font:
        c["font"] = font
    if not raycast:
        c["raycastTarget"] = False
    return c


def call(target, method, arg=None, component=None):
    b = {"target": target, "method": method}
    if arg is not None:
        b["arg"] = arg
    if component:
        b["component"] = component
    return b


def button(calls=None, interactable=None):
    c = {"type": "Button"}
    if calls:
        c["onClick"] = calls
    if interactable is not None:
        c["interactable"] = interactable
    return c


def curve(keys):
    return {"keys": keys}


def play_sound(name):
    return call("SoundManager", "PlaySound", name)


# An arrival that starts fast and settles gently on its place (slope 2 at the start, flat at the
# end: v = 2s - s^2).
ARRIVAL_CURVE = curve([[0, 0, 2, 2], [1, 1, 0, 0]])


# ---- Which optional components the build has -----------------------------------------------------

def components_in_sources():
    found = set()
    pattern = re.compile(r"ENGINE_COMPONENT\(\s*(\w+)\s*\)")
    for folder in ["shell", "home", "lessons", "games", "services", "app"]:
        base = os.path.join(REPO, folder)
        for dirpath, _, files in os.walk(base):
            for f in files:
                if f.endswith(".h"):
                    with open(os.path.join(dirpath, f), encoding="utf-8") as fh:
                        found.update(pattern.findall(fh.read()))
    return found


# ---- Templates -----------------------------------------------------------------------------------

def wheel(name, x, y, radius, scale=1.0):
    d = radius / WHEEL_RIM * scale
    return obj(name, rect(pos=(x * scale, y * scale), size=(d, d)),
               [image("ui/wheel", raycast=True)])


def engine_points(scale):
    """Mirrored engine art points relative to the engine's centre, y up."""
    w, h = ENGINE_ART
    wheels = [(n, (w - x) - w / 2, h / 2 - y, r) for n, x, y, r in ENGINE_WHEELS]
    chimney = ((w - CHIMNEY[0]) - w / 2, h / 2 - CHIMNEY[1])
    return wheels, (chimney[0] * scale, chimney[1] * scale)


def smoke(pos, scale, seed):
    return obj("Smoke", rect(pos=pos, size=(20 * scale, 20 * scale)), [{
        "type": "ParticleSystem",
        "duration": 2, "looping": True, "playOnAwake": True,
        "startLifetime": [1.8, 2.4],
        "startSpeed": [r2(80 * scale), r2(120 * scale)],
        "startSize": [r2(46 * scale), r2(66 * scale)],
        "startRotation": [-25, 25], "rotationSpeed": [-30, 30],
        "startColor": ["#FFFFFFF0", "#E8EEF4F0"],
        "colorOverLifetime": ["#FFFFFFFF", "#FFFFFF00"],
        "sizeOverLifetime": curve([[0, 0.45], [0.35, 1.0], [1, 1.7]]),
        "gravity": [0, r2(12 * scale)],
        "rateOverTime": 4.5, "maxParticles": 30,
        "shape": "cone", "angle": 10, "direction": 90,
        "space": "local", "externalForces": False,
        "material": "ui/smoke_puff", "randomSeed": seed,
    }])


def engine_sound():
    # PlayEngineSound plays the source on the engine: a tap on the engine whistles.
    return {"type": "AudioSource", "clip": "sfx/whistle", "volume": 0.7, "playOnAwake": False}


def engine_template():
    w, h = ENGINE_ART
    wheels, chimney = engine_points(1.0)
    return obj("Engine", rect(size=(w, h)), [engine_sound()], [
        obj("ImgBody", dict(STRETCH), [image("ui/train_engine")], scale=[-1, 1],
            note="Child 0: the body, mirrored so that the engine faces the way the trains run."),
        obj("Wheels", dict(STRETCH), None, [wheel(n, x, y, r) for n, x, y, r in wheels],
            note="Child 1 holds a category train engine's wheels; ImgWheel2 is the big one."),
        smoke(chimney, 1.0, 7),
    ])


def button_engine_template():
    s = BUTTON_ENGINE_SCALE
    w, h = ENGINE_ART
    wheels, chimney = engine_points(s)
    return obj("Engine", rect(size=(w * s, h * s)), [engine_sound()], [
        obj("Wheels", dict(STRETCH), None,
            [obj("ImgBody", dict(STRETCH), [image("ui/train_engine")], scale=[-1, 1])] +
            [wheel(n, x, y, r, s) for n, x, y, r in wheels],
            note="Child 0 holds the category-button train engine's wheels (over its body)."),
        smoke(chimney, s, 11),
    ])


def wagon_points(scale):
    w, h = WAGON_ART
    wheels = [(n, (x - w / 2) * scale, (h / 2 - y) * scale, r) for n, x, y, r in WAGON_WHEELS]
    deck = (h / 2 - DECK_Y) * scale
    return wheels, deck


# The finished wagon's star: over the wagon's top right corner (x, y, width, height).
DONE_STAR = (112, 40, 84, 84)


def wagon_template():
    w, h = WAGON_ART
    wheels, deck = wagon_points(1.0)
    px, py, pw, ph = PANEL
    return obj("Wagon", rect(size=(w, h)), None, [
        obj("Body", dict(STRETCH), [image("ui/wagon")], [
            obj("TxtDisplay", rect(pos=(px - w / 2, h / 2 - py), size=(pw, ph)),
                [text("", 30, "#3B2F6B")],
                note="The label: the first text of the wagon, written by the train at start."),
            obj("Cargo", rect(pivot=(0.5, 0), pos=(0, deck - 4), size=(128, 128)),
                [image(None, preserve=True, color="#FFFFFFFF")], active=False,
                note="A picture of the item standing on the deck."),
            obj("Glyph", rect(pivot=(0.5, 0), pos=(0, deck - 14), size=(240, 140)),
                [text("", 120, "#E5533D")], active=False,
                note="A letter or number standing on the deck."),
        ] + [wheel(n, x, y, r) for n, x, y, r in wheels],
            note="Child 0 holds the wheels and the label."),
        obj("DoneStar", rect(pos=DONE_STAR[:2], size=DONE_STAR[2:]),
            [image("ui/star_done", raycast=False, preserve=True)], active=False,
            note="Shown once the wagon's item has been finished (its clip played to the end)."),
    ])


def category_button_template():
    s = BUTTON_WAGON_SCALE
    w, h = WAGON_ART
    wheels, deck = wagon_points(s)
    return obj("CategoryButton", rect(size=(w * s, h * s)), [button()], [
        obj("Body", dict(STRETCH), [image("ui/wagon")]),
        obj("Wheels", dict(STRETCH), None, [wheel(n, x, y, r, s) for n, x, y, r in wheels],
            note="Child 1 holds a category button's wheels."),
        obj("ImgChar", rect(pivot=(0.5, 0), pos=(-30, deck - 2), size=(86, 96)), None, [
            obj("Character", rect(anchor_min=(0, 0), anchor_max=(1, 1), pivot=(0.5, 0),
                                  pos=(0, 0), size=(0, 0)),
                [{"type": "SkeletonGraphic", "startingLoop": True}],
                note="The character (first child of ImgChar); a tap makes it dance."),
        ]),
        obj("Sign", rect(pivot=(0.5, 0), pos=(42, deck - 2), size=(60, 60)),
            [image(None, preserve=True)], active=False),
        obj("SignText", rect(pivot=(0.5, 0), pos=(40, deck - 6), size=(80, 56)),
            [text("", 34, "#2A6DB5")], active=False),
    ])


# ---- Character rigs ------------------------------------------------------------------------------

IDLE = "Idle"
CHEER = "Cheer"
TAP_ANIMATIONS = ["Jump", "Spin", "Wiggle"]


def character_rig(picture):
    """A character on a button: the picture on a body bone over a soft shadow. Rig units are
    canvas units; the figure's origin is where it stands on the deck."""
    size = 84
    return {
        "bones": [
            {"name": "root"},
            {"name": "body", "parent": "root", "position": [0, size / 2]},
        ],
        "slots": [
            {"name": "shadow", "bone": "root", "color": "#00000030", "attachment": "shadow",
             "attachments": {"shadow": {"shape": "ellipse", "size": [64, 11],
                                        "color": "#FFFFFF"}}},
            {"name": "body", "bone": "body", "attachment": "body",
             "attachments": {"body": {"picture": picture, "size": [size, size]}}},
        ],
        "animations": {
            IDLE: {"duration": 2.4, "bones": {"body": {
                "translate": [[0, 0, 0, "InOutSine"], [1.2, 0, 4, "InOutSine"], [2.4, 0, 0]],
                "rotate": [[0, -3, "InOutSine"], [1.2, 3, "InOutSine"], [2.4, -3]],
                "scale": [[0, 1, 1, "InOutSine"], [1.2, 1.03, 0.98, "InOutSine"], [2.4, 1, 1]]}}},
            CHEER: {"duration": 0.7, "bones": {"body": {
                "translate": [[0, 0, 0, "OutQuad"], [0.3, 0, 34, "InQuad"], [0.6, 0, 0],
                              [0.7, 0, 0]],
                "scale": [[0, 1.12, 0.88, "OutQuad"], [0.15, 0.94, 1.08], [0.55, 1, 1],
                          [0.62, 1.12, 0.88, "OutQuad"], [0.7, 1.12, 0.88]],
                "rotate": [[0, 0], [0.15, -8], [0.45, 8], [0.7, 0]]}}},
            "Jump": {"duration": 0.9, "bones": {"body": {
                "translate": [[0, 0, 0, "OutQuad"], [0.4, 0, 48, "InQuad"], [0.8, 0, 0],
                              [0.9, 0, 0]],
                "scale": [[0, 1.15, 0.85, "OutQuad"], [0.2, 0.92, 1.1], [0.75, 1, 1],
                          [0.82, 1.15, 0.85, "OutQuad"], [0.9, 1, 1]]}}},
            "Spin": {"duration": 1.0, "bones": {"body": {
                "rotate": [[0, 0, "InOutQuad"], [1.0, 360]],
                "translate": [[0, 0, 0, "OutQuad"], [0.5, 0, 20, "InQuad"], [1.0, 0, 0]]}}},
            "Wiggle": {"duration": 0.8, "bones": {"body": {
                "rotate": [[0, 0, "InOutSine"], [0.2, 14, "InOutSine"], [0.4, -14, "InOutSine"],
                           [0.6, 10, "InOutSine"], [0.8, 0]],
                "scale": [[0, 1, 1], [0.4, 1.08, 1.08], [0.8, 1, 1]]}}},
        },
    }


# ---- The home scene ------------------------------------------------------------------------------

def category_train(k, ctype):
    items = train_items(ctype)
    labels = [label for label, _ in items]
    wagons = []
    for i, (label, (kind, value)) in enumerate(items, start=1):
        # The numbers train writes its labels itself at start; the others carry theirs.
        shown = "" if ctype == "numbers" else label
        overrides = {"Body/TxtDisplay": {"components": [
            {"type": "Text", "text": shown, "fontSize": label_size(label)}]}}
        if kind == "picture":
            overrides["Body/Cargo"] = {"active": True, "components": [
                {"type": "Image", "sprite": value}]}
        else:
            overrides["Body/Glyph"] = {"active": True, "components": [
                {"type": "Text", "text": value, "fontSize": glyph_size(value),
                 "color": GLYPH_COLORS[(i - 1) % len(GLYPH_COLORS)]}]}
        if ctype == "none" and label == GAMES_LAST:
            overrides["Body"] = {"components": [{"type": "Image", "color": "#C8C8C8FF"}]}
            overrides["Body/Glyph"]["components"][0]["color"] = "#9A9A9A"
        wagons.append({"template": "Home/Wagon", "name": "Wagon_%d" % i, "overrides": overrides})

    scroll = {"type": "TrainScroll", "isTakeTrainAgainOrigionalSpace": False, "extraBox": 0}
    if ctype == "numbers":
        # This train numbers its wagons itself ("1" to "100"), so it is given no labels.
        scroll["_isTrainType"] = [False, False, True]
    else:
        scroll["_isTrainType"] = [False, False, False]
        scroll["txt_wegonArr"] = labels
    if ctype == "none":
        scroll["isSpinner"] = True
        scroll["nameOfCategoriesArr"] = list(GAMES)
    scroll.update(train_tuning("Train_" + ctype))
    return obj("Train_" + ctype,
               rect(anchor_min=(0, 0), anchor_max=(1, 0), pivot=(0.5, 0),
                    pos=(0, UPPER_RAIL - 7), size=(0, 440)),
               [scroll, scroll_view(enabled=True)],
               [obj("Content", rect(anchors=(0, 0), pivot=(0, 0), pos=(PARKED_X, 0),
                                    size=(100, 280)),
                    row_components(CAR_GAP),
                    [{"template": "Home/Engine"}] + wagons, active=False,
                    note="Parked off the right edge and hidden until its category is chosen."),
                wind()])


def label_size(label):
    # The label panel is about 170 wide; long names get a smaller size so they stay inside it.
    return min(30, int(164 / (0.6 * max(1, len(label)))))


def glyph_size(value):
    return 120 if len(value) <= 2 else (96 if len(value) == 3 else 80)


def train_tuning(sound_name):
    return {
        "trainAudioSource": "AllTrainSound/" + sound_name,
        # Speeds are canvas units per frame: 20 is a brisk drag, about 1200 units a second.
        "maxPitchValue": 1.4, "maxSpeedOfTrain": 20, "speedOfLerp": 5, "_multiPlayer": 1,
        # Wheels roll without slipping: degrees per unit = 57.3 / radius (the big wheel r 40,
        # the others about r 30 on screen).
        "_slowValue": 1.43, "_multiPlayerSmallTyre": 1.9,
        "_particleEngineParticleSystem": "./Content/Engine/Smoke",
        # The wind blows in world units (a hundredth of a canvas unit): 0.15 per unit of speed
        # bends the smoke back to about 300 canvas units per second squared at full speed.
        "_windZoneObj": "./Wind", "_multiplyerWindZone": 0.15, "maxValwindZoneSmoke": 3.5,
        "_uiCanvasScale": "CanvasTrain",
    }


def scroll_view(enabled, elastic=False):
    # A category train parks off screen with its scroll view on, so it must not be drawn back into
    # view by the edges: unrestricted (its endless scroll runs it once it has arrived). The
    # category-button train, which the screen shows whole and which therefore cannot run
    # endlessly (its cars would have to jump in sight), is elastic: dragged, it springs back. Its
    # scroll view is off until it has driven in.
    c = {"type": "ScrollRect", "content": "./Content", "horizontal": True, "vertical": False,
         "movementType": 1 if elastic else 0, "inertia": True, "decelerationRate": 0.2}
    if not enabled:
        c["enabled"] = False
    return c


def row_components(gap):
    return [{"type": "RowLayout", "spacing": gap, "childAlignment": 6},
            {"type": "ContentSizeFitter", "horizontalFit": 2, "verticalFit": 2}]


def wind():
    return obj("Wind", rect(size=(10, 10)), [{"type": "WindZone", "mode": "directional",
                                               "windMain": 0}],
               note="Blows the engine's smoke back as the train runs (set every frame).")


def button_train():
    buttons = []
    for k, ctype in enumerate(CATEGORY_TYPES):
        character, (kind, value) = BUTTONS[ctype]
        overrides = {
            "ImgChar/Character": {"components": [
                {"type": "SkeletonGraphic", "rig": "home/" + character,
                 "startingAnimation": IDLE},
                {"type": "CharacterAnimation", "allanimationsArr": [IDLE, CHEER],
                 "playrandomanimationsArr": list(TAP_ANIMATIONS),
                 "_emotionsAnimationTime": 2.5},
                # A tap on the character makes it dance and, like a tap on its wagon, calls its
                # train (which does nothing while that train is on screen).
                {"type": "EventTrigger", "entries": [{"event": "PointerClick", "calls": [
                    call(".", "OnClickRandomOnCharacter"),
                    call("LevelManager", "OnClickCategory", k)]}]},
            ]},
        }
        if kind == "picture":
            overrides["Sign"] = {"active": True, "components": [{"type": "Image",
                                                                 "sprite": value}]}
        else:
            overrides["SignText"] = {"active": True, "components": [
                {"type": "Text", "text": value, "color": GLYPH_COLORS[k % len(GLYPH_COLORS)]}]}
        buttons.append({"template": "Home/CategoryButton", "name": "Category_" + ctype,
                        "components": [button([call("LevelManager", "OnClickCategory", k)])],
                        "overrides": overrides})
    scroll = {"type": "TrainScroll", "isTakeTrainAgainOrigionalSpace": True, "extraBox": 0,
              "_backSideValue": 0, "_timeForOutTrain": 2.0,
              "_trainAnimaitonCurve": ARRIVAL_CURVE}
    scroll.update(train_tuning("CategoryTrain"))
    # Its wheels are smaller than the category trains': turn them faster for the same distance.
    scroll["_slowValue"] = r2(1.43 / BUTTON_ENGINE_SCALE)
    scroll["_multiPlayerSmallTyre"] = r2(1.9 / BUTTON_WAGON_SCALE)
    return obj("CategoryTrain",
               rect(anchor_min=(0, 0), anchor_max=(1, 0), pivot=(0.5, 0),
                    pos=(0, LOWER_RAIL - 4), size=(0, 240)),
               [scroll, scroll_view(enabled=False, elastic=True)],
               [obj("Content", rect(anchors=(0.5, 0), pivot=(0.5, 0),
                                    pos=(BUTTON_TRAIN_START_X, 0), size=(100, 160)),
                    row_components(BUTTON_GAP),
                    [{"template": "Home/ButtonEngine"}] + buttons,
                    note="Starts off the right edge; drives in to the centre once the splash is "
                         "done, then can be dragged (endless)."),
                wind()],
               note="The category-button train: its scroll view is switched on when it has "
                    "arrived.")


# Clouds that drift across the sky from right to left, each on its own loop: (width, y from the
# top edge, seconds to cross, where it is at the start as a fraction of the way).
DRIFTING_CLOUDS = [(420, -70, 120, 0.30), (300, -250, 160, 0.62), (520, -150, 95, 0.85),
                   (250, -330, 190, 0.10)]
CLOUD_ART = (260, 140)


def drifting_cloud(i, width, y, seconds, phase):
    height = width * CLOUD_ART[1] / CLOUD_ART[0]
    # Far enough out that a cloud is off both edges of the widest phone (about 2150 units).
    edge = 1100 + width / 2
    x0 = edge - 2 * edge * phase
    t_left = seconds * (1 - phase)
    keys = [[0, r2(x0), y], [r2(t_left), r2(-edge), y, "step"], [r2(t_left + 0.02), r2(edge), y],
            [seconds, r2(x0), y]]
    return obj("Cloud%d" % i, rect(anchors=(0.5, 1), pivot=(0.5, 1), pos=(x0, y),
                                   size=(width, height)),
               [image("ui/cloud", raycast=False),
                {"type": "ClipAnimation", "clips": [{
                    "name": "drift", "loop": True, "duration": seconds,
                    "tracks": [{"path": "", "property": "anchoredPosition", "keys": keys}]}]}])


def sky(name="Sky", pivot=None):
    # Covers the screen at the picture's own shape (cut at the sides or top on other screens).
    return obj(name, rect(pivot=pivot), [image("ui/sky", raycast=False),
                              {"type": "AspectRatioFitter", "aspectMode": 4,
                               "aspectRatio": r2(REFERENCE[0] / REFERENCE[1])}])


def backdrop():
    track = lambda name, rail: obj(  # noqa: E731
        name, rect(anchor_min=(0, 0), anchor_max=(1, 0), pivot=(0.5, 0),
                   pos=(0, rail - TRACK_RAIL_FROM_BOTTOM), size=(0, 200)),
        [image("ui/grass_track", raycast=False)])
    return [
        # Cut where the upper track stays on the picture's line behind it: the trees drawn there
        # stand behind the track on every screen shape, none shows its trunk below it.
        sky(pivot=(0.5, SKY_PIVOT_Y)),
        obj("Clouds", rect(anchor_min=(0, 1), anchor_max=(1, 1), pivot=(0.5, 1), pos=(0, -300),
                           size=(0, 120)),
            [{"type": "Bgmovement", "_cloudRawImage": "./CloudLayer",
              "_constantSpeedForCloud": 0.0002, "_multiplayerForCloud": 1}],
            [obj("CloudLayer", dict(STRETCH),
                 [{"type": "RawImage", "texture": "ui/cloud", "raycastTarget": False,
                   "color": "#FFFFFF59"}])],
            note="A faint band of haze whose texture drifts left a little every frame."),
        obj("DriftingClouds", dict(STRETCH), None,
            [drifting_cloud(i, *c) for i, c in enumerate(DRIFTING_CLOUDS)]),
        track("TrackUpper", UPPER_RAIL),
        # On a screen taller than the scene (a phone held upright) the ground goes on below it.
        obj("GroundBelow", rect(anchor_min=(0, 0), anchor_max=(1, 0), pivot=(0.5, 1),
                                pos=(0, 0), size=(0, GROUND_BELOW)),
            [image(None, color=GROUND_COLOR, raycast=False)]),
        track("TrackLower", LOWER_RAIL),
    ]


def top_buttons(have):
    rate_calls = [call("MainScreen", "OnClickRateUsButton")] if "MainScreen" in have else None
    return [
        obj("HomeRate", rect(anchors=(0, 1), pivot=(0, 1), pos=(28, -24), size=(136, 136)),
            [image("ui/btn_rate"), button(rate_calls)]),
        obj("SettingsButton", rect(anchors=(1, 1), pivot=(1, 1), pos=(-28, -24),
                                   size=(136, 136)),
            [image("ui/btn_settings"), button([call("LevelManager", "OnClickSetting")])]),
    ]


def panel_button(name, picture, caption, x, y, calls):
    return obj(name, rect(pos=(x, y), size=(150, 150)), [image(picture), button(calls)], [
        obj("Caption", rect(anchor_min=(0.5, 0), anchor_max=(0.5, 0), pivot=(0.5, 1),
                            pos=(0, -6), size=(240, 48)),
            [text(caption, 34, "#3B2F6B", raycast=False)]),
    ])


def pill_button(name, caption, x, y, calls, width=300):
    return obj(name, rect(pos=(x, y), size=(width, 84)), [image(None, color="#2A6DB5"),
                                                         button(calls)], [
        obj("Caption", dict(STRETCH), [text(caption, 36, "#FFFFFF", raycast=False)]),
    ])


def settings_panel(have):
    has_panel = "settingpanel" in have
    via_panel = lambda method, arg=None: (  # noqa: E731
        [call("../..", method, arg)] if has_panel else None)
    back = (via_panel("OnClickSettingPanelButtons", "Back") if has_panel else
            [play_sound("PopUpClose"), call("../..", "Play", "close", component="StateAnimator")])
    # The window's buttons reach the panel's components two levels up ("../..").
    window = obj("Window", rect(size=(960, 640)), [image("ui/panel")], [
        obj("Title", rect(anchors=(0.5, 1), pivot=(0.5, 1), pos=(0, -40), size=(600, 90)),
            [text("Settings", 64, "#3B2F6B", raycast=False)]),
        obj("SettingsBack", rect(anchors=(1, 1), pivot=(0.5, 0.5), pos=(-40, -40),
                                 size=(120, 120)),
            [image("ui/btn_home"), button(back)]),
        panel_button("MusicToggle", "ui/btn_music_on", "Music", -300, 70,
                     via_panel("OnClickOnOffButtonMusic")),
        panel_button("VibrateToggle", "ui/btn_vibrate_on", "Vibration", -100, 70,
                     via_panel("OnClickOnOffButtonVibrate")),
        panel_button("Rate", "ui/btn_rate", "Rate us", 100, 70,
                     via_panel("OnClickSettingPanelButtons", "Rate")),
        panel_button("Share", "ui/btn_share", "Share", 300, 70,
                     via_panel("OnClickSettingPanelButtons", "Share")),
        pill_button("Privacy", "Privacy policy", -285, -190, via_panel("OnClickShowPrivacyPolicy"),
                    width=260),
        pill_button("GrownUps", "Grown-ups", 0, -190,
                    via_panel("OnClickSettingPanelButtons", "GrownUps"), width=260),
        pill_button("Terms", "Terms of use", 285, -190, via_panel("OnClickShowTerms"), width=260),
    ])
    dim = obj("Dim", dict(STRETCH), [image(None, color="#00000000")],
              note="Keeps taps off the home screen while the panel is open.")
    window["active"] = False
    dim["active"] = False
    components = [{
        "type": "StateAnimator", "defaultState": "closed",
        "states": [
            {"name": "closed", "clip": {"name": "closed", "duration": 0, "tracks": [
                {"path": "Window", "property": "active", "keys": [[0, 0]]},
                {"path": "Dim", "property": "active", "keys": [[0, 0]]}]}},
            {"name": "open", "clip": {"name": "open", "duration": 0.35, "tracks": [
                {"path": "Dim", "property": "active", "keys": [[0, 1]]},
                {"path": "Dim", "property": "alpha", "keys": [[0, 0], [0.25, 0.55]]},
                {"path": "Window", "property": "active", "keys": [[0, 1]]},
                {"path": "Window", "property": "scale",
                 "keys": [[0, 0.3, 0.3, "OutBack"], [0.35, 1, 1]]}]}},
            {"name": "close", "next": "closed", "clip": {"name": "close", "duration": 0.25,
                                                         "tracks": [
                {"path": "Dim", "property": "alpha", "keys": [[0, 0.55], [0.25, 0]]},
                {"path": "Window", "property": "scale",
                 "keys": [[0, 1, 1, "InBack"], [0.25, 0.3, 0.3]]}]}},
        ],
    }]
    if has_panel:
        components.append({
            "type": "settingpanel", "SettingPenalAnimator": ".",
            "_vibrateImage": "./Window/VibrateToggle", "_musicImage": "./Window/MusicToggle",
            "_vibarteOnOffSprite": ["ui/btn_vibrate_off", "ui/btn_vibrate_on"],
            "_musicOnOffSprite": ["ui/btn_music_off", "ui/btn_music_on"],
        })
    return obj("SettingsPanel", dict(STRETCH), components, [dim, window],
               note="States \"closed\", \"open\" (played by the settings button) and \"close\".")


def no_connection_panel(have):
    close = [call("MainScreen", "OnClickCloseHideHUD")] if "MainScreen" in have else None
    return obj("NoConnectionPanel", dict(STRETCH), None, [
        obj("Dim", dict(STRETCH), [image(None, color="#00000000")]),
        obj("MessageBox", rect(size=(820, 420)), [image("ui/panel")], [
            obj("Message", rect(pos=(0, 60), size=(700, 200)),
                [text("No internet connection.\nPlease try again later.", 44, raycast=False)]),
            obj("Close", rect(pos=(0, -120), size=(300, 84)),
                [image(None, color="#2A6DB5"), button(close)],
                [obj("Caption", dict(STRETCH), [text("OK", 40, "#FFFFFF", raycast=False)])]),
        ], scale=[0, 0, 0]),
    ], active=False, note="Child 0 dims the screen, child 1 is the message box.")


def train_sounds():
    def source(name, play_on_awake):
        return obj(name, None, [{"type": "AudioSource", "clip": "sfx/train_loop", "loop": True,
                                 "volume": 0, "pitch": 1, "playOnAwake": play_on_awake}])
    children = [source("CategoryTrain", True)]
    children += [source("Train_" + c, False) for c in CATEGORY_TYPES]
    return obj("AllTrainSound", None, None, children, active=False,
               note="The trains' running sounds, switched on 1 s after the splash is done. Each "
                    "train sets its own sound's pitch and volume from its speed; the "
                    "category-button train's starts by itself, the others when chosen.")


def sound_manager():
    names = ["WordSelect", "NumberClick", "SettingButtonClick", "SettingClick", "PopUpClose"]
    return obj("SoundManager", None, [{
        "type": "SoundManager",
        "allsoundsArr": [{"nameSound": n, "soundAudioSource": "./" + n} for n in names]}],
        [obj(n, None, [{"type": "AudioSource", "clip": "sfx/" + n, "playOnAwake": False}])
         for n in names],
        note="The named UI sounds; lives with the home scene, which stays loaded for the whole "
             "run.")


# ---- Rate pop-up ---------------------------------------------------------------------------------

# Above every lesson canvas (they use orders up to a few dozen): the offer comes after a lesson's
# explanation clip, while the lesson is still on screen.
RATE_POPUP_SORTING_ORDER = 500


def rate_popup_template(have):
    """The rate pop-up: an overlay canvas of its own so that it draws over whatever lesson is
    open; the panel `popUp` is off unless offered."""
    has = "InAppReviewPopUp" in have
    via = lambda method: [call("RatePopUp", method)] if has else None  # noqa: E731
    window = obj("Window", rect(size=(980, 600)), [image("ui/panel", raycast=True)], [
        obj("Title", rect(anchors=(0.5, 1), pivot=(0.5, 1), pos=(0, -50), size=(820, 100)),
            [text("Do you enjoy Wagonwise?", 60, "#3B2F6B", raycast=False)]),
        obj("androidDis", rect(pos=(0, 40), size=(820, 200)),
            [text("If your child enjoys learning with our trains,\nplease give us a rating in "
                  "the store.\nIt helps us make more lessons!", 38, "#3B2F6B", raycast=False)],
            active=False, note="Shown whenever the pop-up becomes active and the app is not rated."),
        obj("iphoneDis", rect(pos=(0, 40), size=(820, 200)),
            [text("If your child enjoys learning with our trains,\nplease write us a review.",
                  38, "#3B2F6B", raycast=False)], active=False),
        pill_button("RateNow", "Rate now", 170, -180, via("OpenRetUs")),
        pill_button("RateLater", "Later", -170, -180, via("MayBeClick")),
    ])
    pop_up = obj("popUp", dict(STRETCH), None, [
        obj("Dim", dict(STRETCH), [image(None, color="#0000008C")],
            note="Keeps taps off the lesson while the pop-up is open."),
        window,
    ], active=False)
    components = [
        {"type": "Canvas", "renderMode": 0, "sortingOrder": RATE_POPUP_SORTING_ORDER},
        {"type": "CanvasScaler", "uiScaleMode": 1, "referenceResolution": REFERENCE,
         "matchWidthOrHeight": MATCH},
        {"type": "GraphicRaycaster"},
    ]
    if has:
        components.append({"type": "InAppReviewPopUp", "popUp": "./popUp",
                           "androidDis": "./popUp/Window/androidDis",
                           "iphoneDis": "./popUp/Window/iphoneDis"})
    return obj("RatePopUp", {}, components, [pop_up],
               note="Offered after explanation clips, at most once a day (InAppReviewPopUp).")


# ---- The grown-ups' corner ----------------------------------------------------------------------

# Above the lessons, below the rate pop-up (500) and the parent gate (600).
GROWNUPS_SORTING_ORDER = 450
GROWNUPS_TEXT = "#3B2F6B"
# Each section's centre in the sheet: side by side on a wide screen (1840 x 1000), one above the
# other on a tall one (1000 x 1900).
GROWNUPS_SECTIONS = [
    # name, size, wide place, tall place
    ("Title", (760, 90), (-300, 445), (-60, 880)),
    ("GrownUpsBack", (110, 110), (850, 435), (430, 880)),
    ("Learned", (1000, 800), (-390, -30), (0, 390)),
    ("Days", (760, 320), (510, 240), (0, -190)),
    ("Hard", (760, 380), (510, -120), (0, -560)),
    ("PractiseThese", (240, 84), (250, -400), (-260, -820)),
    ("ClearProgress", (240, 84), (510, -400), (0, -820)),
    ("SaveProgress", (240, 84), (770, -400), (260, -820)),
    ("Status", (760, 50), (510, -470), (0, -900)),
]
GROWNUPS_TRAIN_NAMES = ["Numbers", "Capital letters", "Small letters", "Words", "Shapes",
                        "Colours", "Fruits", "Vegetables", "Play games", "Tracing"]


def grownups_template():
    """The grown-ups' corner: its own overlay canvas; the page `GrownUpsPage` is off until a
    grown-up opens it through the parent gate."""
    page_call = lambda up, method: [call("/".join([".."] * up), method)]  # noqa: E731
    sizes = {name: size for name, size, _, _ in GROWNUPS_SECTIONS}

    def section(name, components=None, children=None, active=None):
        return obj(name, rect(pos=(0, 0), size=sizes[name]), components, children, active=active)

    def pill(name, caption, up, method, size=30):
        return obj(name, rect(pos=(0, 0), size=sizes.get(name, (300, 84))),
                   [image(None, color="#2A6DB5"), button(page_call(up, method))],
                   [obj("Caption", dict(STRETCH), [text(caption, size, "#FFFFFF", raycast=False)])])

    w_days, h_days = sizes["Days"]
    w_hard, h_hard = sizes["Hard"]
    sheet = obj("Sheet", rect(size=(1840, 1000)), None, [
        section("Title", [text("What your child has learned", 50, GROWNUPS_TEXT, raycast=False)]),
        section("GrownUpsBack", [image("ui/btn_home"), button(page_call(3, "Close"))]),
        section("Learned"),
        section("Days", None, [
            obj("DaysTitle", rect(anchors=(0.5, 1), pivot=(0.5, 1), pos=(0, 0),
                                  size=(w_days, 44)),
                [text("Minutes played, last 14 days", 32, GROWNUPS_TEXT, raycast=False)]),
            obj("Bars", rect(anchors=(0.5, 0), pivot=(0.5, 0), pos=(0, 0),
                             size=(w_days, h_days - 50))),
        ]),
        section("Hard", None, [
            obj("HardTitle", rect(anchors=(0.5, 1), pivot=(0.5, 1), pos=(0, 0),
                                  size=(w_hard, 44)),
                [text("Needed most help", 32, GROWNUPS_TEXT, raycast=False)]),
            obj("Entries", rect(anchors=(0.5, 0), pivot=(0.5, 0), pos=(0, 0),
                                size=(w_hard, h_hard - 54))),
            obj("HardNone", rect(pos=(0, 0), size=(w_hard, 60)),
                [text("Nothing has needed help yet.", 30, GROWNUPS_TEXT, raycast=False)],
                active=False),
        ]),
        pill("PractiseThese", "Practise these", 3, "PractiseThese"),
        pill("ClearProgress", "Clear progress", 3, "ClearProgress"),
        pill("SaveProgress", "Save as a file", 3, "SaveProgress"),
        section("Status", [text("", 26, GROWNUPS_TEXT, raycast=False)]),
    ], note="Every section; the page places them and scales the sheet to the screen.")
    confirm = obj("ConfirmClear", dict(STRETCH), None, [
        obj("Dim", dict(STRETCH), [image(None, color="#0000008C")]),
        obj("Box", rect(size=(860, 420)), [image("ui/panel")], [
            obj("Question", rect(pos=(0, 60), size=(760, 200)),
                [text("Clear all progress?\nThe stars and figures start again from nothing.",
                      36, GROWNUPS_TEXT, raycast=False)]),
            pill("ConfirmYes", "Clear", 4, "ConfirmClear", 34),
            pill("ConfirmNo", "Keep", 4, "CancelClear", 34),
        ]),
    ], active=False, note="The clearing's question.")
    # The two answers side by side.
    confirm["children"][1]["children"][1]["rect"] = rect(pos=(170, -120), size=(280, 84))
    confirm["children"][1]["children"][2]["rect"] = rect(pos=(-170, -120), size=(280, 84))
    page = obj("GrownUpsPage", dict(STRETCH), None, [
        obj("Backdrop", dict(STRETCH), [image(None, color="#FFF8E7")],
            note="Opaque: keeps taps off the home screen."),
        sheet, confirm,
    ], active=False)
    names = [name for name, _, _, _ in GROWNUPS_SECTIONS]
    components = [
        {"type": "Canvas", "renderMode": 0, "sortingOrder": GROWNUPS_SORTING_ORDER},
        {"type": "CanvasScaler", "uiScaleMode": 1, "referenceResolution": REFERENCE,
         "matchWidthOrHeight": MATCH},
        {"type": "GraphicRaycaster"},
        {"type": "GrownUpsPage", "pageObj": "./GrownUpsPage",
         "sheetObj": "./GrownUpsPage/Sheet",
         "learnedObj": "./GrownUpsPage/Sheet/Learned",
         "barsObj": "./GrownUpsPage/Sheet/Days/Bars",
         "hardObj": "./GrownUpsPage/Sheet/Hard/Entries",
         "hardNoneObj": "./GrownUpsPage/Sheet/Hard/HardNone",
         "practiseButton": "./GrownUpsPage/Sheet/PractiseThese",
         "saveObj": "./GrownUpsPage/Sheet/SaveProgress",
         "statusText": "./GrownUpsPage/Sheet/Status",
         "confirmObj": "./GrownUpsPage/ConfirmClear",
         "sections": ["./GrownUpsPage/Sheet/" + n for n in names],
         "landscapePlaces": [list(wide) for _, _, wide, _ in GROWNUPS_SECTIONS],
         "portraitPlaces": [list(tall) for _, _, _, tall in GROWNUPS_SECTIONS],
         "landscapeSize": [1840, 1000], "portraitSize": [1000, 1900],
         "trainNames": GROWNUPS_TRAIN_NAMES,
         "textColor": GROWNUPS_TEXT, "fadedColor": "#FFFFFF38",
         "barColor": "#2A6DB5", "todayColor": "#E5533D",
         "disabledAlpha": 0.4, "daysShown": 14, "barFullSeconds": 900, "minutesFormat": "%1", "practiseCount": 5},
    ]
    return obj("GrownUps", {}, components, [page],
               note="The grown-ups' corner, opened from the settings panel through the parent "
                    "gate (GrownUpsPage).")


def home_scene(have):
    main_screen = []
    if "MainScreen" in have:
        main_screen = [obj("MainScreen", None, [{
            "type": "MainScreen", "noConnectionPanelObj": "CanvasTrain/NoConnectionPanel"}])]
    canvas = obj("CanvasTrain", {}, [
        {"type": "Canvas", "renderMode": 1, "worldCamera": "Main Camera", "planeDistance": 10},
        {"type": "CanvasScaler", "uiScaleMode": 1, "referenceResolution": REFERENCE,
         "matchWidthOrHeight": MATCH},
        {"type": "GraphicRaycaster"},
    ], backdrop() + [
        obj("ReferencePos", rect(anchors=(1, 0.5), pos=(REFERENCE_BEYOND_EDGE, 0), size=(10, 10)),
            note="Its world x marks the right edge of the visible area (the left edge is its "
                 "negative): half a wagon beyond the screen's edge."),
        obj("Trains", dict(STRETCH), None,
            [category_train(k, c) for k, c in enumerate(CATEGORY_TYPES)],
            note="The ten category trains, in CategoryType order."),
        button_train(),
    ] + top_buttons(have) + [settings_panel(have), no_connection_panel(have)],
        note="The home screen's canvas, drawn through the home camera so that world x 0 is the "
             "middle of the screen (the category switcher measures the visible area that way).")
    objects = [
        obj("Main Camera", None, [{"type": "Camera", "orthographicSize": 5.4,
                                   "backgroundColor": "#6EC6F2"}], tag="MainCamera"),
        canvas,
        obj("LevelManager", None, [{
            "type": "LevelManager",
            "categoryscrollsArr": ["CanvasTrain/Trains/Train_" + c for c in CATEGORY_TYPES],
            "boxArr": ["CanvasTrain/CategoryTrain/Content/Category_" + c for c in CATEGORY_TYPES],
            "downTrainContentTF": "CanvasTrain/CategoryTrain/Content",
            "_referencePosTF": "CanvasTrain/ReferencePos",
            "_timeToComeOnScreenProperPosition": 1.5,
            "_nextTrainComeOnScreenTime": 1.0,
            "_trainAnimaitonCurve": ARRIVAL_CURVE,
            "_startPosOfContent": ARRIVED_X,
            "_afterEngineTrue": 12,
            "_settingPenalAnim": "CanvasTrain/SettingsPanel",
        }], note="The category switcher: one train on screen at a time."),
        obj("ScriptableCategories", None, [{"type": "ScriptableCategories"}],
            note="Holds the item list of the play-games wagon being opened."),
    ] + main_screen + [
        sound_manager(),
        obj("CheckFlashScreen", None, [{"type": "CheckFlashScreen",
                                        "allTrainSound": "AllTrainSound"}]),
        train_sounds(),
        {"template": "RatePopUp", "name": "RatePopUp"},
    ]
    if "GrownUpsPage" in have:
        objects.append({"template": "Home/GrownUps", "name": "GrownUps"})
    if "PracticeRun" in have:
        objects.append(obj("PracticeRun", None, [{"type": "PracticeRun", "leaveAfterSeconds": 4,
                                                  "openTimeoutSeconds": 20}],
                           note="Runs the grown-ups' practice items one after another; on a "
                                "root of the home scene so it keeps running under a lesson."))
    # The parent gate's template is written by tools/gate/generate.py.
    if "ValidateScriptsTrainScene" in have:
        objects.append({"template": "Home/ParentGate", "name": "ParentGate"})
    return {"note": "Generated by tools/home/generate.py: edit the tool, not this file.",
            "objects": objects}


# ---- Stand-in lesson scenes ----------------------------------------------------------------------

# The word and letter lessons' scenes ("PlayScreen", "PlayScreenAlphabet") and the spinner's
# scenes are the real ones now and are not written here.
LESSONS = [
]


def lesson_scene(name, title, subtitle, have):
    back_components = [image("ui/btn_home")]
    if "LessonBackButton" in have:
        back_components += [button([call(".", "OnClickBack")]),
                            {"type": "LessonBackButton", "sceneName": name}]
    else:
        back_components.append(button())

    def placeholder(obj_name, picture, x):
        return obj(obj_name, rect(anchors=(0.5, 0), pivot=(0.5, 0), pos=(x, 60), size=(150, 150)),
                   [image(picture), button()])

    canvas_components = [
        {"type": "Canvas", "renderMode": 0, "sortingOrder": 10},
        {"type": "CanvasScaler", "uiScaleMode": 1, "referenceResolution": REFERENCE,
         "matchWidthOrHeight": MATCH},
        {"type": "GraphicRaycaster"},
    ]
    if "SetCanvasScaler" in have:  # larger titles on large tablets
        canvas_components.append({"type": "SetCanvasScaler", "title": "./Title",
                                  "subtitle": "./Subtitle"})
    canvas = obj("LessonCanvas", {}, canvas_components, [
        sky("Background"),
        obj("Title", rect(anchors=(0.5, 0.5), pos=(0, 120), size=(1400, 160)),
            [text(title, 120, raycast=False)]),
        obj("Subtitle", rect(anchors=(0.5, 0.5), pos=(0, -10), size=(1400, 80)),
            [text(subtitle, 48, "#2A6DB5", raycast=False)]),
        obj("BackButton", rect(anchors=(0, 1), pivot=(0, 1), pos=(28, -24), size=(136, 136)),
            back_components, note="Leaves the lesson and returns to the home screen."),
        placeholder("PrevButton", "ui/btn_previous", -200),
        placeholder("RestartButton", "ui/btn_restart", 0),
        placeholder("NextButton", "ui/btn_next", 200),
    ])
    return {"note": "A stand-in for the " + title.lower() + " scene, written by "
                    "tools/home/generate.py until the real scene replaces it.",
            "objects": [obj("LessonCamera", None, [{"type": "Camera", "orthographicSize": 5.4,
                                                    "backgroundColor": "#B5E4FA"}],
                            tag="MainCamera"),
                        canvas]}


# ---- Output --------------------------------------------------------------------------------------

def dumps(value, indent=0):
    """JSON with two-space indents, keeping short lists of plain values on one line."""
    pad = "  " * indent
    inner = "  " * (indent + 1)
    if isinstance(value, dict):
        if not value:
            return "{}"
        items = ["%s%s: %s" % (inner, json.dumps(k), dumps(v, indent + 1))
                 for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + pad + "}"
    if isinstance(value, list):
        if not value:
            return "[]"
        flat = all(not isinstance(v, (dict, list)) for v in value) or all(
            isinstance(v, list) and all(not isinstance(x, (dict, list)) for x in v)
            for v in value)
        one_line = "[" + ", ".join(dumps(v, indent + 1) for v in value) + "]"
        if flat and len(one_line) + len(pad) <= 100:
            return one_line
        if all(not isinstance(v, (dict, list)) for v in value):
            # Long lists of labels: several to a line.
            lines, line = [], ""
            for v in value:
                piece = json.dumps(v)
                if line and len(inner) + len(line) + len(piece) + 2 > 100:
                    lines.append(line.rstrip())
                    line = ""
                line += piece + ", "
            lines.append(line.rstrip().rstrip(","))
            return "[\n" + ",\n".join(inner + l.rstrip(",") for l in lines) + "\n" + pad + "]"
        return "[\n" + ",\n".join(inner + dumps(v, indent + 1) for v in value) + "\n" + pad + "]"
    return json.dumps(value, ensure_ascii=False)


def outputs(have):
    files = {
        "scenes/Train_English.json": home_scene(have),
        "templates/Home/Engine.json": engine_template(),
        "templates/Home/Wagon.json": wagon_template(),
        "templates/Home/ButtonEngine.json": button_engine_template(),
        "templates/Home/CategoryButton.json": category_button_template(),
        "templates/RatePopUp.json": rate_popup_template(have),
    }
    if "GrownUpsPage" in have:
        files["templates/Home/GrownUps.json"] = grownups_template()
    for character, _ in BUTTONS.values():
        files["rigs/home/%s.json" % character] = character_rig("items/" + character)
    for name, title, subtitle in LESSONS:
        files["scenes/%s.json" % name] = lesson_scene(name, title, subtitle, have)
    return {path: dumps(data) + "\n" for path, data in files.items()}


def expand(o, templates):
    """A template instance as the loader builds it (name, components merged by type, active,
    children); plain objects as they are."""
    import copy
    if "template" in o:
        node = copy.deepcopy(templates[o["template"]])
        node = expand(node, templates)
        if "name" in o:
            node["name"] = o["name"]
        merge_into(node, o, templates)
        for path, change in o.get("overrides", {}).items():
            target = node
            for part in path.split("/"):
                target = next(c for c in target.get("children", []) if c["name"] == part)
            merge_into(target, change, templates)
        return node
    node = dict(o)
    node["children"] = [expand(c, templates) for c in o.get("children", [])]
    return node


def merge_into(node, change, templates):
    for comp in change.get("components", []):
        same = [c for c in node.setdefault("components", []) if c["type"] == comp["type"]]
        if same:
            same[0].update(comp)
        else:
            node["components"].append(dict(comp))
    if "active" in change:
        node["active"] = change["active"]
    for c in change.get("children", []):
        node.setdefault("children", []).append(expand(c, templates))


def component(node, type_name):
    return next((c for c in node.get("components", []) if c["type"] == type_name), None)


def child_names(node):
    return [c["name"] for c in node.get("children", [])]


def first_text(node):
    """The first active text in hierarchy order (depth first), as a wagon's label is found."""
    if node.get("active", True) is False:
        return None
    if component(node, "Text"):
        return node
    for c in node.get("children", []):
        t = first_text(c)
        if t:
            return t
    return None


def validate(files):
    """Checks the structure the home code reads by position and name. Returns problems."""
    problems = []
    templates = {rel[len("templates/"):-len(".json")]: json.loads(body)
                 for rel, body in files.items() if rel.startswith("templates/")}
    scene = json.loads(files["scenes/Train_English.json"])
    # Templates written by other tools (the parent gate's) are not checked here.
    roots = {o["name"]: expand(o, templates) for o in scene["objects"]
             if "template" not in o or o["template"] in templates}

    def find(path):
        parts = path.split("/")
        node = roots.get(parts[0])
        for part in parts[1:]:
            node = next((c for c in (node or {}).get("children", []) if c["name"] == part), None)
        return node

    def expect(cond, message):
        if not cond:
            problems.append(message)

    def wheels_under(holder, names, where):
        expect(holder is not None and all(n in child_names(holder) for n in names),
               "%s: wheels %s expected under %s" % (where, names, holder and holder["name"]))

    manager = component(roots["LevelManager"], "LevelManager")
    expect(len(manager["categoryscrollsArr"]) == len(CATEGORY_TYPES)
           and len(manager["boxArr"]) == len(CATEGORY_TYPES),
           "LevelManager: a train and a button for every category")
    for k, ctype in enumerate(CATEGORY_TYPES):
        train = find(manager["categoryscrollsArr"][k])
        where = "train %s" % ctype
        content = train["children"][0]
        scroll = component(train, "TrainScroll")
        cars = content["children"]
        expect(cars[0]["name"] == "Engine", where + ": child 0 of the content is the engine")
        wheels_under(cars[0]["children"][1], ["ImgWheel", "ImgWheel1", "ImgWheel2"], where)
        labels = []
        for wagon in cars[1:len(cars) - scroll["extraBox"]]:
            wheels_under(wagon["children"][0], ["ImgWheel", "ImgWheel1"], where)
            label = first_text(wagon)
            expect(label is not None and label["name"] == "TxtDisplay" and
                   label in wagon["children"][0]["children"],
                   where + ": TxtDisplay under child 0 is the wagon's first text")
            labels.append(component(label, "Text")["text"] if label else None)
        expected = [label for label, _ in train_items(ctype)]
        numbered = bool(scroll["_isTrainType"][2])
        expect(labels == ([""] * len(expected) if numbered else expected),
               where + ": wagon labels in catalogue order (empty where the train numbers them)")
        expect(numbered == (ctype == "numbers"), where + ": only numbers numbers itself")
        if numbered:
            expect(len(cars) - 1 == NUMBER_WAGONS, where + ": 100 wagons")
        else:
            expect(scroll["txt_wegonArr"] == expected, where + ": txt_wegonArr")
        expect(bool(scroll.get("isSpinner")) == (ctype == "none"), where + ": isSpinner")
        if ctype == "none":
            expect(expected[-1] == GAMES_LAST and scroll["nameOfCategoriesArr"] == GAMES,
                   where + ": the games and the last wagon")
    buttons = find(manager["downTrainContentTF"])
    expect(component(find(manager["downTrainContentTF"].rsplit("/", 1)[0]), "TrainScroll")
           ["isTakeTrainAgainOrigionalSpace"] is True, "the category-button train's flag")
    expect(buttons["children"][0]["name"] == "Engine", "button train: the engine first")
    wheels_under(buttons["children"][0]["children"][0], ["ImgWheel", "ImgWheel1", "ImgWheel2"],
                 "button train")
    for k, ctype in enumerate(CATEGORY_TYPES):
        box = find(manager["boxArr"][k])
        where = "button %s" % ctype
        expect(box is not None and box["name"] == "Category_" + ctype, where + ": its name")
        expect(buttons["children"][k + 1] is box, where + ": wagon %d of the train" % (k + 1))
        wheels_under(box["children"][1], ["ImgWheel", "ImgWheel1"], where)
        img_char = next((c for c in box["children"] if c["name"] == "ImgChar"), None)
        figure = img_char and img_char["children"][0]
        anim = figure and component(figure, "CharacterAnimation")
        graphic = figure and component(figure, "SkeletonGraphic")
        expect(anim is not None and graphic is not None, where + ": ImgChar's first child")
        if anim and graphic:
            rig = json.loads(files["rigs/%s.json" % graphic["rig"]])
            names = anim["allanimationsArr"] + anim["playrandomanimationsArr"]
            expect(all(n in rig["animations"] for n in names), where + ": animations in the rig")
        onclick = component(box, "Button")["onClick"][0]
        expect(onclick["method"] == "OnClickCategory" and onclick["arg"] == k,
               where + ": calls OnClickCategory(%d)" % k)
    return problems


def check_pictures(content, files):
    """Every picture the generated files name must exist."""
    missing = []
    for path, body in files.items():
        for m in re.finditer(r'"(?:sprite|texture|material|picture)": "([^"]+)"', body):
            pic = m.group(1)
            if not any(os.path.exists(os.path.join(content, "pictures", pic + ext))
                       for ext in (".svg", ".png")):
                missing.append("%s: no picture %s" % (path, pic))
        for m in re.finditer(r'\["?((?:items|shapes|colors|ui)/[a-z_]+)"', body):
            pic = m.group(1)
            if not os.path.exists(os.path.join(content, "pictures", pic + ".svg")):
                missing.append("%s: no picture %s" % (path, pic))
    return missing


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--content", default=DEFAULT_CONTENT)
    ap.add_argument("--check", action="store_true")
    args = ap.parse_args(argv)

    have = components_in_sources()
    optional = ["settingpanel", "MainScreen", "LessonBackButton", "InAppReviewPopUp"]
    left_out = [c for c in optional if c not in have]
    files = outputs(have)

    missing = check_pictures(args.content, files) + validate(files)
    for m in missing:
        print("generate.py: " + m, file=sys.stderr)

    changed = []
    for rel, body in sorted(files.items()):
        path = os.path.join(args.content, rel)
        old = None
        if os.path.exists(path):
            with open(path, encoding="utf-8") as fh:
                old = fh.read()
        if old == body:
            continue
        changed.append(rel)
        if not args.check:
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as fh:
                fh.write(body)
    if left_out:
        print("generate.py: not in the sources yet, so their parts were left out: " +
              ", ".join(left_out))
    verb = "would change" if args.check else "wrote"
    for rel in changed:
        print("generate.py: %s %s" % (verb, rel))
    if missing:
        print("generate.py: the problems above must be fixed in the tool", file=sys.stderr)
        return 1
    if args.check and changed:
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
