#!/usr/bin/env python3
"""Checks the built sounds in DIR as the game will play them.

  check_sounds.py DIR

Every sound the sources name must exist and hold sound; no peak may pass -1 dBFS; effects last at
most 1 s (jingles 3 s); loops and tunes must wrap without a click; voices sit within 2 LU of their
loudness target and speak no faster than 2.5 words per second. MP3s are decoded with lame, which honours the gapless header as the game's decoder
does, so lengths and loop seams are measured exactly.
"""
import math
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import catalog  # noqa: E402
import loudness  # noqa: E402
import speech  # noqa: E402
import wavfile  # noqa: E402

PROJECT = os.path.dirname(os.path.dirname(HERE))
LOOPING = ("loop", "music")
SEAM_WINDOW = 0.01        # seconds of level compared on each side of a loop's seam
SEAM_LEVEL_DB = 3.0       # the two sides may always differ this much in level ...
SEAM_JUMP_FLOOR = 0.004   # ... and a waveform step this small (about -48 dBFS) is always inaudible
EDGE = 0.02               # seconds at each end left out when learning what the sound does inside


def check_length(kind, samples, rate):
    problems = []
    if samples == 0:
        return ["it holds no samples"]
    seconds = samples / rate
    limit = catalog.MAX_SECONDS.get(kind)
    if limit is not None and seconds > limit + 1e-3:
        problems.append(f"{kind} lasts {seconds:.3f} s, more than {limit} s")
    return problems


def check_peak(channels):
    peak = loudness.peak_dbfs(channels)
    if peak >= catalog.PEAK_LIMIT:
        return [f"peak {peak:.2f} dBFS is not under {catalog.PEAK_LIMIT} dBFS"]
    return []


def check_loudness(kind, channels, rate):
    if kind != "voice":
        return []
    target = catalog.TARGETS[kind][0]
    lufs = loudness.integrated(channels, rate)
    if not abs(lufs - target) <= catalog.VOICE_TOLERANCE:
        return [f"loudness {lufs:.1f} LUFS is more than {catalog.VOICE_TOLERANCE} LU from {target}"]
    return []


def _rms_db(values):
    if not values:
        return float("-inf")
    power = sum(v * v for v in values) / len(values)
    return 10.0 * math.log10(power) if power > 0 else float("-inf")


def check_seam(channels, rate):
    """A loop's end must run on into its start. Measured against the sound itself: the level may
    not change across the seam more than it changes between neighbouring windows inside, and the
    waveform may not step at the seam more sharply than anywhere inside. The edges are left out of
    the inside because that is where an encoder's own start-up error lives."""
    problems = []
    w = max(2, int(SEAM_WINDOW * rate))
    edge = int(EDGE * rate)
    for index, x in enumerate(channels):
        if len(x) < 4 * w + 2 * edge:
            return ["too short to loop"]
        inside = x[edge:len(x) - edge]
        levels = [_rms_db(inside[i:i + w]) for i in range(0, len(inside) - w + 1, w)]
        steps = sorted(abs(a - b) for a, b in zip(levels, levels[1:]) if not (math.isinf(a) or math.isinf(b)))
        level_allowed = max([SEAM_LEVEL_DB] + steps[int(0.99 * len(steps)):][:1])
        head, tail = _rms_db(x[:w]), _rms_db(x[-w:])
        if math.isinf(head) != math.isinf(tail) or (not math.isinf(head) and abs(head - tail) > level_allowed):
            problems.append(f"channel {index}: level jumps at the seam ({tail:.1f} dB before, "
                            f"{head:.1f} dB after, allowed {level_allowed:.1f} dB)")
        # Second differences: how far each sample departs from the line through the two before it.
        sharpest = max(abs(inside[i + 1] - 2.0 * inside[i] + inside[i - 1]) for i in range(1, len(inside) - 1))
        seam = max(abs(x[0] - 2.0 * x[-1] + x[-2]), abs(x[1] - 2.0 * x[0] + x[-1]))
        allowed = max(SEAM_JUMP_FLOOR, sharpest)
        if seam > allowed:
            problems.append(f"channel {index}: clicks at the seam (step {seam:.4f}, allowed {allowed:.4f})")
    return problems


def check_pace(line, channels, rate):
    """A voice line's words over the time from its first sound to its last."""
    pace = speech.words_per_second(line, channels, rate)
    if pace > speech.MAX_WORDS_PER_SECOND:
        return [f"speaks {pace:.2f} words per second, more than {speech.MAX_WORDS_PER_SECOND}"]
    return []


def check_samples(kind, channels, rate, line=None):
    """line: the words a voice says, for its pace."""
    problems = check_length(kind, len(channels[0]) if channels else 0, rate)
    if problems and not channels[0]:
        return problems
    problems += check_peak(channels)
    problems += check_loudness(kind, channels, rate)
    if kind == "voice" and line is not None:
        problems += check_pace(line, channels, rate)
    if kind in LOOPING:
        problems += check_seam(channels, rate)
    return problems


def decode(path, work):
    wav = os.path.join(work, "decoded.wav")
    done = subprocess.run(["lame", "--quiet", "--decode", path, wav], stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE, text=True)
    if done.returncode != 0 or not os.path.isfile(wav):
        raise RuntimeError(f"lame cannot decode it: {done.stderr.strip()}")
    return wavfile.read(wav)


def check_file(sound, root):
    path = os.path.join(root, sound.out)
    if not os.path.isfile(path):
        return ["missing"]
    if os.path.getsize(path) == 0:
        return ["empty file"]
    with tempfile.TemporaryDirectory(prefix="check-") as work:
        try:
            rate, channels = decode(path, work)
        except Exception as e:
            return [str(e)]
    line = sound.data.get("line") if isinstance(sound.data, dict) else None
    return check_samples(sound.kind, channels, rate, line)


def main(argv=None):
    argv = sys.argv[1:] if argv is None else argv
    if len(argv) != 1:
        print(__doc__.strip().splitlines()[2].strip(), file=sys.stderr)
        return 2
    root = argv[0]
    failures = 0
    for sound in catalog.load(PROJECT):
        problems = check_file(sound, root)
        for p in problems:
            print(f"check_sounds: {sound.out}: {p}", file=sys.stderr)
        failures += bool(problems)
    sounds = len(catalog.load(PROJECT))
    print(f"check_sounds: {sounds - failures} of {sounds} sounds pass")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
