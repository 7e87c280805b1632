#!/usr/bin/env python3
"""Writes the armature files of the four children (plain and chef form) from one skeleton and one set of
movements, so the eight files cannot drift apart. The pictures come from the families under
assets-src/pictures/acg/; each display's offset is the centre of its template's viewBox, because every part
is drawn in the coordinates of the bone it hangs on (origin at the bone's pivot, y down).

    python3 tools/art/people_armatures.py            # rewrites assets-src/scenes/scenefiles/acg/...
    python3 tools/art/people_armatures.py --check    # exit 1 when a committed file differs

Armature space: origin between the feet on the ground, y up, degrees clockwise (docs/armatures.md).
"""
import argparse
import json
import math
import os
import re
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "../.."))
PICTURES = os.path.join(ROOT, "assets-src/pictures/acg")
SCENES = os.path.join(ROOT, "assets-src/scenes")
FRAME_RATE = 24
CHILDREN = (1, 2, 3, 4)

# The run-time overrides the game puts on the hat when a photo replaces the face (the face bone is then
# scaled 0.8 and raised 30): added position, rotation, scale. The hat's pivot is placed so that with them
# the bottom of its band sits on the photo frame's crown, tilted to the right.
PHOTO_HAT_OFFSET = (60.0, 110.0)
PHOTO_HAT_ROTATION = 15.0
PHOTO_HAT_SCALE = 1.2
PHOTO_HAT_BAND = (10.0, 158.0)  # where the middle of the band's lower edge lands, in the face's space
HAT_BAND_SVG_Y = -132.0         # the band's lower edge in hat.svg

# name, parent, position, rotation, z, part (None: no display). Parents come first.
SKELETON = [
    ("shadow", None, (0, 0), 0, 0, "shadow"),
    ("root", None, (0, 0), 0, 0, None),
    ("legL", "root", (-24, 104), 0, 2, "legL"),
    ("legR", "root", (24, 104), 0, 2, "legR"),
    ("body", "root", (0, 100), 0, 3, "body"),
    ("dress", "body", (0, 0), 0, 4, "dress"),
    ("armL", "body", (-54, 96), 22, 5, "armL"),
    ("armR", "body", (54, 96), -22, 5, "armR"),
    ("head1", "body", (0, 106), 0, 6, "head1"),
    ("hairback", "head1", (0, 0), 0, 1, "hairback"),
    ("hair", "head1", (0, 0), 0, 7, "hair"),
    ("hat", "head1", None, 0, 8, "hat"),  # the position is solved from the photo overrides
    ("cupcake", "body", (0, 50), 0, 9, "cupcake"),  # the game adds (-90, -20): the left hand
]
CHEF_ONLY = {"hat"}


def k(frame, ease=None, **pose):
    """One key frame: offsets from the bind pose (position, rotation, scale), with the ease to the next."""
    key = {"frame": frame}
    for name in ("position", "rotation", "scale", "opacity"):
        if name in pose:
            key[name] = pose[name]
    if ease:
        key["ease"] = ease
    return key


S = "sineInOut"


def _walk():
    # Two steps: each leg swings while the other stands; the body is lowest when both feet are down.
    legs = lambda sign: [k(0, S, rotation=18 * sign), k(4, S, rotation=0, position=[0, 8 if sign > 0 else 0]),
                         k(8, S, rotation=-18 * sign), k(12, S, rotation=0, position=[0, 0 if sign > 0 else 8]),
                         k(16, rotation=18 * sign)]
    arms = lambda sign: [k(0, S, rotation=-16 * sign), k(8, S, rotation=16 * sign), k(16, rotation=-16 * sign)]
    return {"name": "3", "duration": 16, "loop": True, "blend": 4, "bones": {
        "legL": legs(1), "legR": legs(-1), "armL": arms(1), "armR": arms(-1),
        "body": [k(0, "quadOut", position=[0, -4]), k(4, "quadIn", position=[0, 3]), k(8, "quadOut", position=[0, -4]),
                 k(12, "quadIn", position=[0, 3]), k(16, position=[0, -4])],
        "head1": [k(0, S, rotation=-3), k(8, S, rotation=3), k(16, rotation=-3)],
        "shadow": [k(0, S, scale=[1.0, 1.0]), k(4, S, scale=[0.96, 1.0]), k(8, S, scale=[1.0, 1.0]),
                   k(12, S, scale=[0.96, 1.0]), k(16, scale=[1.0, 1.0])]}}


