#!/usr/bin/env python3
"""Checks of the voice generator's trim and levelling and of the loudness
measure, on made-up signals (no speech engine needed).

Usage: python3 tools/voices/test_voices.py [-v]
"""

import array
import math
import os
import random
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import generate  # noqa: E402
import levels  # noqa: E402

RATE = generate.RATE


def hiss(seconds, db, seed):
    """Engine-like background noise at `db` dBFS (peak), 16-bit."""
    rng = random.Random(seed)
    amp = 32768 * 10 ** (db / 20)
    return array.array("h", (int(rng.uniform(-amp, amp)) for _ in range(int(RATE * seconds))))


def tone(seconds, db, freq=220.0, start=0):
    amp = 32768 * 10 ** (db / 20)
    return array.array("h", (int(amp * math.sin(2 * math.pi * freq * (start + i) / RATE))
                             for i in range(int(RATE * seconds))))


def mix(*pieces):
    out = array.array("h")
    for p in pieces:
        out.extend(p)
    return out


def sine(seconds, db, freq, rate):
    amp = 10 ** (db / 20)
    return array.array("d", (amp * math.sin(2 * math.pi * freq * i / rate) for i in range(int(rate * seconds))))


class SoundSpan(unittest.TestCase):
    """Where a sentence's sound starts and ends in the engine's output."""

    def test_edges(self):
        # (what, samples, expected start and end in seconds or None, tolerance)
        cases = [
            # The engine's lead-in hiss is louder than the tail it fades to:
            # the sound starts where the word does, not where the hiss does.
            ("loud lead-in, quiet tail",
             mix(hiss(0.25, -70, 1), tone(0.3, -10), hiss(0.25, -84, 2)), (0.25, 0.55)),
            # A quiet onset (an /f/ 35 dB below the vowel, well above the hiss)
            # belongs to the word.
            ("quiet onset kept",
             mix(hiss(0.25, -70, 3), hiss(0.1, -45, 4), tone(0.3, -10), hiss(0.25, -84, 5)), (0.25, 0.65)),
            # A release after a silent closure (the /t/ of "goat") is the end.
            ("release after closure kept",
             mix(hiss(0.25, -70, 6), tone(0.3, -10), hiss(0.08, -82, 7), hiss(0.03, -40, 8),
                 hiss(0.25, -84, 9)), (0.25, 0.66)),
            # Speech from the first sample: nothing to judge a lead-in by.
            ("no lead-in", mix(tone(0.3, -10), hiss(0.25, -84, 10)), (0.0, 0.3)),
            ("digital silence", array.array("h", bytes(2 * RATE)), None),
        ]
        for what, samples, expected in cases:
            with self.subTest(what):
                span = generate.sound_span(samples, RATE)
                if expected is None:
                    self.assertIsNone(span)
                    continue
                self.assertIsNotNone(span)
                got = (span[0] / RATE, span[1] / RATE)
                # Within two envelope windows of the true edges.
                self.assertAlmostEqual(got[0], expected[0], delta=2 * generate.WINDOW, msg=f"start {got}")
                self.assertAlmostEqual(got[1], expected[1], delta=2 * generate.WINDOW, msg=f"end {got}")

    def test_cut_keeps_the_edge_of_quiet(self):
        s = mix(hiss(0.25, -70, 11), tone(0.3, -10), hiss(0.25, -84, 12))
        cut = generate.cut_to_sound(s, RATE)
        self.assertAlmostEqual(len(cut) / RATE, 0.3 + 2 * generate.EDGE, delta=2 * generate.WINDOW)
        self.assertEqual(levels.onset(array.array("d", (v / 32768 for v in cut)), RATE) is not None, True)
        self.assertLessEqual(levels.onset(array.array("d", (v / 32768 for v in cut)), RATE),
                             generate.EDGE + levels.ONSET_WINDOW)


