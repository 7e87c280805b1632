#!/usr/bin/env python3
"""Plays the game from the home screen past the mixer over copies of the built asset tree broken on purpose.

For each kind of file (picture, sprite sheet, scene file, armature, particle file, sound, font, settings
store) a few representative files the journey loads are, one at a time, missing, truncated to half their
length, or replaced by random bytes of the same length. Every run must end without a crash, a sanitizer
report or a hang, and the event log must hold an engine line naming the bad file. Where the file is
decorative (the game can be played without it), the journey must still reach the liner screen.

The journey is tests/e2e/scene-table.script up to the liner screen (so it follows the table as it grows),
with the home screen's leave-the-game question asked and answered "no" on the way, for its text.

    python3 tests/e2e/broken-assets.py PROGRAM ASSETS OUT KIND...   (KIND: a name below, or "all")
"""
import json
import os
import random
import shutil
import subprocess
import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent
FAULTS = ("missing", "truncated", "random")
TIMEOUT = 120  # real seconds; the journey takes about one

# kind: [(file in the asset tree, or in the data folder for the settings store; decorative?)]
CASES = {
    "picture": [("ui/btn_play.png", True), ("PNG/Home page/home_bg.png", True), ("PNG/2/make_butter0.png", True)],
    "sheet": [("loading/loading.plist", True), ("acg/1chef/Plist.plist", True)],
    "scene": [("particleLayer.csb", True), ("SelectPage.csb", False)],
    "armature": [("scenefiles/acg/1chef/model1/model1/model1chef.ExportJson", True)],
    "particle": [("particles/decorateParticle.plist", True)],
    "sound": [("sound/general/ingredients_fly_in.mp3", True), ("sound/award stick_in.mp3", True)],
    "font": [("fonts/Andika-Regular.ttf", True)],
    "settings": [("settings.plist", True)],
}
IN_DATA_FOLDER = {"settings"}
# Faults that leave a good file, so no line is owed: an MP3 is a run of frames and its first half plays as
# a shorter sound; a missing settings store is every first launch.
UNREMARKABLE = {("sound", "truncated"), ("settings", "missing")}
# A settings store as the game writes one, so that "truncated" and "random" have something to break.
GOOD_SETTINGS = b"""<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0">
<dict>
  <key>musicVolume</key>
  <real>0.5</real>
  <key>soundVolume</key>
  <real>0.75</real>
</dict>
</plist>
"""


def journey_script(out):
    lines = []
    for line in (HERE / "scene-table.script").read_text().splitlines():
        if line == "tap btn_play":
            # A finger lands off the button's centre: a button shrunk to nothing would still take its centre.
            line = "tap 540 310"
        lines.append(line)
        if line.startswith("until-scene HomeLayer"):
            # The leave-the-game question is the journey's one text (the game's font), answered "no".
            lines += ["back", "wait 0.5", "expect-node pop_Text visible", "tap btn_no", "wait 0.5"]
        if line.startswith("until-scene ChooseCup"):
            break
    else:
        sys.exit("scene-table.script no longer reaches the liner screen (ChooseCup)")
    script = out / "journey.script"
    script.write_text("\n".join(lines) + "\n")
    # Its includes and photos are read beside it.
    for folder in ("steps", "photos"):
        if not (out / folder).exists():
            shutil.copytree(HERE / folder, out / folder)
    return script


def break_file(path, fault, rng):
    original = path.read_bytes()
    path.unlink()  # the copy is hard-linked to the built tree: never write through it
    if fault == "truncated":
        path.write_bytes(original[: len(original) // 2])
    elif fault == "random":
        path.write_bytes(bytes(rng.getrandbits(8) for _ in range(max(len(original), 64))))


def run_case(program, assets, out, kind, relative, decorative, fault, rng):
    name = f"{kind}-{Path(relative).stem.replace(' ', '_')}-{fault}"
    work = out / name
    shutil.rmtree(work, ignore_errors=True)
    tree, data = work / "assets", work / "data"
    shutil.copytree(assets, tree, copy_function=os.link)
    data.mkdir(parents=True)
    if kind in IN_DATA_FOLDER:
        target = data / relative
        target.write_bytes(GOOD_SETTINGS)
    else:
        target = tree / relative
        if not target.is_file():
            return name, f"the built tree has no {relative}"
    break_file(target, fault, rng)

    log = work / "events.jsonl"
    command = [program, "--headless", "--script", str(out / "journey.script"), "--log", str(log),
               "--data", str(data), "--assets", str(tree)]
    env = dict(os.environ, SDL_AUDIODRIVER="dummy")
    try:
        run = subprocess.run(command, env=env, capture_output=True, text=True, errors="replace", timeout=TIMEOUT)
    except subprocess.TimeoutExpired:
        return name, f"no end within {TIMEOUT} s (a hang)"
    (work / "stderr.txt").write_text(run.stderr)

    events = [json.loads(line) for line in log.read_text().splitlines() if line.strip()] if log.exists() else []
    if run.returncode not in (0, 1):
        return name, f"exit status {run.returncode} (a crash)"
    if "Sanitizer" in run.stderr or "runtime error:" in run.stderr:
        return name, "a sanitizer report (see stderr.txt)"
    # The settings store is named by its path in the data folder; every other file by its path in the tree.
    logs = [e["text"] for e in events if e.get("ev") == "log"]
    if (kind, fault) not in UNREMARKABLE and not any(relative in text for text in logs):
        return name, f"no log line names {relative}"
    # A file refused again each time a screen asks for it is said once: repeats would bury the rest.
    naming = [text for text in logs if relative in text]
    repeated = sorted({text for text in naming if naming.count(text) > 1})
    if repeated:
        return name, f"{len(repeated)} line(s) about {relative} written more than once, e.g. {repeated[0]!r}"
    ended = any(e.get("ev") == "end" for e in events)
    failed = [e for e in events if e.get("ev") == "script"]
    if decorative and not (run.returncode == 0 and ended):
        where = failed[0] if failed else {"line": "?", "error": "no end"}
        return name, f"the journey stopped at line {where['line']}: {where['error']}"
    shutil.rmtree(tree)  # keep the log, drop the tree
    return name, None


def main():
    if len(sys.argv) < 5:
        sys.exit(__doc__)
    program, assets, out = sys.argv[1], Path(sys.argv[2]), Path(sys.argv[3])
    kinds = list(CASES) if sys.argv[4:] == ["all"] else sys.argv[4:]
    unknown = [k for k in kinds if k not in CASES]
    if unknown:
        sys.exit(f"unknown kind {unknown[0]}: one of {', '.join(CASES)}")
    out.mkdir(parents=True, exist_ok=True)
    journey_script(out)
    rng = random.Random(20)
    failures = 0
    for kind in kinds:
        for relative, decorative in CASES[kind]:
            for fault in FAULTS:
                name, problem = run_case(program, assets, out, kind, relative, decorative, fault, rng)
                print(f"{'FAIL' if problem else 'ok  '} {name}{': ' + problem if problem else ''}", flush=True)
                failures += bool(problem)
    print(f"{failures} of {sum(len(CASES[k]) for k in kinds) * len(FAULTS)} runs failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
