#!/usr/bin/env python3
"""Stroke data and outline pictures for the tracing lessons.

Writes, for the 26 capitals, the 26 small letters and the digits 0-9:
  content/resources/Trace/Strokes.json        every character's box, stem width and strokes
  content/pictures/trace/<id>_blank.svg       the character's empty outline (the path to trace)
  content/pictures/trace/<id>_fill.svg        the character filled in colour (shown when done)
  content/pictures/trace/arrow.svg            the arrow beside a stroke's starting dot
  content/scenes/PlayScreenTrace.json         the tracing lesson scene
with <id> "cap_A", "small_a" or "digit_0" (file systems that ignore case keep "A" and "a" apart).

A stroke is an ordered centre line, drawn from its first point to its last, as a child is taught to
write it. The strokes are authored below in the frame of the glyph's own ink box (0,0 its bottom
left, 1,1 its top right, moved in by half a stem so that 0 and 1 are the centre lines of the outer
stems), then placed in the character's picture box (y down, in picture pixels). Every run checks
them against the Andika outline the pictures draw:
  - every point of every stroke lies inside the filled character (so its start and end do too);
  - strokes come in writing order: a straight stroke that runs mostly up or down goes down, one that
    runs mostly across goes right, and each character's strokes are listed in the order written;
  - no stroke is empty.
A broken rule names the character and the stroke and fails the run.

Usage: /usr/bin/python3 tools/trace/generate.py [--check] [--font FILE] [--content DIR]
Needs Debian's python3-fonttools, python3-booleanoperations and fonts-sil-andika.
"""

import argparse
import json
import math
import os
import sys

from fontTools.pens.basePen import BasePen
from fontTools.pens.boundsPen import BoundsPen
from fontTools.pens.transformPen import TransformPen
from fontTools.ttLib import TTFont

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, os.path.join(HERE, ".."))
from glyphs import DEFAULT_FONT, glyph_of, letter_colour, outline, path_pen  # noqa: E402
from scene_parts import (fill_parent, home_button, layer, lesson_buttons, lesson_camera,  # noqa: E402
                         lesson_canvas, overlays, sky_background, source, write_outputs)

TOOL = "tools/trace/generate.py"

# Every character on one vertical frame (font units), so capitals, small letters and digits keep
# their sizes to one another as on a school's writing lines: from above the tallest ascender to
# below the deepest descender. SCALE turns font units into picture pixels.
FRAME_TOP = 1700
FRAME_BOTTOM = -560
SCALE = 0.2
SIDE = 90          # font units of room either side of the ink
STEP = 36          # font units between the points written for a stroke
HALF_STEM = 100    # font units: half the width of Andika Bold's stems
STEM_WIDTH = 2 * HALF_STEM

FILL_STROKE = 7
BLANK_STROKE = 5
BLANK_DASH = "11 7"


# ---- Authoring helpers: the glyph's ink box, 0..1 on both axes, y up -------------------------

def L(*pts):
    """A polyline through the given (u, v) points."""
    return [("L", [tuple(p) for p in pts])]


def arc(cx, cy, rx, ry, a0, a1):
    """An elliptic arc from angle a0 to a1 (degrees; 0 right, 90 up; a1 > a0 turns left)."""
    return [("A", (cx, cy, rx, ry, a0, a1))]


def to(*pts):
    """A polyline on from where the stroke has got to."""
    return [("T", [tuple(p) for p in pts])]


def dot(u, v):
    """A dot: one point, touched rather than drawn along."""
    return [("D", (u, v))]


