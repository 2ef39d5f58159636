#!/usr/bin/env python3
"""Letter pictures, the letters' animated forms and the word lessons' letter table.

Writes, for every capital letter A-Z:
  content/pictures/letters/<L>_fill.svg    the bright filled letter a child drags
  content/pictures/letters/<L>_blank.svg   its empty outline (same shape, size and place)
  content/templates/Letters/<L>.json       the letter's animated form (the filled letter bouncing)
and content/templates/Letters/LetterTable.json (the ATOZDATA letter table) and
content/pictures/letters/LICENSE.

The letter shapes are the glyph outlines of the Andika font (SIL Open Font License 1.1), turned
into SVG paths: the app's SVG renderer does not draw SVG text.

Usage: /usr/bin/python3 tools/letters/generate.py [--check] [--font FILE] [--content DIR]
Needs Debian's python3-fonttools, python3-booleanoperations and fonts-sil-andika.
"""

import argparse
import gzip
import json
import os
import sys

from fontTools.pens.boundsPen import BoundsPen
from fontTools.pens.transformPen import TransformPen
from fontTools.ttLib import TTFont

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, os.path.join(HERE, ".."))
# The other picture tools reach the shared outline helpers through this module too.
from glyphs import DEFAULT_FONT, CubicPen, glyph_of, letter_colour, outline, path_pen  # noqa: E402,F401
from scene_parts import write_outputs  # noqa: E402

FONT_COPYRIGHT = "/usr/share/doc/fonts-sil-andika/copyright"

LETTERS = [chr(c) for c in range(ord("A"), ord("Z") + 1)]

# The picture: every letter on the same canvas, so outlines and letters line up and every letter
# of a word is the same height. Capital height CAP px standing on BASELINE; no letter wider
# than MAX_W.
W, H = 180, 220
CAP = 160
BASELINE = 190
MAX_W = 172
MAX_SQUEEZE = 0.9  # a wide letter keeps at least this share of the capital height

FILL_STROKE = 7
BLANK_STROKE = 5
BLANK_DASH = "11 7"
SHADOW = (3, 6)  # the filled letter's soft shadow, down and to the right

# The animated form: the filled letter hops, squashing when it lands and stretching as it rises.
HOP_HEIGHT = 26      # canvas units
HOP_SECONDS = 1.0    # one hop; the letters differ a little, so a whole word does not hop in step
TOOL = "tools/letters/generate.py"


def glyph_path(font, letter):
    """The letter's outline as SVG path data in canvas pixels (y down), placed on the canvas."""
    glyphs, glyph = glyph_of(font, letter)
    bounds = BoundsPen(glyphs)
    glyph.draw(bounds)
    x0, y0, x1, y1 = bounds.bounds
    cap = font["OS/2"].sCapHeight or (y1 - y0)
    sx = sy = CAP / cap
    if (x1 - x0) * sx > MAX_W:
        # Too wide (M, W): narrowed a little rather than shrunk, so that it does not look like a
        # small letter beside the others.
        sx = MAX_W / (x1 - x0)
        sy = max(sx, sy * MAX_SQUEEZE)
    # Centred across; standing on the baseline (y grows downwards in SVG).
    dx = W / 2 - (x0 + x1) / 2 * sx
    pen = path_pen(glyphs)
    outline(glyph, glyphs).draw(TransformPen(pen, (sx, 0, 0, -sy, dx, BASELINE)))
    return pen.getCommands()


def header(what):
    return ('<?xml version="1.0" encoding="utf-8"?>\n'
            "<!-- Wagonwise letter art, written by %s: %s. Letter shape from the Andika font\n"
            "     (SIL International, SIL Open Font License 1.1; see LICENSE). %dx%d, capital\n"
            "     height %d on the baseline y=%d, centred across. -->\n"
            '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 %d %d" width="%d" height="%d">\n'
            % (TOOL, what, W, H, CAP, BASELINE, W, H, W, H))


def fill_svg(what, path, colour, dark, head=header):
    """The filled picture of a character's outline path, with its soft shadow; `head` writes the
    file's header (the letter, digit and small-letter tools each word theirs)."""
    sx, sy = SHADOW
    return (head(what)
            + '  <path transform="translate(%d %d)" d="%s" fill="#1E2A4A" fill-opacity="0.22"/>\n'
            % (sx, sy, path)
            + '  <path d="%s" fill="%s" stroke="%s" stroke-width="%d" stroke-linejoin="round"/>\n'
            % (path, colour, dark, FILL_STROKE)
            + "</svg>\n")


def blank_svg(what, path, head=header):
    """The dashed empty outline a piece is dropped on."""
    return (head(what)
            + '  <path d="%s" fill="#FFFFFF" fill-opacity="0.6" stroke="#7F93B5" stroke-width="%d"'
            ' stroke-linejoin="round" stroke-linecap="round" stroke-dasharray="%s"/>\n'
            % (path, BLANK_STROKE, BLANK_DASH)
            + "</svg>\n")


