import math
import os
import random
import shutil
import struct
import tempfile
import time
import unittest

import soundpath  # noqa: F401
import abcpasses
import build_sounds
import catalog
import check_sounds
import loudness
import midifile
import recipes

RATE = 44100


class AbcPassesTest(unittest.TestCase):
    TUNE = "X:1\nM:4/4\nL:1/8\nK:C\nV:1\n%%MIDI program 12\n% a comment\nc8 |\nV:2\nC,8 |\n"

    def test_every_voice_is_repeated_with_its_directives(self):
        out = abcpasses.repeat_voices(self.TUNE, 3).splitlines()
        self.assertEqual(out[:4], ["X:1", "M:4/4", "L:1/8", "K:C"])
        self.assertEqual(out[4:11], ["V:1"] + ["%%MIDI program 12", "c8 |"] * 3)
        self.assertEqual(out[11:], ["V:2"] + ["C,8 |"] * 3)

    def test_malformed_tunes_are_refused(self):
        for text in ("X:1\nV:1\nc8|\n", "X:1\nK:C\nc8 |\n", "X:1\nK:C\nV:1\nc8|\nV:1\nd8|\n", "X:1\nK:C\n"):
            with self.subTest(text=text):
                with self.assertRaises(abcpasses.AbcError):
                    abcpasses.repeat_voices(text, 2)


def midi_file(path, division, tempo_us, events):
    """A one-track MIDI file: a tempo, then (delta, bytes) events, then end of track."""
    def varlen(v):
        out = [v & 0x7F]
        v >>= 7
        while v:
            out.insert(0, 0x80 | (v & 0x7F))
            v >>= 7
        return bytes(out)
    body = b"\x00\xff\x51\x03" + tempo_us.to_bytes(3, "big")
    for delta, data in events:
        body += varlen(delta) + data
    body += b"\x00\xff\x2f\x00"
    with open(path, "wb") as f:
        f.write(b"MThd" + struct.pack(">IHHH", 6, 0, 1, division))
        f.write(b"MTrk" + struct.pack(">I", len(body)) + body)


class MidiTimingTest(unittest.TestCase):
    def test_end_tick_and_seconds_follow_the_file_tempo(self):
        with tempfile.TemporaryDirectory() as d:
            path = os.path.join(d, "t.mid")
            # Note on, a running-status note off 1000 ticks later, a program change (one data byte).
            midi_file(path, 480, 535714, [(0, b"\x90\x3c\x50"), (1000, b"\x3c\x00"), (440, b"\xc0\x0c")])
            division, tempos, end = midifile.read_timing(path)
            self.assertEqual((division, tempos, end), (480, [(0, 535714)], 1440))
            self.assertAlmostEqual(midifile.ticks_to_seconds(end, division, tempos), 3 * 0.535714, places=6)

    def test_tempo_changes_are_summed_piecewise(self):
        seconds = midifile.ticks_to_seconds(960, 480, [(0, 500000), (480, 250000)])
        self.assertAlmostEqual(seconds, 0.75)


def sine(freq, seconds, amplitude=0.3):
    return [amplitude * math.sin(2 * math.pi * freq * i / RATE) for i in range(int(round(seconds * RATE)))]