# Each entry: the character and its strokes in writing order; a stroke is a list of pieces joined
# end to start. Optional per-character settings: "inset" (font units in from the ink box, default
# half a stem), "box" (u0, v0, u1, v1) to author in part of the ink box.
STROKES = {
    # ---- capitals
    "A": [L((0.5, 1), (0, 0)), L((0.5, 1), (1, 0)), L((0.22, 0.32), (0.78, 0.32))],
    "B": [L((0, 1), (0, 0)),
          L((0, 1), (0.5, 1)) + arc(0.5, 0.76, 0.45, 0.24, 90, -90) + L((0.5, 0.52), (0, 0.52)),
          L((0, 0.52), (0.52, 0.52)) + arc(0.52, 0.26, 0.48, 0.26, 90, -90) + L((0.52, 0), (0, 0))],
    "C": [arc(0.5, 0.5, 0.5, 0.5, 52, 308)],
    "D": [L((0, 1), (0, 0)),
          L((0, 1), (0.42, 1)) + arc(0.42, 0.5, 0.58, 0.5, 90, -90) + L((0.42, 0), (0, 0))],
    "E": [L((0, 1), (0, 0)), L((0, 1), (1, 1)), L((0, 0.52), (0.8, 0.52)), L((0, 0), (1, 0))],
    "F": [L((0, 1), (0, 0)), L((0, 1), (1, 1)), L((0, 0.5), (0.8, 0.5))],
    "G": [arc(0.5, 0.5, 0.5, 0.5, 45, 360) + L((1, 0.5), (1, 0.08)),
          L((0.6, 0.42), (1, 0.42))],
    "H": [L((0, 1), (0, 0)), L((1, 1), (1, 0)), L((0, 0.52), (1, 0.52))],
    "I": [L((0.5, 1), (0.5, 0)), L((0, 1), (1, 1)), L((0, 0), (1, 0))],
    "J": [L((1, 1), (1, 0.3)) + arc(0.55, 0.32, 0.45, 0.3, 0, -140)],
    "K": [L((0, 1), (0, 0)), L((0.88, 1), (0.05, 0.36)), L((0.32, 0.56), (1, 0))],
    "L": [L((0, 1), (0, 0), (1, 0))],
    "M": [L((0, 1), (0, 0)), L((0.1, 1), (0.5, 0.03), (0.9, 1)), L((1, 1), (1, 0))],
    "N": [L((0, 1), (0, 0)), L((0, 1), (1, 0), (1, 1))],
    "O": [arc(0.5, 0.5, 0.5, 0.5, 90, 450)],
    "P": [L((0, 1), (0, 0)),
          L((0, 1), (0.5, 1)) + arc(0.5, 0.735, 0.5, 0.265, 90, -90) + L((0.5, 0.47), (0, 0.47))],
    "Q": [arc(0.48, 0.57, 0.45, 0.43, 90, 450), L((0.62, 0.14), (0.97, 0.02))],
    "R": [L((0, 1), (0, 0)),
          L((0, 1), (0.5, 1)) + arc(0.5, 0.74, 0.44, 0.26, 90, -90) + L((0.5, 0.47), (0, 0.47)),
          L((0.45, 0.47), (0.98, 0))],
    "S": [arc(0.5, 0.75, 0.47, 0.25, 35, 270) + arc(0.5, 0.25, 0.5, 0.25, 90, -145)],
    "T": [L((0.5, 1), (0.5, 0)), L((0, 1), (1, 1))],
    "U": [L((0, 1), (0, 0.38)) + arc(0.5, 0.38, 0.5, 0.38, 180, 360) + L((1, 0.38), (1, 1))],
    "V": [L((0, 1), (0.5, 0), (1, 1))],
    "W": [L((0.04, 1), (0.25, 0.03), (0.5, 0.97), (0.75, 0.03), (0.96, 1))],
    "X": [L((0.12, 0.9), (0.92, 0.08)), L((0.88, 0.9), (0.08, 0.08))],
    "Y": [L((0, 1), (0.5, 0.48)), L((1, 1), (0.5, 0.48), (0.5, 0))],
    "Z": [L((0, 1), (1, 1), (0, 0), (1, 0))],
    # ---- small letters
    "a": [arc(0.42, 0.5, 0.42, 0.46, 50, 290), L((1, 1), (1, 0))],
    "b": [L((0, 1), (0, 0)), arc(0.55, 0.31, 0.55, 0.27, 180, -180)],
    "c": [arc(0.5, 0.5, 0.5, 0.5, 50, 310)],
    "d": [arc(0.45, 0.325, 0.45, 0.325, 50, 360), L((1, 1), (1, 0))],
    "e": [L((0, 0.52), (1, 0.52)) + arc(0.5, 0.5, 0.5, 0.5, 0, 315)],
    "f": [arc(0.75, 0.8, 0.3, 0.2, 40, 180) + L((0.45, 0.8), (0.45, 0)),
          L((0, 0.62), (0.85, 0.62))],
    "g": [arc(0.45, 0.67, 0.43, 0.31, 50, 360),
          L((1, 1), (1, 0.25)) + arc(0.5, 0.25, 0.5, 0.25, 0, -150)],
    "h": [L((0, 1), (0, 0)), arc(0.52, 0.35, 0.48, 0.23, 180, 0) + L((1, 0.35), (1, 0))],
    "i": [L((0.5, 0.65), (0.5, 0)), dot(0.5, 0.93)],
    "j": [L((0.7, 0.65), (0.7, 0.2)) + arc(0.45, 0.2, 0.25, 0.2, 0, -140), dot(0.7, 0.93)],
    "k": [L((0, 1), (0, 0)), L((1, 0.65), (0.06, 0.26)), L((0.3, 0.36), (1, 0))],
    "l": [L((0.5, 1), (0.5, 0))],
    "m": [L((0, 1), (0, 0)),
          arc(0.26, 0.6, 0.24, 0.33, 180, 0) + L((0.5, 0.6), (0.5, 0)),
          arc(0.76, 0.6, 0.24, 0.33, 180, 0) + L((1, 0.6), (1, 0))],
    "n": [L((0, 1), (0, 0)), arc(0.52, 0.53, 0.48, 0.41, 180, 0) + L((1, 0.55), (1, 0))],
    "o": [arc(0.5, 0.5, 0.5, 0.5, 60, 420)],
    "p": [L((0, 1), (0, 0)), arc(0.5, 0.67, 0.5, 0.3, 180, -180)],
    "q": [arc(0.45, 0.655, 0.45, 0.345, 50, 360), L((1, 1), (1, 0))],
    "r": [L((0, 1), (0, 0)), arc(0.62, 0.5, 0.58, 0.4, 180, 45)],
    "s": [arc(0.5, 0.75, 0.47, 0.25, 35, 270) + arc(0.5, 0.25, 0.5, 0.25, 90, -145)],
    "t": [L((0.3, 1), (0.3, 0.25)) + arc(0.65, 0.25, 0.35, 0.25, 180, 300),
          L((0, 0.68), (1, 0.68))],
    "u": [L((0, 1), (0, 0.42)) + arc(0.5, 0.42, 0.5, 0.38, 180, 290), L((1, 1), (1, 0))],
    "v": [L((0, 1), (0.5, 0), (1, 1))],
    "w": [L((0.04, 1), (0.25, 0.03), (0.5, 0.97), (0.75, 0.03), (0.96, 1))],
    "x": [L((0, 1), (1, 0)), L((1, 1), (0, 0))],
    "y": [L((0, 1), (0.5, 0.33)), L((1, 1), (0.3, 0.08))],
    "z": [L((0, 1), (1, 1), (0, 0), (1, 0))],
    # ---- digits
    "0": [arc(0.5, 0.5, 0.5, 0.5, 90, 450)],
    "1": [L((0.1, 0.8), (0.55, 1), (0.55, 0)), L((0, 0), (1, 0))],
    "2": [arc(0.5, 0.7, 0.48, 0.3, 150, -30) + L((0.9, 0.55), (0, 0), (1, 0))],
    "3": [arc(0.47, 0.76, 0.4, 0.23, 150, -90) + arc(0.5, 0.27, 0.5, 0.27, 90, -150)],
    "4": [L((0.7, 1), (0, 0.3), (1, 0.3)), L((0.7, 1), (0.7, 0))],
    "5": [L((0.1, 1), (0.1, 0.55)) + arc(0.5, 0.33, 0.5, 0.33, 130, -140),
          L((0.1, 1), (0.9, 1))],
    "6": [arc(0.55, 0.55, 0.45, 0.45, 70, 180) + arc(0.5, 0.3, 0.5, 0.3, 180, 540)],
    "7": [L((0, 1), (1, 1), (0.35, 0))],
    "8": [arc(0.5, 0.75, 0.43, 0.25, 30, 270) + arc(0.5, 0.27, 0.5, 0.27, 90, -270)
          + arc(0.5, 0.75, 0.43, 0.25, -90, 30)],
    "9": [arc(0.5, 0.7, 0.45, 0.26, 20, 380) + to((0.85, 0.35), (0.6, 0.04), (0.3, 0))],
}

