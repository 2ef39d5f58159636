#!/usr/bin/env python3
"""How loud every voice line is and how soon it starts speaking.

The generator levels each line with loudness() below, and this tool measures
the clips as they ship with the same function, so what it reports is what a
listener gets. A change here that changes the measure changes the clips:
bump TOOL_VERSION in generate.py with it, so every line is made again. Loudness is the integrated, gated loudness of broadcast
practice: the signal is K-weighted (a high-pass near 38 Hz and a +4 dB shelf
above about 1.7 kHz, which is how loud the ear finds speech), mean-square
energy is taken over 400 ms blocks every 100 ms, blocks quieter than -70 LUFS
are dropped, then blocks more than 10 LU below the mean of the rest. A line
shorter than one block is one block. The pauses of a long line therefore do
not make it count quieter.

A line starts speaking at its first 10 ms window whose RMS reaches
ONSET_DB; the engine's hiss is far below that, the quietest onsets (an /f/,
the voicing before a /b/) are above it.

Usage: levels.py [--audio DIR] [--manifest FILE] [--onset-max S] [--spread DB] [--jobs N]
Prints the start and the loudness of the lines: the median, the worst lines,
and the spread per kind of line (name, spell, explain, ...). Exit status 1 when
a line starts later than --onset-max or lies further than --spread from the
median loudness (if given), 2 when a clip is missing or cannot be read.
"""

import argparse
import array
import collections
import concurrent.futures
import io
import json
import math
import os
import statistics
import subprocess
import sys
import wave

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
DEFAULT_MANIFEST = os.path.join(ROOT, "content", "voices.json")
DEFAULT_AUDIO = os.path.join(ROOT, "content", "audio", "voices")

BLOCK = 0.4  # seconds per loudness block
HOP = 0.1  # seconds between block starts
ABSOLUTE_GATE = -70.0  # LUFS
RELATIVE_GATE = -10.0  # LU below the mean of the blocks over the absolute gate
ONSET_WINDOW = 0.01  # seconds
ONSET_DB = -55.0  # dBFS RMS of the first window that counts as speaking


def _biquad(b0, b1, b2, a0, a1, a2):
    return (b0 / a0, b1 / a0, b2 / a0, a1 / a0, a2 / a0)


def k_weighting(rate):
    """The two K-weighting stages at `rate` as normalised biquads
    (b0, b1, b2, a1, a2): the shelf, then the high-pass. Designed from
    their analogue prototypes by the bilinear transform, so they hold at
    any sample rate, not just at 48 kHz."""
    # Shelf: +4 dB above ~1.68 kHz.
    f0, gain_db, q = 1681.974450955533, 3.999843853973347, 0.7071752369554196
    k = math.tan(math.pi * f0 / rate)
    vh = 10 ** (gain_db / 20)
    vb = vh ** 0.4996667741545416
    a0 = 1 + k / q + k * k
    shelf = _biquad(vh + vb * k / q + k * k, 2 * (k * k - vh), vh - vb * k / q + k * k,
                    a0, 2 * (k * k - 1), 1 - k / q + k * k)
    # High-pass near 38 Hz.
    f0, q = 38.13547087602444, 0.5003270373238773
    k = math.tan(math.pi * f0 / rate)
    a0 = 1 + k / q + k * k
    # The standard leaves this stage's numerator as it is (unity gain well
    # above the corner), so only the denominator is normalised.
    highpass = (1.0, -2.0, 1.0, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0)
    return [shelf, highpass]


def _filter(x, coeffs):
    b0, b1, b2, a1, a2 = coeffs
    out = array.array("d", bytes(8 * len(x)))
    x1 = x2 = y1 = y2 = 0.0
    i = 0
    for v in x:
        y = b0 * v + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1, y2, y1 = x1, v, y1, y
        out[i] = y
        i += 1
    return out


def _to_db(mean_square):
    return -0.691 + 10 * math.log10(mean_square) if mean_square > 0 else -math.inf


def loudness(samples, rate):
    """Integrated loudness in LUFS of `samples` (floats, full scale 1.0);
    -inf for silence."""
    weighted = samples
    for stage in k_weighting(rate):
        weighted = _filter(weighted, stage)
    n = len(weighted)
    if not n:
        return -math.inf
    # Energy per hop-long piece, then 400 ms blocks as sums of four pieces.
    hop = max(1, int(round(rate * HOP)))
    per = max(1, int(round(BLOCK / HOP)))
    pieces = [math.fsum(v * v for v in weighted[i:i + hop]) for i in range(0, n, hop)]
    block_len = hop * per
    if n <= block_len:
        blocks = [math.fsum(pieces) / n]
    else:
        whole = n // hop  # complete pieces only: a ragged end is not a quiet block
        blocks = [math.fsum(pieces[i:i + per]) / block_len for i in range(0, whole - per + 1)]
    loud = [b for b in blocks if _to_db(b) > ABSOLUTE_GATE]
    if not loud:
        return -math.inf
    gate = _to_db(statistics.fmean(loud)) + RELATIVE_GATE
    kept = [b for b in loud if _to_db(b) > gate]
    return _to_db(statistics.fmean(kept))


def peak_db(samples):
    peak = max((abs(v) for v in samples), default=0.0)
    return 20 * math.log10(peak) if peak > 0 else -math.inf


def onset(samples, rate):
    """Seconds from the start to the first ONSET_WINDOW whose RMS reaches
    ONSET_DB, or None when no window does."""
    win = max(1, int(rate * ONSET_WINDOW))
    level = 10 ** (ONSET_DB / 20)
    for i in range(0, len(samples), win):
        seg = samples[i:i + win]
        if math.sqrt(math.fsum(v * v for v in seg) / len(seg)) >= level:
            return i / rate
    return None


