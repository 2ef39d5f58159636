#!/usr/bin/python3
"""Writes the number lessons' scene, templates, digit pictures and figures (see README.md).

  content/scenes/PlayScreenNumbers.json          the number lesson scene "PlayScreenNumbers"
  content/templates/Numbers/<part>.json          the piece, drop target, empty image, equal sign
                                                 and particle effect the lesson clones
  content/pictures/numbers/<d>_fill.svg, <d>_blank.svg   the digits 0-9, plus and equal
  content/rigs/numbers/<d>.json                  a digit's or sign's animated figure

The digit and sign shapes are the Andika glyph outlines, drawn with the letters' tool
(tools/letters/generate.py), so it needs Debian's python3-fonttools, python3-booleanoperations and
fonts-sil-andika. Run from anywhere: /usr/bin/python3 tools/numbers/generate.py [--check]
"""
import argparse
import importlib.util
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
CONTENT = os.path.join(ROOT, "content")
sys.path.insert(0, os.path.join(HERE, "..", "alphabet"))
import generate as alphabet  # noqa: E402  (the letter lessons' helpers: JSON, buttons, sweep)
from scene_parts import (home_button, image, layer, lesson_buttons,  # noqa: E402  (on the path through the letter tool)
                         lesson_camera, lesson_canvas, overlays, play_area_corners, rect,
                         sky_background, source, write_outputs)

TOOL = "tools/numbers/generate.py"
track = alphabet.track

# The pieces: digit name -> glyph. The records name the signs "plus" and "equal".
GLYPHS = {str(d): str(d) for d in range(10)}
GLYPHS.update({"plus": "+", "equal": "="})
PIECE = (180, 220)            # the pictures' size; a piece takes its picture's native size

# ---- Layout (canvas units, 1920 x 1080 reference, origin at the centre) -----------------------
ROW_Y = -20                   # the number, then the addition and the sentence
ROW_SIZE = (1500, 260)
TOP_Y = 340                   # the upper number
TOP_SIZE = (560, 170)
HUNDRED_TOP_WIDTH = 760       # the top row for 100's three digits
LOWER_Y, LOWER_AX = -330, [0.18, 0.5, 0.82]   # scatter slots, by the screen's width
UPPER_Y, UPPER_AX = 175, [0.2, 0.8]
CAR_FROM, CAR_TO = 1350, -1350  # the straight sweep drives right to left, the reverse one back
NUMBER_ANIM_TIME = 1.2


def letters_tool():
    return alphabet.letters_tool()


# ---- Pictures and figures ---------------------------------------------------------------------

def pictures(out):
    lt = letters_tool()
    from fontTools.ttLib import TTFont
    font = TTFont(lt.DEFAULT_FONT)
    for i, (name, glyph) in enumerate(GLYPHS.items()):
        path = lt.glyph_path(font, glyph)
        colour, dark = lt.letter_colour(i * 3 + 1)
        head = lambda what: lt.header(what).replace(lt.TOOL, TOOL).replace(
            "Wagonwise letter art", "Wagonwise number art").replace(
            "Letter shape", "Digit shape")
        out["pictures/numbers/%s_fill.svg" % name] = lt.fill_svg(
            "the filled " + name, path, colour, dark, head)
        out["pictures/numbers/%s_blank.svg" % name] = lt.blank_svg(
            "the empty outline of " + name, path, head)
    with open(os.path.join(CONTENT, "pictures", "letters", "LICENSE"), encoding="utf-8") as f:
        licence = f.read()
    out["pictures/numbers/LICENSE"] = licence.replace(
        "The letter pictures in this folder (A_fill.svg ... Z_blank.svg) are the letter shapes",
        "The digit pictures in this folder (0_fill.svg ... equal_blank.svg) are the digit shapes"
    ).replace("tools/letters/generate.py", TOOL)


