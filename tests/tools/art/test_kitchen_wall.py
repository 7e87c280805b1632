"""The step kitchen's wall is bare where the chef stands and where the corner buttons sit on tall phones:
the background of the liners, baking, cream, decoration and rainbow steps is drawn as the game gets it
and the wall to the right of the window must show only its sky tiles. A round picture there (it was a
wall clock) peeked out behind the chef's head like a ring and, under the corner buttons, looked like one
more button for a child to tap."""
import os
import subprocess
import tempfile
import unittest

import helpers  # noqa: F401  (puts tools/art on the import path)
import pngio

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../.."))
BACKGROUND = os.path.join(ROOT, "assets-src/pictures/PNG/4/bg.svg")
WIDTH, HEIGHT, TOP = 720, 1500, -110  # the picture's size and the first row of its view box
# The wall right of the window and its sill, from the top of the tallest frame down to the worktop's edge.
WALL = (490, TOP, 720, 466)
# The two tile colours; a pixel between them (a tile's soft edge) is tile too.
TILE_LOW, TILE_HIGH = (217, 240, 255), (233, 246, 255)


def is_tile(pixel):
    r, g, b, a = pixel
    return a == 255 and all(low - 1 <= c <= high + 1 for c, low, high in zip((r, g, b), TILE_LOW, TILE_HIGH))


class KitchenWallTest(unittest.TestCase):
    def test_the_wall_behind_the_chef_and_the_corner_buttons_is_only_tiles(self):
        with tempfile.TemporaryDirectory() as tmp:
            png = os.path.join(tmp, "bg.png")
            subprocess.run(["rsvg-convert", "-w", str(WIDTH), "-h", str(HEIGHT), "-o", png, BACKGROUND], check=True)
            drawn = pngio.read(png)
        left, top, right, bottom = WALL
        strays = [(x, y) for y in range(top, bottom) for x in range(left, right)
                  if not is_tile(drawn.pixel(x, y - TOP))]
        self.assertEqual(strays[:5], [], f"{len(strays)} pixels on the right-hand wall are not tiles")


if __name__ == "__main__":
    unittest.main()
