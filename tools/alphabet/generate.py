#!/usr/bin/python3
"""Writes the letter lessons' scene and templates (see README.md beside this file).

  content/scenes/PlayScreenAlphabet.json        the letter lesson scene "PlayScreenAlphabet"
  content/templates/CreateObjects/<L>.json      a capital letter's lesson template
  content/templates/CreateObjects_Small/<l>.json  a small letter's lesson template
  content/templates/Clips/Letters/<L>.json      a letter's animated explanation clip
  content/rigs/alphabet/<picture>.json          the figure of a picture piece
  content/pictures/letters/small_<l>_fill.svg, small_<l>_blank.svg   the small letters' pictures

The small letters' shapes are the Andika glyph outlines, drawn with the capital letters' tool
(tools/letters/generate.py), so it needs Debian's python3-fonttools, python3-booleanoperations and
fonts-sil-andika. Run from anywhere: /usr/bin/python3 tools/alphabet/generate.py [--check]
"""
import argparse
import importlib.util
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
CONTENT = os.path.join(ROOT, "content")
sys.path.insert(0, os.path.join(HERE, ".."))
from catalogue import LETTER_WORDS, LETTERS  # noqa: E402
from scene_parts import (compact_json, home_button, image, layer,  # noqa: E402
                         lesson_buttons, lesson_camera, lesson_canvas, overlays,
                         play_area_corners, rect, sky_background, source, write_outputs)

TOOL = "tools/alphabet/generate.py"

# ---- Layout (canvas units; the lesson canvas's reference is 1920 x 1080, origin at its centre) --
ROW_Y = -318                 # where OnLoad places a letter's template
PIECE_X = [-480, 0, 480]     # the letter, the first picture, the second picture
GLYPH = (230, 281)           # a letter piece: the letter pictures' 180 x 220, a little larger
PICTURE = (260, 260)         # a picture piece
LOWER_Y, LOWER_X = 20, [-520, 0, 520]   # scatter slots: piece 0 and 2 go below
UPPER_Y, UPPER_X = 300, [-280, 280]
SIDE_BUTTON_Y = 0
# The car drives at 1042 canvas units a second and ends its run beyond the right edge of the widest
# phone (2560 x 1080: the canvas is 2217 units wide there), where it cannot be seen.
CAR_FROM, CAR_TO, CAR_SECONDS = -1250, 1450, 2.592
LABEL_COLOR = "#3B2F6B"
SILHOUETTE = "#1E2A4A4D"     # a picture's drop target: its own shape, dark and see-through
SMALL_GLYPH_CHEER = 1.35     # a small letter's size at the celebration

# ---- Small letter pictures (the capital letters' canvas, with room for descenders) --------------
SMALL_ASCENDER = 150  # the height of l, b, d ... in picture pixels
SMALL_BASELINE = 165


def picture_name(word):
    """'Ice cream' -> 'ice_cream', 'Yo-yo' -> 'yo_yo', 'X-ray' -> 'xray' (as the pictures are)."""
    w = word.lower()
    if w in ("x-ray", "x-rays"):
        return "xray"
    return w.replace(" ", "_").replace("-", "_")


def piece_name(word):
    """The name a picture piece goes by in the lesson: its word without spaces ("IceCream")."""
    return "".join(part[:1].upper() + part[1:] for part in word.replace("-", " ").split())


def text(value, size, color=LABEL_COLOR):
    return {"type": "Text", "text": value, "font": "andika", "fontSize": size, "color": color,
            "raycastTarget": False}


def track(path, prop, keys):
    return {"path": path, "property": prop, "keys": keys}


# ---- Letter pictures --------------------------------------------------------------------------

def letters_tool():
    spec = importlib.util.spec_from_file_location("letter_pictures",
                                                  os.path.join(HERE, "..", "letters", "generate.py"))
    mod = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(mod)
    return mod


