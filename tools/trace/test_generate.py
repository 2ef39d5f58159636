#!/usr/bin/env python3
"""The stroke checks catch what they are for: a stroke that leaves its character, a line written
the wrong way, an empty stroke; and every checked-in character passes them."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import generate as gen  # noqa: E402

from fontTools.ttLib import TTFont  # noqa: E402


class StrokeChecks(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.font = TTFont(gen.DEFAULT_FONT)

    def errors_for(self, ch, strokes):
        saved = gen.STROKES[ch]
        gen.STROKES[ch] = strokes
        try:
            errors = []
            gen.character(self.font, ch, errors)
            return errors
        finally:
            gen.STROKES[ch] = saved

    def test_every_character_passes(self):
        for ch in gen.ORDER:
            with self.subTest(ch=ch):
                self.assertEqual(self.errors_for(ch, gen.STROKES[ch]), [])

    def test_faults_are_named(self):
        L, arc, dot = gen.L, gen.arc, gen.dot
        cases = [
            # (character, strokes, a part of the expected message)
            ("O", [L((0.5, 0.5), (0.5, 0.2))], "lies outside the character"),  # through the hole
            ("I", [L((0.5, 1), (0.5, 0)), L((0, 1), (1, 1)), L((0, 0), (1.6, 0))],
             "lies outside the character"),  # past the serif
            ("l", [L((0.5, 0), (0.5, 1))], "written downwards"),
            ("T", [L((0.5, 1), (0.5, 0)), L((1, 1), (0, 1))], "written to the right"),
            ("C", [arc(0.5, 0.5, 0.5, 0.5, 0, 360)], "lies outside the character"),  # across the gap
            ("i", [L((0.5, 0.65), (0.5, 0)), dot(0.5, 0.8)], "lies outside the character"),
            ("x", [[]], "no points"),
        ]
        for ch, strokes, message in cases:
            with self.subTest(ch=ch, message=message):
                errors = self.errors_for(ch, strokes)
                self.assertTrue(any(message in e for e in errors), errors)


if __name__ == "__main__":
    unittest.main()
