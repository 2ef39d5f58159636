"""Font-outline helpers that the picture generators share: a glyph's outline with its overlaps
removed, SVG path data with short numbers, and the bright colours the pictures are filled with.

Needs Debian's python3-fonttools and python3-booleanoperations.
"""

import colorsys

from booleanOperations.booleanGlyph import BooleanGlyph
from fontTools.pens.basePen import BasePen
from fontTools.pens.svgPathPen import SVGPathPen

DEFAULT_FONT = "/usr/share/fonts/truetype/andika/Andika-Bold.ttf"


def letter_colour(i):
    """A bright, friendly colour of its own for picture i, and its darker edge; neighbours differ."""
    hue = (i * 0.381966) % 1.0  # the golden angle spreads 26 hues well
    light = (0.55, 0.5, 0.62)[i % 3]  # and three lightnesses tell the close hues apart
    r, g, b = colorsys.hls_to_rgb(hue, light, 0.85)
    dr, dg, db = colorsys.hls_to_rgb(hue, light * 0.55, 0.75)
    hexc = lambda r, g, b: "#%02X%02X%02X" % (round(r * 255), round(g * 255), round(b * 255))
    return hexc(r, g, b), hexc(dr, dg, db)


class CubicPen(BasePen):
    """Passes a glyph on with its quadratic curves as cubic ones (the overlap removal's input).
    `glyphs` is the glyph set that a composite glyph's parts are looked up in."""

    def __init__(self, out, glyphs=None):
        super().__init__(glyphs)
        self.out = out

    def _moveTo(self, p):
        self.out.moveTo(p)

    def _lineTo(self, p):
        self.out.lineTo(p)

    def _curveToOne(self, a, b, c):
        self.out.curveTo(a, b, c)

    def _closePath(self):
        self.out.closePath()

    def _endPath(self):
        self.out.endPath()


def outline(glyph, glyphs=None):
    """The glyph as one outline: fonts build letters such as K and W from overlapping strokes,
    whose inner edges would show in an outlined picture."""
    merged = BooleanGlyph()
    glyph.draw(CubicPen(merged.getPen(), glyphs))
    return merged.removeOverlap()


def glyph_of(font, ch):
    """The font's glyph set and the glyph that draws the character `ch`."""
    glyphs = font.getGlyphSet()
    return glyphs, glyphs[font.getBestCmap()[ord(ch)]]


def path_pen(glyphs):
    """A pen that writes SVG path data, its numbers to one decimal without trailing zeros."""
    return SVGPathPen(glyphs, ntos=lambda v: ("%.1f" % v).rstrip("0").rstrip("."))
