#!/usr/bin/env python3
"""Synthesises every line of content/voices.json to OUT/<id>.ogg.

Output: mono 22050 Hz Ogg Vorbis (OUT/<id>.wav, 16-bit PCM, where oggenc is
not installed or with --wav). Each line starts and ends with the same 50 ms
of quiet; nothing of its first or last sound is cut. Every line is as loud
as the others (the same integrated loudness, see levels.py), and no sample
goes above PEAK_DB. The app finds a line as
the clip path "voices/<id>" under its audio folder and decodes it when it is
first played.

Engines, best first:
  festival  Debian's festival with the festvox-us-slt-hts voice: the most
            natural voice we can ship offline. Spoken slower and a half tone
            higher than its default, as one speaks to a small child, with a
            little more presence so consonants carry on a tablet's speaker.
  espeak    espeak-ng, a female variant at a slow rate. Robotic but always
            there; used when festival or the voice is not installed.
"--engine auto" (the default) takes festival when it is installed.

Caching: each line's output is stamped in OUT/.index.json with a hash of
(text, voice, tool version), so a rerun only makes the lines whose text or
voice changed. Lines are cut into sentences and the sentences are cached in
OUT/.cache/ by the same kind of hash: a spelled word is mostly single
letters, which are then synthesised once for the whole manifest. The
sentence cache is OUT/.cache unless --cache names another folder.

Exit status: 0 when every line was made; 1 when the manifest is invalid or
some line failed (the others are still made, the failures are named).

Usage: generate.py --out DIR [--manifest FILE] [--jobs N] [--cache DIR]
                   [--engine auto|festival|espeak] [--force]
"""

import argparse
import array
import concurrent.futures
import hashlib
import json
import math
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import wave

from levels import loudness, read_wav

# Bump when the processing below changes in a way that changes the sound, so
# every cached line is made again.
TOOL_VERSION = "voices-9"

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_MANIFEST = os.path.normpath(os.path.join(HERE, "..", "..", "content", "voices.json"))

RATE = 22050
SLT_VOICE = "cmu_us_slt_arctic_hts"
SLT_DIR = "/usr/share/festival/voices/us/" + SLT_VOICE
# hts_engine options: -r speaking speed (1 = the voice's own), -fm extra
# pitch in half tones. At 0.75 a short word keeps its consonants (checked
# with tools/voices/intelligibility.py: faster, the short names such as
# "egg" and "pig" blur into their neighbours).
SLT_PARAMS = {"-r": 0.75, "-fm": 1.0}
ESPEAK_ARGS = ["-v", "en-us+f3", "-s", "135", "-p", "58", "-g", "3"]

# Silence between sentences, measured from the end of one sentence's sound to
# the start of the next. A spelled word ("A. P. P. L. E.") gets the shorter
# gap between its letters so it keeps a rhythm.
GAP_LETTERS = 0.20
GAP_SENTENCES = 0.32

# Every line starts and ends with the same short stretch of quiet, so no line
# starts abruptly and none keeps the engine's long pauses.
EDGE = 0.05  # seconds before the first and after the last sound
FADE = 0.01  # seconds of fade at the very ends, inside EDGE: no click
# Every line is levelled to the same loudness (tools/voices/levels.py says
# how it is measured), not to its peak: one loud burst would otherwise set a
# whole line's volume. No sample goes above PEAK_DB, which leaves headroom
# for the mixer and for the Vorbis encoder's overshoot (about 1.5 dB).
LOUDNESS = -20.0  # LUFS
PEAK_DB = -3.0  # dBFS
LIMIT_ATTACK = 3.0  # dB per ms: how fast the gain falls ahead of a burst
LIMIT_RELEASE = 0.1  # dB per ms: how fast it comes back after one
LEVEL_TRIES = 6  # at most this many tries at the loudness of a line with bursts
LEVEL_CLOSE = 0.1  # dB: near enough
# sox effects on every line before it is levelled: a gentle lift above
# 2.5 kHz, where the consonants are; the voice is otherwise a little dull.
# The 10 dB of headroom first keeps the engine's loudest bursts from
# clipping inside sox; the levelling sets the final volume anyway.
LINE_EFFECTS = ["gain", "-10", "treble", "+5", "2500"]
# Vorbis quality (oggenc -q): speech stays clear at a tenth of the WAV's size.
VORBIS_QUALITY = "2"