def small_pictures(out):
    """The small letters' filled and outlined pictures, in the capital letters' style and colour."""
    lt = letters_tool()
    from booleanOperations.booleanGlyph import BooleanGlyph
    from fontTools.pens.boundsPen import BoundsPen
    from fontTools.pens.recordingPen import DecomposingRecordingPen
    from fontTools.pens.svgPathPen import SVGPathPen
    from fontTools.pens.transformPen import TransformPen
    from fontTools.ttLib import TTFont
    font = TTFont(lt.DEFAULT_FONT)
    glyphs = font.getGlyphSet()
    cmap = font.getBestCmap()
    bounds = BoundsPen(glyphs)
    glyphs[cmap[ord("l")]].draw(bounds)
    scale = SMALL_ASCENDER / bounds.bounds[3]
    for i, cap in enumerate(LETTERS):
        letter = cap.lower()
        name = cmap[ord(letter)]
        b = BoundsPen(glyphs)
        glyphs[name].draw(b)
        x0, _, x1, _ = b.bounds
        sx = min(scale, lt.MAX_W / (x1 - x0))
        dx = lt.W / 2 - (x0 + x1) / 2 * sx
        pen = SVGPathPen(glyphs, ntos=lambda v: ("%.1f" % v).rstrip("0").rstrip("."))
        # i and j are built from a stem and a dot glyph: taken apart before the overlaps go.
        recorded = DecomposingRecordingPen(glyphs)
        glyphs[name].draw(recorded)
        merged = BooleanGlyph()
        recorded.replay(lt.CubicPen(merged.getPen()))
        merged.removeOverlap().draw(TransformPen(pen, (sx, 0, 0, -scale, dx, SMALL_BASELINE)))
        path = pen.getCommands()
        colour, dark = lt.letter_colour(i)
        head = lambda what: lt.header(what).replace(lt.TOOL, TOOL).replace(
            "capital\n     height %d on the baseline y=%d" % (lt.CAP, lt.BASELINE),
            "ascender\n     height %d on the baseline y=%d" % (SMALL_ASCENDER, SMALL_BASELINE))
        out["pictures/letters/small_%s_fill.svg" % letter] = lt.fill_svg(
            "the filled small letter " + letter, path, colour, dark, head)
        out["pictures/letters/small_%s_blank.svg" % letter] = lt.blank_svg(
            "the empty outline of the small letter " + letter, path, head)


def letter_picture(glyph, kind):
    if glyph.isupper():
        return "letters/%s_%s" % (glyph, kind)
    return "letters/small_%s_%s" % (glyph, kind)


# ---- Picture piece figures --------------------------------------------------------------------

def picture_rig(picture):
    """A picture piece's figure: it breathes while resting and wiggles while it is held."""
    w, h = PICTURE
    art = (w - 30, h - 30)
    return {
        "bones": [{"name": "root"}, {"name": "art", "parent": "root"}],
        "slots": [{"name": "art", "bone": "art", "attachment": "art",
                   "attachments": {"art": {"picture": picture, "size": list(art)}}}],
        "animations": {
            "Idle": {"duration": 2.4, "bones": {"art": {"scale": [
                [0, 1, 1, "InOutSine"], [1.2, 1.04, 1.04, "InOutSine"], [2.4, 1, 1]]}}},
            "Drag": {"duration": 0.8, "bones": {"art": {
                "rotate": [[0, 0, "InOutSine"], [0.2, -9, "InOutSine"], [0.6, 9, "InOutSine"],
                           [0.8, 0]],
                "translate": [[0, 0, 0, "OutQuad"], [0.4, 0, 14, "InQuad"], [0.8, 0, 0]]}}},
        },
    }


# ---- Lesson templates -------------------------------------------------------------------------

def sway(seed):
    """The piece's own little sway in the row, until the sweep reaches it."""
    a = 3 + seed % 2
    return {"type": "ClipAnimation", "playAutomatically": True, "clip": "sway", "clips": [{
        "name": "sway", "duration": 1.6 + 0.2 * seed, "loop": True,
        "tracks": [track(".", "rotation",
                         [[0, -a, "InOutSine"], [0.8 + 0.1 * seed, a, "InOutSine"],
                          [1.6 + 0.2 * seed, -a]])]}]}


