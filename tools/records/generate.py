#!/usr/bin/env python3
"""Writes the lesson content records and the placeholder templates they point at.

Every lesson item of the trains (words, shapes, colours, fruits, vegetables, letters, numbers) has
records that the lessons find through the resource loader by path ("Words\\APPLE",
"Numbers/7", ...). They are regular, so they are made here by rule from the tables below instead of
by hand, and checked in as data under content/resources/. The records name the voice lines of
content/voices.json, the pictures of content/pictures/ and the templates written here under
content/templates/ (the word lessons' explanation clips, which are finished animated clips). The
letter lessons' templates and clips come from tools/alphabet/, the number clips
(templates/Clips/Numbers/) from tools/number_clips/, the letters' animated forms and the letter
table (templates/Letters/) from their own tool, the spinner's figures and labels
(templates/Spinner/) from tools/games/; none of those is touched here.

A later content pass replaces the placeholder templates with finished ones; from then on run this
tool with --records-only, so that it stops rewriting them.

Usage: generate.py [--content DIR] [--check] [--records-only]
  --check         write nothing; exit 1 if a file would change or a referenced line or picture
                  is missing.
  --records-only  leave content/templates/ alone.

Every voice line and picture a record names is checked against the voice manifest and the
picture folders; a missing one is reported (file, field, id) and the run fails with status 1, after
writing everything else.
"""

import argparse
import json
import os
import sys
# The trains' items come from the one catalogue the generators share.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from catalogue import (COLORS, FRUITS, LETTER_WORDS, LETTERS, SHAPES, VEGETABLES, WORD_KEYS,
                       WORDS)
from scene_parts import compact_json

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_CONTENT = os.path.normpath(os.path.join(HERE, "..", "..", "content"))

# ---- How content names engine assets --------------------------------------------------------

# A sound clip field holds the clip path; a clip resource is {"type": CLIP_TYPE, "value": path}.
CLIP_TYPE = "AudioClip"
# An object template resource is {"type": TEMPLATE_TYPE, "value": template name}.
TEMPLATE_TYPE = "Template"
# The number pieces' pictures and figures (digits, plus, equal) come from tools/numbers/generate.py.
NUMBER_PICTURE = "numbers/%s_%s"
NUMBER_RIG = "numbers/%s"
NUMBER_PIECE_SIZE = [180, 220]

# The letter lessons' templates (rows and explanation clips) come from tools/alphabet/generate.py.
LETTER_LESSON_TEMPLATES = ("CreateObjects/", "CreateObjects_Small/", "Clips/Letters/")


# ---- The catalogue (the items themselves: tools/catalogue.py) ---------------------------------

# The paint colour of each colour item (its spinner label is written in it).
COLOR_HEX = {
    "RED": "#E53935", "BLUE": "#1E88E5", "GREEN": "#43A047", "YELLOW": "#FDD835",
    "ORANGE": "#FB8C00", "PURPLE": "#8E24AA", "PINK": "#F06292", "BROWN": "#795548",
    "BLACK": "#212121", "WHITE": "#FFFFFF",
}
LABEL_COLOR = "#3B2F6B"

NUMBERS = list(range(1, 101))
# Explanation clips made by a tool of their own (tools/number_clips/), not rewritten here.
OWN_TOOL_CLIPS = ("Numbers",)

# The play-games train: wagon label -> its items, as (record path, ...) built below.
GAME_WAGONS = ["Shapes", "Fruits", "Vegetables", "Colors", "CapitalAlphabets", "Numbers", "Words"]
SPINNER_NUMBERS = range(1, 21)


def picture_name(word):
    """'Ice cream' -> 'ice_cream', 'Yo-yo' -> 'yo_yo', 'X-ray' -> 'xray'."""
    w = word.lower()
    if w in ("x-ray", "x-rays"):
        return "xray"
    return w.replace(" ", "_").replace("-", "_")


# ---- Resource paths (the lessons build the same strings) ---------------------------------------

def p_words(key):
    return "Words\\" + key


def p_module(folder, key):
    return "Module\\" + folder + "\\SpellDataHolder\\" + key


def p_alphabet(letter):
    return "SpellDataHolderAlphabet\\" + letter


def p_sound_alphabet(letter):
    return "SoundAlphabet/" + letter


def p_number_record(n):
    return "SpellDataHolderNumbers\\" + str(n)