ORDER = ([chr(c) for c in range(ord("A"), ord("Z") + 1)]
         + [chr(c) for c in range(ord("a"), ord("z") + 1)]
         + [str(d) for d in range(10)])

# Per-character settings where the ink box does not frame the strokes well.
SETTINGS = {}


def char_id(ch):
    if ch.isdigit():
        return "digit_" + ch
    return ("cap_" if ch.isupper() else "small_") + ch


class FlattenPen(BasePen):
    """Collects a glyph's contours as polygons (curves cut into short lines)."""

    def __init__(self, glyphs, steps=12):
        super().__init__(glyphs)
        self.polys, self.cur, self.steps = [], [], steps

    def _moveTo(self, p):
        self.cur = [p]

    def _lineTo(self, p):
        self.cur.append(p)

    def _curveToOne(self, a, b, c):
        p0 = self.cur[-1]
        for i in range(1, self.steps + 1):
            t = i / self.steps
            mt = 1 - t
            self.cur.append((mt ** 3 * p0[0] + 3 * mt * mt * t * a[0] + 3 * mt * t * t * b[0]
                             + t ** 3 * c[0],
                             mt ** 3 * p0[1] + 3 * mt * mt * t * a[1] + 3 * mt * t * t * b[1]
                             + t ** 3 * c[1]))

    def _qCurveToOne(self, a, b):
        p0 = self.cur[-1]
        for i in range(1, self.steps + 1):
            t = i / self.steps
            mt = 1 - t
            self.cur.append((mt * mt * p0[0] + 2 * mt * t * a[0] + t * t * b[0],
                             mt * mt * p0[1] + 2 * mt * t * a[1] + t * t * b[1]))

    def _closePath(self):
        if self.cur:
            self.polys.append(self.cur)
        self.cur = []

    _endPath = _closePath


