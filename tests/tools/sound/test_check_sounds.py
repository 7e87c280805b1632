import math
import os
import random
import shutil
import subprocess
import tempfile
import unittest

import soundpath  # noqa: F401
import catalog
import check_sounds
import wavfile

RATE = 44100


def sine(freq, seconds, amplitude=0.3):
    return [amplitude * math.sin(2 * math.pi * freq * i / RATE) for i in range(int(round(seconds * RATE)))]


def noise(seconds, amplitude=0.1, seed=1):
    rng = random.Random(seed)
    return [amplitude * rng.uniform(-1, 1) for _ in range(int(round(seconds * RATE)))]


class SampleChecksTest(unittest.TestCase):
    def test_a_clipped_sound_fails_the_peak_check(self):
        clipped = [max(-1.0, min(1.0, v)) for v in sine(440, 0.3, amplitude=1.4)]
        self.assertIn("peak", " ".join(check_sounds.check_samples("effect", [clipped], RATE)))
        self.assertEqual(check_sounds.check_samples("effect", [sine(440, 0.3, 0.5)], RATE), [])

    def test_effect_length_limits(self):
        cases = [("effect", 0.9, True), ("effect", 1.2, False), ("jingle", 2.5, True), ("jingle", 3.5, False),
                 ("loop", 3.0, True)]
        for kind, seconds, ok in cases:
            with self.subTest(kind=kind, seconds=seconds):
                problems = check_sounds.check_length(kind, int(seconds * RATE), RATE)
                self.assertEqual(problems == [], ok, problems)
        self.assertEqual(check_sounds.check_length("effect", 0, RATE), ["it holds no samples"])

    def test_a_loop_cut_mid_cycle_clicks(self):
        # 440 Hz over 1.0011 s ends part-way through a cycle: the wrap jumps.
        problems = check_sounds.check_seam([sine(440, 1.0011)], RATE)
        self.assertTrue(any("clicks" in p for p in problems), problems)

    def test_a_loop_of_whole_cycles_wraps_cleanly(self):
        self.assertEqual(check_sounds.check_seam([sine(440, 1.0), sine(220, 1.0)], RATE), [])

    def test_a_loop_faded_out_at_its_end_jumps_in_level(self):
        body = noise(1.0)
        for i in range(2000):
            body[-1 - i] *= i / 2000
        problems = check_sounds.check_seam([body], RATE)
        self.assertTrue(any("level" in p for p in problems), problems)

    def test_steady_noise_cut_anywhere_passes(self):
        # Noise is equally sharp everywhere, so the seam is no sharper than the inside.
        self.assertEqual(check_sounds.check_seam([noise(1.0)], RATE), [])

    def test_voice_loudness_must_sit_near_the_target(self):
        target = catalog.TARGETS["voice"][0]
        for db, ok in ((target, True), (target - 4, False), (target + 1.5, True)):
            amplitude = 10 ** ((db + 3.01) / 20)  # a 1 kHz sine reads 3.01 dB under its peak level
            with self.subTest(lufs=db):
                problems = check_sounds.check_loudness("voice", [sine(997, 1.0, amplitude)], RATE)
                self.assertEqual(problems == [], ok, problems)
        self.assertEqual(check_sounds.check_loudness("effect", [sine(997, 1.0, 0.01)], RATE), [])


@unittest.skipUnless(shutil.which("lame"), "lame is not installed")
class FileChecksTest(unittest.TestCase):
    """The check reads MP3s as the game does; a bad file must fail through that path too."""

    def setUp(self):
        self.dir = tempfile.mkdtemp()

    def tearDown(self):
        shutil.rmtree(self.dir)

    def mp3(self, name, samples):
        wav = os.path.join(self.dir, "in.wav")
        wavfile.write(wav, RATE, [samples])
        subprocess.run(["lame", "--quiet", "-m", "m", "-b", "192", wav, os.path.join(self.dir, name)], check=True)

    def sound(self, name, kind):
        return catalog.Sound(name, kind, [], None)

    def test_clipped_mp3_fails_and_a_clean_one_passes(self):
        self.mp3("loud.mp3", [max(-1.0, min(1.0, v)) for v in sine(440, 0.4, 1.5)])
        self.mp3("soft.mp3", sine(440, 0.4, 0.4))
        self.assertIn("peak", " ".join(check_sounds.check_file(self.sound("loud.mp3", "effect"), self.dir)))
        self.assertEqual(check_sounds.check_file(self.sound("soft.mp3", "effect"), self.dir), [])

    def test_clicking_loop_mp3_fails_and_a_seamless_one_passes(self):
        self.mp3("click.mp3", sine(330, 1.0015))
        self.mp3("clean.mp3", sine(330, 1.0))
        self.assertTrue(any("clicks" in p for p in check_sounds.check_file(self.sound("click.mp3", "loop"), self.dir)))
        self.assertEqual(check_sounds.check_file(self.sound("clean.mp3", "loop"), self.dir), [])

    def test_missing_and_empty_files_fail(self):
        open(os.path.join(self.dir, "empty.mp3"), "wb").close()
        self.assertEqual(check_sounds.check_file(self.sound("gone.mp3", "effect"), self.dir), ["missing"])
        self.assertEqual(check_sounds.check_file(self.sound("empty.mp3", "effect"), self.dir), ["empty file"])


if __name__ == "__main__":
    unittest.main()