def _hop(name, duration, peak, arm_up, shake):
    """A short cheer: a crouch, a little hop with both arms up (shaking `shake` degrees), a soft landing."""
    up = duration // 2
    arm = lambda sign: [k(0, "backOut", rotation=0), k(5, S, rotation=arm_up * sign),
                        k(up, S, rotation=(arm_up + shake) * sign), k(duration - 6, "quadIn", rotation=arm_up * sign),
                        k(duration, rotation=0)]
    return {"name": name, "duration": duration, "loop": False, "blend": 3, "bones": {
        "armL": arm(1), "armR": arm(-1),
        "root": [k(0, "quadOut", position=[0, 0]), k(4, "quadOut", position=[0, 0]), k(up, "quadIn", position=[0, peak]),
                 k(duration - 6, "quadOut", position=[0, 0]), k(duration, position=[0, 0])],
        "body": [k(0, "quadOut", position=[0, 0]), k(4, "quadOut", position=[0, -8]), k(up, S, position=[0, 2]),
                 k(duration - 6, "quadOut", position=[0, -6]), k(duration, position=[0, 0])],
        "head1": [k(0, S, rotation=0), k(up, S, rotation=-6), k(duration, rotation=0)],
        "shadow": [k(0, "quadOut", scale=1), k(up, "quadIn", scale=0.8), k(duration - 6, scale=1)]}}


def _jump():
    # Crouch, leap with arms flung up and feet kicked out, land and bounce back; loops for a jumping-along.
    return {"name": "6", "duration": 24, "loop": True, "blend": 3, "bones": {
        "root": [k(0, "quadOut", position=[0, 0]), k(4, "quadOut", position=[0, 0]), k(11, "quadIn", position=[0, 64]),
                 k(18, "quadOut", position=[0, 0]), k(24, position=[0, 0])],
        "body": [k(0, S, position=[0, 0]), k(4, "quadOut", position=[0, -12]), k(8, S, position=[0, 4]),
                 k(18, "quadOut", position=[0, -10]), k(24, position=[0, 0])],
        "armL": [k(0, S, rotation=0), k(4, "backOut", rotation=-10), k(9, S, rotation=118), k(18, S, rotation=100),
                 k(24, rotation=0)],
        "armR": [k(0, S, rotation=0), k(4, "backOut", rotation=10), k(9, S, rotation=-118), k(18, S, rotation=-100),
                 k(24, rotation=0)],
        "legL": [k(0, S, rotation=0), k(6, S, rotation=0), k(11, S, rotation=16), k(17, S, rotation=0), k(24, rotation=0)],
        "legR": [k(0, S, rotation=0), k(6, S, rotation=0), k(11, S, rotation=-16), k(17, S, rotation=0), k(24, rotation=0)],
        "head1": [k(0, S, rotation=0), k(11, S, rotation=-5), k(18, S, rotation=3), k(24, rotation=0)],
        "shadow": [k(0, "quadOut", scale=1), k(4, "quadOut", scale=1), k(11, "quadIn", scale=0.6),
                   k(18, scale=1)]}}