def read_wav(src, name=None):
    """(rate, mono int16 samples) of a 16-bit WAV: a path or an open file (`name` for errors)."""
    with wave.open(src, "rb") as w:
        rate, ch, width, n = w.getframerate(), w.getnchannels(), w.getsampwidth(), w.getnframes()
        raw = w.readframes(n)
    if width != 2:
        raise ValueError(f"{name or src}: expected 16-bit samples, got {8 * width}-bit")
    s = array.array("h")
    s.frombytes(raw)
    if sys.byteorder == "big":
        s.byteswap()
    if ch > 1:
        s = array.array("h", s[::ch])
    return rate, s


def read_clip(path):
    """(rate, float samples) of a shipped clip: .ogg through oggdec, or a 16-bit WAV."""
    if path.endswith(".ogg"):
        proc = subprocess.run(["oggdec", "--quiet", "-o", "-", path], stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE)
        if proc.returncode != 0:
            raise OSError(f"oggdec failed on {path}: {proc.stderr.decode(errors='replace').strip()}")
        src = io.BytesIO(proc.stdout)
    else:
        src = path
    rate, s = read_wav(src, path)
    return rate, array.array("d", (v / 32768.0 for v in s))


def kind_of(line_id):
    """'words/APPLE/name' -> 'name'; 'feedback/right/3' -> 'feedback'; 'numbers/7/name' -> 'number name'."""
    parts = line_id.split("/")
    if parts[0] == "feedback":
        return "feedback"
    if parts[0] == "numbers":
        return "number " + parts[-1] if len(parts) == 3 else "number word"
    if parts[0] == "letters":
        return "letter " + ("word" if parts[-1].startswith("word") else parts[-1])
    return parts[-1]


def measure(path):
    rate, s = read_clip(path)
    return {"onset": onset(s, rate), "loudness": loudness(s, rate), "peak": peak_db(s),
            "length": len(s) / rate}


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--audio", default=DEFAULT_AUDIO, help="the voices folder (default content/audio/voices)")
    ap.add_argument("--manifest", default=DEFAULT_MANIFEST)
    ap.add_argument("--onset-max", type=float, help="exit 1 when a line starts speaking later than this (s)")
    ap.add_argument("--spread", type=float, help="exit 1 when a line is further than this from the median (dB)")
    ap.add_argument("--worst", type=int, default=8, help="how many of the worst lines to list")
    ap.add_argument("--jobs", type=int, default=min(os.cpu_count() or 2, 4))
    args = ap.parse_args()

    with open(args.manifest, encoding="utf-8") as f:
        ids = [entry["id"] for entry in json.load(f)["lines"]]
    paths = {}
    for line_id in ids:
        for ext in (".ogg", ".wav"):
            p = os.path.join(args.audio, line_id + ext)
            if os.path.exists(p):
                paths[line_id] = p
                break
        else:
            print(f"levels: no clip for {line_id} under {args.audio}", file=sys.stderr)
            return 2
    try:
        with concurrent.futures.ProcessPoolExecutor(max_workers=max(1, args.jobs)) as pool:
            got = dict(zip(ids, pool.map(measure, [paths[i] for i in ids], chunksize=8)))
    except (OSError, ValueError, wave.Error) as e:
        print(f"levels: {e}", file=sys.stderr)
        return 2

    silent = [i for i in ids if got[i]["onset"] is None or got[i]["loudness"] == -math.inf]
    for i in silent:
        print(f"levels: {i} is silent", file=sys.stderr)
    ids = [i for i in ids if i not in silent]
    onsets = sorted(got[i]["onset"] for i in ids)
    median_onset = statistics.median(onsets)
    median_loud = statistics.median(got[i]["loudness"] for i in ids)
    late = [i for i in ids if args.onset_max is not None and got[i]["onset"] > args.onset_max]
    off = [i for i in ids if args.spread is not None and abs(got[i]["loudness"] - median_loud) > args.spread]

    print(f"{len(ids)} lines, {args.audio}")
    print(f"start: median {median_onset:.3f} s, max {onsets[-1]:.3f} s, "
          f"{sum(o > 0.1 for o in onsets)} start later than 0.1 s")
    for i in sorted(ids, key=lambda i: -got[i]["onset"])[:args.worst]:
        print(f"  {got[i]['onset']:.3f} s  {i}")
    spread = [got[i]["loudness"] - median_loud for i in ids]
    print(f"loudness: median {median_loud:.1f} LUFS, from {min(spread):+.1f} to {max(spread):+.1f} dB, "
          f"{sum(abs(d) > 2 for d in spread)} further than 2 dB; peak up to {max(got[i]['peak'] for i in ids):.1f} dBFS")
    by_kind = collections.defaultdict(list)
    for i in ids:
        by_kind[kind_of(i)].append(got[i]["loudness"] - median_loud)
    for kind, ds in sorted(by_kind.items()):
        print(f"  {kind:<15} {len(ds):>4} lines  median {statistics.median(ds):+5.1f}  "
              f"from {min(ds):+5.1f} to {max(ds):+5.1f} dB")
    for i in sorted(ids, key=lambda i: -abs(got[i]["loudness"] - median_loud))[:args.worst]:
        print(f"  {got[i]['loudness'] - median_loud:+5.1f} dB  {i}  (peak {got[i]['peak']:.1f} dBFS)")
    for i in late:
        print(f"  late {i}: {got[i]['onset']:.3f} s")
    for i in off:
        print(f"  off {i}: {got[i]['loudness'] - median_loud:+.1f} dB")
    return 1 if late or off or silent else 0


if __name__ == "__main__":
    sys.exit(main())