def p_numbers(n):
    return "Numbers/" + str(n)


def p_sound_numbers(n):
    return "SoundNumbers/" + str(n)


def p_number_voice(n):
    return "AllNumberSound/" + str(n)


def p_category(label):
    return "Categories/" + label


def p_create_objects(letter):
    return "CreateObjects/" + letter


def p_create_objects_small(letter):
    return "CreateObjects_Small/" + letter


# ---- Items ----------------------------------------------------------------------------------


class Item:
    """One lesson item with everything its SpellDataHolder needs."""

    def __init__(self, group, key, title, voice, picture, record_path, text_color=LABEL_COLOR):
        self.group = group            # template folder: Words, Shape, Color, Fruit, Vegetable, Letters, Numbers
        self.key = key                # content key: what the lesson spells, and the record's file name
        self.title = title            # display title
        self.voice = voice            # voice id prefix: "words/APPLE"
        self.picture = picture        # picture path or None
        self.record_path = record_path
        self.text_color = text_color
        self.extra_pictures = []      # (caption, picture): letters show their two words

    @property
    def clip_template(self):
        return "Clips/" + self.group + "/" + self.key

    @property
    def figure_template(self):
        return "Spinner/Figures/" + self.group + "/" + self.key

    @property
    def label_template(self):
        return "Spinner/Labels/" + self.group + "/" + self.key


def build_items():
    items = []
    for label in WORDS:
        key = WORD_KEYS.get(label, label.upper())
        items.append(Item("Words", key, label, "words/" + key, "items/" + picture_name(key),
                          p_words(key)))
    for names, group, voice, pictures in (
            (SHAPES, "Shape", "shape", "shapes"), (COLORS, "Color", "color", "colors"),
            (FRUITS, "Fruit", "fruit", "items"), (VEGETABLES, "Vegetable", "vegetable", "items")):
        for label in names:
            key = label.upper()
            item = Item(group, key, label, voice + "/" + key, pictures + "/" + picture_name(label),
                        p_module(group, key))
            if group == "Color":
                item.text_color = COLOR_HEX[key]
            items.append(item)
    for letter in LETTERS:
        item = Item("Letters", letter, letter, "letters/" + letter, None, p_alphabet(letter))
        item.extra_pictures = [(w, "items/" + picture_name(w)) for w in LETTER_WORDS[letter]]
        items.append(item)
    for n in NUMBERS:
        item = Item("Numbers", str(n), str(n), "numbers/" + str(n), "items/star", p_number_record(n))
        items.append(item)
    return items


# ---- Output ---------------------------------------------------------------------------------


def to_json(value, indent=0):
    """The records' JSON: short objects and lists on one line."""
    return compact_json(value, 96, indent)


class Writer:
    def __init__(self, content, check, voices, records_only):
        self.content = content
        self.check = check
        self.voices = voices
        self.records_only = records_only
        self.problems = []
        self.changed = []
        self.written = 0
        self.expected = set()

    def clip(self, voice_id, where):
        if voice_id not in self.voices:
            self.problems.append(f"{where}: no voice line '{voice_id}' in content/voices.json")
        return "voices/" + voice_id

    def picture(self, path, where):
        if path is None:
            return None
        base = os.path.join(self.content, "pictures", *path.split("/"))
        if not (os.path.exists(base + ".svg") or os.path.exists(base + ".png")):
            self.problems.append(f"{where}: no picture '{path}' (.svg or .png) in content/pictures")
            return None
        return path

    def _write(self, rel, data):
        file = os.path.join(self.content, *rel.split("/"))
        self.expected.add(os.path.normpath(file))
        text = to_json(data) + "\n"
        old = None
        if os.path.exists(file):
            with open(file, encoding="utf-8") as f:
                old = f.read()
        if old == text:
            return
        self.changed.append(rel)
        if self.check:
            return
        os.makedirs(os.path.dirname(file), exist_ok=True)
        tmp = file + ".tmp"
        with open(tmp, "w", encoding="utf-8") as f:
            f.write(text)
        os.replace(tmp, file)
        self.written += 1

    def resource(self, path, data):
        """A record under content/resources/; "\\" and "/" both separate folders."""
        self._write("resources/" + path.replace("\\", "/") + ".json", data)

    def template(self, name, data):
        if self.records_only:
            return
        if name.startswith(LETTER_LESSON_TEMPLATES):
            # Written by tools/alphabet/generate.py with the letter lesson's scene.
            self.expected.add(os.path.normpath(os.path.join(self.content, "templates", *name.split("/"))) + ".json")
            return
        self._write("templates/" + name + ".json", data)