def winding(polys, x, y):
    """The outline's winding number around (x, y): TrueType fills where it is not zero."""
    w = 0
    for poly in polys:
        n = len(poly)
        for i in range(n):
            (x0, y0), (x1, y1) = poly[i], poly[(i + 1) % n]
            if y0 <= y < y1 or y1 <= y < y0:
                cross = x0 + (y - y0) * (x1 - x0) / (y1 - y0)
                if cross > x:
                    w += 1 if y1 > y0 else -1
    return w


def edge_distance(polys, x, y):
    best = float("inf")
    for poly in polys:
        n = len(poly)
        for i in range(n):
            (x0, y0), (x1, y1) = poly[i], poly[(i + 1) % n]
            dx, dy = x1 - x0, y1 - y0
            ll = dx * dx + dy * dy
            t = 0 if ll == 0 else max(0, min(1, ((x - x0) * dx + (y - y0) * dy) / ll))
            best = min(best, math.hypot(x - x0 - t * dx, y - y0 - t * dy))
    return best


def line_points(pts):
    out = [pts[0]]
    for a, b in zip(pts, pts[1:]):
        n = max(1, math.ceil(math.dist(a, b) / STEP))
        out += [(a[0] + (b[0] - a[0]) * i / n, a[1] + (b[1] - a[1]) * i / n)
                for i in range(1, n + 1)]
    return out


