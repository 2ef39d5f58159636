#!/usr/bin/env python3
"""Writes the parent gate's template, content/templates/Home/ParentGate.json, which the home scene
places (see tools/home/generate.py).

The gate is an overlay canvas of its own, above every lesson canvas and the rate pop-up, so that it
can be opened over a lesson too (the rate pop-up's "Rate now"). Its root carries the gate
component `ValidateScriptsTrainScene` and the state animator with the states "closed", "open",
"close" and "Wrong"; the root stays active (the gate registers itself when it starts), and the
states switch the dimming image and the panel on and off. The panel sits in "Fit", which the gate
scales on each screen so that a key stays a finger wide and the panel stays on the screen.

Stable names the scripts use: GateChallenge (the challenge text), GateKey0 ... GateKey9, GateErase,
GateClose. The keyed digits are shown in GateTyped.

Usage: generate.py [--content DIR] [--check]
  --check  write nothing; exit 1 when the checked-in file differs.
"""

import argparse
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "home"))
import generate as home  # noqa: E402  (the shared JSON helpers and the canvas tuning)

OUTPUT = "templates/Home/ParentGate.json"
# Above the rate pop-up (500) and every lesson canvas.
SORTING_ORDER = 600
DIGITS = 3
# Guessing is slowed: after this many wrong answers in a row no key is taken for a pause (doubled
# at each further pause, up to the longest), and the challenge line says how long it lasts.
WRONG_BEFORE_PAUSE = 3
PAUSE_SECONDS = 30
LONGEST_PAUSE_SECONDS = 480
PAUSE_TEXT = "Wait {s} s, then try again"
KEY = (150, 150)
PAD_GAP = 24
PANEL = (1100, 800)
# The gate scales its panel (the "Fit" object) so that a key is at least this many millimetres
# tall on the screen it is shown on, as far as the panel then still fits the screen.
SMALLEST_KEY_MM = 9


def caption_button(name, caption, x, y, size, colour, calls, font_size=52):
    return home.obj(name, home.rect(pos=(x, y), size=size),
                    [home.image(None, color=colour), home.button(calls)],
                    [home.obj("Caption", dict(home.STRETCH),
                              [home.text(caption, font_size, "#FFFFFF", raycast=False)])])


def pad():
    keys = []
    order = [1, 2, 3, 4, 5, 6, 7, 8, 9, 0]
    for n, digit in enumerate(order):
        row, col = divmod(n, 5)
        x = (col - 2) * (KEY[0] + PAD_GAP)
        y = -60 - row * (KEY[1] + PAD_GAP)
        keys.append(caption_button("GateKey%d" % digit, str(digit), x, y, KEY, "#2A6DB5",
                                   [home.call("../../../..", "OnClickNumbers", digit)], 60))
    return home.obj("Pad", home.rect(size=(900, 300)), None, keys)


def panel():
    return home.obj("Panel", home.rect(size=PANEL), [home.image("ui/panel")], [
        home.obj("Lock", home.rect(anchors=(0.5, 1), pivot=(0.5, 0.5), pos=(0, -20),
                                   size=(120, 120)),
                 [home.image("ui/parent_lock", raycast=False, preserve=True)]),
        home.obj("Title", home.rect(anchors=(0.5, 1), pivot=(0.5, 1), pos=(0, -90),
                                    size=(900, 70)),
                 [home.text("Ask a grown-up", 56, "#3B2F6B", raycast=False)]),
        home.obj("Hint", home.rect(anchors=(0.5, 1), pivot=(0.5, 1), pos=(0, -160),
                                   size=(900, 50)),
                 [home.text("Key in these numbers:", 38, "#3B2F6B", raycast=False)]),
        home.obj("GateChallenge", home.rect(anchors=(0.5, 1), pivot=(0.5, 1), pos=(0, -215),
                                            size=(1000, 80)),
                 [home.text("", 60, "#E5533D", raycast=False)]),
        home.obj("GateTyped", home.rect(anchors=(0.5, 1), pivot=(0.5, 1), pos=(0, -300),
                                        size=(600, 80)),
                 [home.text("", 60, "#3B2F6B", raycast=False)]),
        pad(),
        # Beside the keyed digits, clear of every key.
        caption_button("GateErase", "<", 460, 95, (150, 150), "#8E44AD",
                       [home.call("../../..", "OnClickBack")], 60),
        caption_button("GateClose", "X", 490, 335, (150, 150), "#E5533D", None, 56),
    ])