def hop_form(glyph, seed):
    """The letter's animated form: the filled letter hopping, squashing as it lands."""
    d = round(0.9 + 0.1 * (seed % 3), 2)
    t = lambda f: round(d * f, 3)
    return {
        "name": "Anim", "active": False,
        "note": "The letter's animated form, shown in place of its picture while it plays.",
        "rect": rect(anchorMin=(0, 0), anchorMax=(1, 1), size=(0, 0)),
        "components": [{"type": "ClipAnimation", "playAutomatically": True, "clip": "hop",
                        "clips": [{"name": "hop", "duration": d, "loop": True, "tracks": [
                            track("Figure", "scale", [
                                [0, 1, 1, "OutSine"], [t(0.15), 1.12, 0.88, "OutSine"],
                                [t(0.4), 0.93, 1.09, "InOutSine"], [t(0.65), 1, 1, "InSine"],
                                [t(0.82), 1.08, 0.92, "OutSine"], [d, 1, 1]]),
                            track("Figure", "anchoredPosition", [
                                [0, 0, 0], [t(0.15), 0, 0, "OutQuad"], [t(0.45), 0, 30, "InQuad"],
                                [t(0.8), 0, 0], [d, 0, 0]]),
                            track("Figure", "rotation", [
                                [0, 0, "InOutSine"], [t(0.3), 6, "InOutSine"],
                                [t(0.6), -6, "InOutSine"], [t(0.85), 0], [d, 0]])]}]}],
        "children": [{"name": "Figure",
                      "rect": rect(anchorMin=(0, 0), anchorMax=(1, 1), pivot=(0.5, 0),
                                   size=(0, 0)),
                      "components": [image(letter_picture(glyph, "fill"))]}],
    }


def target(name, x, size, sprite, shadow=None):
    """A drop target: its picture is hidden until the sweep reaches it (the letter's dashed
    outline; for a picture a pale disc with the picture's silhouette on it)."""
    w, h = size
    t = {
        "name": "Blank_" + name, "tag": "Blank",
        "note": "The drop target of the piece " + name + ".",
        "rect": rect(pos=(x, 0), size=size),
        "components": [
            image(sprite, color="#FFFFFF00", preserveAspect=True),
            {"type": "SpellCheckerAlphabetNumber", "push": 30},
            {"type": "BoxCollider2D", "isTrigger": True, "size": [w / 5, h / 5], "enabled": False},
            source(),
        ],
    }
    if shadow:
        art = (w - 30, h - 30)
        t["children"] = [{"name": "Silhouette", "rect": rect(size=art),
                          "components": [image(shadow, color=SILHOUETTE, preserveAspect=True)]}]
    return t


def piece(name, x, size, index, components, children):
    w, h = size
    return {
        "name": name, "tag": "Character",
        "rect": rect(pos=(x, 0), size=size),
        "components": components + [
            {"type": "CharControllerAlphabetNumber", "_childNumber": index,
             "sizeForCollider": [w, h]},
            {"type": "MyDrageAlphabetNumber", "_smooth": 12},
            sway(index),
            source(),
            {"type": "BoxCollider2D", "isTrigger": True, "size": [w, h]},
        ],
        "children": [{"name": "FallCal", "tag": "fallCal", "rect": rect(size=size),
                      "components": [{"type": "BoxCollider2D", "isTrigger": True,
                                      "size": [w, h]}]}] + children,
    }