def _wave():
    # The right hand waves high; the left stays forward, holding what the game puts in it.
    return {"name": "10", "duration": 24, "loop": True, "blend": 4, "bones": {
        "armR": [k(0, S, rotation=-98), k(6, S, rotation=-124), k(12, S, rotation=-98), k(18, S, rotation=-124),
                 k(24, rotation=-98)],
        "armL": [k(0, S, rotation=-10), k(12, S, rotation=-14), k(24, rotation=-10)],
        "body": [k(0, S, position=[0, 0]), k(12, S, position=[0, -3]), k(24, position=[0, 0])],
        "head1": [k(0, S, rotation=4), k(12, S, rotation=7), k(24, rotation=4)]}}


def _greet():
    # Hello: a little bow with the head, then a big wave over the head.
    wave = [k(0, S, rotation=0), k(8, S, rotation=-100), k(14, S, rotation=-128), k(20, S, rotation=-98),
            k(26, S, rotation=-128), k(32, "quadIn", rotation=-100), k(40, rotation=0)]
    return {"name": "11", "duration": 40, "loop": False, "blend": 4, "bones": {
        "armR": wave,
        "armL": [k(0, S, rotation=0), k(8, S, rotation=-20), k(32, S, rotation=-20), k(40, rotation=0)],
        "head1": [k(0, S, rotation=0, position=[0, 0]), k(6, S, rotation=10, position=[0, -10]),
                  k(12, S, rotation=-4, position=[0, 0]), k(32, S, rotation=-4), k(40, rotation=0, position=[0, 0])],
        "body": [k(0, S, position=[0, 0]), k(6, S, position=[0, -6]), k(12, position=[0, 0])]}}


def movements():
    idle = {"name": "2", "duration": 48, "loop": True, "blend": 6, "bones": {
        "body": [k(0, S, position=[0, 0]), k(24, S, position=[0, -3]), k(48, position=[0, 0])],
        "head1": [k(0, S, rotation=-2, position=[0, 0]), k(24, S, rotation=2, position=[0, -1]),
                  k(48, rotation=-2, position=[0, 0])],
        "armL": [k(0, S, rotation=0), k(24, S, rotation=-4), k(48, rotation=0)],
        "armR": [k(0, S, rotation=0), k(24, S, rotation=4), k(48, rotation=0)]}}
    return [idle, _walk(), _hop("4", 22, 22, 118, 12), _hop("5", 28, 14, 100, -22), _jump(), _wave(), _greet()]


def _view_boxes():
    """Part name → centre of its template's viewBox (x, y in the template's y-down coordinates)."""
    centres = {}
    for family in ("people", "chef"):
        folder = os.path.join(PICTURES, family)
        with open(os.path.join(folder, "family.json"), encoding="utf-8") as f:
            outputs = json.load(f)["outputs"]
        for output in outputs:
            part = os.path.splitext(os.path.basename(output["path"]))[0]
            with open(os.path.join(folder, output["template"]), encoding="utf-8") as f:
                match = re.search(r'viewBox="([-0-9. ]+)"', f.read())
            x, y, w, h = (float(v) for v in match.group(1).split())
            centres[part] = (x + w / 2, y + h / 2)
    return centres


def _rotate(v, degrees):
    """Turns v clockwise (y up), as the engine's bone transform does."""
    c, s = math.cos(math.radians(degrees)), math.sin(math.radians(degrees))
    return (v[0] * c + v[1] * s, -v[0] * s + v[1] * c)


def hat_pivot(centre):
    """The hat's pivot in the face's space: drawn, the hat's centre stays at `centre`; with the photo overrides,
    the band's lower middle lands at PHOTO_HAT_BAND. Solves (sR − I) u = P − C − T − sR·b for u = C − pivot."""
    s, t = PHOTO_HAT_SCALE, PHOTO_HAT_OFFSET
    band = (0.0, -HAT_BAND_SVG_Y - centre[1])  # from the picture's centre down to the band's edge (y up)
    rb = _rotate(band, PHOTO_HAT_ROTATION)
    rhs = (PHOTO_HAT_BAND[0] - centre[0] - t[0] - s * rb[0], PHOTO_HAT_BAND[1] - centre[1] - t[1] - s * rb[1])
    c, si = math.cos(math.radians(PHOTO_HAT_ROTATION)), math.sin(math.radians(PHOTO_HAT_ROTATION))
    a, b, cc, d = s * c - 1, s * si, -s * si, s * c - 1
    det = a * d - b * cc
    u = ((d * rhs[0] - b * rhs[1]) / det, (-cc * rhs[0] + a * rhs[1]) / det)
    return (_number(centre[0] - u[0]), _number(centre[1] - u[1]))


