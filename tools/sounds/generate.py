#!/usr/bin/env python3
"""Synthesises the UI sounds and music of content/sounds.json to OUT/sfx/<name>.ogg.

Output: mono 22050 Hz Ogg Vorbis (16-bit PCM OUT/sfx/<name>.wav where
oggenc is not installed, or with --wav). The app finds a sound as the clip
path "sfx/<name>" under its audio folder; a Vorbis file keeps the exact
sample count, so a loop stays exactly its length.

Everything is made with sox's "synth" from the recipes in the manifest, so
the repository holds no recorded audio and every sound can be tuned by a
content author. A recipe:

  {"name": "ding", "peak": -10,        peak level in dBFS after mixing
   "loop": 2.0,                        optional: length of a seamless loop
   "layers": [                         parts mixed together
     {"at": 0.0,                       start, seconds
      "synth": "0.6 sine 1568",        arguments of sox's synth effect
      "effects": "fade l 0 0.6 0.55",  optional: more sox effects
      "gain": -6}],                    optional: level of this part, dB
   "melodies": [                       optional: note lists, turned into layers
     {"bpm": 96, "at": 0.0, "notes": "E5/1 G5/1 R/2 C4+E4+G4/4",
      "synth": "sine", "effects": "fade l 0.01 {len} {rel}",
      "gain": -3, "legato": 1.0}]}

Notes are NAME[+NAME...]/BEATS (R is a rest); {len} in a melody's effects is
the note's length in seconds (beats * legato) and {rel} most of it, so each
note fades out within its own length. A note's synth gets its frequency
appended (e.g. "sine 659.26").

A loop is rendered longer than its length and whatever rings past the end
is folded back onto the start, so the end flows into the beginning with no
click or gap.

Caching: each output is stamped in OUT/sfx/.index.json with a hash of
(recipe, sox version, tool version); a rerun only makes what changed.

Usage: generate.py --out DIR [--manifest FILE] [--jobs N] [--force]
Exit status 1 when the manifest is invalid or a sound failed.
"""

import argparse
import array
import concurrent.futures
import hashlib
import json
import math
import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile
import wave

TOOL_VERSION = "sounds-3"
# Vorbis quality (oggenc -q): higher than the voices', since music and
# chimes show codec artefacts sooner than speech, and there are few of them.
VORBIS_QUALITY = "4"
CLIP_EXTS = (".ogg", ".wav")
RATE = 22050
HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_MANIFEST = os.path.normpath(os.path.join(HERE, "..", "..", "content", "sounds.json"))

NAME_RE = re.compile(r"^[A-Za-z0-9_]+$")
NOTE_RE = re.compile(r"^([A-G])([#b]?)(-?\d)$")
SEMITONE = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}


class RecipeError(Exception):
    pass


def log(msg):
    print(f"sounds: {msg}", flush=True)


def note_hz(name, where):
    m = NOTE_RE.match(name)
    if not m:
        raise RecipeError(f"{where}: note {name!r} is not like C5, F#4 or Bb3")
    letter, acc, octave = m.groups()
    semis = SEMITONE[letter] + {"": 0, "#": 1, "b": -1}[acc] + 12 * (int(octave) - 4)
    return 440.0 * 2 ** (semis / 12)


def expand_melody(mel, where):
    """Turns a melody into plain layers."""
    for field in ("bpm", "notes", "synth"):
        if field not in mel:
            raise RecipeError(f'{where}: missing field "{field}"')
    beat = 60.0 / float(mel["bpm"])
    legato = float(mel.get("legato", 1.0))
    t = float(mel.get("at", 0.0))
    layers = []
    for token in mel["notes"].split():
        if "/" not in token:
            raise RecipeError(f"{where}: note {token!r} needs /BEATS")
        names, beats = token.split("/", 1)
        try:
            length = float(beats) * beat
        except ValueError:
            raise RecipeError(f"{where}: {token!r}: beats must be a number")
        if names != "R":
            dur = length * legato
            effects = mel.get("effects", "").format(len=f"{dur:.4f}", rel=f"{dur * 0.9:.4f}")
            for name in names.split("+"):
                layers.append({"at": t, "synth": f"{dur:.4f} {mel['synth']} {note_hz(name, where):.2f}",
                               "effects": effects, "gain": mel.get("gain", 0)})
        t += length
    return layers


