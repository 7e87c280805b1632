"""The voice lines as a listener hears them: every built line must be recognised as its own sentence
by pocketsphinx, and the open transcription must stay within the word error rate we hold to.

Reads the built tree named by WHISK_ASSETS (CTest sets it to the build folder's assets; by hand it
defaults to build/assets). Scratch files live beside that tree, inside the build folder, and are
removed afterwards. Each line is decoded once for the sentences and once for open transcription.
"""
import os
import shutil
import tempfile
import unittest

import soundpath  # noqa: F401
import catalog
import check_sounds
import listen

PROJECT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", ".."))
ASSETS = os.environ.get("WHISK_ASSETS") or os.path.join(PROJECT, "build", "assets")
WORD_ERROR_GOAL = 0.20


class BuiltVoicesTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.lines = listen.voice_lines(PROJECT)
        missing = [s.out for s in cls.lines if not os.path.isfile(os.path.join(ASSETS, s.out))]
        if missing:
            raise AssertionError(f"{len(missing)} voice lines are not built in {ASSETS} (build the assets "
                                 f"target first), e.g. {missing[0]}")
        cls.sentences = [listen.sentence(s.data["line"]) for s in cls.lines]
        cls.work = tempfile.mkdtemp(prefix="listen-", dir=os.path.dirname(os.path.abspath(ASSETS)))

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.work, ignore_errors=True)

    def scratch(self, name):
        path = os.path.join(self.work, name)
        os.makedirs(path)
        return path

    def test_every_line_is_heard_as_its_own_sentence(self):
        wrong = listen.misheard(self.lines, ASSETS, self.scratch("all"), self.sentences)
        self.assertEqual(wrong, [], "lines heard as something else (path, says, heard)")

    def test_a_file_saying_another_line_fails(self):
        by_path = {s.out: s for s in self.lines}
        oven = by_path["sound/Voice Over/oven.mp3"]
        fixture = self.scratch("swapped")
        # The oven's file, but it says "Choose a flavor!".
        target = os.path.join(fixture, oven.out)
        os.makedirs(os.path.dirname(target))
        shutil.copy(os.path.join(ASSETS, "sound/Voice Over/choose a flavor.mp3"), target)
        wrong = listen.misheard([oven], fixture, self.scratch("swapped-work"), self.sentences)
        self.assertEqual(wrong, [(oven.out, listen.sentence(oven.data["line"]), "choose a flavor")])

    def test_open_transcription_word_error_rate_meets_the_goal(self):
        rows, rate = listen.open_report(self.lines, ASSETS, self.scratch("open"))
        worst = sorted(rows, key=lambda r: -r[4])[:3]
        self.assertLessEqual(rate, WORD_ERROR_GOAL, f"word error rate {100 * rate:.1f} %; worst {worst}")

    def test_every_line_meets_loudness_peak_length_and_pace(self):
        for sound in self.lines:
            with self.subTest(line=sound.out):
                self.assertEqual(check_sounds.check_file(sound, ASSETS), [])


class ScoringTest(unittest.TestCase):
    def test_sentences_are_the_spoken_words(self):
        self.assertEqual(listen.sentence("Welcome to Frosting Fair! Let's bake cupcakes!"),
                         "welcome to frosting fair let's bake cupcakes")
        self.assertEqual(listen.grammar(["b c", "a", "b c"]),
                         "#JSGF V1.0;\ngrammar lines;\npublic <line> = a | b c ;\n")

    def test_word_errors_count_edits_and_forgive_words_that_sound_the_same(self):
        sounds = listen.pronunciations({"fair", "faire", "fare", "pour", "for"})
        cases = [
            ("welcome to frosting fair", "welcome to frosting faire", 0),   # same sounds
            ("pour the batter", "for the batter", 1),                         # substitution
            ("put it in the oven", "put in the oven", 1),                     # deletion
            ("good job", "a good job", 1),                                    # insertion
            ("eat or serve", "", 3),
        ]
        for said, heard, errors in cases:
            with self.subTest(said=said, heard=heard):
                self.assertEqual(listen.word_errors(said.split(), heard.split(), sounds), errors)


class PaceTest(unittest.TestCase):
    RATE = 16000

    def burst(self, seconds, lead=0.2):
        """A tone of the given length with silence before and after: what the pace check sees."""
        import math
        n, pad = int(seconds * self.RATE), [0.0] * int(lead * self.RATE)
        return [pad + [0.3 * math.sin(2 * math.pi * 220 * i / self.RATE) for i in range(n)] + pad]

    def test_lines_faster_than_two_and_a_half_words_a_second_fail(self):
        line = "Put it in the oven!"  # five words
        cases = [(1.6, False), (2.1, True)]
        for seconds, ok in cases:
            with self.subTest(seconds=seconds):
                problems = check_sounds.check_pace(line, self.burst(seconds), self.RATE)
                self.assertEqual(problems == [], ok, problems)
        sound = catalog.Sound("x.mp3", "voice", [], {"line": line})
        self.assertIn("words per second", " ".join(
            check_sounds.check_samples(sound.kind, self.burst(1.0), self.RATE, sound.data["line"])))


if __name__ == "__main__":
    unittest.main()