def gate_template():
    shake = [[0, 0, 0], [0.05, -30, 0], [0.1, 30, 0], [0.15, -20, 0], [0.2, 20, 0],
             [0.25, 0, 0]]
    animator = {
        "type": "StateAnimator", "defaultState": "closed",
        "states": [
            {"name": "closed", "clip": {"name": "closed", "duration": 0, "tracks": [
                {"path": "Dim", "property": "active", "keys": [[0, 0]]},
                {"path": "Fit/Panel", "property": "active", "keys": [[0, 0]]}]}},
            {"name": "open", "clip": {"name": "open", "duration": 0.3, "tracks": [
                {"path": "Dim", "property": "active", "keys": [[0, 1]]},
                {"path": "Fit/Panel", "property": "active", "keys": [[0, 1]]},
                {"path": "Fit/Panel", "property": "scale",
                 "keys": [[0, 0.3, 0.3, "OutBack"], [0.3, 1, 1]]}]}},
            {"name": "close", "next": "closed", "clip": {"name": "close", "duration": 0.2,
                                                         "tracks": [
                {"path": "Fit/Panel", "property": "scale",
                 "keys": [[0, 1, 1, "InBack"], [0.2, 0.3, 0.3]]}]}},
            {"name": "Wrong", "clip": {"name": "Wrong", "duration": 0.25, "tracks": [
                {"path": "Fit/Panel", "property": "anchoredPosition", "keys": shake}]}},
        ],
    }
    gate = {
        "type": "ValidateScriptsTrainScene",
        "btnBackGO": "./Fit/Panel/GateErase",
        "numberOfDigit": DIGITS,
        "displayText": "./Fit/Panel/GateChallenge",
        "userText": "./Fit/Panel/GateTyped",
        "closeButton": "./Fit/Panel/GateClose",
        "panelFit": "./Fit",
        "panelSize": list(PANEL),
        "keyHeight": KEY[1],
        "smallestKeyMillimetres": SMALLEST_KEY_MM,
        "grownUpAnimator": ".",
        "_wrongSoundSource": "./WrongSound",
        "wrongAnswersBeforePause": WRONG_BEFORE_PAUSE,
        "pauseSeconds": PAUSE_SECONDS,
        "longestPauseSeconds": LONGEST_PAUSE_SECONDS,
        "pauseText": PAUSE_TEXT,
    }
    components = [
        {"type": "Canvas", "renderMode": 0, "sortingOrder": SORTING_ORDER},
        {"type": "CanvasScaler", "uiScaleMode": 1, "referenceResolution": home.REFERENCE,
         "matchWidthOrHeight": home.MATCH},
        {"type": "GraphicRaycaster"},
        animator,
        gate,
    ]
    dim = home.obj("Dim", dict(home.STRETCH), [home.image(None, color="#0000008C")],
                   note="Keeps taps off whatever is under the gate while it is open.")
    wrong = home.obj("WrongSound", None, [{"type": "AudioSource", "clip": "sfx/boing",
                                           "playOnAwake": False}])
    fit = home.obj("Fit", home.rect(size=PANEL), None, [panel()],
                   note="Scaled by the gate so that its keys keep a finger's size and the panel "
                        "fits the screen.")
    return home.obj("ParentGate", {}, components, [dim, fit, wrong],
                    note="The parent gate: a correct answer runs the pending action. Generated by "
                         "tools/gate/generate.py.")


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--content", default=home.DEFAULT_CONTENT)
    ap.add_argument("--check", action="store_true")
    args = ap.parse_args(argv)
    body = home.dumps(gate_template()) + "\n"
    missing = home.check_pictures(args.content, {OUTPUT: body})
    for m in missing:
        print("generate.py: " + m, file=sys.stderr)
    path = os.path.join(args.content, OUTPUT)
    old = open(path, encoding="utf-8").read() if os.path.exists(path) else None
    if old != body:
        if args.check:
            print("generate.py: would change " + OUTPUT)
            return 1
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as fh:
            fh.write(body)
        print("generate.py: wrote " + OUTPUT)
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())