# ---- Templates --------------------------------------------------------------------------------

def num(v):
    """Whole numbers without a decimal point, the rest to two places."""
    return int(v) if float(v).is_integer() else round(v, 2)


def rect(anchors=(0.5, 0.5), pos=(0, 0), size=(100, 100), stretch=False):
    if stretch:
        return {"anchorMin": [0, 0], "anchorMax": [1, 1], "pos": [0, 0], "size": [0, 0]}
    return {"anchors": [num(v) for v in anchors], "pos": [num(v) for v in pos],
            "size": [num(v) for v in size]}


def image(sprite, color=None):
    c = {"type": "Image", "sprite": sprite, "preserveAspect": True}
    if color is not None:
        c["color"] = color
    return c


def text(value, size, color=LABEL_COLOR):
    return {"type": "Text", "text": value, "font": "andika", "fontSize": size, "color": color}


def clip_template(w, item):
    """The explanation clip: its own canvas with the item's picture and name (the timeline and the
    clip player are added when the clips are animated)."""
    where = "templates/" + item.clip_template
    children = []
    if item.group == "Letters":
        children.append({"name": "Letter", "rect": rect((0.5, 0.78), size=(400, 300)),
                         "components": [text(item.title, 220)]})
        for i, (caption, pic) in enumerate(item.extra_pictures):
            x = -360 if i == 0 else 360
            sprite = w.picture(pic, where)
            if sprite:
                children.append({"name": "Picture" + str(i + 1), "rect": rect((0.5, 0.45), (x, 0), (380, 380)),
                                 "components": [image(sprite)]})
            children.append({"name": "Word" + str(i + 1), "rect": rect((0.5, 0.15), (x, 0), (600, 130)),
                             "components": [text(caption, 96)]})
    elif item.group == "Numbers":
        # The number, and as many of the counting things as its explanation asks to count.
        n = int(item.key)
        sprite = w.picture(counting_picture(w.voices.get(item.voice + "/explain", "")), where)
        cols = min(n, 10)
        rows = (n + 9) // 10
        cell = min(100, 1000 // cols, 560 // rows)
        for i in range(n if sprite else 0):
            r, c = divmod(i, 10)
            in_row = min(10, n - r * 10)
            x = (c - (in_row - 1) / 2) * cell
            y = ((rows - 1) / 2 - r) * cell
            children.append({"name": "Thing" + str(i + 1), "rect": rect((0.5, 0.45), (x, y), (cell * 0.9, cell * 0.9)),
                             "components": [image(sprite)]})
        children.append({"name": "Title", "rect": rect((0.5, 0.85), size=(600, 200)),
                         "components": [text(item.title, 160)]})
        return clip_root(item, children)
    else:
        return animated_clip(w, item)
    return clip_root(item, children)


# ---- Animated explanation clips (word lessons) -----------------------------------------------------
#
# A clip is a root object with the clip player (StopAll) and its TimelinePlayer; the timeline's end
# signal calls StopEvent. Everything is drawn on the clip's own canvas, which StopAll puts through
# the main camera when the clip starts. StopAll also takes away the raycaster of every canvas that
# is active at that moment, so that the clip never swallows the lesson's touches. The replay
# control therefore sits on a nested canvas of its own ("ReplayCanvas") that is off in the template
# and switched on by the timeline REPLAY_ON seconds after the start: it keeps its raycaster and stays
# touchable after the clip has ended (the timeline holds it on, and a stopped timeline leaves it as
# it is).
#
# What moves: the timeline pops the picture in, turns it to and fro and fades the name in; two state
# animators loop for as long as the clip plays (the picture bobs, a star turns behind it) and a
# sparkle emitter twinkles around it. Those three are what the clip player slows to a halt at the
# end. The root's own state animator comes first in the hierarchy, so the player leaves it alone:
# it only holds the card's frame.

CLIP_SECONDS = 5
REPLAY_ON = 0.5
CLIP_SORTING_ORDER = 20       # above the lesson canvas, below the rate pop-up's overlay
CARD_SIZE = (1080, 800)
PICTURE_SIZE = 420
PICTURE_Y = 90
TITLE_Y = -270
GLOW_COLOR = "#FFE58A"
SPARKLE_COLORS = ["#FFF3B0", "#FFFFFF"]
REPLAY_PICTURE = "ui/btn_replay"  # a play sign: not to be taken for the lesson's restart


def key(t, *values, ease=None):
    k = [num(t)] + [num(v) for v in values]
    if ease:
        k.append(ease)
    return k


def clip_track(path, prop, keys):
    return {"path": path, "property": prop, "keys": keys}


def soft_shade(hex_color, white=0.8):
    """The colour mixed with white: a tint that leaves the picture it colours readable."""
    c = hex_color.lstrip("#")
    rgb = [int(c[i:i + 2], 16) for i in (0, 2, 4)]
    return "#" + "".join("%02X" % round(v + (255 - v) * white) for v in rgb)


def quiet(comp):
    """A picture or text that lets taps through."""
    comp["raycastTarget"] = False
    return comp


def turning_star(name, y, size, color):
    """A star behind the clip's picture, turning once in 12 seconds, faded in by the clip."""
    return {
        "name": name,
        "rect": rect(pos=(0, y), size=(size, size)),
        "components": [quiet(image("shapes/star", color + "00")), {
            "type": "StateAnimator", "defaultState": "Turn",
            "states": [{"name": "Turn", "loop": True, "clip": {
                "name": "turn", "duration": 12, "tracks": [
                    clip_track(".", "rotation", [key(0, 0), key(12, -360)])]}}],
        }],
    }


def sparkle_ring(y, speed, size, rate, most, radius, seed, colors):
    """Sparkles rising from a ring round the clip's picture."""
    return {
        "name": "Sparkles",
        "rect": rect(pos=(0, y), size=(10, 10)),
        "components": [{
            "type": "ParticleSystem", "duration": 2, "looping": True, "playOnAwake": True,
            "startLifetime": [1.2, 2.0], "startSpeed": speed, "startSize": size,
            "startRotation": [0, 90], "rotationSpeed": [-60, 60],
            "startColor": colors, "colorOverLifetime": ["#FFFFFFFF", "#FFFFFF00"],
            "rateOverTime": rate, "maxParticles": most, "shape": "circle", "radius": radius,
            "material": "ui/sparkle", "randomSeed": seed,
        }],
    }


def animated_clip(w, item):
    where = "templates/" + item.clip_template
    sprite = w.picture(item.picture, where)
    for pic in ("ui/panel", "shapes/star", "ui/sparkle", REPLAY_PICTURE):
        w.picture(pic, where)
    title_color = item.text_color if item.group == "Color" else LABEL_COLOR
    if title_color.upper() in ("#FFFFFF", "#FDD835"):
        # White and yellow names would vanish on the light card: they get a dark outline colour.
        title_color = LABEL_COLOR

    picture = {
        "name": "Picture",
        "rect": rect(pos=(0, PICTURE_Y), size=(PICTURE_SIZE, PICTURE_SIZE)),
        "children": [{
            "name": "Art",
            "rect": rect(size=(PICTURE_SIZE, PICTURE_SIZE)),
            "components": ([quiet(image(sprite))] if sprite else []) + [{
                "type": "StateAnimator", "defaultState": "Bob",
                "states": [{"name": "Bob", "loop": True, "clip": {
                    "name": "bob", "duration": 1.6, "tracks": [
                        clip_track(".", "anchoredPosition",
                                   [key(0, 0, 0, ease="InOutSine"), key(0.8, 0, 22, ease="InOutSine"),
                                    key(1.6, 0, 0)])]}}],
            }],
        }],
    }
    glow = turning_star("Glow", PICTURE_Y, 560, GLOW_COLOR)
    sparkles = sparkle_ring(PICTURE_Y, speed=[20, 70], size=[18, 36], rate=9, most=40, radius=300,
                            seed=7, colors=SPARKLE_COLORS)
    title = {
        "name": "Title",
        "rect": rect(pos=(0, TITLE_Y), size=(1000, 160)),
        "components": [quiet(text(item.title, 120, title_color + "00"))],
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
            "rect": rect(pos=(CARD_SIZE[0] / 2 - 90, -CARD_SIZE[1] / 2 + 90), size=(130, 130)),
            "components": [image(REPLAY_PICTURE),
                           {"type": "Button", "onClick": [{"target": item.key, "method": "ReStartAnim"}]}],
        }],
    }
    card = {"name": "Card", "rect": rect(size=CARD_SIZE), "components": [quiet(image("ui/panel"))]}
    canvas = {
        "name": "Canvas",
        "rect": rect(stretch=True),
        "components": [
            {"type": "Canvas", "renderMode": 0, "sortingOrder": CLIP_SORTING_ORDER},
            {"type": "CanvasScaler", "uiScaleMode": 1, "referenceResolution": [1920, 1080],
             "matchWidthOrHeight": 0.5},
            {"type": "GraphicRaycaster"},
        ],
        "children": [card, glow, sparkles, picture, title, replay],
    }

    pop_in = {"name": "pop", "tracks": [
        clip_track(".", "scale", [key(0, 0, ease="OutBack"), key(0.8, 1.12, ease="InOutSine"),
                                  key(1.1, 1)]),
        clip_track(".", "rotation", [key(0, -20, ease="OutBack"), key(0.8, 0), key(2.2, 0, ease="InOutSine"),
                                     key(2.7, 8, ease="InOutSine"), key(3.2, -8, ease="InOutSine"),
                                     key(3.7, 0)]),
        clip_track(".", "anchoredPosition", [key(0, 0, PICTURE_Y - 140, ease="OutBack"),
                                             key(0.8, 0, PICTURE_Y)]),
    ]}
    name_in = {"name": "name", "tracks": [
        clip_track(".", "alpha", [key(0, 0), key(1.2, 0, ease="OutQuad"), key(1.8, 1)]),
        clip_track(".", "scale", [key(0, 0.6), key(1.2, 0.6, ease="OutBack"), key(1.8, 1)]),
    ]}
    glow_in = {"name": "glow", "tracks": [
        clip_track(".", "alpha", [key(0, 0), key(0.6, 0, ease="OutQuad"), key(1.4, 0.55)]),
    ]}
    timeline = {
        "type": "TimelinePlayer", "duration": CLIP_SECONDS, "playOnAwake": True,
        "tracks": [
            {"kind": "activation", "target": "./Canvas/ReplayCanvas",
             "start": REPLAY_ON},
            {"kind": "clip", "target": "./Canvas/Picture", "start": 0, "clip": pop_in},
            {"kind": "clip", "target": "./Canvas/Title", "start": 0, "clip": name_in},
            {"kind": "clip", "target": "./Canvas/Glow", "start": 0, "clip": glow_in},
        ],
        "onEnd": [{"target": ".", "method": "StopEvent"}],
    }
    frame = {"type": "StateAnimator", "defaultState": "Shown", "states": [{"name": "Shown", "clip": {
        "name": "shown", "duration": 0, "tracks": [clip_track("Canvas/Card", "alpha", [key(0, 1)])]}}]}
    stop_all = {"type": "StopAll", "smothness": 2, "possitions": [
        {"transform": "./Canvas/Picture"}, {"transform": "./Canvas/Picture/Art"},
        {"transform": "./Canvas/Title"}]}
    components = [frame, timeline, stop_all]
    if item.group == "Color":
        # A colour's clip tints the lesson's background with a soft shade of that colour while it
        # is on screen; the background turns white again when the clip goes.
        components.append({"type": "SetBackRound", "BackRoundColor": soft_shade(item.text_color)})
    return {
        "name": item.key,
        "note": "Explanation clip, " + str(CLIP_SECONDS) + " s: generated by tools/records/generate.py.",
        "components": components,
        "children": [canvas],
    }