def piece_points(piece, to_font, last=None):
    """Font-unit points of one authored piece, about STEP apart."""
    kind, data = piece
    if kind == "T":
        return line_points([last] + [to_font(*p) for p in data])
    if kind == "D":
        return [to_font(*data)]
    if kind == "L":
        return line_points([to_font(*p) for p in data])
    cx, cy, rx, ry, a0, a1 = data
    # Length in font units of the whole arc, for the spacing of its points.
    probe = [to_font(cx + rx * math.cos(math.radians(a0 + (a1 - a0) * i / 64)),
                     cy + ry * math.sin(math.radians(a0 + (a1 - a0) * i / 64)))
             for i in range(65)]
    length = sum(math.dist(p, q) for p, q in zip(probe, probe[1:]))
    n = max(2, math.ceil(length / STEP))
    return [to_font(cx + rx * math.cos(math.radians(a0 + (a1 - a0) * i / n)),
                    cy + ry * math.sin(math.radians(a0 + (a1 - a0) * i / n)))
            for i in range(n + 1)]


def stroke_points(stroke, to_font):
    pts = []
    for piece in stroke:
        p = piece_points(piece, to_font, pts[-1] if pts else None)
        if pts and math.dist(pts[-1], p[0]) < 1:
            p = p[1:]
        pts += p
    return pts


def character(font, ch, errors):
    """The character's record (box, stem width, strokes in picture pixels) and its SVG path."""
    glyphs, glyph = glyph_of(font, ch)
    bounds = BoundsPen(glyphs)
    glyph.draw(bounds)
    x0, y0, x1, y1 = bounds.bounds
    flat = FlattenPen(glyphs)
    glyph.draw(flat)
    polys = flat.polys
    settings = SETTINGS.get(ch, {})
    inset = settings.get("inset", HALF_STEM)
    bu0, bv0, bu1, bv1 = settings.get("box", (0, 0, 1, 1))
    ix0, iy0 = x0 + inset, y0 + inset
    iw, ih = (x1 - x0 - 2 * inset), (y1 - y0 - 2 * inset)

    def to_font(u, v):
        u = bu0 + u * (bu1 - bu0)
        v = bv0 + v * (bv1 - bv0)
        return (ix0 + u * iw, iy0 + v * ih)

    left = x0 - SIDE
    width = (x1 - x0) + 2 * SIDE

    def to_picture(p):
        return [round((p[0] - left) * SCALE, 1), round((FRAME_TOP - p[1]) * SCALE, 1)]

    strokes = []
    for si, stroke in enumerate(STROKES[ch]):
        pts = stroke_points(stroke, to_font)
        where = "%s stroke %d" % (ch, si + 1)
        if not pts:
            errors.append(where + ": no points")
            continue
        for p in pts:
            if winding(polys, *p) == 0:
                errors.append(where + ": the point (%d, %d) lies outside the character"
                              % (round(p[0]), round(p[1])))
                break
        if len(stroke) == 1 and stroke[0][0] == "L" and len(stroke[0][1]) == 2:
            (ax, ay), (bx, by) = pts[0], pts[-1]
            if abs(by - ay) > 2 * abs(bx - ax) and by > ay:
                errors.append(where + ": a line up or down is written downwards")
            if abs(bx - ax) > 2 * abs(by - ay) and bx < ax:
                errors.append(where + ": a line across is written to the right")
        strokes.append([to_picture(p) for p in pts])

    pen = path_pen(glyphs)
    outline(glyph, glyphs).draw(
        TransformPen(pen, (SCALE, 0, 0, -SCALE, -left * SCALE, FRAME_TOP * SCALE)))
    record = {
        "ch": ch,
        "id": char_id(ch),
        "width": round(width * SCALE, 1),
        "height": round((FRAME_TOP - FRAME_BOTTOM) * SCALE, 1),
        "strokeWidth": round(STEM_WIDTH * SCALE, 1),
        "blank": "trace/%s_blank" % char_id(ch),
        "fill": "trace/%s_fill" % char_id(ch),
        # Said once the character is written: a letter and its sound (a small letter has its
        # capital's line), a digit its name.
        "voice": ("voices/numbers/%s/name" % ch) if ch.isdigit()
                 else ("voices/letters/%s/long" % ch.upper()),
        "strokes": strokes,
    }
    return record, pen.getCommands()


