#!/usr/bin/env python3
"""Checks the game's particle files and copies them into the asset tree.

  build_particles.py --src assets-src/particles --out DIR

Sources are particle-designer property lists already named as the game loads them
(assets-src/particles/particles/heartParticle.plist ships as DIR/particles/heartParticle.plist). Each is
checked before it is copied, so a broken effect fails the asset build instead of vanishing at play:
XML plist with a dictionary root; only the keys the engine reads (a typo is not silently ignored);
numbers where numbers belong; maxParticles above 0; emitterType 0 or 1; positionType 0..2; colours in
0..1; GL blend factor numbers the engine knows; a burst of a known length (duration above 0, and the
last particle gone within MAX_SECONDS); and a texture that exists in the built tree, beside the file or
at the asset root, which is why this step runs after the pictures. A file is copied when its source is
newer than the copy; copies are written under a temporary name and renamed.
"""
import argparse
import os
import plistlib
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "art"))
import fsutil  # noqa: E402

# Celebrations are short bursts: every effect is over, last particle included, within this.
MAX_SECONDS = 1.5

_COLOUR_KEYS = [f"{ramp}{part}{channel}" for ramp in ("startColor", "finishColor") for part in ("", "Variance")
                for channel in ("Red", "Green", "Blue", "Alpha")]
# Every key engine/effects/ParticleFile.cpp reads, with textureFileName and textureImageData as text.
NUMBER_KEYS = set(_COLOUR_KEYS) | {
    "maxParticles", "duration", "emitterType", "positionType", "angle", "angleVariance",
    "particleLifespan", "particleLifespanVariance", "sourcePositionx", "sourcePositiony",
    "sourcePositionVariancex", "sourcePositionVariancey", "startParticleSize", "startParticleSizeVariance",
    "finishParticleSize", "finishParticleSizeVariance", "rotationStart", "rotationStartVariance",
    "rotationEnd", "rotationEndVariance", "gravityx", "gravityy", "speed", "speedVariance",
    "radialAcceleration", "radialAccelVariance", "tangentialAcceleration", "tangentialAccelVariance",
    "maxRadius", "maxRadiusVariance", "minRadius", "minRadiusVariance", "rotatePerSecond",
    "rotatePerSecondVariance", "blendFuncSource", "blendFuncDestination"}
TEXT_KEYS = {"textureFileName", "textureImageData"}
# The GL blend factor numbers the engine maps (engine/effects/ParticleFile.cpp, blendFactorFromGL).
BLEND_FACTORS = {0, 1} | set(range(0x300, 0x308))


def find_sources(src):
    """(relative path, full path) of every .plist under src, sorted."""
    found = []
    for root, dirs, files in os.walk(src):
        dirs.sort()
        for name in sorted(files):
            if name.endswith(".plist"):
                full = os.path.join(root, name)
                found.append((os.path.relpath(full, src), full))
    return found


def _number(d, key, default=0.0):
    value = d.get(key, default)
    return float(value)


def check(relative, data, out):
    """The problems of one particle file (a list of sentences); `data` is its bytes, `out` the asset root."""
    try:
        d = plistlib.loads(data, fmt=plistlib.FMT_XML)
    except Exception as error:  # plistlib raises several unrelated types for bad XML
        return [f"not an XML property list ({error})"]
    if not isinstance(d, dict):
        return ["the root is not a dictionary"]
    problems = []
    for key, value in sorted(d.items()):
        if key in NUMBER_KEYS:
            if isinstance(value, bool) or not isinstance(value, (int, float)):
                problems.append(f"{key} must be a number")
        elif key in TEXT_KEYS:
            if not isinstance(value, str):
                problems.append(f"{key} must be a string")
        else:
            problems.append(f"unknown key {key} (the engine would ignore it)")
    if problems:
        return problems

    if _number(d, "maxParticles") <= 0:
        problems.append("maxParticles must be above 0")
    if _number(d, "emitterType") not in (0, 1):
        problems.append("emitterType must be 0 (gravity) or 1 (radius)")
    if _number(d, "positionType") not in (0, 1, 2):
        problems.append("positionType must be 0, 1 or 2")
    for key in _COLOUR_KEYS:
        if not 0 <= _number(d, key) <= 1:
            problems.append(f"{key} must be within 0..1")
    for key, default in (("blendFuncSource", 1), ("blendFuncDestination", 0x303)):
        factor = _number(d, key, default)
        if factor % 1 or int(factor) not in BLEND_FACTORS:
            problems.append(f"{key} {d[key]} is not a GL blend factor")
    life = _number(d, "particleLifespan")
    if life <= 0:
        problems.append("particleLifespan must be above 0 (nothing would be emitted)")
    duration = _number(d, "duration", -1)
    if duration <= 0:
        problems.append("duration must be above 0: an effect is a burst, not an endless emitter")
    else:
        last = duration + life + abs(_number(d, "particleLifespanVariance"))
        if last > MAX_SECONDS:
            problems.append(f"lasts {last:.2f} s (duration + longest life); a burst is over within {MAX_SECONDS} s")

    texture = d.get("textureFileName", "")
    if texture:
        beside = os.path.join(out, os.path.dirname(relative), texture)
        if not os.path.isfile(beside) and not os.path.isfile(os.path.join(out, texture)):
            problems.append(f"texture {texture} is in neither {os.path.dirname(relative) or '.'}/ nor the asset root")
    elif not d.get("textureImageData"):
        problems.append("names no texture (textureFileName or textureImageData)")
    return problems


def build(src, out):
    """Checks and copies every particle file; returns the number of failed files."""
    failed = 0
    sources = find_sources(src)
    if not sources:
        print(f"build_particles: no particle files under {src}", file=sys.stderr)
        return 1
    for relative, full in sources:
        with open(full, "rb") as f:
            data = f.read()
        problems = check(relative, data, out)
        for problem in problems:
            print(f"build_particles: {full}: {problem}", file=sys.stderr)
        if problems:
            failed += 1
            continue
        target = os.path.join(out, relative)
        if not os.path.exists(target) or os.path.getmtime(target) < os.path.getmtime(full):
            fsutil.write_atomic(target, data)
    return failed


def main(argv=None):
    parser = argparse.ArgumentParser(description="Checks and installs the particle files.")
    parser.add_argument("--src", default="assets-src/particles", help="particle sources, laid out as shipped")
    parser.add_argument("--out", required=True, help="the asset root (pictures already built)")
    args = parser.parse_args(argv)
    failed = build(args.src, args.out)
    if failed:
        print(f"build_particles: {failed} particle file(s) failed", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