def counting_picture(explanation):
    """ "Seven. Count seven balls!" -> "items/ball"."""
    words = explanation.rstrip("!. ").split()
    if not words:
        return "items/star"
    thing = words[-1].lower()
    if thing.endswith("s"):
        thing = thing[:-1]
    return "items/" + thing


def clip_root(item, children):
    return {
        "name": item.key,
        "note": "Placeholder explanation clip; its timeline comes with the animated clips.",
        "children": [{
            "name": "Canvas",
            "rect": rect(stretch=True),
            "components": [
                {"type": "Canvas", "renderMode": 0},
                {"type": "CanvasScaler", "uiScaleMode": 1, "referenceResolution": [1920, 1080],
                 "matchWidthOrHeight": 0.5},
                {"type": "GraphicRaycaster"},
            ],
            "children": children,
        }],
    }


def letter_row_template(w, letter, glyph):
    """A letter lesson's row: the letter and its two pictures (drop targets come later)."""
    where = "templates/CreateObjects/" + glyph
    children = [{"name": glyph, "rect": rect(pos=(-450, 0), size=(300, 300)),
                 "components": [text(glyph, 240)]}]
    for i, word in enumerate(LETTER_WORDS[letter]):
        sprite = w.picture("items/" + picture_name(word), where)
        comps = [image(sprite)] if sprite else [text(word, 60)]
        children.append({"name": word, "rect": rect(pos=(i * 450, 0), size=(300, 300)),
                         "components": comps})
    return {"name": glyph, "note": "Placeholder letter lesson row: the letter and its two pictures.",
            "rect": rect(size=(0, 0)), "children": children}