def svg(record, body, what):
    w, h = record["width"], record["height"]
    return ('<?xml version="1.0" encoding="utf-8"?>\n'
            "<!-- Wagonwise tracing art, written by %s: %s of \"%s\". Shape from the Andika font\n"
            "     (SIL International, SIL Open Font License 1.1). -->\n"
            '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 %g %g" width="%g" height="%g">\n'
            "%s</svg>\n") % (TOOL, what, record["ch"], w, h, w, h, body)


def dump(data):
    """The record with one character a block and each stroke's points on one line."""
    lines = ["{", '  "type": %s,' % json.dumps(data["type"]), '  "note": %s,' % json.dumps(data["note"]),
             '  "characters": [']
    chars = []
    for r in data["characters"]:
        head = ",\n".join("    %s: %s" % (json.dumps(k), json.dumps(v))
                          for k, v in r.items() if k != "strokes")
        strokes = ",\n".join("      " + json.dumps(st, separators=(",", ":")) for st in r["strokes"])
        chars.append("   {\n" + head + ',\n    "strokes": [\n' + strokes + "\n    ]\n   }")
    lines.append(",\n".join(chars))
    lines += ["  ]", "}"]
    return "\n".join(lines) + "\n"


def outputs(font_file):
    font = TTFont(font_file)
    errors = []
    records = []
    out = {}
    for i, ch in enumerate(ORDER):
        record, path = character(font, ch, errors)
        records.append(record)
        fill, dark = letter_colour(i)
        out["pictures/trace/%s_fill.svg" % record["id"]] = svg(
            record, '  <path d="%s" fill="%s" stroke="%s" stroke-width="%d" '
            'stroke-linejoin="round"/>\n' % (path, fill, dark, FILL_STROKE), "filled")
        out["pictures/trace/%s_blank.svg" % record["id"]] = svg(
            record, '  <path d="%s" fill="#FFFFFF" fill-opacity="0.95" stroke="#7F93B5" '
            'stroke-width="%d" stroke-dasharray="%s" stroke-linejoin="round"/>\n'
            % (path, BLANK_STROKE, BLANK_DASH), "outline")
    data = {"type": "TraceStrokes",
            "note": "Written by %s; edit the tool, not this file." % TOOL,
            "characters": records}
    out["resources/Trace/Strokes.json"] = dump(data)
    out["pictures/trace/arrow.svg"] = ARROW_SVG
    out["scenes/PlayScreenTrace.json"] = json.dumps(scene(), indent=2) + "\n"
    return out, errors


