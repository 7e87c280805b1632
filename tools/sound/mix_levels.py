#!/usr/bin/env python3
"""Measures a recorded mix of the game: peaks, clipped samples, and how loud the music and the voices
reach the ear, with the same BS.1770 meter the sound build uses (tools/sound/loudness.py).

Record a run first (the headless host at real speed, the mix written by SDL's disk driver):

    build/frosting-fair --headless --script tests/e2e/demo.script --log run/events.jsonl \\
        --data run/data --record-audio run/mix.raw
    python3 tools/sound/mix_levels.py --mix run/mix.raw --log run/events.jsonl --assets build/assets

The event log says when each sound was asked for; the recording starts with the first of them (the device
opens on the first sound). The music bed is measured over the 400 ms blocks where the music plays and
no effect or voice sounds; a voice over the blocks inside a voice where no other effect sounds, with the
bed's power taken away (voice and music are unrelated, so their powers add). Samples are 32-bit float
(the game's device) or, with --s16, 16-bit (how the mixer ran before the limiter).
"""
import argparse
import json
import math
import os
import struct
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import loudness  # noqa: E402

RATE = 44100
BLOCK = 0.4
STEP = 0.1
MARGIN = 0.05  # seconds kept clear around another sound's start and end


def read_mix(path, s16):
    data = open(path, "rb").read()
    if s16:
        count = len(data) // 2
        values = struct.unpack("<%dh" % count, data[:count * 2])
        return [v / 32768.0 for v in values[0::2]], [v / 32768.0 for v in values[1::2]], \
            sum(1 for v in values if v >= 32767 or v <= -32768)
    count = len(data) // 4
    values = struct.unpack("<%df" % count, data[:count * 4])
    return list(values[0::2]), list(values[1::2]), sum(1 for v in values if abs(v) >= 1.0)


def duration(assets, path, cache={}):
    if path not in cache:
        try:
            out = subprocess.run(["soxi", "-D", os.path.join(assets, path)], capture_output=True, text=True,
                                 check=True).stdout
            cache[path] = float(out.strip())
        except (subprocess.CalledProcessError, ValueError, FileNotFoundError):
            cache[path] = 0.0
    return cache[path]


def sounds_from_log(log, assets):
    """(start of the recording, music spans, voice spans, other effect spans), in log seconds."""
    events = [json.loads(line) for line in open(log) if line.strip()]
    audio = [e for e in events if e.get("ev") in ("effect", "music")]
    start = audio[0]["t"] if audio else 0.0
    end = events[-1]["t"] if events else 0.0
    music, voices, effects = [], [], []
    playing = None
    for e in audio:
        t = e["t"]
        if e["ev"] == "music":
            if e.get("op") in ("play", "resume"):
                if playing is None:
                    playing = t
            elif e.get("op") in ("stop", "pause") and playing is not None:
                music.append((playing, t))
                playing = None
        elif e.get("path"):
            if e.get("loop"):
                span = (t, end)  # a loop sounds until stopped; treat it as sounding to the end
            else:
                span = (t, t + duration(assets, e["path"]))
            (voices if "Voice Over/" in e["path"] else effects).append(span)
    if playing is not None:
        music.append((playing, end))
    return start, music, voices, effects


def inside(block, spans):
    return any(s <= block[0] and block[1] <= e for s, e in spans)


def touches(block, spans):
    return any(s - MARGIN < block[1] and block[0] < e + MARGIN for s, e in spans)


def lufs(power):
    return -0.691 + 10.0 * math.log10(power) if power > 0 else float("-inf")


def gated_mean(powers):
    powers = [p for p in powers if lufs(p) > loudness.ABSOLUTE_GATE]
    if not powers:
        return 0.0
    relative = lufs(sum(powers) / len(powers)) + loudness.RELATIVE_GATE
    gated = [p for p in powers if lufs(p) > relative]
    return sum(gated) / len(gated)


def measure(mix, log, assets, s16=False):
    """The mix's figures: a dict of samples at full scale, peak (dBFS) and loudness (LUFS)."""
    left, right, clipped = read_mix(mix, s16)
    start, music, voices, effects = sounds_from_log(log, assets)
    powers = loudness._block_powers([left, right], RATE)
    step = int(round(STEP * RATE))
    blocks = [(start + i * step / RATE, start + i * step / RATE + BLOCK) for i in range(len(powers))]

    bed = [p for p, b in zip(powers, blocks) if inside(b, music) and not touches(b, voices + effects)]
    bed_power = gated_mean(bed)
    over_voice = [(p, b) for p, b in zip(powers, blocks) if inside(b, voices) and not touches(b, effects)]
    voice_alone = [max(p - (bed_power if inside(b, music) else 0.0), 1e-12) for p, b in over_voice]
    peak = max(max(abs(v) for v in left), max(abs(v) for v in right)) if left else 0.0
    return {
        "seconds": len(left) / RATE, "start": start, "full_scale": clipped,
        "peak": 20 * math.log10(peak) if peak > 0 else float("-inf"),
        "mix": loudness.integrated([left, right], RATE),
        "music": lufs(bed_power), "music_blocks": len(bed),
        "voices_with_music": lufs(gated_mean([p for p, _ in over_voice])), "voice_blocks": len(over_voice),
        "voices": lufs(gated_mean(voice_alone)),
    }


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--mix", required=True)
    parser.add_argument("--log", required=True)
    parser.add_argument("--assets", required=True)
    parser.add_argument("--s16", action="store_true", help="16-bit samples instead of 32-bit float")
    args = parser.parse_args()
    m = measure(args.mix, args.log, args.assets, args.s16)
    print("recording          %.1f s (from the first sound at %.2f s of the log)" % (m["seconds"], m["start"]))
    print("samples at full scale  %d" % m["full_scale"])
    print("peak               %.2f dBFS" % m["peak"])
    print("whole mix          %.1f LUFS" % m["mix"])
    print("music bed          %.1f LUFS (%d blocks)" % (m["music"], m["music_blocks"]))
    print("voices with music  %.1f LUFS (%d blocks)" % (m["voices_with_music"], m["voice_blocks"]))
    print("voices alone       %.1f LUFS" % m["voices"])
    print("music under voices %.1f LU" % (m["voices"] - m["music"]))


if __name__ == "__main__":
    main()
