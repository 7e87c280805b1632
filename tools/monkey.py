#!/usr/bin/env python3
"""A seeded monkey: plays the game to each screen, then throws weighted random input at it.

Each screen is reached the way tests/e2e/scene-table.script reaches it (the script up to that screen's
first `until-scene`), so every screen the table walks is covered, on both roads, as screens are added.
Then come STEPS random steps (taps, drags, pinches, tilts, the back key, background and foreground, ad and
permission answers, waits), made from the seed, as a toddler would. Each run is one headless game under
the program given (the sanitizer build in CI) and is judged by what a parent would call broken:

  crash      the program died of a signal, or exited with a status other than 0
  sanitizer  AddressSanitizer, LeakSanitizer or UndefinedBehaviorSanitizer reported something
  hang       the run did not end within the time limit
  quiet      no input of the random part had any effect (no sound, scene change, file or platform call)

The first three fail the run (exit 1); quiet screens are counted and listed, since a screen can be quiet
by design (a dialog that only answers its buttons). Every failing run's script is kept in --keep so it
can be replayed with `build/frosting-fair --headless --script FILE`.

  python3 tools/monkey.py build-asan/frosting-fair --seeds 1 2 --steps 40        (CI)
  python3 tools/monkey.py build-asan/frosting-fair --seeds $(seq 1 100) --steps 400   (a long run)
"""
import argparse
import concurrent.futures
import json
import os
import random
import re
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TABLE = os.path.join(ROOT, "tests", "e2e", "scene-table.script")
SANITIZER_MARKS = ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:",
                   "SUMMARY: UndefinedBehaviorSanitizer")
# Events that show an input had an effect; log lines and analytics alone do not.
EFFECT_EVENTS = {"effect", "effect-stop", "scene", "music", "file", "platform", "permission", "ads", "photo"}

DESIGN_W, DESIGN_H = 640, 960


def point(rng):
    return f"{rng.randint(0, DESIGN_W)} {rng.randint(0, DESIGN_H)}"


# (weight, maker): each maker returns one or more script lines from the random generator.
STEP_MAKERS = [
    (30, lambda rng: [f"tap {point(rng)}"]),
    (20, lambda rng: [f"drag {point(rng)} to {point(rng)} {rng.choice(['0.2', '0.5', '1'])}"]),
    (5, lambda rng: [f"press {point(rng)}", f"move {point(rng)} 0.3", "release"]),
    (5, lambda rng: [f"pinch {point(rng)} {rng.choice(['0.5', '1.5', '2'])} {rng.randint(-90, 90)} 0.4"]),
    (8, lambda rng: [f"tilt {rng.uniform(-1, 1):.2f} {rng.uniform(-1, 1):.2f} {rng.uniform(-1, 0):.2f}"]),
    (4, lambda rng: ["back"]),
    (3, lambda rng: ["background", f"wait {rng.choice(['0.5', '3'])}", "foreground"]),
    (3, lambda rng: [f"ad {rng.choice(['loaded', 'failed', 'expanded', 'collapsed'])}"]),
    (3, lambda rng: [f"permission {rng.choice(['grant', 'deny'])}"]),
    (15, lambda rng: [f"wait {rng.choice(['0.1', '0.3', '1', '2'])}"]),
]


def screen_prefixes(table_path):
    """The lines leading to each screen: the table script up to that screen's first `until-scene`."""
    lines = open(table_path, encoding="utf-8").read().splitlines()
    prefixes = {}
    for i, line in enumerate(lines):
        match = re.match(r"\s*until-scene\s+(\S+)", line)
        if match and match.group(1) not in prefixes:
            prefixes[match.group(1)] = lines[: i + 1]
    return prefixes


def random_steps(rng, count):
    weights = [w for w, _ in STEP_MAKERS]
    steps = []
    while len(steps) < count:
        _, maker = rng.choices(STEP_MAKERS, weights=weights)[0]
        steps.extend(maker(rng))
    return steps


def events_after(log_path, start_time):
    events = []
    if not os.path.exists(log_path):
        return events
    for line in open(log_path, encoding="utf-8", errors="replace"):
        try:
            event = json.loads(line)
        except json.JSONDecodeError:
            continue
        if event.get("t", 0) > start_time:
            events.append(event)
    return events


