#!/usr/bin/env python3
"""Builds every sound of the game from assets-src/sound/ into DIR under the paths the game plays.

  build_sounds.py --out DIR [-j N] [--force]

Voices: flite's natural voice, trimmed and lifted a little by sox, loudness set by our BS.1770 meter,
peaks held by a look-ahead limiter, lame -m m -V 4. A line that speaks faster than a child follows fails.
Effects, loops and jingles: sox synth layers from the .fx recipes, mixed and stitched here.
Music: ABC tunes through abc2midi and fluidsynth; three passes rendered, the middle one kept.
Incremental: an output newer than its sources and than these tools is left alone. Every output is
written under a temporary name and renamed, so a failed run never leaves a half-made file.
"""
import argparse
import concurrent.futures
import math
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import abcpasses  # noqa: E402
import catalog  # noqa: E402
import loudness  # noqa: E402
import midifile  # noqa: E402
import speech  # noqa: E402
import wavfile  # noqa: E402

PROJECT = os.path.dirname(os.path.dirname(HERE))
EFFECT_RATE = 44100
LOOP_PREROLL = 0.5      # seconds rendered before a loop's kept part, so filters have settled
LOOP_CROSSFADE = 0.3    # seconds of noise cross-faded from past the end into the start
MUSIC_PASSES = 3

# Trim the silence at both ends and take away rumble under the voice. Nothing that spreads sound
# in time (no reverb, no compressor): the gaps between words are what makes them easy to follow.
VOICE_TRIM = ["silence", "1", "0.01", "0.3%", "reverse", "silence", "1", "0.01", "0.3%", "reverse",
              "highpass", "70"]
VOICE_FADES = ["fade", "t", "0.004", "reverse", "fade", "t", "0.03", "reverse", "pad", "0.03", "0.08"]


class BuildError(Exception):
    pass


def run(cmd, what):
    """Runs a tool; a failure names the sound being made and the tool's own complaint."""
    try:
        done = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    except FileNotFoundError:
        raise BuildError(f"{what}: {cmd[0]} is not installed (run tools/install-deps.sh)") from None
    if done.returncode != 0:
        tail = (done.stderr or done.stdout).strip().splitlines()[-3:]
        raise BuildError(f"{what}: {cmd[0]} failed ({done.returncode}): {' | '.join(tail)}")
    return done


def db_to_gain(db):
    return 10.0 ** (db / 20.0)


def scale(channels, gain):
    return [[v * gain for v in ch] for ch in channels]


def normalise(channels, rate, kind):
    """Gain that meets the kind's loudness target without passing its peak ceiling."""
    target, ceiling = catalog.TARGETS[kind]
    lufs = loudness.integrated(channels, rate)
    peak = loudness.peak_dbfs(channels)
    if math.isinf(lufs) or math.isinf(peak):
        raise BuildError("the sound is silent")
    return scale(channels, db_to_gain(min(target - lufs, ceiling - peak)))


def encode(wav, mp3, args, what):
    run(["lame", "--quiet", "--noreplaygain"] + args + [wav, mp3], what)


# --- voices -------------------------------------------------------------------------------------

def voice_command(row, wav):
    """flite with one of its voices; the stretch slows every sound of the line evenly."""
    return ["flite", "-voice", row["voice"], "--setf", f"duration_stretch={float(row['stretch']):g}",
            "-t", row["line"], "-o", wav]


def build_voice(sound, work, target_tmp):
    row = sound.data
    raw = os.path.join(work, "raw.wav")
    shaped = os.path.join(work, "shaped.wav")
    final = os.path.join(work, "final.wav")
    run(voice_command(row, raw), sound.out)
    # pitch works in cents; a small lift makes the voice a little brighter and friendlier.
    lift = ["pitch", row["pitch"]] if float(row["pitch"]) else []
    run(["sox", raw, "-e", "floating-point", "-b", "32", shaped] + VOICE_TRIM + lift + VOICE_FADES, sound.out)
    rate, channels = wavfile.read(shaped)
    target, ceiling = catalog.TARGETS["voice"]
    gain = target - loudness.integrated(channels, rate)
    # Speech peaks sit 13-15 dB over its loudness: a look-ahead limiter holds the few that would
    # pass the ceiling, and a second pass corrects the loudness the limiter took away.
    for _ in range(3):
        limited = limit(scale(channels, db_to_gain(gain)), rate, ceiling)
        error = target - loudness.integrated(limited, rate)
        if abs(error) < 0.2:
            break
        gain += error
    pace = speech.words_per_second(row["line"], limited, rate)
    if pace > speech.MAX_WORDS_PER_SECOND:
        raise BuildError(f"{sound.out}: speaks {pace:.2f} words per second, more than "
                         f"{speech.MAX_WORDS_PER_SECOND}: raise its stretch in voices.tsv")
    wavfile.write(final, rate, limited)
    encode(final, target_tmp, ["-m", "m", "-V", "4"], sound.out)


