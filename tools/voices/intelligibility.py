#!/usr/bin/env python3
"""Checks by offline speech recognition that every spoken name can be understood.

Every name clip (the words', shapes', colours', fruits' and vegetables' names
and the letter lessons' picture words) is played to pocketsphinx with its
US English model, which must pick the name it heard among all the names those
clips speak. Prints the share recognised, the share per category, and each
miss with what was heard instead. With --per-category each category is also
scored against only its own names (the choice a train really offers).

A clip is read as it ships: <id>.ogg (decoded with oggdec) or <id>.wav
under --audio, and converted to 16 kHz mono with sox, which is what the
model was trained on. The recogniser listens as to a stream
(pocketsphinx_continuous), so it finds the speech in the clip itself.

Run by hand when the voice or its processing changes; the build and CI never
run it. Needs: apt-get install pocketsphinx pocketsphinx-en-us sox
vorbis-tools.

Usage: intelligibility.py [--audio DIR] [--manifest FILE] [--per-category]
                          [--runs N] [--jobs N] [--min SHARE]
With --runs N the clips are scored N times (the 16 kHz copy is dithered
afresh each time, which can tip a borderline clip) and the spread is printed.
Exit status 0; 1 when the share among all names is below --min (if given),
2 when the recogniser or a clip is missing.
"""

import argparse
import collections
import concurrent.futures
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
DEFAULT_MANIFEST = os.path.join(ROOT, "content", "voices.json")
DEFAULT_AUDIO = os.path.join(ROOT, "content", "audio", "voices")
MODEL_DIR = "/usr/share/pocketsphinx/model/en-us"
HMM = os.path.join(MODEL_DIR, "en-us")
DICT = os.path.join(MODEL_DIR, "cmudict-en-us.dict")

# The clips that speak one name, and the category each belongs to.
NAME_CLIP = re.compile(r"^(?:(words|shape|color|fruit|vegetable)/[^/]+/name|(letters)/[A-Z]/word[12])$")
EXTENSIONS = (".ogg", ".wav")  # the app's order


def name_clips(manifest):
    with open(manifest, encoding="utf-8") as f:
        lines = json.load(f)["lines"]
    clips = []
    for entry in lines:
        m = NAME_CLIP.match(entry["id"])
        if m:
            category = m.group(1) or "letter words"
            clips.append((entry["id"], category, spoken_name(entry["text"])))
    return clips


def spoken_name(text):
    """'Ice cream.' -> 'ice cream'; 'Yo-yo.' -> 'yo-yo'."""
    return re.sub(r"[^a-z\- ]", "", text.lower()).strip()


def tokens(name):
    """The recogniser's words for a name: a hyphenated name is one word, so
    'x-ray' cannot be heard as 'x' plus something."""
    return [w.replace("-", "") for w in name.split()]


def read_dict(path):
    prons = collections.defaultdict(list)
    with open(path, encoding="utf-8", errors="replace") as f:
        for line in f:
            parts = line.split()
            if len(parts) >= 2:
                prons[re.sub(r"\(\d+\)$", "", parts[0])].append(" ".join(parts[1:]))
    return prons


def write_dict(names, path):
    """A dictionary of just the names' words. A word the model's dictionary
    lacks ('yoyo', 'yumyum') is made from its hyphenated parts."""
    cmu = read_dict(DICT)
    out = {}
    for name in names:
        for word, token in zip(name.split(), tokens(name)):
            if token in out:
                continue
            prons = cmu.get(word) or cmu.get(token)
            if not prons:
                parts = word.split("-")
                if not all(cmu.get(p) for p in parts):
                    raise SystemExit(f"intelligibility: no pronunciation for {word!r}")
                prons = [" ".join(cmu[p][0] for p in parts)]
            out[token] = prons
    with open(path, "w", encoding="utf-8") as f:
        for token, prons in sorted(out.items()):
            for i, p in enumerate(prons):
                f.write(f"{token}{'' if i == 0 else f'({i + 1})'} {p}\n")


def write_grammar(names, path):
    alternatives = " | ".join(" ".join(tokens(n)) for n in sorted(names))
    with open(path, "w", encoding="utf-8") as f:
        f.write("#JSGF V1.0;\ngrammar names;\npublic <name> = " + alternatives + ";\n")


def find_clip(audio, clip_id):
    for ext in EXTENSIONS:
        p = os.path.join(audio, clip_id + ext)
        if os.path.exists(p):
            return p
    return None


def to_16k(src, dst):
    """Any clip the app ships -> a 16 kHz mono 16-bit WAV, the recogniser's input."""
    wav = src
    if src.endswith(".ogg"):
        wav = dst + ".dec.wav"
        subprocess.run(["oggdec", "--quiet", "-o", wav, src], check=True, stderr=subprocess.DEVNULL)
    subprocess.run(["sox", wav, "-r", "16000", "-c", "1", "-b", "16", "-e", "signed-integer", dst],
                   check=True, stderr=subprocess.DEVNULL)
    if wav != src:
        os.unlink(wav)