def run_one(program, screen, prefix, seed, steps, timeout, work):
    rng = random.Random(f"{screen}/{seed}")
    name = f"{screen}-seed{seed}"
    folder = os.path.join(work, name)
    os.makedirs(folder, exist_ok=True)
    script = os.path.join(folder, "monkey.script")
    # The random part starts after a marker the log records (a resize to the size the run already has),
    # so its effects can be told from the prefix's.
    body = [absolute_include(line) for line in prefix] + ["# --- the monkey ---", MARKER]
    body += random_steps(rng, steps)
    with open(script, "w", encoding="utf-8") as f:
        f.write("\n".join(body) + "\n")
    log = os.path.join(folder, "events.jsonl")
    env = dict(os.environ, SDL_AUDIODRIVER="dummy")
    command = [program, "--headless", "--script", script, "--log", log, "--data", os.path.join(folder, "data"),
               "--seed", str(seed)]
    try:
        result = subprocess.run(command, capture_output=True, text=True, timeout=timeout, env=env, cwd=ROOT)
    except subprocess.TimeoutExpired:
        return name, "hang", script, ""
    output = result.stdout + result.stderr
    if any(mark in output for mark in SANITIZER_MARKS):
        return name, "sanitizer", script, output[-3000:]
    if result.returncode != 0:
        # A failing step of the prefix is the table's problem, not the monkey's finding; say so plainly.
        failed_step = [json.loads(l) for l in open(log, encoding="utf-8") if '"ev":"script"' in l] if os.path.exists(log) else []
        prefix_failure = [e for e in failed_step if e.get("line", 0) <= len(prefix)]
        kind = "prefix" if prefix_failure else "crash"
        return name, kind, script, output[-3000:]
    markers = [e.get("t", 0) for e in events_after(log, -1) if e.get("ev") == "size"]
    effects = [e for e in events_after(log, markers[0]) if e.get("ev") in EFFECT_EVENTS] if markers else []
    return name, ("ok" if effects else "quiet"), script, ""


MARKER = "size 640x960"


def absolute_include(line):
    """Includes and photos are relative to the including script; the monkey's scripts live elsewhere."""
    match = re.match(r"(\s*(?:include|photo)\s+)([^/\s].*)$", line)
    return match.group(1) + os.path.join(os.path.dirname(TABLE), match.group(2)) if match else line


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("program")
    parser.add_argument("--seeds", type=int, nargs="+", default=[1])
    parser.add_argument("--steps", type=int, default=40)
    parser.add_argument("--screens", nargs="*", help="only these screens (class names)")
    parser.add_argument("--timeout", type=float, default=300, help="seconds of real time per run")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    parser.add_argument("--keep", default=os.path.join(ROOT, "build", "monkey"), help="where failing runs stay")
    args = parser.parse_args()

    prefixes = screen_prefixes(TABLE)
    screens = [s for s in prefixes if not args.screens or s in args.screens]
    work = tempfile.mkdtemp(prefix="monkey-")
    results = []
    try:
        with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
            futures = [pool.submit(run_one, os.path.abspath(args.program), screen, prefixes[screen], seed,
                                   args.steps, args.timeout, work)
                       for screen in screens for seed in args.seeds]
            results = [f.result() for f in futures]
        failures = [r for r in results if r[1] in ("crash", "sanitizer", "hang", "prefix")]
        os.makedirs(args.keep, exist_ok=True)
        for name, kind, script, output in failures:
            kept = os.path.join(args.keep, f"{name}.script")
            with open(script, encoding="utf-8") as src, open(kept, "w", encoding="utf-8") as dst:
                dst.write(src.read())
            print(f"monkey: {name}: {kind} (script kept in {kept})")
            if output:
                print(output)
        quiet = sorted(name for name, kind, _, _ in results if kind == "quiet")
        inputs = args.steps * len(results)
        print(f"monkey: {len(results)} runs on {len(screens)} screens, about {inputs} random steps: "
              f"{sum(r[1] == 'crash' for r in results)} crashes, {sum(r[1] == 'sanitizer' for r in results)} "
              f"sanitizer reports, {sum(r[1] == 'hang' for r in results)} hangs, "
              f"{sum(r[1] == 'prefix' for r in results)} runs that could not reach their screen, "
              f"{len(quiet)} quiet" + (f" ({', '.join(quiet)})" if quiet else ""))
        return 1 if failures else 0
    finally:
        subprocess.run(["rm", "-rf", work], check=False)


if __name__ == "__main__":
    sys.exit(main())