def lesson_template(letter, glyph):
    words = LETTER_WORDS[letter]
    names = [glyph] + [piece_name(w) for w in words]
    targets = [target(glyph, PIECE_X[0], GLYPH, letter_picture(glyph, "blank"))]
    pieces = [piece(glyph, PIECE_X[0], GLYPH, 0,
                    [image(letter_picture(glyph, "fill"), preserveAspect=True),
                     {"type": "CharAnimationAlphabetNumber", "isAlphabet": True,
                      "_scaleValue": SMALL_GLYPH_CHEER}],
                    [hop_form(glyph, LETTERS.index(letter))])]
    for i, word in enumerate(words, start=1):
        pic = "items/" + picture_name(word)
        targets.append(target(names[i], PIECE_X[i], PICTURE, "ui/circle_white", shadow=pic))
        pieces.append(piece(
            names[i], PIECE_X[i], PICTURE, i,
            [image("ui/circle_white", color="#FFFFFF"),
             {"type": "CharAnimationAlphabetNumber", "isAlphabet": False,
              "stopAnimationName": "Idle", "dragAnimationName": "Drag"}],
            [{"name": "Glow", "rect": rect(size=PICTURE)},
             {"name": "Figure", "rect": rect(size=PICTURE),
              "components": [{"type": "SkeletonGraphic", "rig": "alphabet/" + picture_name(word),
                              "startingAnimation": "Idle", "startingLoop": True,
                              "raycastTarget": False}]}]))
    return {
        "name": "LetterRow_" + glyph,
        "note": "The lesson template of the letter %s (written by %s): drop targets 0-2, their "
                "pieces 3-5, in the order of the letter's sound record. The idle prompt travels "
                "with the template, so every item prompts with its own pieces." % (glyph, TOOL),
        "rect": rect(size=(0, 0)),
        "components": [{"type": "IdelAnimationPlayAlphabetNumber", "idelTime": 12,
                        "checkingAfterSecAlphabet": 3}, source()],
        "children": targets + pieces,
    }


# ---- Explanation clips ------------------------------------------------------------------------

# The card covers the finished lesson row (the letter celebrates at 1.5 times its size) but not
# the buttons: the side buttons' inner edges are 667 canvas units from the centre on a 4:3 tablet,
# and the exit slider is at the top. It also fits the shortest canvas, a 21:9 phone's (934 units
# high at the clips' match of 0.5), so it is never cut at the bottom.
CLIP_CARD = (1320, 820)
CARD_Y = -40
CLIP_SORTING_ORDER = 20
LETTER_Y = 140
PICTURE_Y = -140
WORD_Y = -370
SIDE_X = 350


def quiet(c):
    c["raycastTarget"] = False
    return c


def bob(seconds, height):
    return {"type": "StateAnimator", "defaultState": "Bob", "states": [{
        "name": "Bob", "loop": True, "clip": {"name": "bob", "duration": seconds, "tracks": [
            track(".", "anchoredPosition", [[0, 0, 0, "InOutSine"], [seconds / 2, 0, height, "InOutSine"],
                                            [seconds, 0, 0]])]}}]}