def check_recipe(r, where):
    if not isinstance(r, dict):
        raise RecipeError(f"{where}: expected an object")
    name = r.get("name")
    if not isinstance(name, str) or not NAME_RE.match(name):
        raise RecipeError(f'{where}: field "name" must be letters, digits and _ (got {name!r})')
    where = f'{where} ("{name}")'
    layers = list(r.get("layers", []))
    for j, mel in enumerate(r.get("melodies", [])):
        layers += expand_melody(mel, f"{where}: melodies[{j}]")
    if not layers:
        raise RecipeError(f'{where}: needs "layers" or "melodies"')
    for j, layer in enumerate(layers):
        if not isinstance(layer, dict) or not isinstance(layer.get("synth"), str):
            raise RecipeError(f'{where}: layers[{j}]: field "synth" must be text')
    if "loop" in r and not (isinstance(r["loop"], (int, float)) and r["loop"] > 0):
        raise RecipeError(f'{where}: field "loop" must be a positive number of seconds')
    return name, layers


def load_manifest(path):
    try:
        with open(path, encoding="utf-8") as f:
            doc = json.load(f)
    except OSError as e:
        raise RecipeError(f"{path}: cannot read: {e.strerror}")
    except json.JSONDecodeError as e:
        raise RecipeError(f"{path}:{e.lineno}:{e.colno}: invalid JSON: {e.msg}")
    if not isinstance(doc, dict) or not isinstance(doc.get("sounds"), list):
        raise RecipeError(f'{path}: expected an object with a "sounds" array')
    out = []
    seen = set()
    for i, r in enumerate(doc["sounds"]):
        name, layers = check_recipe(r, f"{path}: sounds[{i}]")
        if name in seen:
            raise RecipeError(f'{path}: sounds[{i}]: name "{name}" is used twice')
        seen.add(name)
        out.append((name, r, layers))
    return out


def read_samples(path):
    with wave.open(path, "rb") as w:
        if w.getsampwidth() != 2 or w.getnchannels() != 1:
            raise ValueError(f"{path}: sox gave an unexpected format")
        s = array.array("h")
        s.frombytes(w.readframes(w.getnframes()))
    if sys.byteorder == "big":
        s.byteswap()
    return s