def hop_clip(i):
    """One looping hop of the letter's picture ("Figure"), a little different for each letter."""
    d = round(HOP_SECONDS * (0.9 + 0.2 * ((i * 7) % 5) / 4), 3)
    tilt = 7 if i % 2 == 0 else -7
    t = lambda f: round(d * f, 3)
    return {
        "name": "hop",
        "duration": d,
        "loop": True,
        "tracks": [
            {"path": "Figure", "property": "scale", "keys": [
                [0, 1, 1, "OutSine"], [t(0.15), 1.12, 0.88, "OutSine"], [t(0.4), 0.93, 1.09, "InOutSine"],
                [t(0.65), 1, 1, "InSine"], [t(0.82), 1.1, 0.9, "OutSine"], [d, 1, 1]]},
            {"path": "Figure", "property": "anchoredPosition", "keys": [
                [0, 0, 0], [t(0.15), 0, 0, "OutQuad"], [t(0.45), 0, HOP_HEIGHT, "InQuad"],
                [t(0.8), 0, 0], [d, 0, 0]]},
            {"path": "Figure", "property": "rotation", "keys": [
                [0, 0, "InOutSine"], [t(0.3), tilt, "InOutSine"], [t(0.6), -tilt, "InOutSine"],
                [t(0.85), 0], [d, 0]]},
        ],
    }


def form_template(letter, i):
    return {
        "name": letter,
        "note": "The animated form of the letter %s, cloned under a draggable letter and shown "
                "while it plays. The size is the letter picture's own, so the form covers the "
                "letter exactly once CharController scales it. Written by %s." % (letter, TOOL),
        "rect": {"anchors": [0.5, 0.5], "size": [W, H]},
        "components": [{"type": "ClipAnimation", "clips": [hop_clip(i)], "clip": "hop",
                        "playAutomatically": True}],
        "children": [{
            "name": "Figure",
            "note": "Pivot at the letter's feet: it squashes and stretches from the ground.",
            "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.0], "pos": [0, 0],
                     "size": [0, 0]},
            "components": [{"type": "Image", "sprite": "letters/%s_fill" % letter}],
        }],
    }


def dump(value):
    """JSON with short lists (keys, vectors) kept on one line, as the hand-written content is."""
    text = json.dumps(value, indent=2)
    out, i = [], 0
    while i < len(text):
        if text[i] == "[":
            end = text.find("]", i)
            inner = text[i + 1:end]
            if end != -1 and "[" not in inner and "{" not in inner:
                items = [x.strip() for x in inner.split(",")]
                out.append("[" + ", ".join(x for x in items if x) + "]")
                i = end + 1
                continue
        out.append(text[i])
        i += 1
    return "".join(out) + "\n"


def letter_table():
    rows = [{
        "Ch": l,
        "blankSprite": "letters/%s_blank" % l,
        "feelSprite": "letters/%s_fill" % l,
        "AnimateObj": "Letters/" + l,
        "sortSoundAudioClip": "voices/letters/%s/sound" % l,
        "longSoundAudioClip": "voices/letters/%s/long" % l,
    } for l in LETTERS]
    return {
        "name": "LetterTable",
        "note": "The word lessons' letter table: put {\"template\": \"Letters/LetterTable\"} in "
                "the scene. Written by %s." % TOOL,
        "components": [{"type": "ATOZDATA", "atozsArr": rows}],
    }


def licence_text():
    try:
        with open(FONT_COPYRIGHT, encoding="utf-8") as f:
            copyright_file = f.read()
    except OSError:
        sys.exit("generate.py: %s is missing (install fonts-sil-andika)" % FONT_COPYRIGHT)
    start = copyright_file.index("License: OFL-1.1-RFN\n This Font Software")
    body = copyright_file[start + len("License: OFL-1.1-RFN\n"):]
    lines = [l[1:] if l.startswith(" ") else l for l in body.splitlines()]
    lines = ["" if l == "." else l for l in lines]
    return ("The letter pictures in this folder (A_fill.svg ... Z_blank.svg) are the letter shapes\n"
            "of the Andika font by SIL International, drawn as outlines and coloured by\n"
            "%s. They are a derivative of the Font Software and are released under the\n"
            "SIL Open Font License 1.1, as below. They are pictures, not a font; the Reserved\n"
            "Font Names \"Andika\" and \"SIL\" are not used for them.\n\n" % TOOL
            + "\n".join(lines).strip() + "\n")


def outputs(font_file):
    font = TTFont(font_file)
    out = {}
    for i, letter in enumerate(LETTERS):
        path = glyph_path(font, letter)
        colour, dark = letter_colour(i)
        out["pictures/letters/%s_fill.svg" % letter] = fill_svg("the filled letter " + letter, path, colour, dark)
        out["pictures/letters/%s_blank.svg" % letter] = blank_svg("the empty outline of " + letter, path)
        out["templates/Letters/%s.json" % letter] = dump(form_template(letter, i))
    out["templates/Letters/LetterTable.json"] = dump(letter_table())
    out["pictures/letters/LICENSE"] = licence_text()
    return out


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--check", action="store_true", help="exit 1 if a written file is out of date")
    ap.add_argument("--font", default=DEFAULT_FONT)
    ap.add_argument("--content", default=os.path.join(ROOT, "content"))
    args = ap.parse_args()
    if not os.path.exists(args.font):
        sys.exit("generate.py: the font %s is missing (install fonts-sil-andika)" % args.font)

    return write_outputs(outputs(args.font), args.content, args.check)


if __name__ == "__main__":
    sys.exit(main())