def _number(v):
    v = round(v, 2)
    return int(v) if v == int(v) else v


def armature(n, chef):
    centres = _view_boxes()
    bones = []
    for name, parent, position, rotation, z, part in SKELETON:
        bone = {"name": name}
        if parent:
            bone["parent"] = parent
        offset = None
        if part and (chef or part not in CHEF_ONLY):
            cx, cy = centres[part]
            offset = [_number(cx), _number(-cy)]
        if name == "hat":
            cx, cy = centres["hat"]
            position = hat_pivot((cx, -cy))
            if offset:
                offset = [_number(cx - position[0]), _number(-cy - position[1])]
        bone["position"] = [position[0], position[1]]
        if rotation:
            bone["rotation"] = rotation
        bone["z"] = z
        if offset is not None:
            bone["displays"] = [{"name": part + ".png", "offset": offset}]
        bones.append(bone)
    name = f"model{n}chef" if chef else f"model{n}"
    folder = f"{n}chef" if chef else f"{n}"
    return {"format": "whisk-armature", "version": 1, "frameRate": FRAME_RATE, "sheets": [f"acg/{folder}/Plist.plist"],
            "armatures": [{"name": name, "bones": bones, "movements": movements()}]}


def file_path(n, chef):
    folder = f"{n}chef" if chef else f"{n}"
    return os.path.join(SCENES, f"scenefiles/acg/{folder}/model{n}/model{n}/model{n}{'chef' if chef else ''}.ExportJson")


def text(data):
    """One bone or movement key per line: readable diffs, small files."""
    arm = data["armatures"][0]
    lines = ["// Written by tools/art/people_armatures.py from its skeleton and movements; edit those, not this.",
             "{", f'  "format": "whisk-armature", "version": 1, "frameRate": {data["frameRate"]},',
             f'  "sheets": {json.dumps(data["sheets"])},', '  "armatures": [{', f'    "name": "{arm["name"]}",',
             '    "bones": [']
    lines.append(",\n".join("      " + json.dumps(b) for b in arm["bones"]) + "],")
    lines.append('    "movements": [')
    moves = []
    for m in arm["movements"]:
        head = {key: m[key] for key in ("name", "duration", "loop", "blend")}
        body = ",\n".join(f'        "{bone}": {json.dumps(keys)}' for bone, keys in m["bones"].items())
        moves.append("      " + json.dumps(head)[:-1] + ', "bones": {\n' + body + "}}")
    lines.append(",\n".join(moves) + "]}]")
    lines.append("}")
    return "\n".join(lines) + "\n"


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="only compare with the committed files")
    args = parser.parse_args(argv)
    stale = []
    for n in CHILDREN:
        for chef in (False, True):
            path, wanted = file_path(n, chef), text(armature(n, chef))
            current = open(path, encoding="utf-8").read() if os.path.exists(path) else None
            if current == wanted:
                continue
            if args.check:
                stale.append(os.path.relpath(path, ROOT))
            else:
                os.makedirs(os.path.dirname(path), exist_ok=True)
                with open(path, "w", encoding="utf-8") as f:
                    f.write(wanted)
    for path in stale:
        print(f"people_armatures: {path} is out of date (run tools/art/people_armatures.py)", file=sys.stderr)
    return 1 if stale else 0


if __name__ == "__main__":
    sys.exit(main())