def recognise(wavs, names, work, tag, jobs):
    """wavs: {key: 16 kHz WAV}; returns {key: the name heard, or what was heard}."""
    grammar = os.path.join(work, tag + ".gram")
    dictionary = os.path.join(work, tag + ".dict")
    write_grammar(names, grammar)
    write_dict(names, dictionary)
    by_token = {" ".join(tokens(n)): n for n in names}

    def one(key):
        # The recogniser as it listens to a stream: it finds the speech in
        # the clip itself, so a clip is judged with its own lead-in and tail.
        proc = subprocess.run(
            ["pocketsphinx_continuous", "-infile", wavs[key], "-hmm", HMM, "-dict", dictionary,
             "-jsgf", grammar, "-logfn", os.devnull],
            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        if proc.returncode != 0:
            raise SystemExit(f"intelligibility: pocketsphinx_continuous failed on {wavs[key]}: "
                             + proc.stderr.strip()[-300:])
        said = " ".join(line.strip() for line in proc.stdout.splitlines() if line.strip())
        return key, by_token.get(said, said)

    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, jobs)) as pool:
        return dict(pool.map(one, wavs))


def report(title, clips, heard):
    per = collections.defaultdict(lambda: [0, 0])
    misses = []
    for clip_id, category, name in clips:
        ok = heard[clip_id] == name
        per[category][0] += ok
        per[category][1] += 1
        if not ok:
            misses.append((clip_id, name, heard[clip_id]))
    right = sum(r for r, _ in per.values())
    print(f"{title}: {right}/{len(clips)} ({100.0 * right / len(clips):.1f} %)")
    for category, (r, n) in sorted(per.items()):
        print(f"  {category:<13} {r:>3}/{n:<3} ({100.0 * r / n:.1f} %)")
    for clip_id, name, got in misses:
        print(f"  miss {clip_id:<24} {name!r} heard as {got or '(nothing)'!r}")
    return right / len(clips)


def report_runs(title, clips, runs):
    """The spread of several runs: each run's score, the lowest and highest
    per category, and every clip missed in any run. Returns the worst share."""
    scores = [sum(heard[c] == name for c, _, name in clips) for heard in runs]
    print(f"{title}, {len(runs)} runs: " + " ".join(str(r) for r in scores) + f" of {len(clips)}; "
          f"from {min(scores)} ({100.0 * min(scores) / len(clips):.1f} %) to {max(scores)} "
          f"({100.0 * max(scores) / len(clips):.1f} %)")
    categories = sorted({category for _, category, _ in clips})
    for category in categories:
        own = [(c, name) for c, cat, name in clips if cat == category]
        got = [sum(heard[c] == name for c, name in own) for heard in runs]
        print(f"  {category:<13} {min(got):>3}-{max(got):<3} of {len(own):<3} "
              f"({100.0 * min(got) / len(own):.1f}-{100.0 * max(got) / len(own):.1f} %)")
    for c, _, name in clips:
        wrong = collections.Counter(heard[c] or "(nothing)" for heard in runs if heard[c] != name)
        if wrong:
            said = ", ".join(f"{w!r} {n}x" for w, n in wrong.most_common())
            print(f"  miss {c:<24} {name!r} in {sum(wrong.values())} of {len(runs)} runs: heard as {said}")
    return min(scores) / len(clips)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--audio", default=DEFAULT_AUDIO, help="the voices folder (default content/audio/voices)")
    ap.add_argument("--manifest", default=DEFAULT_MANIFEST)
    ap.add_argument("--per-category", action="store_true", help="also score each category among its own names")
    ap.add_argument("--jobs", type=int, default=min(os.cpu_count() or 2, 4))
    ap.add_argument("--runs", type=int, default=1, help="score the clips this many times and report the spread")
    ap.add_argument("--min", type=float, help="exit 1 when the share among all names (the worst run's) "
                    "is below this (0-1)")
    args = ap.parse_args()

    for tool in ("pocketsphinx_continuous", "sox"):
        if not shutil.which(tool):
            print(f"intelligibility: {tool} not found (apt-get install pocketsphinx pocketsphinx-en-us sox)",
                  file=sys.stderr)
            return 2
    if not os.path.isdir(HMM):
        print("intelligibility: no en-us model (apt-get install pocketsphinx-en-us)", file=sys.stderr)
        return 2

    clips = name_clips(args.manifest)
    paths = {}
    for clip_id, _, _ in clips:
        p = find_clip(args.audio, clip_id)
        if not p:
            print(f"intelligibility: no clip for {clip_id} under {args.audio}", file=sys.stderr)
            return 2
        paths[clip_id] = p

    work = tempfile.mkdtemp(prefix="intelligibility-")
    try:
        wavs = {clip_id: os.path.join(work, "u%03d.wav" % i) for i, (clip_id, _, _) in enumerate(clips)}
        names = sorted({name for _, _, name in clips})
        runs = []
        for _ in range(max(1, args.runs)):
            # Made again each run: sox dithers the 16 kHz copy afresh, which
            # is all a run changes, and is enough to tip a borderline clip.
            with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
                list(pool.map(lambda c: to_16k(paths[c], wavs[c]), wavs))
            runs.append(recognise(wavs, names, work, "all", args.jobs))
        title = f"{len(names)} names, {args.audio}"
        if len(runs) == 1:
            share = report(title, clips, runs[0])
        else:
            share = report_runs(title, clips, runs)
        if args.per_category:
            by_cat = collections.defaultdict(list)
            for c in clips:
                by_cat[c[1]].append(c[0])
            heard = {}
            for category, ids in sorted(by_cat.items()):
                own = sorted({name for clip_id, _, name in clips if clip_id in ids})
                heard.update(recognise({c: wavs[c] for c in ids}, own, work, re.sub(r"\W", "_", category),
                                       args.jobs))
            print()
            report("each category among its own names", clips, heard)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return 1 if args.min is not None and share < args.min else 0


if __name__ == "__main__":
    sys.exit(main())