def write_preview(out, file, only=None):
    """Every character's outline with its strokes drawn over it: a dot at each start, the line
    darkening towards its end, the stroke's number at its start."""
    records = json.loads(out["resources/Trace/Strokes.json"])["characters"]
    if only:
        records = [r for r in records if r["ch"] in only]
    cols, cell = (4 if only else 10), 480
    rows = (len(records) + cols - 1) // cols
    parts = []
    for i, r in enumerate(records):
        blank = out["pictures/trace/%s_blank.svg" % r["id"]]
        path = blank.split(' d="', 1)[1].split('"', 1)[0]
        x, y = (i % cols) * cell, (i // cols) * cell
        g = ['<g transform="translate(%d %d)">' % (x, y),
             '<rect width="%g" height="%g" fill="none" stroke="#ddd"/>' % (r["width"], r["height"]),
             '<path d="%s" fill="#cfd8ea"/>' % path]
        for n, st in enumerate(r["strokes"]):
            pts = " ".join("%g,%g" % tuple(p) for p in st)
            g.append('<polyline points="%s" fill="none" stroke="#c0392b" stroke-width="6"/>' % pts)
            g.append('<circle cx="%g" cy="%g" r="12" fill="#27ae60"/>' % tuple(st[0]))
            g.append('<circle cx="%g" cy="%g" r="7" fill="#000"/>' % tuple(st[-1]))
            g += ['<circle cx="%g" cy="%g" r="2" fill="#000"/>' % tuple(p) for p in st]
            g.append('<text x="%g" y="%g" font-size="28">%d</text>' % (st[0][0] + 10, st[0][1] - 10, n + 1))
        g.append("</g>")
        parts.append("".join(g))
    with open(file, "w", encoding="utf-8") as f:
        f.write('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d">'
                '<rect width="100%%" height="100%%" fill="white"/>%s</svg>'
                % (cols * cell, rows * cell, "".join(parts)))


# ---- The lesson scene (canvas units; the reference is 1920 x 1080, origin at the centre) --------

CHARACTER_HEIGHT = 760  # the character's box on screen: about the height between the buttons


def scene():
    board = "CanvasUi/Board"
    canvas_children = [
        *sky_background(),
        {"name": "Board", "rect": fill_parent(),
         "note": "The tracing lesson: it builds the traced character here and takes its touches.",
         "components": [{
             "type": "TraceLesson",
             "lessonCamera": "LessonCamera",
             "nextButton": "CanvasUi/Buttons/NextButton",
             "prevButton": "CanvasUi/Buttons/PrevButton",
             "voiceSource": "LessonScripts/Voice",
             "completeSource": "LessonScripts/Complete",
             "strokesRecord": "Trace/Strokes",
             "characterHeight": CHARACTER_HEIGHT,
             # A child's finger may wander most of a stem either side of the centre line, and
             # may put it down a little more than a stem from the dot.
             "toleranceFactor": 0.9, "startReachFactor": 1.2,
             "inkSize": 0.8, "inkSpacing": 0.25, "dotSize": 1.1, "arrowSize": 0.8,
             "fadeSeconds": 0.35, "fillSeconds": 0.6,
             "inkColor": "#3B2F6BFF", "dotColor": "#2EAD60FF",
             "blotPicture": "ui/circle_white", "dotPicture": "ui/circle_white",
             "arrowPicture": "trace/arrow"}]},
        layer("Buttons", lesson_buttons(board, restart="OnReloadClick"), tag="Open"),
        layer("Leave", [home_button(board, "OnClickBackScreen")],
              note="The way home, touchable at all times."),
        overlays(),
    ]
    return {
        "note": "The tracing lesson scene, generated by %s: edit the generator, not this file."
                % TOOL,
        "objects": [
            lesson_camera(),
            {"name": "LessonScripts", "children": [
                {"name": "Voice", "components": [source()]},
                {"name": "Complete", "components": [source("sfx/complete")]}]},
            {"name": "audio", "tag": "audio", "children": [
                {"name": "AudioSourceCmltSound", "components": [source("sfx/complete")]}]},
            lesson_canvas(canvas_children),
        ],
    }


ARROW_SVG = """<?xml version="1.0" encoding="utf-8"?>
<!-- Wagonwise tracing art, written by %s: the arrow on a stroke's starting dot, pointing the way
     the stroke goes (right; the lesson turns it). 100 x 100. -->
<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100" width="100" height="100">
  <path d="M24 50 H70 M50 28 L74 50 L50 72" fill="none" stroke="#FFFFFF" stroke-width="14"
        stroke-linecap="round" stroke-linejoin="round"/>
</svg>
""" % TOOL


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--check", action="store_true", help="write nothing; exit 1 if out of date")
    ap.add_argument("--font", default=DEFAULT_FONT)
    ap.add_argument("--content", default=os.path.join(ROOT, "content"))
    ap.add_argument("--preview", metavar="SVG",
                    help="also write a sheet of every character with its strokes, to look at")
    ap.add_argument("--only", metavar="CHARS", help="the preview shows only these characters")
    args = ap.parse_args()
    if not os.path.exists(args.font):
        print("no font at %s (apt-get install fonts-sil-andika)" % args.font, file=sys.stderr)
        return 1
    missing = [ch for ch in ORDER if ch not in STROKES]
    if missing:
        print("no strokes for: " + " ".join(missing), file=sys.stderr)
        return 1
    out, errors = outputs(args.font)
    if args.preview:
        write_preview(out, args.preview, args.only)
    for e in errors:
        print(e, file=sys.stderr)
    if errors:
        return 1
    return write_outputs(out, args.content, args.check)


if __name__ == "__main__":
    sys.exit(main())