# ---- Records --------------------------------------------------------------------------------

def spell_data_holder(w, item):
    where = "resources/" + item.record_path.replace("\\", "/")
    v = item.voice
    # Numbers have no separate spelled line: their "spelled" word is the number said.
    spell_line = v + "/name" if item.group == "Numbers" else v + "/spell"
    return {
        "type": "SpellDataHolder",
        "name": item.title,
        "spellD": {
            "spell": item.key,
            "animObj": item.clip_template,
            "SimpleSound": w.clip(v + "/name", where + " spellD.SimpleSound"),
            "spellComSound": w.clip(spell_line, where + " spellD.spellComSound"),
            "FinalEplenetion": w.clip(v + "/explain", where + " spellD.FinalEplenetion"),
        },
        "skeletonGraphic": item.figure_template,
        "colortextObject": item.label_template,
    }


def element(name, sound):
    return {
        "skeletonDataAsset": NUMBER_RIG % name,
        "sortSound": sound,
        "longSound": sound,
        "name": name,
        "blankSprite": NUMBER_PICTURE % (name, "blank"),
        "sizeOfObj": NUMBER_PIECE_SIZE,
        "fillImage": NUMBER_PICTURE % (name, "fill"),
        "randomplayAnimationforobject": [],
        "stopAnimationName": "",
        "scaleForNumberSkeleton": [1, 1],
        "dragAnimationForAlphabet": "",
    }


