import os
import plistlib
import re
import tempfile
import unittest

import helpers  # noqa: F401  (puts tools/art on the import path)
import pack_sheet
import pngio


def _rects(sizes, positions, pad):
    return [(x - pad, y - pad, w + 2 * pad, h + 2 * pad) for (w, h), (x, y) in zip(sizes, positions)]


def _overlap(a, b):
    return a[0] < b[0] + b[2] and b[0] < a[0] + a[2] and a[1] < b[1] + b[3] and b[1] < a[1] + a[3]


class PackTest(unittest.TestCase):
    CASES = {
        "one frame": [(40, 30)],
        "identical frames": [(64, 64)] * 30,
        "mixed": [(120, 120)] * 9 + [(92, 92)] * 2 + [(48, 45), (48, 48), (200, 48), (150, 124)] * 5,
        "thin strips": [(300, 3), (3, 300), (1, 1), (500, 20), (20, 500)],
        "one large and many small": [(1500, 900)] + [(17, 23)] * 60,
    }

    def test_frames_keep_padding_and_never_overlap(self):
        for name, sizes in self.CASES.items():
            with self.subTest(name):
                width, height, positions = pack_sheet.pack(sizes)
                self.assertLessEqual(max(width, height), pack_sheet.MAX_SIDE)
                rects = _rects(sizes, positions, pack_sheet.PADDING)
                for r in rects:
                    self.assertTrue(r[0] >= 0 and r[1] >= 0 and r[0] + r[2] <= width and r[1] + r[3] <= height)
                for i, a in enumerate(rects):
                    for b in rects[i + 1:]:
                        self.assertFalse(_overlap(a, b), f"{a} overlaps {b}")

    def test_packing_is_reasonably_tight(self):
        sizes = self.CASES["mixed"]
        width, height, _ = pack_sheet.pack(sizes)
        area = sum((w + 4) * (h + 4) for w, h in sizes)
        self.assertLess(width * height, area * 1.5)

    def test_too_many_or_too_large_frames_fail(self):
        for sizes in ([(2046, 10)], [(1000, 1000)] * 5, []):
            with self.subTest(sizes=sizes[:1]), self.assertRaises(pack_sheet.PackError):
                pack_sheet.pack(sizes)


class SheetFileTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.addCleanup(self.dir.cleanup)

    def _frame(self, name, width, height, seed):
        image = pngio.Image(width, height)
        for y in range(height):
            for x in range(width):
                i = (y * width + x) * 4
                image.pixels[i:i + 4] = bytes([(x * 37 + seed) % 256, (y * 53 + seed) % 256, seed, 255])
        path = os.path.join(self.dir.name, name)
        with open(path, "wb") as f:
            f.write(pngio.encode(image))
        return path, image

    def test_sheet_holds_every_frame_with_extruded_edges_and_the_plist_names_them(self):
        frames = [self._frame(f"{i:03d}.png", 5 + i * 3, 9 + (i * 7) % 11, i * 20) for i in range(8)]
        plist_path = os.path.join(self.dir.name, "sheet.plist")
        png_path = os.path.join(self.dir.name, "sheet.png")
        pack_sheet.pack_files([p for p, _ in frames], plist_path, png_path)
        with open(plist_path, "rb") as f:
            atlas = plistlib.load(f)
        sheet = pngio.read(png_path)
        self.assertEqual(atlas["metadata"]["textureFileName"], "sheet.png")
        self.assertEqual(atlas["metadata"]["size"], f"{{{sheet.width},{sheet.height}}}")
        self.assertEqual(sorted(atlas["frames"]), sorted(os.path.basename(p) for p, _ in frames))
        pad = pack_sheet.PADDING
        for path, image in frames:
            entry = atlas["frames"][os.path.basename(path)]
            x, y, w, h = map(int, re.findall(r"-?\d+", entry["frame"]))
            self.assertEqual((w, h), (image.width, image.height))
            self.assertEqual(entry["sourceSize"], f"{{{w},{h}}}")
            self.assertEqual(entry["offset"], "{0,0}")
            self.assertIs(entry["rotated"], False)
            for sy in range(-pad, h + pad):
                for sx in range(-pad, w + pad):
                    nearest = image.pixel(min(max(sx, 0), w - 1), min(max(sy, 0), h - 1))
                    self.assertEqual(sheet.pixel(x + sx, y + sy), nearest, (path, sx, sy))

    def test_given_names_replace_the_file_names(self):
        one, _ = self._frame("001.png", 4, 4, 1)
        os.makedirs(os.path.join(self.dir.name, "sub"))
        two, _ = self._frame("sub/001.png", 6, 4, 2)
        plist_path = os.path.join(self.dir.name, "s.plist")
        pack_sheet.pack_files([one, two], plist_path, os.path.join(self.dir.name, "s.png"), ["a/001.png", "b/001.png"])
        with open(plist_path, "rb") as f:
            frames = plistlib.load(f)["frames"]
        self.assertEqual(frames["b/001.png"]["sourceSize"], "{6,4}")
        self.assertEqual(sorted(frames), ["a/001.png", "b/001.png"])
        with self.assertRaises(pack_sheet.PackError):
            pack_sheet.pack_files([one], plist_path, os.path.join(self.dir.name, "s.png"), ["a.png", "b.png"])

    def test_frames_with_the_same_name_fail(self):
        path, _ = self._frame("001.png", 4, 4, 1)
        other = os.path.join(self.dir.name, "sub")
        os.makedirs(other)
        twin, _ = self._frame("sub/001.png", 4, 4, 2)
        with self.assertRaises(pack_sheet.PackError):
            pack_sheet.pack_files([path, twin], os.path.join(self.dir.name, "s.plist"),
                                  os.path.join(self.dir.name, "s.png"))


