#!/usr/bin/env python3
"""Steps a lesson at every moment from its last drop to past its explanation clip.

For a letter, a number with an addition, the number 1 and a word, one headless run per moment (a
step every SPACING seconds): the lesson is spelled, a step is tapped that long after the last drop
(next for the letter A, restart for the others), and the lesson built then is spelled by drag. Each run must leave a lesson that
can be finished: the second spelling completes, its clip comes, and the item's learning is logged
once, after the second spelling (nothing of the old item lands in the new one).

Usage: step_scan.py APP CONTENT [SPACING] [ITEM...]   exits 1 and lists every moment that failed.
"""
import concurrent.futures
import pathlib
import subprocess
import sys
import tempfile

OPEN = """until scene-active {scene} timeout 15
until no-object SplashSkip timeout 20
until input-open timeout 5
"""

# item -> (push message, scene, what to wait for before dragging, the drags that spell it, the
# clip, how long after the last drop to step, the step control, the drags after the step)
NUMBER_7 = [("NumberRow/7", "NumberRow/Blank_7", "until event evnt_dragging_completed timeout 3\n"
             "until object NumberRow/plus timeout 6\nwait 3\n"),
            ("NumberRow/1", "NumberRow/Blank_1", "wait 0.6\n"),
            ("NumberRow/plus", "NumberRow/Blank_plus", "wait 0.6\n"),
            ("NumberRow/6", "NumberRow/Blank_6", "")]
ITEMS = {
    "letter": ('{"category":"1","content":"A"}', "PlayScreenAlphabet", "wait 5\n",
               [("A", "Blank_A", "wait 0.3\n"), ("Apple", "Blank_Apple", "wait 0.3\n"),
                ("Ant", "Blank_Ant", "")], "B(Clone)/Canvas", 7.0, "NextButton",
               [("B", "Blank_B", "wait 0.3\n"), ("Ball", "Blank_Ball", "wait 0.3\n"),
                ("Bee", "Blank_Bee", "")]),
    "number_7": ('{"category":"0","content":"7"}', "PlayScreenNumbers",
                 "until object NumberRow/Blank_7 timeout 8\nwait 1.5\n", NUMBER_7,
                 "7(Clone)/Canvas", 9.0, "RestartButton", NUMBER_7),
    "number_1": ('{"category":"0","content":"1"}', "PlayScreenNumbers",
                 "until object NumberRow/Blank_1 timeout 8\nwait 1.5\n",
                 [("NumberRow/1", "NumberRow/Blank_1", "")], "1(Clone)/Canvas", 7.0,
                 "RestartButton", [("NumberRow/1", "NumberRow/Blank_1", "")]),
    "word": ('{"category":"3","content":"Cat"}', "PlayScreen", "until object Blank_2 timeout 8\n"
             "wait 1\n", [("C", "Blank_0", "wait 0.5\n"), ("A", "Blank_1", "wait 0.5\n"),
                          ("T", "Blank_2", "")], "CAT(Clone)/Canvas", 7.0, "RestartButton",
             [("C", "Blank_0", "wait 0.5\n"), ("A", "Blank_1", "wait 0.5\n"),
              ("T", "Blank_2", "")]),
}


def script(item: str, delay: float) -> str:
    _, scene, ready, drags, clip, _, control, again = ITEMS[item]

    def spell(moves):
        return "".join(f"drag {a} to {b} frames 20\n{after}" for a, b, after in moves)

    return (OPEN.format(scene=scene) + ready + spell(drags) +
            "until event evnt_dragging_completed timeout 3\n" + f"wait {delay:.2f}\n" +
            f"tap {control}\nwait 1.5\nuntil input-open timeout 4\n" + ready + spell(again) +
            f"until object {clip} timeout 15\nwait 12\n")


def run(app: str, content: str, folder: pathlib.Path, item: str, delay: float):
    path = folder / f"{item}_{delay:.2f}.wws"
    path.write_text(script(item, delay))
    push = ITEMS[item][0]
    p = subprocess.run([app, "--headless", "--script", str(path), "--content", content, "--push",
                        push], capture_output=True, text=True, timeout=300)
    lines = p.stdout.splitlines()
    if p.returncode != 0:
        return f"{item} step {delay:.2f} s after the last drop: " + p.stderr.strip()[-300:]
    done = [i for i, l in enumerate(lines) if "event evnt_dragging_completed" in l]
    learned = [i for i, l in enumerate(lines) if "event evnt_learning_completed" in l]
    if len(done) < 2:
        return f"{item} step {delay:.2f} s: the rebuilt lesson was not completed"
    if len(learned) != 1 or learned[0] < done[1]:
        return (f"{item} step {delay:.2f} s: learning logged {len(learned)} time(s), "
                "not once after the second spelling")
    return None


def main() -> int:
    app, content = sys.argv[1], sys.argv[2]
    spacing = float(sys.argv[3]) if len(sys.argv) > 3 else 0.05
    items = sys.argv[4:] or list(ITEMS)
    failures = []
    count = 0
    with tempfile.TemporaryDirectory() as tmp, \
            concurrent.futures.ThreadPoolExecutor(max_workers=2) as pool:
        jobs = []
        for item in items:
            steps = int(ITEMS[item][5] / spacing) + 1
            for k in range(steps):
                jobs.append(pool.submit(run, app, content, pathlib.Path(tmp), item, k * spacing))
        for job in jobs:
            count += 1
            if (failure := job.result()):
                failures.append(failure)
    for f in sorted(failures):
        print(f)
    print(f"{count - len(failures)} passed, {len(failures)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