class LoopStitchTest(unittest.TestCase):
    def test_stitched_noise_wraps_without_a_level_jump(self):
        # Noise that swells across the render: cut straight, its end is far louder than its start.
        rng = random.Random(3)
        n, pre, fade = RATE, RATE // 2, RATE // 4
        swell = [rng.uniform(-1, 1) * (0.02 + 0.3 * i / (pre + n + fade)) for i in range(pre + n + fade)]
        straight = swell[pre:pre + n]
        self.assertTrue(check_sounds.check_seam([straight], RATE))
        loop = build_sounds.stitch_loop([], [swell], n, pre, fade)
        self.assertEqual(len(loop), n)
        self.assertEqual(check_sounds.check_seam([loop], RATE), [])

    def test_tones_are_kept_exactly_and_the_loop_starts_near_zero(self):
        tone = sine(100, 2.0, 0.5)
        loop = build_sounds.stitch_loop([tone], [], RATE, RATE // 2, RATE // 4)
        self.assertEqual(check_sounds.check_seam([loop], RATE), [])
        self.assertLess(abs(loop[0]), 0.01)
        self.assertEqual(sorted(loop), sorted(tone[RATE // 2:RATE // 2 + RATE]))


class LimiterTest(unittest.TestCase):
    def test_peaks_stay_under_the_ceiling_and_quiet_parts_are_untouched(self):
        quiet, loud = sine(300, 0.5, 0.2), sine(300, 0.1, 1.6)
        out = build_sounds.limit([quiet + loud + quiet], RATE, -2.0)
        self.assertLessEqual(loudness.peak_dbfs(out), -2.0 + 1e-9)
        self.assertEqual(out[0][:RATE // 4], quiet[:RATE // 4])


@unittest.skipUnless(shutil.which("sox") and shutil.which("lame"), "sox and lame are needed")
class BuildOneTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp()

    def tearDown(self):
        shutil.rmtree(self.dir)

    def effect(self, name, text):
        source = os.path.join(self.dir, name + ".fx")
        with open(source, "w") as f:
            f.write(text)
        return catalog.Sound(f"sound/{name}.mp3", "effect", [source], recipes.parse(source, text))

    def test_an_effect_is_built_and_passes_the_check(self):
        sound = self.effect("pop", "kind effect\nlength 0.2\nlayer synth 0.15 sine 880/440 fade q 0.005 0.15 0.1\n")
        out = os.path.join(self.dir, "out")
        self.assertEqual(build_sounds.build_one(sound, out), "sound/pop.mp3")
        self.assertEqual(check_sounds.check_file(sound, out), [])
        self.assertEqual(os.listdir(os.path.join(out, "sound")), ["pop.mp3"])

    def test_a_failing_tool_names_the_file_and_leaves_nothing_behind(self):
        sound = self.effect("broken", "kind effect\nlength 0.2\nlayer synth 0.15 sine 440 nosucheffect 3\n")
        out = os.path.join(self.dir, "out")
        with self.assertRaises(build_sounds.BuildError) as caught:
            build_sounds.build_one(sound, out)
        self.assertIn("sound/broken.mp3", str(caught.exception))
        self.assertIn("sox", str(caught.exception))
        self.assertEqual(os.listdir(os.path.join(out, "sound")), [])

    @unittest.skipUnless(shutil.which("flite"), "flite is not installed")
    def test_a_voice_line_is_built_at_a_child_s_pace_and_a_hurried_one_fails(self):
        out = os.path.join(self.dir, "out")
        cases = [("slow", "1.7", None), ("hurried", "0.8", "words per second")]
        for name, stretch, failure in cases:
            with self.subTest(stretch=stretch):
                row = {"path": f"sound/{name}.mp3", "line": "Put it in the oven!", "voice": "rms",
                       "stretch": stretch, "pitch": "100"}
                sound = catalog.Sound(row["path"], "voice", [], row)
                if failure is None:
                    build_sounds.build_one(sound, out)
                    self.assertEqual(check_sounds.check_file(sound, out), [])
                else:
                    with self.assertRaises(build_sounds.BuildError) as caught:
                        build_sounds.build_one(sound, out)
                    self.assertIn(failure, str(caught.exception))
                    self.assertIn(row["path"], str(caught.exception))
        self.assertEqual(os.listdir(os.path.join(out, "sound")), ["slow.mp3"])

    def test_an_output_is_fresh_only_when_newer_than_its_source_and_the_tools(self):
        sound = self.effect("pop", "kind effect\nlength 0.2\nlayer synth 0.15 sine 660\n")
        out = os.path.join(self.dir, "out")
        self.assertFalse(build_sounds.is_fresh(sound, out, 0))
        build_sounds.build_one(sound, out)
        self.assertTrue(build_sounds.is_fresh(sound, out, 0))
        self.assertFalse(build_sounds.is_fresh(sound, out, time.time() + 10))
        later = os.path.getmtime(os.path.join(out, sound.out)) + 5
        os.utime(sound.sources[0], (later, later))
        self.assertFalse(build_sounds.is_fresh(sound, out, 0))


if __name__ == "__main__":
    unittest.main()