def figure_rig(name, seed):
    """A digit's figure: its filled picture, breathing at rest ("Idle"), dancing at the
    celebration ("Random_1"); the plus sign also pulses while held ("plus"). The signs never
    turn far: a plus turned by 45 degrees would read as a times sign."""
    w, h = PIECE
    d = round(0.9 + 0.1 * (seed % 3), 2)
    anims = {
        "Idle": {"duration": 2.4, "bones": {"art": {"scale": [
            [0, 1, 1, "InOutSine"], [1.2, 1.05, 1.05, "InOutSine"], [2.4, 1, 1]]}}},
        "Random_1": {"duration": d, "bones": {"art": {
            "scale": [[0, 1, 1, "OutSine"], [round(d * 0.2, 3), 1.12, 0.88, "OutSine"],
                      [round(d * 0.5, 3), 0.94, 1.08, "InOutSine"], [d, 1, 1]],
            "translate": [[0, 0, 0, "OutQuad"], [round(d * 0.5, 3), 0, 28, "InQuad"], [d, 0, 0]],
            "rotate": [[0, 0, "InOutSine"], [round(d * 0.3, 3), 6, "InOutSine"],
                       [round(d * 0.7, 3), -6, "InOutSine"], [d, 0]]}}},
    }
    if name == "plus":
        anims["plus"] = {"duration": 1.2, "bones": {"art": {"scale": [
            [0, 1, 1, "InOutSine"], [0.6, 1.15, 1.15, "InOutSine"], [1.2, 1, 1]]}}}
    return {
        "bones": [{"name": "root"}, {"name": "art", "parent": "root"}],
        "slots": [{"name": "art", "bone": "art", "attachment": "art",
                   "attachments": {"art": {"picture": "numbers/%s_fill" % name,
                                           "size": [w, h]}}}],
        "animations": anims,
    }


# ---- Templates --------------------------------------------------------------------------------

def figure_child(rig=None):
    c = {"type": "SkeletonGraphic", "startingAnimation": "Idle", "startingLoop": True,
         "raycastTarget": False}
    if rig:
        c["rig"] = rig
    return {"name": "Figure", "active": False,
            "note": "The piece's animated figure, shown in place of its picture.",
            "rect": rect(size=PIECE), "components": [c]}


def piece_template():
    w, h = PIECE
    return {
        "name": "NumberPiece", "tag": "Character",
        "note": "A digit or sign piece (written by %s); OnLoad names it after its digit, gives it "
                "its picture, figure and sounds." % TOOL,
        "rect": rect(size=PIECE),
        "components": [
            image(None, preserveAspect=True, color="#FFFFFF00"),
            alphabet.sway(1),
            source(),
            {"type": "CharControllerAlphabetNumber", "sizeForCollider": [w, h]},
            {"type": "MyDrageAlphabetNumber", "_smooth": 12},
            {"type": "CharAnimationAlphabetNumber", "isAlphabet": True},
            {"type": "BoxCollider2D", "isTrigger": True, "size": [w, h]},
        ],
        "children": [
            {"name": "FallCal", "tag": "fallCal", "rect": rect(size=PIECE),
             "components": [{"type": "BoxCollider2D", "isTrigger": True, "size": [w, h]}]},
            figure_child(),
        ],
    }


def blank_template():
    w, h = PIECE
    return {
        "name": "NumberBlank", "tag": "Blank",
        "note": "A number piece's drop target, made where the sweep reaches the piece and named "
                "\"Blank_\" + the piece's name.",
        "rect": rect(size=PIECE),
        "components": [
            image(None, preserveAspect=True),
            {"type": "SpellCheckerAlphabetNumber", "push": 30},
            {"type": "BoxCollider2D", "isTrigger": True, "size": [w / 5, h / 5]},
            source(),
        ],
    }


def empty_template():
    return {"name": "Empty", "note": "A see-through stand-in that rows measure with.",
            "rect": rect(size=PIECE), "components": [image(None, color="#FFFFFF00")]}


def equal_template():
    return {
        "name": "equal",
        "note": "The number sentence's equal sign: its picture, and its figure as second child.",
        "rect": rect(size=PIECE),
        "components": [image("numbers/equal_fill", preserveAspect=True)],
        "children": [{"name": "Glow", "rect": rect(size=PIECE)},
                     figure_child("numbers/equal")],
    }