class Loudness(unittest.TestCase):
    def test_k_weighting_matches_the_published_48k_filters(self):
        shelf, highpass = levels.k_weighting(48000)
        published = [
            (1.53512485958697, -2.69169618940638, 1.19839281085285, -1.69065929318241, 0.73248077421585),
            (1.0, -2.0, 1.0, -1.99004745483398, 0.99007225036621),
        ]
        for got, want in zip((shelf, highpass), published):
            for g, w in zip(got, want):
                self.assertAlmostEqual(g, w, places=9)

    def test_levels_of_known_signals(self):
        # (what, signal, rate, expected LUFS, tolerance)
        full_1k = sine(2.0, 0.0, 1000.0, 48000)
        half_silent = array.array("d", sine(2.0, -20.0, 1000.0, RATE))
        half_silent.extend(array.array("d", bytes(8 * 2 * RATE)))
        cases = [
            # The reference point of the scale: a full-scale 1 kHz sine is -3.01.
            ("full-scale 1 kHz at 48 kHz", full_1k, 48000, -3.01, 0.05),
            ("-20 dBFS 1 kHz at 22.05 kHz", sine(2.0, -20.0, 1000.0, RATE), RATE, -23.01, 0.05),
            # Pauses do not make a line count quieter (a plain average would
            # say 3 dB); only the blocks across the tone's end count a little.
            ("the same with as long a pause", half_silent, RATE, -23.01, 0.5),
            # A line shorter than one block is still measured.
            ("a 0.2 s blip", sine(0.2, -20.0, 1000.0, RATE), RATE, -23.01, 0.05),
        ]
        for what, signal, rate, want, tolerance in cases:
            with self.subTest(what):
                self.assertAlmostEqual(levels.loudness(signal, rate), want, delta=tolerance)
        self.assertEqual(levels.loudness(array.array("d", bytes(8 * RATE)), RATE), -math.inf)


class Levelling(unittest.TestCase):
    @staticmethod
    def speech(db, click_at=None, seconds=1.0):
        """A vowel-like tone, with a one-millisecond click near full scale if asked."""
        s = sine(seconds, db, 300.0, RATE)
        if click_at is not None:
            i = int(click_at * RATE)
            for j in range(i, i + RATE // 1000):
                s[j] = 0.97 if (j - i) % 2 else -0.97
        return s

    def test_lines_end_equally_loud_and_under_the_ceiling(self):
        # (what, line): one loud burst must not set the whole line's volume.
        cases = [
            ("plain", self.speech(-18.0)),
            ("quiet", self.speech(-40.0)),
            ("with a click", self.speech(-30.0, click_at=0.5)),
        ]
        for what, line in cases:
            with self.subTest(what):
                out = generate.level_line(line, RATE)
                x = array.array("d", (v / 32768 for v in out))
                self.assertAlmostEqual(levels.loudness(x, RATE), generate.LOUDNESS, delta=0.5)
                self.assertLessEqual(levels.peak_db(x), generate.PEAK_DB + 0.01)
                self.assertEqual(out[0], 0, "faded in")
                self.assertEqual(out[-1], 0, "faded out")

    def test_the_limiter_touches_only_the_burst(self):
        line = self.speech(-30.0, click_at=0.5)
        clean = self.speech(-30.0)
        gain = 10 ** ((generate.LOUDNESS - levels.loudness(clean, RATE)) / 20)
        y = array.array("d", (v * gain for v in line))
        cut = generate.limit_peaks(y, RATE)
        self.assertGreater(cut, 10.0)
        # Outside the attack before the click and the release after it, the
        # line is only scaled.
        before = int((0.5 - 0.01) * RATE)
        after = int((0.5 + 0.001 + cut / generate.LIMIT_RELEASE / 1000 + 0.01) * RATE)
        for i in list(range(0, before, 97)) + list(range(after, len(y), 97)):
            self.assertAlmostEqual(y[i], clean[i] * gain, places=9)
        self.assertLessEqual(max(abs(v) for v in y), 10 ** (generate.PEAK_DB / 20) + 1e-9)


class Pronunciations(unittest.TestCase):
    def test_only_a_word_said_alone_is_respelled(self):
        festival = generate.Festival()
        cases = [("Egg", True), ("Egg.", True), ("Egg!", True), ("pig", True), ("Corn!", True),
                 ("An egg has a hard shell.", False), ("Eggs", False), ("Apple", False)]
        for chunk, respelled in cases:
            with self.subTest(chunk):
                self.assertEqual(festival.pronunciation(chunk) is not None, respelled)
                # A respelled sentence is cached apart from the plain one.
                self.assertEqual(festival.recipe(chunk) != festival.spoken(chunk), respelled)


if __name__ == "__main__":
    unittest.main()