def letter_clip(letter):
    # The letter in its own deep shade: it reads on the card and on the pale star behind it.
    lt_colour = letters_tool().letter_colour(LETTERS.index(letter))[1]
    words = LETTER_WORDS[letter]
    v = "voices/letters/" + letter + "/"
    card = {"name": "Card", "rect": rect(pos=(0, CARD_Y), size=CLIP_CARD), "components": [quiet(image("ui/panel"))]}
    glow = {"name": "Glow", "rect": rect(pos=(0, LETTER_Y), size=(440, 440)),
            "components": [quiet(image("shapes/star", color="#FFE58A00")), {
                "type": "StateAnimator", "defaultState": "Turn", "states": [{
                    "name": "Turn", "loop": True, "clip": {"name": "turn", "duration": 12, "tracks": [
                        track(".", "rotation", [[0, 0], [12, -360]])]}}]}]}
    letter_obj = {"name": "Letter", "rect": rect(pos=(0, LETTER_Y), size=(420, 380)),
                  "scale": 0,
                  "children": [{"name": "Glyph", "rect": rect(size=(420, 380)),
                                "components": [text(letter, 300, lt_colour), bob(1.4, 18)]}]}
    sides = []
    for i, word in enumerate(words):
        x = -SIDE_X if i == 0 else SIDE_X
        sides.append({"name": "Picture%d" % (i + 1), "rect": rect(pos=(x, PICTURE_Y), size=(330, 330)),
                      "scale": 0,
                      "children": [{"name": "Art", "rect": rect(size=(330, 330)),
                                    "components": [quiet(image("items/" + picture_name(word),
                                                               preserveAspect=True)),
                                                   bob(1.6 + 0.3 * i, 16)]}]})
        sides.append({"name": "Word%d" % (i + 1), "rect": rect(pos=(x, WORD_Y), size=(560, 130)),
                      "components": [text(word, 96, LABEL_COLOR + "00")]})
    sparkles = {"name": "Sparkles", "rect": rect(pos=(0, LETTER_Y), size=(10, 10)), "components": [{
        "type": "ParticleSystem", "duration": 2, "looping": True, "playOnAwake": True,
        "startLifetime": [1.2, 2.0], "startSpeed": [20, 70], "startSize": [18, 36],
        "startRotation": [0, 90], "rotationSpeed": [-60, 60],
        "startColor": ["#FFF3B0", "#FFFFFF"], "colorOverLifetime": ["#FFFFFFFF", "#FFFFFF00"],
        "rateOverTime": 9, "maxParticles": 40, "shape": "circle", "radius": 260,
        "material": "ui/sparkle", "randomSeed": 7}]}
    replay = {
        "name": "ReplayCanvas", "active": False,
        "note": "Switched on by the timeline after the clip has started, so that it keeps its "
                "raycaster: the replay control stays touchable when the clip has ended.",
        "rect": rect(anchorMin=(0, 0), anchorMax=(1, 1), size=(0, 0)),
        "components": [{"type": "Canvas", "renderMode": 0}, {"type": "GraphicRaycaster"}],
        "children": [{"name": "ReplayButton",
                      "rect": rect(pos=(CLIP_CARD[0] / 2 - 95, CARD_Y - CLIP_CARD[1] / 2 + 95),
                                   size=(130, 130)),
                      "components": [image("ui/btn_replay", raycast=True),
                                     {"type": "Button", "onClick": [{"target": letter,
                                                                     "method": "ReStartAnim"}]}]}]}
    canvas = {"name": "Canvas", "rect": rect(anchorMin=(0, 0), anchorMax=(1, 1), size=(0, 0)),
              "components": [{"type": "Canvas", "renderMode": 0, "sortingOrder": CLIP_SORTING_ORDER},
                             {"type": "CanvasScaler", "uiScaleMode": 1,
                              "referenceResolution": [1920, 1080], "matchWidthOrHeight": 0.5},
                             {"type": "GraphicRaycaster"}],
              "children": [card, glow, sparkles, letter_obj] + sides + [replay]}

    def pop(at):
        return {"name": "pop", "tracks": [
            track(".", "scale", [[0, 0], [at, 0, "OutBack"], [at + 0.6, 1.15, "InOutSine"], [at + 0.9, 1]]),
            track(".", "rotation", [[0, -25], [at, -25, "OutBack"], [at + 0.6, 0]])]}

    def fade_in(at):
        return {"name": "fade", "tracks": [
            track(".", "alpha", [[0, 0], [at, 0, "OutQuad"], [at + 0.5, 1]]),
            track(".", "scale", [[0, 0.6], [at, 0.6, "OutBack"], [at + 0.5, 1]])]}

    t_word1, t_word2, t_explain = 1.6, 3.2, 4.8
    duration = 8.5
    tracks = [
        {"kind": "activation", "target": "./Canvas/ReplayCanvas", "start": 0.5},
        {"kind": "clip", "target": "./Canvas/Letter", "start": 0, "clip": pop(0.1)},
        {"kind": "clip", "target": "./Canvas/Glow", "start": 0, "clip": {"name": "glow", "tracks": [
            track(".", "alpha", [[0, 0], [0.5, 0, "OutQuad"], [1.3, 0.55]])]}},
        {"kind": "sound", "start": 0.4, "sound": v + "name"},
        {"kind": "clip", "target": "./Canvas/Picture1", "start": 0, "clip": pop(t_word1 - 0.3)},
        {"kind": "clip", "target": "./Canvas/Word1", "start": 0, "clip": fade_in(t_word1)},
        {"kind": "sound", "start": t_word1, "sound": v + "word1"},
        {"kind": "clip", "target": "./Canvas/Picture2", "start": 0, "clip": pop(t_word2 - 0.3)},
        {"kind": "clip", "target": "./Canvas/Word2", "start": 0, "clip": fade_in(t_word2)},
        {"kind": "sound", "start": t_word2, "sound": v + "word2"},
        {"kind": "sound", "start": t_explain, "sound": v + "explain"},
    ]
    frame = {"type": "StateAnimator", "defaultState": "Shown", "states": [{"name": "Shown", "clip": {
        "name": "shown", "duration": 0, "tracks": [track("Canvas/Card", "alpha", [[0, 1]])]}}]}
    return {
        "name": letter,
        "note": "The explanation clip of the letter %s, %s s (written by %s): the letter, its two "
                "pictures and their words, each said as it comes; then the letter's explanation. "
                "Small-letter lessons show its texts in lower case." % (letter, duration, TOOL),
        "components": [frame,
                       {"type": "TimelinePlayer", "duration": duration, "playOnAwake": True,
                        "tracks": tracks, "onEnd": [{"target": ".", "method": "StopEvent"}]},
                       {"type": "StopAll", "smothness": 2, "possitions": [
                           {"transform": "./Canvas/Letter"}, {"transform": "./Canvas/Picture1"},
                           {"transform": "./Canvas/Picture2"}]}],
        "children": [canvas],
    }