def particles_template():
    return {
        "name": "NumberParticles",
        "note": "The burst over a finished number, with its own sound.",
        "rect": rect(size=(10, 10)),
        "components": [
            {"type": "ParticleSystem", "duration": 2, "looping": False, "playOnAwake": True,
             "startLifetime": [1.2, 2.0], "startSpeed": [380, 720], "startSize": [24, 44],
             "startRotation": [0, 360], "rotationSpeed": [-240, 240],
             "startColor": ["#FFD166", "#EF476F"], "gravity": [0, -520], "rateOverTime": 0,
             "bursts": [{"time": 0, "count": 70}], "maxParticles": 120, "shape": "circle",
             "radius": 40, "material": "ui/confetti", "randomSeed": 11},
            source("sfx/complete"),
        ],
    }


# ---- The scene --------------------------------------------------------------------------------

def slots(name, fractions, y):
    return {"name": name, "rect": rect(anchorMin=(0, 0), anchorMax=(1, 1), size=(0, 0)),
            "children": [{"name": "Slot%d" % i,
                          "rect": rect(anchors=(ax, 0.5), pos=(0, y), size=PIECE),
                          "components": [image(None, color="#FFFFFF00")]}
                         for i, ax in enumerate(fractions)]}


def row(name, y, size, note, **layout):
    c = {"type": "RowLayout", "spacing": layout.pop("spacing", 16), "childAlignment": 4}
    c.update(layout)
    return {"name": name, "note": note, "rect": rect(anchors=(0.5, 0.5), pos=(0, y), size=size),
            "components": [c]}


def parked():
    return {"type": "StateAnimator", "defaultState": "Parked",
            "states": [{"name": "Parked", "clip": {"name": "parked", "duration": 0,
                                                   "tracks": []}}]}