def limit(channels, rate, ceiling_db, attack=0.002, release=0.06):
    """Look-ahead peak limiter: gain dips smoothly before a peak so no sample passes the ceiling."""
    ceiling = db_to_gain(ceiling_db)
    n = len(channels[0])
    need = [1.0] * n
    for i in range(n):
        p = max(abs(ch[i]) for ch in channels)
        if p > ceiling:
            need[i] = ceiling / p
    # Instant dips with an exponential release forwards, then a linear attack ramp backwards so
    # each dip has begun before its peak arrives. Both settle to exactly 1 so quiet parts stay untouched.
    gain = [1.0] * n
    env = 1.0
    rel = math.exp(-1.0 / (release * rate))
    for i in range(n):
        env = 1.0 - (1.0 - env) * rel
        env = 1.0 if env > 1.0 - 1e-9 else env
        env = min(need[i], env)
        gain[i] = env
    step = 1.0 / max(1, int(attack * rate))
    for i in range(n - 2, -1, -1):
        gain[i] = min(gain[i], gain[i + 1] + step)
    return [[v * g for v, g in zip(ch, gain)] for ch in channels]


# --- effects, loops, jingles --------------------------------------------------------------------

def render_layer(layer, recipe, seconds, path, what):
    effects = [seconds_text(seconds) if t == "LEN" else t for t in layer.effects] + recipe.post
    if layer.start:
        effects += ["pad", seconds_text(layer.start)]
    effects += ["pad", "0", seconds_text(seconds), "trim", "0", seconds_text(seconds)]
    # -R seeds sox's noise the same way every run, so a rebuild makes the same sound.
    run(["sox", "-R", "-n", "-r", str(EFFECT_RATE), "-c", "1", "-e", "floating-point", "-b", "32", path]
        + effects, what)
    rate, channels = wavfile.read(path)
    return channels[0]


def seconds_text(value):
    return f"{value:.6f}"


def mix(parts, n):
    out = [0.0] * n
    for part in parts:
        for i in range(min(n, len(part))):
            out[i] += part[i]
    return out


def stitch_loop(tones, noises, length_samples, preroll, crossfade):
    """The kept loop: tones cut straight (whole cycles meet), noise end cross-faded into its start."""
    start = preroll
    out = mix([t[start:start + length_samples] for t in tones], length_samples)
    if noises:
        noise = mix(noises, len(noises[0]))
        body = noise[start:start + length_samples]
        for i in range(crossfade):
            # Equal power: the two noise stretches are unrelated, so their powers add.
            w = 0.5 * math.pi * i / crossfade
            body[i] = body[i] * math.sin(w) + noise[start + length_samples + i] * math.cos(w)
        out = [a + b for a, b in zip(out, body)]
    return rotate_to_quiet_point(out)


def rotate_to_quiet_point(loop):
    """Starts a seamless loop where its waveform is nearest to zero and flattest: turning a loop
    keeps it seamless, and the MP3 coder makes its least error at the file's ends from there."""
    n = len(loop)
    best = min(range(n), key=lambda i: abs(loop[i]) + abs(loop[(i + 1) % n] - loop[i - 1]))
    return loop[best:] + loop[:best]


def fade_edges(samples, rate, fade_in=0.002, fade_out=0.008):
    n = len(samples)
    a, b = int(fade_in * rate), int(fade_out * rate)
    for i in range(min(a, n)):
        samples[i] *= i / a
    for i in range(min(b, n)):
        samples[n - 1 - i] *= i / b
    return samples


def build_effect(sound, work, target_tmp):
    recipe = sound.data
    loop = recipe.kind == "loop"
    seconds = recipe.length + (LOOP_PREROLL + LOOP_CROSSFADE if loop else 0.0)
    tones, noises = [], []
    for index, layer in enumerate(recipe.layers):
        samples = render_layer(layer, recipe, seconds, os.path.join(work, f"layer{index}.wav"), sound.out)
        (noises if loop and layer.is_noise() else tones).append(samples)
    n = int(round(recipe.length * EFFECT_RATE))
    if loop:
        samples = stitch_loop(tones, noises, n, int(round(LOOP_PREROLL * EFFECT_RATE)),
                              int(round(LOOP_CROSSFADE * EFFECT_RATE)))
    else:
        samples = fade_edges(mix(tones, n), EFFECT_RATE)
    final = os.path.join(work, "final.wav")
    wavfile.write(final, EFFECT_RATE, normalise([samples], EFFECT_RATE, recipe.kind))
    # A loop is encoded at a steady high rate: variable-rate frames on these dull, filtered sounds
    # drop so low that the coding error at the file's two ends becomes a tick at the seam.
    encode(final, target_tmp, ["-m", "m"] + (["-b", "192"] if loop else ["-V", "2"]), sound.out)


# --- music --------------------------------------------------------------------------------------

