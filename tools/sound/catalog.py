"""The list of every sound the game plays, read from the sources under assets-src/sound/, with the
loudness and length targets of each kind. Shared by the build and the check so both agree.
"""
import csv
import os

from recipes import parse as parse_recipe

# Kind -> (integrated loudness target in LUFS, highest peak the build leaves in dBFS).
TARGETS = {
    "voice": (-16.0, -1.8),
    "effect": (-20.0, -3.0),
    "jingle": (-20.0, -3.0),
    "loop": (-24.0, -6.0),
    "music": (-20.0, -3.0),
}
PEAK_LIMIT = -1.0          # no shipped sound may peak above this (dBFS), MP3 overshoot included
VOICE_TOLERANCE = 2.0      # voices stay within this many LU of their target
MAX_SECONDS = {"effect": 1.0, "jingle": 3.0, "voice": 6.0}
VOICE_COLUMNS = ("path", "line", "voice", "stretch", "pitch")


class Sound:
    def __init__(self, out, kind, sources, data):
        self.out = out          # path under the asset root, as the game names it
        self.kind = kind
        self.sources = sources  # files whose change makes the output stale
        self.data = data        # kind-specific: voice row, parsed recipe, tune path


def source_root(project):
    return os.path.join(project, "assets-src", "sound")


def _voices(root):
    table = os.path.join(root, "voices.tsv")
    with open(table, newline="", encoding="utf-8") as f:
        rows = [r for r in csv.reader(f, delimiter="\t") if r and not r[0].startswith("#")]
    header, rows = rows[0], rows[1:]
    if tuple(header) != VOICE_COLUMNS:
        raise ValueError(f"{table}: columns must be {' '.join(VOICE_COLUMNS)}")
    sounds = []
    for number, row in enumerate(rows, 2):
        if len(row) != len(VOICE_COLUMNS) or not row[1].strip():
            raise ValueError(f"{table}: row {number} needs {len(VOICE_COLUMNS)} columns")
        entry = dict(zip(VOICE_COLUMNS, row))
        sounds.append(Sound(entry["path"], "voice", [table], entry))
    return sounds


def _effects(root):
    base = os.path.join(root, "effects")
    sounds = []
    for folder, _, files in os.walk(base):
        for name in sorted(files):
            if not name.endswith(".fx"):
                continue
            path = os.path.join(folder, name)
            with open(path, encoding="utf-8") as f:
                recipe = parse_recipe(path, f.read())
            out = os.path.relpath(path, base)[:-3] + ".mp3"
            sounds.append(Sound(out.replace(os.sep, "/"), recipe.kind, [path], recipe))
    return sounds


def _music(root):
    base = os.path.join(root, "music")
    return [Sound(f"sound/bg/{name[:-4]}.mp3", "music", [os.path.join(base, name)], os.path.join(base, name))
            for name in sorted(os.listdir(base)) if name.endswith(".abc")]


def load(project):
    root = source_root(project)
    sounds = _voices(root) + _effects(root) + _music(root)
    seen = {}
    for s in sounds:
        if s.out in seen:
            raise ValueError(f"{s.out} is made twice ({seen[s.out]} and {s.sources[0]})")
        seen[s.out] = s.sources[0]
    return sorted(sounds, key=lambda s: s.out)