def generate(w):
    items = build_items()
    by_group = {}
    for item in items:
        by_group.setdefault(item.group, []).append(item)
        w.resource(item.record_path, spell_data_holder(w, item))
        if item.group not in OWN_TOOL_CLIPS:
            w.template(item.clip_template, clip_template(w, item))
        # The spinner's figures and labels (templates/Spinner/) come from tools/games/generate.py.

    # Letters: the sound record (letter, first word, second word) and the lesson rows. (The
    # letters' animated forms and the word lessons' letter table, templates/Letters/, are made by
    # their own tool.)
    for letter in LETTERS:
        where = "resources/SoundAlphabet/" + letter
        v = "letters/" + letter
        w.resource(p_sound_alphabet(letter), {
            "type": "SoundData",
            "name": letter,
            "allSoundData": [
                {"sortSound": w.clip(v + "/sound", where), "longSound": w.clip(v + "/long", where)},
                {"sortSound": w.clip(v + "/word1", where), "longSound": w.clip(v + "/word1", where)},
                {"sortSound": w.clip(v + "/word2", where), "longSound": w.clip(v + "/word2", where)},
            ],
        })
        small = letter.lower()
        w.template("CreateObjects/" + letter, letter_row_template(w, letter, letter))
        w.template("CreateObjects_Small/" + small, letter_row_template(w, letter, small))
        w.resource(p_create_objects(letter), {"type": TEMPLATE_TYPE, "value": "CreateObjects/" + letter})
        w.resource(p_create_objects_small(small), {"type": TEMPLATE_TYPE, "value": "CreateObjects_Small/" + small})

    # Numbers: one element per decimal digit, in reading order; the plus sign; the spoken parts.
    for n in NUMBERS:
        digits = str(n)
        w.resource(p_numbers(n), {
            "type": "AllData",
            "Elements": [element(d, w.clip("numbers/" + d + "/name", "resources/Numbers/" + digits))
                         for d in digits],
            "charactername": digits,
        })
        w.resource(p_sound_numbers(n), {
            "type": "SoundData",
            "name": digits,
            "allSoundData": [{"sortSound": w.clip("numbers/" + d + "/name", "resources/SoundNumbers/" + digits),
                              "longSound": w.clip("numbers/" + d + "/name", "resources/SoundNumbers/" + digits)}
                             for d in digits],
        })
        w.resource(p_number_voice(n), {"type": CLIP_TYPE,
                                        "value": w.clip("numbers/" + digits + "/name", "resources/AllNumberSound/" + digits)})
    plus = w.clip("numbers/plus", "resources/Numbers/plus")
    w.resource(p_numbers("plus"), {"type": "AllData", "Elements": [element("plus", plus)], "charactername": "plus"})
    w.resource(p_sound_numbers("plus"), {"type": "SoundData", "name": "plus",
                                         "allSoundData": [{"sortSound": plus, "longSound": plus}]})
    w.resource(p_number_voice("plus"), {"type": CLIP_TYPE, "value": plus})
    w.resource(p_number_voice("equal"), {"type": CLIP_TYPE,
                                         "value": w.clip("numbers/equal", "resources/AllNumberSound/equal")})

    # The play-games wagons' item lists.
    lists = {
        "Shapes": [i.record_path for i in by_group["Shape"]],
        "Fruits": [i.record_path for i in by_group["Fruit"]],
        "Vegetables": [i.record_path for i in by_group["Vegetable"]],
        "Colors": [i.record_path for i in by_group["Color"]],
        "CapitalAlphabets": [i.record_path for i in by_group["Letters"]],
        "Numbers": [p_number_record(n) for n in SPINNER_NUMBERS],
        "Words": [i.record_path for i in by_group["Words"]],
    }
    for label in GAME_WAGONS:
        w.resource(p_category(label), {"type": "CategoryData", "strCategoryName": label,
                                       "category": lists[label]})


