import math
import unittest

import soundpath  # noqa: F401
import loudness


def sine(freq, seconds, rate, amplitude=1.0):
    return [amplitude * math.sin(2 * math.pi * freq * i / rate) for i in range(int(seconds * rate))]


class KWeightingTest(unittest.TestCase):
    def test_coefficients_at_48k_match_the_published_filter(self):
        (b1, a1), (b2, a2) = loudness.k_weighting(48000)
        published = ([1.53512485958697, -2.69169618940638, 1.19839281085285], [1.0, -1.69065929318241, 0.73248077421585],
                     [1.0, -2.0, 1.0], [1.0, -1.99004745483398, 0.99007225036621])
        for got, want in zip((b1, a1, b2, a2), published):
            for g, w in zip(got, want):
                self.assertAlmostEqual(g, w, places=7)


class IntegratedLoudnessTest(unittest.TestCase):
    def test_full_scale_1k_sine_reads_minus_3_01(self):
        for rate in (22050, 44100, 48000):
            self.assertAlmostEqual(loudness.integrated([sine(997, 2, rate)], rate), -3.01, delta=0.05)

    def test_level_change_moves_loudness_by_the_same_amount(self):
        rate = 44100
        loud = loudness.integrated([sine(440, 1.5, rate, 0.5)], rate)
        quiet = loudness.integrated([sine(440, 1.5, rate, 0.5 * 10 ** (-12 / 20))], rate)
        self.assertAlmostEqual(loud - quiet, 12.0, delta=0.01)

    def test_silence_is_gated_out(self):
        rate = 44100
        tone = sine(440, 1.0, rate, 0.3)
        alone = loudness.integrated([tone], rate)
        # Four seconds of silence around one second of tone would read 7 dB lower without the
        # gates; only the blocks that straddle the tone's edges still pull it down a little.
        padded = loudness.integrated([[0.0] * 2 * rate + tone + [0.0] * 2 * rate], rate)
        self.assertAlmostEqual(alone, padded, delta=1.5)
        self.assertEqual(loudness.integrated([[0.0] * rate], rate), float("-inf"))

    def test_two_equal_channels_are_3_db_louder_than_one(self):
        rate = 44100
        tone = sine(1000, 1.0, rate, 0.25)
        self.assertAlmostEqual(loudness.integrated([tone, tone], rate) - loudness.integrated([tone], rate), 3.01, delta=0.01)

    def test_clip_shorter_than_a_block_is_measured(self):
        rate = 44100
        self.assertAlmostEqual(loudness.integrated([sine(997, 0.2, rate)], rate), -3.01, delta=0.1)


class PeakTest(unittest.TestCase):
    def test_peak_in_dbfs(self):
        self.assertAlmostEqual(loudness.peak_dbfs([[0.0, -0.5, 0.25]]), -6.02, delta=0.01)
        self.assertEqual(loudness.peak_dbfs([[0.0, 0.0]]), float("-inf"))


if __name__ == "__main__":
    unittest.main()