# ---- The scene --------------------------------------------------------------------------------

def slots(name, xs, y):
    return {"name": name, "rect": rect(anchorMin=(0, 0), anchorMax=(1, 1), size=(0, 0)),
            "children": [{"name": "Slot%d" % i, "rect": rect(pos=(x, y), size=PICTURE),
                          "components": [image(None, color="#FFFFFF00")]}
                         for i, x in enumerate(xs)]}


def sweep_animator(x_from, x_to):
    move = {"name": "dispos_alphabet", "duration": CAR_SECONDS, "loop": False, "tracks": [
        track(".", "anchoredPosition", [[0, x_from, ROW_Y], [CAR_SECONDS, x_to, ROW_Y, "InOutSine"]])]}
    park = {"name": "parked", "duration": 0, "tracks": [
        track(".", "anchoredPosition", [[0, x_from, ROW_Y]])]}
    return {"type": "StateAnimator", "defaultState": "Parked",
            "states": [{"name": "Parked", "clip": park}, {"name": "dispos_alphabet", "clip": move}]}


def scene():
    canvas_children = [
        *play_area_corners(),
        *sky_background(),
        {"name": "AllAbove", "tag": "AllAbove",
         "note": "The lesson's play layer (the scatter slots), hidden while the explanation clip "
                 "plays.",
         "rect": rect(anchorMin=(0, 0), anchorMax=(1, 1), size=(0, 0)),
         "children": [
             {"name": "RandomPos", "rect": rect(anchorMin=(0, 0), anchorMax=(1, 1), size=(0, 0)),
              "children": [slots("RandomPosUp", UPPER_X, UPPER_Y),
                           slots("RandomPosDown", LOWER_X, LOWER_Y)]},
         ]},
        {"name": "WinParticles", "active": False,
         "rect": rect(anchors=(0.5, 1), pos=(0, 40), size=(10, 10)),
         "components": [{
             "type": "ParticleSystem", "duration": 3, "looping": True, "playOnAwake": True,
             "startLifetime": [2.5, 3.5], "startSpeed": [40, 160], "startSize": [22, 40],
             "startRotation": [0, 360], "rotationSpeed": [-180, 180],
             "startColor": ["#FF6B6B", "#6BCBFF"], "gravity": [0, -260], "rateOverTime": 45,
             "maxParticles": 160, "shape": "box", "boxSize": [1800, 10], "direction": 270,
             "angle": 30, "material": "ui/confetti", "randomSeed": 5}]},
        layer("Buttons", lesson_buttons("LessonScripts", SIDE_BUTTON_Y), tag="Open",
              note="The animated lesson buttons; a step freezes them until the next clip has ended."),
        layer("Leave", [home_button("LessonScripts", "OnClickBackScreen")],
              note="The way home, touchable at all times."),
        # The letter's template goes here, before the last two children: the sweep, which drives
        # over the pieces, and the feedback characters with the exit slider.
        {"name": "SweepLayer", "rect": rect(anchorMin=(0, 0), anchorMax=(1, 1), size=(0, 0)),
         "children": [
             {"name": "SweepTrail", "active": False, "tag": "disposser",
              "note": "The sweep's trigger, at the car's front; it frees every piece it reaches.",
              "rect": rect(pos=(CAR_FROM, ROW_Y), size=(260, 300)),
              "components": [image("ui/smoke_puff", color="#FFFFFFA0"),
                             {"type": "BoxCollider2D", "isTrigger": True, "size": [200, 300],
                              "offset": [200, 0]},
                             sweep_animator(CAR_FROM - 120, CAR_TO - 120)]},
             {"name": "SweepCar", "active": False,
              "rect": rect(pos=(CAR_FROM, ROW_Y), size=(360, 225)),
              "components": [image("ui/sweep_car"), sweep_animator(CAR_FROM, CAR_TO)]},
         ]},
        overlays(),
    ]
    return {
        "note": "The letter lesson scene (capital and small letters), generated by %s: edit the "
                "generator, not this file." % TOOL,
        "objects": [
            lesson_camera(),
            {"name": "LessonScripts", "components": [
                {"type": "OnLoad",
                 "playScreenCanvas": "CanvasUi",
                 "playScreenCamera": "LessonCamera",
                 "nextBtObj": "CanvasUi/Buttons/NextButton",
                 "prevBtObj": "CanvasUi/Buttons/PrevButton",
                 "restartButton": "CanvasUi/Buttons/RestartButton",
                 "_buttonParentTF": "CanvasUi/Buttons",
                 "winPaticlesPrefab": "CanvasUi/WinParticles",
                 "finalSoundAudioSource": "LessonScripts/FinalSound"},
                {"type": "PopingEndRandom_new",
                 "allRandomPosTF": "CanvasUi/AllAbove/RandomPos",
                 "allRandomPosUpTF": "CanvasUi/AllAbove/RandomPos/RandomPosUp",
                 "allRandomPosDownTF": "CanvasUi/AllAbove/RandomPos/RandomPosDown",
                 "speed": 3,
                 "destroyObjAnimator": "CanvasUi/SweepLayer/SweepTrail",
                 "carRunAnimator": "CanvasUi/SweepLayer/SweepCar",
                 "_increaseSCaleForAnimationVec": [0.12, 0.12]}],
             "children": [{"name": "FinalSound", "components": [source()]}]},
            {"name": "audio", "tag": "audio", "children": [
                {"name": "AudioSourceErrorSound", "components": [source("sfx/boing")]},
                {"name": "AudioSourceCmltSound", "components": [source("sfx/complete")]}]},
            lesson_canvas(canvas_children),
        ],
    }


# ---- Output -----------------------------------------------------------------------------------

def to_json(value, indent=0):
    """The templates' JSON: short objects and lists (keys, vectors, small components) on one line."""
    return compact_json(value, 100, indent)


def outputs():
    out = {"scenes/PlayScreenAlphabet.json": scene()}
    for letter in LETTERS:
        out["templates/CreateObjects/%s.json" % letter] = lesson_template(letter, letter)
        out["templates/CreateObjects_Small/%s.json" % letter.lower()] = lesson_template(letter, letter.lower())
        out["templates/Clips/Letters/%s.json" % letter] = letter_clip(letter)
        for word in LETTER_WORDS[letter]:
            out["rigs/alphabet/%s.json" % picture_name(word)] = picture_rig("items/" + picture_name(word))
    small_pictures(out)
    return out


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--check", action="store_true", help="exit 1 if a written file is out of date")
    ap.add_argument("--content", default=CONTENT)
    args = ap.parse_args()
    files = {rel: data if isinstance(data, str) else to_json(data) + "\n"
             for rel, data in outputs().items()}
    return write_outputs(files, args.content, args.check)


if __name__ == "__main__":
    sys.exit(main())
