"""Buttons that do different things look different: every round button of the buttons family is drawn
as the game gets it, and any two whose action (the table's action column) differs must differ in icon
and in a good share of their pixels; two with the same icon and colour must do the same thing."""
import itertools
import os
import subprocess
import tempfile
import unittest

import helpers  # noqa: F401  (puts tools/art on the import path)
import families
import pngio

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../.."))
BUTTONS = os.path.join(ROOT, "assets-src/pictures/families/buttons")
SIDE = 96  # drawn small: a look that differs only in fine detail does not count
# A pixel differs when a channel moves this much; a pair looks different when this share of pixels do.
CHANNEL = 64
SHARE = 0.06


def differing_share(a, b):
    changed = 0
    for i in range(0, len(a.pixels), 4):
        if any(abs(a.pixels[i + k] - b.pixels[i + k]) >= CHANNEL for k in range(4)):
            changed += 1
    return changed / (a.width * a.height)


class ButtonLooksTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.rows = {row["name"]: row for row in families.read_table(os.path.join(BUTTONS, "buttons.tsv"))}
        cls.dir = tempfile.TemporaryDirectory()
        cls.drawn = {}
        for picture in families.expand_family(BUTTONS):
            name = os.path.basename(picture.out_path)[:-4]
            if name not in cls.rows:
                continue  # the pressed pictures: each looks like its own button
            svg = os.path.join(cls.dir.name, name + ".svg")
            png = os.path.join(cls.dir.name, name + ".png")
            with open(svg, "w", encoding="utf-8") as f:
                f.write(picture.svg)
            subprocess.run(["rsvg-convert", "-w", str(SIDE), "-h", str(SIDE), "-o", png, svg], check=True)
            cls.drawn[name] = pngio.read(png)

    @classmethod
    def tearDownClass(cls):
        cls.dir.cleanup()

    def test_every_button_says_what_it_does(self):
        for name, row in self.rows.items():
            with self.subTest(name):
                self.assertTrue(row.get("action"), f"{name} has no action in buttons.tsv")

    def test_buttons_that_do_different_things_look_different(self):
        self.assertEqual(set(self.drawn), set(self.rows))
        for a, b in itertools.combinations(sorted(self.rows), 2):
            if self.rows[a]["action"] == self.rows[b]["action"]:
                continue
            with self.subTest(f"{a} / {b}"):
                self.assertNotEqual(self.rows[a]["icon"], self.rows[b]["icon"], "the same icon for different actions")
                share = differing_share(self.drawn[a], self.drawn[b])
                self.assertGreater(share, SHARE, f"only {share:.0%} of the pixels differ")

    def test_the_home_screens_two_rating_buttons_differ(self):
        # Once both were the same yellow star: one rates at once, the other asks first.
        self.assertNotEqual(self.rows["btn_rate"]["action"], self.rows["btn_rateUs"]["action"])
        self.assertGreater(differing_share(self.drawn["btn_rate"], self.drawn["btn_rateUs"]), 0.2)


if __name__ == "__main__":
    unittest.main()