def scene():
    lesson_row = row("NumberRow", ROW_Y, ROW_SIZE,
                     "The lesson row: the number's digits, then the addition and the sentence.")
    lesson_row["components"] += [
        {"type": "IdelAnimationPlayAlphabetNumber", "idelTime": 12,
         "checkingAfterSecAlphabet": 3},
        source()]
    canvas_children = [
        *play_area_corners(),
        *sky_background(),
        {"name": "AllAbove", "tag": "AllAbove",
         "note": "The lesson's play layer (rows and scatter slots), hidden while the explanation "
                 "clip plays.",
         "rect": rect(anchorMin=(0, 0), anchorMax=(1, 1), size=(0, 0)),
         "children": [
             {"name": "RandomPos", "rect": rect(anchorMin=(0, 0), anchorMax=(1, 1), size=(0, 0)),
              "children": [slots("RandomPosUp", UPPER_AX, UPPER_Y),
                           slots("RandomPosDown", LOWER_AX, LOWER_Y)]},
             row("SizeRow", TOP_Y, TOP_SIZE,
                 "Square stand-ins that give the upper number its places and sizes.",
                 childControlHeight=True, childForceExpandHeight=True, spacing=8),
             row("TopRow", TOP_Y, TOP_SIZE, "The upper number.", spacing=8),
             row("MeasureRow", ROW_Y, ROW_SIZE,
                 "See-through copies that lay the number sentence out.", spacing=12),
             lesson_row,
         ]},
        layer("Buttons", lesson_buttons("LessonScripts"), tag="Open",
              note="The animated lesson buttons; a step freezes them until the next clip has ended."),
        layer("Leave", [home_button("LessonScripts", "OnClickBackScreen")],
              note="The way home, touchable at all times."),
        {"name": "SweepLayer", "rect": rect(anchorMin=(0, 0), anchorMax=(1, 1), size=(0, 0)),
         "note": "The sweep: the car and its trigger drive across the row; the smoke shows while "
                 "they run and the dust flies behind.",
         "children": [
             {"name": "SweepCar", "active": False,
              "rect": rect(pos=(CAR_FROM, ROW_Y), size=(360, 225)),
              "components": [image("ui/sweep_car"), parked()]},
             {"name": "SweepTrail", "active": False, "tag": "disposser",
              "note": "The sweep's trigger, just ahead of the car; it frees every piece it reaches.",
              "rect": rect(pos=(CAR_FROM, ROW_Y), size=(200, 300)),
              "components": [{"type": "BoxCollider2D", "isTrigger": True, "size": [160, 300]},
                             parked()]},
             {"name": "SweepSmoke", "active": False,
              "rect": rect(pos=(0, ROW_Y - 140), size=(260, 120)),
              "components": [image("ui/smoke_puff", color="#FFFFFFA0")]},
             {"name": "SweepDust", "rect": rect(pos=(0, ROW_Y - 110), size=(10, 10)),
              "components": [{
                  "type": "ParticleSystem", "duration": 1, "looping": True, "playOnAwake": False,
                  "startLifetime": [0.5, 0.9], "startSpeed": [60, 160], "startSize": [18, 34],
                  "startColor": ["#FFFFFFC0", "#D9D2C5C0"], "gravity": [0, 60],
                  "rateOverTime": 30, "maxParticles": 60, "shape": "box",
                  "boxSize": [1800, 10], "direction": 90, "angle": 40,
                  "material": "ui/smoke_puff", "randomSeed": 3}]},
         ]},
        overlays(),
    ]
    sweep = "CanvasUi/SweepLayer/"
    above = "CanvasUi/AllAbove/"
    return {
        "note": "The number lesson scene, generated by %s: edit the generator, not this file."
                % TOOL,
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
                 "finalSoundAudioSource": "LessonScripts/FinalSound",
                 "particlesPrefab": "Numbers/Particles",
                 "blankPrefab": "Numbers/Blank",
                 "_feelAlphabetPrefab": "Numbers/Piece",
                 "_emptyObjects": "Numbers/Empty",
                 "_equalSignObj": "Numbers/Equal",
                 "changeParentTF": above + "TopRow",
                 "parentForSizeTF": above + "SizeRow",
                 "dupllicateObjectTF": above + "MeasureRow",
                 "_playOnTopAudioSource": "LessonScripts/OnTopSound",
                 "_numberAnimTime": NUMBER_ANIM_TIME,
                 "_changeParentSizeForHundred": HUNDRED_TOP_WIDTH},
                {"type": "PopingEndRandom_new",
                 "allCharactorTF": above + "NumberRow",
                 "allRandomPosTF": above + "RandomPos",
                 "allRandomPosUpTF": above + "RandomPos/RandomPosUp",
                 "allRandomPosDownTF": above + "RandomPos/RandomPosDown",
                 "speed": 3,
                 "destroyObjAnimator": sweep + "SweepTrail",
                 "carRunAnimator": sweep + "SweepCar",
                 "movesdestroyArr": [sweep + "SweepCar", sweep + "SweepTrail",
                                     sweep + "SweepSmoke", sweep + "SweepDust"],
                 "movesdestroystraightpositionstartXArr": [CAR_FROM + 150, CAR_FROM],
                 "movesdestroystraightpositionendXArr": [CAR_TO + 150, CAR_TO],
                 "movesdestroypositionstartXArr": [CAR_TO - 150, CAR_TO],
                 "movesdestroypositionendXArr": [CAR_FROM - 150, CAR_FROM],
                 "weight": 1.25, "waveSpeed": 1.6, "timeGapWave": 0.25,
                 "waveAnimationCurve": {"keys": [[0, 0], [0.5, 1], [1, 0]]}},
                {"type": "soundnumberGameplay"},
                source()],
             "children": [{"name": "FinalSound", "components": [source()]},
                          {"name": "OnTopSound", "components": [source("sfx/pop")]}]},
            {"name": "audio", "tag": "audio", "children": [
                {"name": "AudioSourceErrorSound", "components": [source("sfx/boing")]},
                {"name": "AudioSourceCmltSound", "components": [source("sfx/complete")]}]},
            lesson_canvas(canvas_children),
        ],
    }


def outputs():
    out = {"scenes/PlayScreenNumbers.json": scene(),
           "templates/Numbers/Piece.json": piece_template(),
           "templates/Numbers/Blank.json": blank_template(),
           "templates/Numbers/Empty.json": empty_template(),
           "templates/Numbers/Equal.json": equal_template(),
           "templates/Numbers/Particles.json": particles_template()}
    for i, name in enumerate(GLYPHS):
        out["rigs/numbers/%s.json" % name] = figure_rig(name, i)
    pictures(out)
    return out


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--check", action="store_true", help="exit 1 if a written file is out of date")
    ap.add_argument("--content", default=CONTENT)
    args = ap.parse_args()
    files = {rel: data if isinstance(data, str) else alphabet.to_json(data) + "\n"
             for rel, data in outputs().items()}
    return write_outputs(files, args.content, args.check)


if __name__ == "__main__":
    sys.exit(main())
