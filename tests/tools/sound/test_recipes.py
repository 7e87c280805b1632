import unittest

import soundpath  # noqa: F401
import recipes


def recipe(text):
    return recipes.parse("test.fx", text)


class RecipeTest(unittest.TestCase):
    def test_a_good_effect_parses_with_its_description_and_layers(self):
        r = recipe("# A soft pop.\nkind effect\nlength 0.2\nlayer synth 0.1 sine 880/440\n"
                   "layer at 0.05 synth 0.1 pinknoise\npost lowpass 5000\n")
        self.assertEqual((r.kind, r.length, r.description), ("effect", 0.2, "A soft pop."))
        self.assertEqual([l.start for l in r.layers], [0.0, 0.05])
        self.assertEqual(r.post, ["lowpass", "5000"])
        self.assertTrue(r.layers[1].is_noise())

    def test_a_loop_with_whole_cycles_parses(self):
        r = recipe("kind loop\nlength 2\nlayer synth LEN sine 60 tremolo 0.5 20\nlayer synth LEN brownnoise\n")
        self.assertEqual(r.layers[0].tone_frequencies(), ["60"])

    def test_bad_recipes_are_refused_with_the_reason(self):
        cases = {
            "kind loop\nlength 1\nlayer synth LEN sine 440.5\n": "not a whole number",
            "kind loop\nlength 1\nlayer synth LEN sine 220 tremolo 7.5 40\n": "tremolo",
            "kind loop\nlength 1\nlayer synth LEN sine 200:400\n": "sweeps",
            "kind loop\nlength 1\nlayer synth LEN sine 200 pinknoise\n": "mixes tone and noise",
            "kind loop\nlength 1\nlayer at 0.2 synth LEN sine 200\n": "cannot start late",
            "kind effect\nlength 1.5\nlayer synth 0.1 sine 440\n": "longer than",
            "kind effect\nlength 0.5\n": "no layer",
            "kind effect\nlayer synth 0.1 sine 440\n": "no positive length",
            "length 0.5\nlayer synth 0.1 sine 440\n": "no kind",
            "kind effect\nlength 0.5\nlayer lowpass 300\n": "starts with synth",
            "kind effect\nlength 0.5\nloudness 3\n": "unknown key",
            "kind whoosh\nlength 0.5\n": "kind must be",
        }
        for text, reason in cases.items():
            with self.subTest(text=text):
                with self.assertRaises(recipes.RecipeError) as caught:
                    recipe(text)
                self.assertIn(reason, str(caught.exception))

    def test_whole_cycle_helper(self):
        self.assertEqual(recipes.whole_cycles_frequency(441.3, 1.2) * 1.2, 530)


if __name__ == "__main__":
    unittest.main()