# Finding where a sentence's sound starts and ends. Quiet onsets and releases
# (the /g/ of "goat", its final /t/ after the closure, a trailing "f" or "s")
# can be a hundred times quieter than the vowel, so the edge is not judged
# against the peak but against the engine's own background hiss: a window
# counts as sound when it stands clearly above the quietest stretch of the
# sentence. The search looks at the whole sentence, so a release that
# follows a silent closure is still found.
WINDOW = 0.005  # seconds per envelope window
NOISE_SPAN = 0.05  # the quietest stretch this long is the background
NOISE_RATIO = 3.0  # sound is this many times louder than the background
SOUND_FLOOR = 1e-4  # of full scale: below this nothing is sound, even in digital silence
LEAD_END = 10 ** (-30 / 20)  # the lead-in ends at the first window within 30 dB of the loudest

ID_RE = re.compile(r"^[A-Za-z0-9_]+(/[A-Za-z0-9_]+)*$")
SENTENCE_RE = re.compile(r"(?<=[.!?])\s+")
LETTER_CHUNK_RE = re.compile(r"^[A-Za-z][.!?]?$")
# A few short names, said on their own, come out of festival with a final
# consonant so soft that a listener takes them for another name ("egg" is
# heard as "ant", "pig" as "pen", "corn" as "car": tools/voices/intelligibility.py
# finds them). Giving that consonant a syllable of its own makes the voice
# release it clearly; the vowel keeps its sound, a little shorter ("corn" is
# no longer drawn out over 0.6 s). Only where the word is a
# sentence by itself (a name, the word a spelled line ends on); in a longer
# sentence the words around it carry it. Syllables: ((phones) stress) in
# festival's US phone set.
FESTIVAL_NAMES = {
    "egg": "((eh) 1) ((g) 0)",
    "pig": "((p ih) 1) ((g) 0)",
    "corn": "((k ao r) 1) ((n) 0)",
}
LONE_WORD_RE = re.compile(r"^([A-Za-z]+)[.!?]?$")
# Both engines read a lone capital "A" as the article ("uh"). It is the
# letter wherever no noun can follow it: before punctuation or the end, or
# before the few words our lines put after a letter. Each engine swaps in a
# spelling it says as the letter's name.
LETTER_A = re.compile(r"\bA\b(?=\s*(?:[.,!?;:]|$)|\s+(?:is|for|to|as|says|and)\b)")


class ManifestError(Exception):
    pass


def log(msg):
    print(f"voices: {msg}", flush=True)


def sha(*parts):
    h = hashlib.sha256()
    for p in parts:
        h.update(p.encode("utf-8"))
        h.update(b"\0")
    return h.hexdigest()[:24]


def load_manifest(path):
    try:
        with open(path, encoding="utf-8") as f:
            doc = json.load(f)
    except OSError as e:
        raise ManifestError(f"{path}: cannot read: {e.strerror}")
    except json.JSONDecodeError as e:
        raise ManifestError(f"{path}:{e.lineno}:{e.colno}: invalid JSON: {e.msg}")
    if not isinstance(doc, dict) or not isinstance(doc.get("lines"), list):
        raise ManifestError(f'{path}: expected an object with a "lines" array')
    seen = {}
    lines = []
    for i, entry in enumerate(doc["lines"]):
        where = f"{path}: lines[{i}]"
        if not isinstance(entry, dict):
            raise ManifestError(f"{where}: expected an object")
        line_id, text = entry.get("id"), entry.get("text")
        if not isinstance(line_id, str) or not ID_RE.match(line_id):
            raise ManifestError(f'{where}: field "id" must be a path of letters, digits and _ (got {line_id!r})')
        if not isinstance(text, str) or not text.strip():
            raise ManifestError(f'{where} ("{line_id}"): field "text" must be non-empty text')
        if line_id in seen:
            raise ManifestError(f'{where}: id "{line_id}" already used by lines[{seen[line_id]}]')
        seen[line_id] = i
        lines.append((line_id, text.strip()))
    return lines