def soundfont():
    done = subprocess.run(["dpkg", "-L", "fluid-soundfont-gm"], stdout=subprocess.PIPE, text=True)
    fonts = [l for l in done.stdout.splitlines() if l.endswith("FluidR3_GM.sf2") and os.path.isfile(l)]
    if not fonts:
        raise BuildError("FluidR3_GM.sf2 not found: install fluid-soundfont-gm")
    return fonts[0]


def midi_of(tune_text, passes, work, what):
    abc = os.path.join(work, f"tune{passes}.abc")
    mid = os.path.join(work, f"tune{passes}.mid")
    with open(abc, "w", encoding="utf-8") as f:
        f.write(abcpasses.repeat_voices(tune_text, passes))
    done = run(["abc2midi", abc, "-o", mid], what)
    problems = [l for l in (done.stdout + done.stderr).splitlines() if l.startswith(("Error", "Warning"))]
    if problems or not os.path.isfile(mid):
        raise BuildError(f"{what}: abc2midi: {' | '.join(problems[:3]) or 'no MIDI written'}")
    return mid


def build_music(sound, work, target_tmp):
    with open(sound.data, encoding="utf-8") as f:
        text = f.read()
    try:
        one = midi_of(text, 1, work, sound.out)
        two = midi_of(text, 2, work, sound.out)
        three = midi_of(text, MUSIC_PASSES, work, sound.out)
    except abcpasses.AbcError as e:
        raise BuildError(f"{sound.out}: {e}") from None
    division, tempos, end1 = midifile.read_timing(one)
    _, _, end2 = midifile.read_timing(two)
    # The second pass ends exactly one pass after the first, whatever trails the last note.
    pass_seconds = (midifile.ticks_to_seconds(end2, division, tempos)
                    - midifile.ticks_to_seconds(end1, division, tempos))
    rendered = os.path.join(work, "render.wav")
    run(["fluidsynth", "-ni", "-q", "-O", "float", "-F", rendered, "-r", str(EFFECT_RATE), "-g", "0.5",
         soundfont(), three], sound.out)
    rate, channels = wavfile.read(rendered)
    n = int(round(pass_seconds * rate))
    middle = [ch[n:2 * n] for ch in channels]
    if len(middle[0]) < n:
        raise BuildError(f"{sound.out}: the render is shorter than two passes")
    final = os.path.join(work, "final.wav")
    wavfile.write(final, rate, normalise(middle, rate, "music"))
    encode(final, target_tmp, ["-V", "2"], sound.out)


BUILDERS = {"voice": build_voice, "effect": build_effect, "loop": build_effect,
            "jingle": build_effect, "music": build_music}


def tool_stamp():
    return max(os.path.getmtime(os.path.join(HERE, n)) for n in os.listdir(HERE) if n.endswith(".py"))


def is_fresh(sound, out_dir, stamp):
    target = os.path.join(out_dir, sound.out)
    if not os.path.isfile(target):
        return False
    newest = max([stamp] + [os.path.getmtime(s) for s in sound.sources])
    return os.path.getmtime(target) > newest


def build_one(sound, out_dir):
    target = os.path.join(out_dir, sound.out)
    os.makedirs(os.path.dirname(target), exist_ok=True)
    work = tempfile.mkdtemp(prefix="sound-")
    partial = f"{target}.part-{os.getpid()}"
    try:
        BUILDERS[sound.kind](sound, work, partial)
        if not os.path.isfile(partial) or os.path.getsize(partial) == 0:
            raise BuildError(f"{sound.out}: nothing was written")
        os.replace(partial, target)
    except BuildError:
        raise
    except Exception as e:  # any other fault still names the file being made
        raise BuildError(f"{sound.out}: {type(e).__name__}: {e}") from None
    finally:
        if os.path.exists(partial):
            os.remove(partial)
        shutil.rmtree(work, ignore_errors=True)
    return sound.out


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", required=True, help="asset root; sounds go to their game paths below it")
    parser.add_argument("-j", type=int, default=os.cpu_count() or 1, help="parallel jobs")
    parser.add_argument("--force", action="store_true", help="rebuild even fresh outputs")
    parser.add_argument("--project", default=PROJECT, help=argparse.SUPPRESS)
    args = parser.parse_args(argv)
    try:
        sounds = catalog.load(args.project)
    except Exception as e:
        print(f"build_sounds: {e}", file=sys.stderr)
        return 1
    stamp = tool_stamp()
    todo = [s for s in sounds if args.force or not is_fresh(s, args.out, stamp)]
    print(f"build_sounds: {len(sounds)} sounds, {len(todo)} to build")
    failures = []
    with concurrent.futures.ProcessPoolExecutor(max_workers=max(1, args.j)) as pool:
        jobs = {pool.submit(build_one, s, args.out): s for s in todo}
        for job in concurrent.futures.as_completed(jobs):
            try:
                print(f"  made {job.result()}")
            except BuildError as e:
                failures.append(str(e))
                print(f"build_sounds: FAILED {e}", file=sys.stderr)
    if failures:
        print(f"build_sounds: {len(failures)} of {len(todo)} failed", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