def render(name, recipe, layers, out_base, ext, work):
    """Renders every layer with sox, mixes them, levels and (for loops) folds."""
    mix = []
    for j, layer in enumerate(layers):
        part = os.path.join(work, f"{name}.{j}.wav")
        cmd = (["sox", "-n", "-r", str(RATE), "-c", "1", "-b", "16", part, "synth"]
               + shlex.split(layer["synth"]) + shlex.split(layer.get("effects", "")))
        proc = subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        if proc.returncode != 0:
            raise RecipeError(f"layers[{j}]: sox ... {' '.join(cmd[9:])}: {proc.stderr.strip()}")
        s = read_samples(part)
        os.unlink(part)
        start = int(round(float(layer.get("at", 0)) * RATE))
        g = 10 ** (float(layer.get("gain", 0)) / 20)
        if len(mix) < start + len(s):
            mix.extend([0.0] * (start + len(s) - len(mix)))
        for k, v in enumerate(s):
            mix[start + k] += v * g

    if "loop" in recipe:
        n = int(round(recipe["loop"] * RATE))
        if len(mix) < n:
            mix.extend([0.0] * (n - len(mix)))
        head, tail = mix[:n], mix[n:]
        for k, v in enumerate(tail):
            head[k % n] += v
        mix = head

    peak = max((abs(v) for v in mix), default=0.0)
    if peak == 0:
        raise RecipeError("is silent")
    scale = 32767 * 10 ** (float(recipe.get("peak", -6)) / 20) / peak
    out = array.array("h", (int(round(v * scale)) for v in mix))
    if sys.byteorder == "big":
        out.byteswap()
    wav = out_base + ".pcm.wav"
    with wave.open(wav, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(out.tobytes())
    remove_clip(out_base)
    if ext == ".wav":
        os.replace(wav, out_base + ext)
        return
    tmp = out_base + ".ogg.tmp"
    proc = subprocess.run(["oggenc", "-Q", "-q", VORBIS_QUALITY, "-o", tmp, wav],
                          stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    os.unlink(wav)
    if proc.returncode != 0:
        raise OSError(f"oggenc failed: {proc.stderr.strip()}")
    os.replace(tmp, out_base + ext)


def remove_clip(base):
    for e in CLIP_EXTS:
        try:
            os.unlink(base + e)
        except OSError:
            pass


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--out", required=True, help="folder that gets sfx/<name>.ogg")
    ap.add_argument("--manifest", default=DEFAULT_MANIFEST)
    ap.add_argument("--jobs", type=int, default=min(os.cpu_count() or 2, 6))
    ap.add_argument("--force", action="store_true")
    ap.add_argument("--wav", action="store_true", help="write 16-bit WAV instead of Ogg Vorbis")
    args = ap.parse_args()
    ext = ".wav" if args.wav or not shutil.which("oggenc") else ".ogg"
    fmt = ext if ext == ".wav" else f"{ext}/q{VORBIS_QUALITY}"

    if shutil.which("sox") is None:
        print("sounds: sox is not installed (apt-get install sox)", file=sys.stderr)
        return 1
    try:
        recipes = load_manifest(args.manifest)
    except RecipeError as e:
        print(f"sounds: {e}", file=sys.stderr)
        return 1
    sox_version = subprocess.run(["sox", "--version"], stdout=subprocess.PIPE, text=True).stdout.strip()

    out_dir = os.path.join(os.path.abspath(args.out), "sfx")
    os.makedirs(out_dir, exist_ok=True)
    index_path = os.path.join(out_dir, ".index.json")
    try:
        with open(index_path, encoding="utf-8") as f:
            old = json.load(f) if not args.force else {}
    except (OSError, ValueError):
        old = {}
    keys = {name: hashlib.sha256(json.dumps([TOOL_VERSION, sox_version, fmt, r], sort_keys=True).encode()).hexdigest()[:24]
            for name, r, _ in recipes}
    names = {name for name, _, _ in recipes}
    for gone in set(old) - names:
        remove_clip(os.path.join(out_dir, gone))
    todo = [(n, r, l) for n, r, l in recipes
            if old.get(n) != keys[n] or not os.path.exists(os.path.join(out_dir, n + ext))]
    index = {n: k for n, k in old.items() if n in names and n not in {t[0] for t in todo}}

    work = tempfile.mkdtemp(prefix="sounds-")
    failures = []

    def one(item):
        name, recipe, layers = item
        try:
            render(name, recipe, layers, os.path.join(out_dir, name), ext, work)
            return name, None
        except (RecipeError, OSError, ValueError, wave.Error) as e:
            return name, str(e)

    try:
        with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
            for name, err in pool.map(one, todo):
                if err:
                    failures.append((name, err))
                else:
                    index[name] = keys[name]
    finally:
        shutil.rmtree(work, ignore_errors=True)
    tmp = index_path + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        json.dump(index, f, indent=0, sort_keys=True)
    os.replace(tmp, index_path)

    log(f"{len(recipes)} sounds, made {len(todo) - len(failures)}")
    for name, err in failures:
        print(f'sounds: {args.manifest}: sound "{name}": {err}', file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