def stale_files(w):
    """Files under the generated folders that this run did not produce."""
    roots = [os.path.join(w.content, "resources")]
    if not w.records_only:
        roots += [os.path.join(w.content, "templates", d)
                  for d in ("Clips", "CreateObjects", "CreateObjects_Small")]
    out = []
    for root in roots:
        for dirpath, _, files in os.walk(root):
            for f in files:
                p = os.path.normpath(os.path.join(dirpath, f))
                own = any(p.startswith(os.path.join(w.content, "templates", "Clips", g) + os.sep)
                          for g in OWN_TOOL_CLIPS)
                if f.endswith(".json") and p not in w.expected and not own:
                    out.append(os.path.relpath(p, w.content))
    return sorted(out)


def read_voice_lines(content):
    """The voice lines of content/voices.json by id, or None (and the reason on stderr)."""
    manifest = os.path.join(content, "voices.json")
    try:
        with open(manifest, encoding="utf-8") as f:
            return {line["id"]: line.get("text", "") for line in json.load(f)["lines"]}
    except (OSError, ValueError, KeyError, TypeError) as e:
        print(f"{manifest}: cannot read the voice lines: {e}", file=sys.stderr)
        return None


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--content", default=DEFAULT_CONTENT, help="the content folder (default: %(default)s)")
    ap.add_argument("--check", action="store_true", help="write nothing; exit 1 if anything would change")
    ap.add_argument("--records-only", action="store_true", help="leave content/templates/ alone")
    args = ap.parse_args()

    voices = read_voice_lines(args.content)
    if voices is None:
        return 1

    w = Writer(args.content, args.check, voices, args.records_only)
    generate(w)
    stale = stale_files(w)
    for p in sorted(set(w.problems)):
        print("missing: " + p, file=sys.stderr)
    for p in stale:
        print("not generated (left alone): " + p, file=sys.stderr)
    if args.check:
        for p in w.changed:
            print("out of date: " + p, file=sys.stderr)
        ok = not w.changed and not w.problems
        print(f"{len(w.expected)} files checked, {len(w.changed)} out of date, {len(set(w.problems))} problems")
        return 0 if ok else 1
    print(f"{len(w.expected)} files, {w.written} written, {len(set(w.problems))} problems")
    return 1 if w.problems else 0


if __name__ == "__main__":
    sys.exit(main())