# ---------------------------------------------------------------- samples


def write_wav(path, samples, rate=RATE):
    tmp = path + ".tmp"
    data = array.array("h", samples)
    if sys.byteorder == "big":
        data.byteswap()
    with wave.open(tmp, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(data.tobytes())
    os.replace(tmp, path)


def _background(env, lo, hi, span):
    """The hiss in env[lo:hi]: the mean of its quietest `span` windows in a row."""
    total = sum(env[lo:lo + span])
    quietest = total
    for i in range(lo + span, hi):
        total += env[i] - env[i - span]
        quietest = min(quietest, total)
    return quietest / span


def sound_span(samples, rate):
    """(first, last + 1) sample of the sound in `samples`, or None for silence."""
    win = max(1, int(rate * WINDOW))
    env = [max((abs(v) for v in samples[i:i + win]), default=0) for i in range(0, len(samples), win)]
    if not env or max(env) == 0:
        return None
    span = max(1, min(len(env), int(NOISE_SPAN / WINDOW)))
    # The end is judged against the sentence's quietest stretch: a release
    # decays into the engine's tail, the quietest part of the sentence.
    floor = SOUND_FLOOR * 32768
    end_level = max(_background(env, 0, len(env), span) * NOISE_RATIO, floor)
    # The engine's lead-in hiss is louder than its tail, so the start is
    # judged against the lead-in itself: the windows before the first one
    # near the sentence's loudest. Too short a lead-in to tell falls back
    # to the end's background.
    lead = next(i for i, e in enumerate(env) if e >= max(env) * LEAD_END)
    start_level = end_level
    if lead >= span:
        start_level = max(start_level, _background(env, 0, lead, span) * NOISE_RATIO)
    first = next((i for i, e in enumerate(env) if e > start_level), None)
    last = next((i for i in range(len(env) - 1, -1, -1) if env[i] > end_level), None)
    if first is None or last is None:
        return None
    return first * win, min(len(samples), (last + 1) * win)


def cut_to_sound(samples, rate):
    """The sentence from EDGE before its first sound to EDGE after its last,
    in the engine's own signal (padded with silence where the engine left
    less), so nothing quiet at either end is lost. Empty for silence."""
    span = sound_span(samples, rate)
    if span is None:
        return array.array("h")
    edge = int(rate * EDGE)
    start, end = span[0] - edge, span[1] + edge
    out = array.array("h", bytes(2 * max(0, -start)))
    out.extend(samples[max(0, start):min(len(samples), end)])
    out.extend(array.array("h", bytes(2 * max(0, end - len(samples)))))
    return out


def limit_peaks(x, rate):
    """Turns down, in place, the short bursts of `x` (floats, full scale 1.0)
    that peak above PEAK_DB: a plosive's release can be 20 dB above the
    speech around it. The gain falls at most LIMIT_ATTACK dB per ms ahead of
    a burst, just far enough to keep it under the ceiling, and rises back at
    LIMIT_RELEASE dB per ms after it, so the rest of the line is untouched.
    Returns the largest cut in dB."""
    ceiling = 10 ** (PEAK_DB / 20)
    n = len(x)
    need = array.array("d", bytes(8 * n))  # the cut each sample needs, in dB
    worst = 0.0
    for i, v in enumerate(x):
        if abs(v) > ceiling:
            need[i] = 20 * math.log10(abs(v) / ceiling)
            worst = max(worst, need[i])
    if not worst:
        return 0.0
    attack, release = LIMIT_ATTACK * 1000 / rate, LIMIT_RELEASE * 1000 / rate  # dB per sample
    after = array.array("d", need)
    run = 0.0
    for i in range(n):
        run = max(need[i], run - release)
        after[i] = run
    run = 0.0
    for i in range(n - 1, -1, -1):
        run = max(need[i], run - attack)
        cut = max(run, after[i])
        if cut > 0:
            x[i] *= 10 ** (-cut / 20)
    return worst


def level_line(x, rate):
    """The finished line as 16-bit samples from `x` (floats, full scale 1.0):
    brought to LOUDNESS, its bursts kept under PEAK_DB, FADE at both ends."""
    measured = loudness(x, rate)
    gain_db = LOUDNESS - measured if math.isfinite(measured) else 0.0
    # Turning a burst down takes a little of the line's loudness with it:
    # make that up (the burst stays under the ceiling all the same).
    for tries in range(LEVEL_TRIES, 0, -1):
        gain = 10 ** (gain_db / 20)
        y = array.array("d", (v * gain for v in x))
        if not limit_peaks(y, rate):
            break
        short = LOUDNESS - loudness(y, rate)
        if abs(short) < LEVEL_CLOSE or tries == 1:
            break
        gain_db += short
    fade, n = int(rate * FADE), len(y)
    for i in range(min(fade, n // 2)):
        y[i] *= i / fade
        y[n - 1 - i] *= i / fade
    return array.array("h", (max(-32768, min(32767, int(round(v * 32768)))) for v in y))


# ---------------------------------------------------------------- engines


class Festival:
    name = "festival"

    def __init__(self):
        self.voice = f"festival/{SLT_VOICE}/" + "/".join(f"{k[1:]}{v}" for k, v in SLT_PARAMS.items())

    @staticmethod
    def available():
        return shutil.which("festival") is not None and os.path.isdir(SLT_DIR)

    @staticmethod
    def spoken(chunk):
        return LETTER_A.sub("Ay", chunk)

    @staticmethod
    def pronunciation(chunk):
        """The syllables to say a lone name with, or None for the lexicon's own."""
        m = LONE_WORD_RE.match(chunk)
        return FESTIVAL_NAMES.get(m.group(1).lower()) if m else None

    def recipe(self, chunk):
        """Everything that decides how a sentence sounds, for the caches."""
        pron = self.pronunciation(chunk)
        return self.spoken(chunk) + (f"\0{pron}" if pron else "")

    @staticmethod
    def _quote(text):
        return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'

    def synth_batch(self, items, workdir):
        """items: [(chunk text, wav path)]; returns the paths that were made."""
        script = [
            f"({'voice_' + SLT_VOICE})",
            "(set! hts_engine_params (append hts_engine_params (list "
            + " ".join(f"'(\"{k}\" {v})" for k, v in SLT_PARAMS.items()) + ")))",
            "(define (wagon-say text file)"
            " (let ((u (utt.synth (eval (list 'Utterance 'Text text)))))"
            f" (utt.wave.resample u {RATE}) (utt.save.wave u file 'riff)))",
            # Says a sentence with `word` pronounced as `syllables`, then
            # puts back the lexicon's own entry for the sentences after it.
            "(define (wagon-say-as text word syllables file)"
            " (let ((own (lex.lookup word nil)))"
            " (lex.add.entry (list word nil syllables)) (wagon-say text file) (lex.add.entry own)))",
        ]
        for text, path in items:
            pron = self.pronunciation(text)
            if pron:
                word = LONE_WORD_RE.match(text).group(1).lower()
                script.append(f"(wagon-say-as {self._quote(self.spoken(text))} {self._quote(word)} '({pron})"
                              f" {self._quote(path)})")
            else:
                script.append(f"(wagon-say {self._quote(self.spoken(text))} {self._quote(path)})")
        fd, script_path = tempfile.mkstemp(suffix=".scm", dir=workdir)
        with os.fdopen(fd, "w", encoding="utf-8") as f:
            f.write("\n".join(script) + "\n")
        proc = subprocess.run(["festival", "-b", script_path], stdout=subprocess.PIPE,
                              stderr=subprocess.STDOUT, text=True)
        os.unlink(script_path)
        made = [p for _, p in items if os.path.exists(p)]
        if proc.returncode != 0 and len(made) < len(items):
            tail = proc.stdout.strip().splitlines()[-3:]
            log("festival stopped early: " + " | ".join(tail))
        return made


class Espeak:
    name = "espeak"

    def __init__(self):
        self.voice = "espeak-ng/" + " ".join(ESPEAK_ARGS)

    @staticmethod
    def available():
        return shutil.which("espeak-ng") is not None

    @staticmethod
    def spoken(chunk):
        return LETTER_A.sub("Eh", chunk)

    def recipe(self, chunk):
        return self.spoken(chunk)

    def synth_batch(self, items, workdir):
        made = []
        for text, path in items:
            proc = subprocess.run(["espeak-ng", *ESPEAK_ARGS, "-w", path, self.spoken(text)],
                                  stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
            if proc.returncode == 0 and os.path.exists(path):
                made.append(path)
            else:
                log(f"espeak-ng failed on {text!r}: {proc.stderr.strip()}")
        return made


def pick_engine(name):
    if name in ("auto", "festival") and Festival.available():
        return Festival()
    if name == "festival":
        raise SystemExit("voices: festival or the festvox-us-slt-hts voice is not installed "
                         "(apt-get install festival festvox-us-slt-hts)")
    if Espeak.available():
        return Espeak()
    raise SystemExit("voices: no speech engine found (apt-get install festival festvox-us-slt-hts, or espeak-ng)")


# ---------------------------------------------------------------- build


def chunks_of(text):
    return [c for c in SENTENCE_RE.split(text) if c]


def to_rate(samples, rate):
    """Plain linear resampling; only used if an engine ignores our rate."""
    if rate == RATE:
        return samples
    n = int(len(samples) * RATE / rate)
    out = array.array("h", bytes(2 * n))
    step = rate / RATE
    for i in range(n):
        x = i * step
        j = int(x)
        a = samples[j] if j < len(samples) else 0
        b = samples[j + 1] if j + 1 < len(samples) else a
        out[i] = int(a + (b - a) * (x - j))
    return out


def make_chunks(engine, todo, cache_dir, jobs):
    """todo: {key: text}. Synthesises, cuts to its sound and caches each chunk; returns failed keys."""
    if not todo:
        return set()
    work = tempfile.mkdtemp(prefix="voices-")
    try:
        keys = sorted(todo, key=lambda k: -len(todo[k]))  # long ones first balances the batches
        # Several batches per worker, so a worker with short sentences takes
        # more of them; festival's start-up (~0.3 s) is paid once per batch.
        n_batches = max(1, min(len(keys), jobs * 6))
        batches = [keys[i::n_batches] for i in range(n_batches)]

        def run(batch):
            items = [(todo[k], os.path.join(work, k + ".wav")) for k in batch]
            made = set(engine.synth_batch(items, work))
            if len(made) < len(items) and len(items) > 1:
                # One bad sentence stops festival's whole batch: retry the
                # rest one by one so only the culprit is lost.
                for item in items:
                    if item[1] not in made:
                        made.update(engine.synth_batch([item], work))
            failed = set()
            for k, (_, path) in zip(batch, items):
                if path not in made:
                    failed.add(k)
                    continue
                try:
                    rate, s = read_wav(path)
                    write_wav(os.path.join(cache_dir, k + ".wav"), cut_to_sound(to_rate(s, rate), RATE))
                except (OSError, ValueError, wave.Error) as e:
                    log(f"bad engine output for {todo[k]!r}: {e}")
                    failed.add(k)
            return failed

        failed = set()
        with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
            for f in pool.map(run, batches):
                failed |= f
        return failed
    finally:
        shutil.rmtree(work, ignore_errors=True)


CLIP_EXTS = (".ogg", ".wav")


def remove_clip(base):
    for ext in CLIP_EXTS:
        try:
            os.unlink(base + ext)
        except OSError:
            pass


def encode_vorbis(wav, ogg):
    """wav -> ogg at VORBIS_QUALITY; the Ogg stream keeps the exact sample count."""
    tmp = ogg + ".tmp"
    proc = subprocess.run(["oggenc", "-Q", "-q", VORBIS_QUALITY, "-o", tmp, wav],
                          stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    if proc.returncode != 0:
        raise OSError(f"oggenc failed: {proc.stderr.strip()}")
    os.replace(tmp, ogg)


def assemble(chunk_paths, chunk_texts, out_base, ext, use_sox):
    """Joins the sentences into the line OUT/<id><ext> (.wav or .ogg)."""
    parts = array.array("h")
    for i, path in enumerate(chunk_paths):
        if i:
            letters = LETTER_CHUNK_RE.match(chunk_texts[i - 1]) and LETTER_CHUNK_RE.match(chunk_texts[i])
            # Each sentence brings EDGE of quiet at both ends already.
            gap = (GAP_LETTERS if letters else GAP_SENTENCES) - 2 * EDGE
            parts.extend(array.array("h", bytes(2 * max(0, int(RATE * gap)))))
        parts.extend(read_wav(path)[1])
    os.makedirs(os.path.dirname(out_base), exist_ok=True)
    levelled = out_base + ".line.wav"
    try:
        if use_sox:
            raw = out_base + ".raw.wav"
            write_wav(raw, parts)
            # The sentences are cut to their sound already: sox only shapes
            # the line's tone, so it cannot touch a quiet onset or release.
            cmd = ["sox", raw, "-t", "raw", "-L", "-e", "floating-point", "-b", "32", "-r", str(RATE), "-c", "1",
                   "-", *LINE_EFFECTS]
            proc = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
            os.unlink(raw)
            if proc.returncode != 0:
                raise OSError(f"sox failed: {proc.stderr.decode(errors='replace').strip()}")
            shaped = array.array("f")
            shaped.frombytes(proc.stdout)
            if sys.byteorder == "big":
                shaped.byteswap()
        else:
            shaped = array.array("d", (v / 32768 for v in parts))
        write_wav(levelled, level_line(shaped, RATE))
        remove_clip(out_base)
        if ext == ".ogg":
            encode_vorbis(levelled, out_base + ext)
        else:
            os.replace(levelled, out_base + ext)
    finally:
        if os.path.exists(levelled):
            os.unlink(levelled)


def build_line(job, ext, use_sox):
    """(line id, error or None) for job = (line id, sentence clips, sentence texts, output base)."""
    lid, paths, texts, out_base = job
    try:
        assemble(paths, texts, out_base, ext, use_sox)
    except (OSError, ValueError, wave.Error) as e:
        return lid, str(e)
    return lid, None


def load_index(path):
    try:
        with open(path, encoding="utf-8") as f:
            data = json.load(f)
        return data if isinstance(data, dict) else {}
    except (OSError, ValueError):
        return {}


def save_index(path, index):
    tmp = path + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        json.dump(index, f, indent=0, sort_keys=True)
    os.replace(tmp, path)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--out", required=True, help="folder for <id>.ogg")
    ap.add_argument("--manifest", default=DEFAULT_MANIFEST)
    ap.add_argument("--jobs", type=int, default=min(os.cpu_count() or 2, 4))
    ap.add_argument("--engine", choices=["auto", "festival", "espeak"], default="auto")
    ap.add_argument("--cache", help="folder for the sentence cache (default OUT/.cache); "
                    "keep it outside OUT when OUT is shipped as it is")
    ap.add_argument("--force", action="store_true", help="ignore the cache")
    ap.add_argument("--wav", action="store_true", help="write 16-bit WAV instead of Ogg Vorbis")
    args = ap.parse_args()

    try:
        lines = load_manifest(args.manifest)
    except ManifestError as e:
        print(f"voices: {e}", file=sys.stderr)
        return 1
    engine = pick_engine(args.engine)
    use_sox = shutil.which("sox") is not None
    ext = ".wav" if args.wav or not shutil.which("oggenc") else ".ogg"
    started = time.monotonic()

    out = os.path.abspath(args.out)
    cache_dir = os.path.abspath(args.cache) if args.cache else os.path.join(out, ".cache")
    os.makedirs(cache_dir, exist_ok=True)
    os.makedirs(out, exist_ok=True)
    index_path = os.path.join(out, ".index.json")
    old_index = {} if args.force else load_index(index_path)

    fmt = ext if ext == ".wav" else f"{ext}/q{VORBIS_QUALITY}"
    line_keys = {lid: sha(TOOL_VERSION, engine.voice, str(use_sox), fmt, *map(engine.recipe, chunks_of(text)))
                 for lid, text in lines}
    texts = dict(lines)
    todo = [lid for lid, _ in lines
            if old_index.get(lid) != line_keys[lid] or not os.path.exists(os.path.join(out, lid + ext))]

    # Lines no longer in the manifest leave no stale clip behind.
    for lid in set(old_index) - set(texts):
        remove_clip(os.path.join(out, lid))
    index = {lid: k for lid, k in old_index.items() if lid in texts and lid not in todo}
    save_index(index_path, index)

    log(f"{engine.name} ({engine.voice}), {len(lines)} lines, {len(todo)} to make, {args.jobs} workers"
        + ("" if use_sox else "; sox not found: no treble lift")
        + ("; oggenc not found: writing WAV" if ext == ".wav" and not args.wav else ""))

    chunk_key = {}
    need = {}
    for lid in todo:
        for c in chunks_of(texts[lid]):
            k = sha(TOOL_VERSION, engine.voice, engine.recipe(c))
            chunk_key[(lid, c)] = k
            if args.force or not os.path.exists(os.path.join(cache_dir, k + ".wav")):
                need[k] = c
    failed_chunks = make_chunks(engine, need, cache_dir, args.jobs)

    failures = []
    jobs = []
    for lid in todo:
        cs = chunks_of(texts[lid])
        keys = [chunk_key[(lid, c)] for c in cs]
        if any(k in failed_chunks for k in keys):
            failures.append((lid, "speech engine failed"))
        else:
            jobs.append((lid, [os.path.join(cache_dir, k + ".wav") for k in keys], cs, os.path.join(out, lid)))
    # Levelling measures every sample in Python: worker processes, not threads.
    with concurrent.futures.ProcessPoolExecutor(max_workers=args.jobs) as pool:
        for lid, err in pool.map(build_line, jobs, [ext] * len(jobs), [use_sox] * len(jobs), chunksize=4):
            if err:
                failures.append((lid, err))
            else:
                index[lid] = line_keys[lid]
    save_index(index_path, index)

    # Sentences that no line uses any more would pile up after every edit.
    live = {sha(TOOL_VERSION, engine.voice, engine.recipe(c)) + ".wav" for _, text in lines for c in chunks_of(text)}
    for name in os.listdir(cache_dir):
        if name not in live:
            try:
                os.unlink(os.path.join(cache_dir, name))
            except OSError:
                pass

    log(f"made {len(todo) - len(failures)} lines ({len(need)} new sentences) in {time.monotonic() - started:.1f} s")
    for lid, err in failures:
        print(f'voices: {args.manifest}: line "{lid}" ({texts[lid]!r}): {err}', file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