class TrimTest(unittest.TestCase):
    # (width, height, the visible rectangles (left, top, width, height)) of each frame.
    CASES = {
        "a blot in the middle, odd cut": (25, 20, [(7, 5, 6, 4)]),
        "touching the left and top edges": (16, 16, [(0, 0, 5, 3)]),
        "touching the right and bottom edges": (15, 17, [(9, 12, 6, 5)]),
        "two blots far apart": (40, 30, [(2, 3, 2, 2), (30, 20, 5, 6)]),
        "one pixel": (9, 9, [(4, 4, 1, 1)]),
        "filled": (6, 5, [(0, 0, 6, 5)]),
        "wholly transparent": (11, 8, []),
    }

    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.addCleanup(self.dir.cleanup)

    def _frame(self, name, width, height, blots):
        image = pngio.Image(width, height)
        for left, top, w, h in blots:
            for y in range(top, top + h):
                for x in range(left, left + w):
                    i = (y * width + x) * 4
                    image.pixels[i:i + 4] = bytes([(x * 41) % 256, (y * 29) % 256, 90, 128 + (x + y) % 128])
        path = os.path.join(self.dir.name, name)
        with open(path, "wb") as f:
            f.write(pngio.encode(image))
        return path, image

    def test_a_trimmed_frame_placed_by_its_offset_gives_back_the_whole_picture(self):
        frames = {name: self._frame(f"{i:03d}.png", *case) for i, (name, case) in enumerate(self.CASES.items())}
        plist_path, png_path = os.path.join(self.dir.name, "t.plist"), os.path.join(self.dir.name, "t.png")
        pack_sheet.pack_files([p for p, _ in frames.values()], plist_path, png_path, trim=True)
        with open(plist_path, "rb") as f:
            atlas = plistlib.load(f)["frames"]
        sheet = pngio.read(png_path)
        for name, (path, image) in frames.items():
            with self.subTest(name):
                entry = atlas[os.path.basename(path)]
                x, y, w, h = map(int, re.findall(r"-?\d+", entry["frame"]))
                ox, oy = map(int, re.findall(r"-?\d+", entry["offset"]))  # whole numbers, or this fails
                self.assertEqual(entry["sourceSize"], f"{{{image.width},{image.height}}}")
                # Where the engine draws the kept box in the whole picture's box (y up), here y down.
                left2, bottom2 = image.width - w + 2 * ox, image.height - h + 2 * oy
                self.assertTrue(left2 % 2 == 0 and bottom2 % 2 == 0, "the kept box sits on whole pixels")
                left, top = left2 // 2, image.height - bottom2 // 2 - h
                self.assertEqual(entry["sourceColorRect"], f"{{{{{left},{top}}},{{{w},{h}}}}}")
                self.assertLessEqual(w * h, image.width * image.height)
                for py in range(image.height):
                    for px in range(image.width):
                        inside = left <= px < left + w and top <= py < top + h
                        shown = sheet.pixel(x + px - left, y + py - top) if inside else (0, 0, 0, 0)
                        self.assertEqual(shown, image.pixel(px, py), (px, py))
                # Where the box was cut, the kept edge is transparent, so filtering there sees what it saw.
                for side, cut, line in (("left", left > 0, [(0, j) for j in range(h)]),
                                        ("top", top > 0, [(i, 0) for i in range(w)]),
                                        ("right", left + w < image.width, [(w - 1, j) for j in range(h)]),
                                        ("bottom", top + h < image.height, [(i, h - 1) for i in range(w)])):
                    if cut:
                        self.assertTrue(all(sheet.pixel(x + i, y + j)[3] == 0 for i, j in line), side)

    def test_trimming_shrinks_mostly_empty_frames(self):
        path, _ = self._frame("001.png", 64, 64, [(20, 20, 10, 12)])
        plist_path, png_path = os.path.join(self.dir.name, "t.plist"), os.path.join(self.dir.name, "t.png")
        pack_sheet.pack_files([path], plist_path, png_path, trim=True)
        with open(plist_path, "rb") as f:
            entry = plistlib.load(f)["frames"]["001.png"]
        self.assertEqual(entry["frame"], f"{{{{{pack_sheet.PADDING},{pack_sheet.PADDING}}},{{12,14}}}}")


if __name__ == "__main__":
    unittest.main()
