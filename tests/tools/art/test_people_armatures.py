import math
import unittest

import helpers  # noqa: F401  (puts tools/art on the import path)
import people_armatures as pa


class PeopleArmaturesTest(unittest.TestCase):
    def test_the_committed_armature_files_are_what_the_generator_writes(self):
        self.assertEqual(pa.main(["--check"]), 0)

    def test_with_the_photo_overrides_the_hat_band_lands_on_the_photo_crown(self):
        centre = (0.0, 194.0)
        pivot = pa.hat_pivot(centre)
        offset = (centre[0] - pivot[0], centre[1] - pivot[1])
        band = (0.0, -pa.HAT_BAND_SVG_Y - centre[1])
        drawn = (pivot[0] + offset[0] + band[0], pivot[1] + offset[1] + band[1])
        self.assertAlmostEqual(drawn[1], -pa.HAT_BAND_SVG_Y, places=1)  # drawn, the hat is where hat.svg puts it
        turned = pa._rotate((offset[0] + band[0], offset[1] + band[1]), pa.PHOTO_HAT_ROTATION)
        photo = (pivot[0] + pa.PHOTO_HAT_OFFSET[0] + pa.PHOTO_HAT_SCALE * turned[0],
                 pivot[1] + pa.PHOTO_HAT_OFFSET[1] + pa.PHOTO_HAT_SCALE * turned[1])
        self.assertLess(math.dist(photo, pa.PHOTO_HAT_BAND), 0.05)

    def test_every_form_has_the_bones_and_movements_the_game_names(self):
        for n in pa.CHILDREN:
            for chef in (False, True):
                arm = pa.armature(n, chef)["armatures"][0]
                bones = {b["name"]: b for b in arm["bones"]}
                for name in ("head1", "hat", "dress", "body", "armL", "armR", "legL", "legR", "hair", "cupcake"):
                    self.assertIn(name, bones)
                self.assertEqual("displays" in bones["hat"], chef)
                self.assertEqual({m["name"] for m in arm["movements"]}, {"2", "3", "4", "5", "6", "10", "11"})
                loops = {m["name"]: m["loop"] for m in arm["movements"]}
                self.assertTrue(loops["2"] and loops["3"] and loops["10"])
                self.assertFalse(loops["4"] or loops["5"] or loops["11"])


if __name__ == "__main__":
    unittest.main()
