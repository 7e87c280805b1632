import os
import plistlib
import stat
import tempfile
import time
import unittest

import helpers  # noqa: F401  (puts tools/art on the import path)
import build_pictures
import pngio

FRAMES_FAMILY = {
    "loading/family.json": '{"table": "t.tsv", "outputs": [{"template": "f.svg", '
                                 '"path": "loading/frames/{{n}}.png", "size": [8, 6]}]}',
    "loading/t.tsv": "n\tc\n001\t#ff0000\n002\t#00ff00\n003\t#0000ff\n",
    "loading/f.svg": '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 1 1">'
                           '<rect width="1" height="1" fill="{{c}}"/></svg>',
}

SQUARE = ('<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 10 10">'
          '<rect width="10" height="10" fill="#ff0000"/></svg>')


class Fixture(unittest.TestCase):
    """A source and an output folder in a fresh temporary directory."""

    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.addCleanup(self.dir.cleanup)
        self.src = os.path.join(self.dir.name, "src")
        self.out = os.path.join(self.dir.name, "out")

    def _source(self, rel, text):
        path = os.path.join(self.src, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        return path

    def _build(self):
        messages = []
        result = build_pictures.build(self.src, self.out, 4, log=messages.append)
        return result, messages


class BuildTest(Fixture):
    def test_draws_each_source_at_its_size_and_skips_it_when_up_to_date(self):
        self._source("ui/red.svg", SQUARE.format(w=12, h=8))
        source = self._source("PNG/4/sized.svg", SQUARE.format(w=10, h=10))
        self._source("PNG/4/sizes.tsv", "# glob\tsize\nsiz*.svg\t30x20\n")
        (built, skipped, failures), _ = self._build()
        self.assertEqual((built, skipped, failures), (2, 0, []))
        red = pngio.read(os.path.join(self.out, "ui/red.png"))
        self.assertEqual((red.width, red.height), (12, 8))
        self.assertEqual(red.pixel(6, 4), (255, 0, 0, 255))
        self.assertEqual(pngio.size(os.path.join(self.out, "PNG/4/sized.png")), (30, 20))
        self.assertEqual(self._build()[0], (0, 2, []))
        later = time.time() + 5
        os.utime(source, (later, later))
        self.assertEqual(self._build()[0], (1, 1, []))

    def test_a_broken_source_fails_the_build_with_its_name(self):
        cases = {
            "ui/unclosed.svg": '<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4"><rect>',
            "ui/words.svg": '<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4"><text>Hi</text></svg>',
            "ui/nosize.svg": '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 4 4"/>',
            "ui/cut.svg": '<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4">'
                          '<filter id="b"><feGaussianBlur stdDeviation="1"/></filter></svg>',
        }
        for rel, text in cases.items():
            with self.subTest(rel):
                path = self._source(rel, text)
                with self.assertRaises(build_pictures.BuildError) as caught:
                    self._build()
                self.assertIn(rel, str(caught.exception))
                os.remove(path)

    def test_a_failed_drawing_leaves_no_output_behind(self):
        # A stand-in rsvg-convert that writes half a file and fails, as a crash mid-write would.
        bin_dir = os.path.join(self.dir.name, "bin")
        os.makedirs(bin_dir)
        fake = os.path.join(bin_dir, "rsvg-convert")
        with open(fake, "w") as f:
            f.write('#!/bin/sh\nwhile [ "$1" != "-o" ]; do shift; done\nprintf PNG > "$2"\n'
                    'echo "Error rendering" >&2\nexit 1\n')
        os.chmod(fake, os.stat(fake).st_mode | stat.S_IEXEC)
        self._source("ui/red.svg", SQUARE.format(w=4, h=4))
        old_path = os.environ["PATH"]
        os.environ["PATH"] = bin_dir + os.pathsep + old_path
        try:
            (built, _, failures), messages = self._build()
        finally:
            os.environ["PATH"] = old_path
        self.assertEqual(built, 0)
        self.assertEqual(len(failures), 1)
        self.assertIn("ui/red.svg", messages[0])
        self.assertEqual(os.listdir(os.path.join(self.out, "ui")), [])

    def test_family_pictures_are_built_beside_the_plain_ones(self):
        self._source("families/dots/family.json",
                     '{"table": "t.tsv", "outputs": [{"template": "d.svg", "path": "PNG/d{{i}}.png", "size": [6, 6]}]}')
        self._source("families/dots/t.tsv", "i\tc\n0\t#00ff00\n1\t#0000ff\n")
        self._source("families/dots/d.svg", '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 1 1">'
                                            '<rect width="1" height="1" fill="{{c}}"/></svg>')
        (built, _, failures), _ = self._build()
        self.assertEqual((built, failures), (2, []))
        self.assertEqual(pngio.read(os.path.join(self.out, "PNG/d1.png")).pixel(3, 3), (0, 0, 255, 255))
        self.assertFalse(os.path.exists(os.path.join(self.out, "families")))


class SheetTest(Fixture):
    def setUp(self):
        super().setUp()
        self.frames = os.path.join(self.dir.name, "frames")
        for rel, text in FRAMES_FAMILY.items():
            self._source(rel, text)
        self.sheets = self._source("sheets.json", '{"loading/loading": "loading/frames"}')

    def _build(self):
        messages = []
        result = build_pictures.build(self.src, self.out, 4, log=messages.append, frames_dir=self.frames)
        return result, messages

    def test_frames_are_packed_into_the_sheet_and_kept_out_of_the_shipped_tree(self):
        self.assertEqual(self._build()[0], (4, 0, []))
        self.assertEqual(sorted(os.listdir(os.path.join(self.out, "loading"))), ["loading.plist", "loading.png"])
        with open(os.path.join(self.out, "loading/loading.plist"), "rb") as f:
            frames = plistlib.load(f)["frames"]
        self.assertEqual(sorted(frames), ["001.png", "002.png", "003.png"])
        sheet = pngio.read(os.path.join(self.out, "loading/loading.png"))
        x, y = (int(v) for v in frames["003.png"]["frame"].strip("{}").split("},{")[0].split(","))
        self.assertEqual(sheet.pixel(x + 4, y + 3), (0, 0, 255, 255))

    def test_the_sheet_is_repacked_only_when_a_frame_changes(self):
        self._build()
        plist = os.path.join(self.out, "loading/loading.plist")
        self.assertEqual(self._build()[0], (0, 4, []))
        later = time.time() + 5
        os.utime(self._source("loading/t.tsv", FRAMES_FAMILY["loading/t.tsv"] + "004\t#ffffff\n"),
                 (later, later))
        self.assertEqual(self._build()[0], (5, 0, []))
        with open(plist, "rb") as f:
            self.assertIn("004.png", plistlib.load(f)["frames"])

    def test_frames_named_by_path_keep_apart_what_shares_a_file_name(self):
        for rel, text in FRAMES_FAMILY.items():
            self._source(rel.replace("loading/", "kid2/"), text.replace("loading/frames", "kid2/frames"))
        self._source("sheets.json", '{"loading/loading": {"frames": "loading/frames", "names": "path"},'
                                    ' "kid2/sheet": {"frames": "kid2/frames", "names": "path"}}')
        self.assertEqual(self._build()[0][2], [])
        for sheet, folder in (("loading/loading", "loading/frames"), ("kid2/sheet", "kid2/frames")):
            with open(os.path.join(self.out, sheet + ".plist"), "rb") as f:
                frames = plistlib.load(f)["frames"]
            self.assertEqual(sorted(frames), [f"{folder}/00{i}.png" for i in (1, 2, 3)])

    def test_a_sheet_without_frames_or_a_malformed_list_fails_naming_the_list(self):
        for text in ('{"loading/loading": "loading/none"}', '["loading"]', '{"a": 3}', "{",
                     '{"loading/loading": {"frames": "loading/frames", "names": "base"}}',
                     '{"loading/loading": {"folder": "loading/frames"}}'):
            with self.subTest(text):
                self._source("sheets.json", text)
                with self.assertRaises(build_pictures.BuildError) as caught:
                    self._build()
                self.assertIn("sheets.json", str(caught.exception))


if __name__ == "__main__":
    unittest.main()
