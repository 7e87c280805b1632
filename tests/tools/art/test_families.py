import json
import os
import tempfile
import unittest

import helpers  # noqa: F401  (puts tools/art on the import path)
import families


class SubstituteTest(unittest.TestCase):
    ROW = {"name": "btn_next", "base": "#80c0ff", "tone": "0.5"}

    def test_every_placeholder_is_replaced(self):
        cases = [
            ("{{name}}.png", "btn_next.png"),
            ('<circle fill="{{ base }}"/>', '<circle fill="#80c0ff"/>'),
            ("{{base|darken:0.5}}", "#406080"),
            ("{{base|lighten:1}}", "#ffffff"),
            ("{{base|darken:tone}}", "#406080"),
            ("{{base|darken:0.5|lighten:0.5}}", "#a0b0c0"),
        ]
        for template, expected in cases:
            with self.subTest(template):
                self.assertEqual(families.substitute(template, self.ROW, "t.svg"), expected)

    def test_bad_placeholders_fail_naming_the_template(self):
        for template in ("{{colour}}", "{{base|blur:2}}", "{{name|darken:0.2}}", "{{base|darken:much}}",
                         "{{base}", "{{include:name}}"):
            with self.subTest(template), self.assertRaises(families.FamilyError) as caught:
                families.substitute(template, self.ROW, "button.svg (row 3)")
            self.assertIn("button.svg (row 3)", str(caught.exception))


class ExpandFamilyTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.addCleanup(self.dir.cleanup)
        self.folder = os.path.join(self.dir.name, "cups")
        os.makedirs(os.path.join(self.folder, "parts"))
        self._write("parts/dots.svg", '<circle fill="{{ink}}"/>')
        self._write("parts/plain.svg", "<g/>")
        self._write("cup.svg", '<svg xmlns="http://www.w3.org/2000/svg"><rect fill="{{paper}}"/>'
                               '{{include:pattern}}<g stroke-width="{{line}}"/></svg>')
        self._write("cups.tsv", "# a comment\nindex\tpattern\tpaper\tink\n0\tdots\t#ffffff\t#ff0000\n"
                                "1\tplain\t#000000\t#00ff00\n")
        self._define({"table": "cups.tsv", "outputs": [
            {"template": "cup.svg", "path": "PNG/cup{{index}}.png", "size": [10, 20], "set": {"line": "4"}},
            {"template": "cup.svg", "path": "big/cup{{index}}.png", "size": "30x40", "set": {"line": "3"}}]})

    def _write(self, name, text):
        with open(os.path.join(self.folder, name), "w", encoding="utf-8") as f:
            f.write(text)

    def _define(self, family):
        self._write("family.json", json.dumps(family))

    def test_each_row_makes_one_picture_per_output(self):
        pictures = families.expand_family(self.folder)
        self.assertEqual([p.out_path for p in pictures],
                         ["PNG/cup0.png", "PNG/cup1.png", "big/cup0.png", "big/cup1.png"])
        self.assertEqual([p.size for p in pictures], [(10, 20), (10, 20), (30, 40), (30, 40)])
        first = pictures[0].svg
        self.assertIn('<rect fill="#ffffff"/><circle fill="#ff0000"/><g stroke-width="4"/>', first)
        self.assertIn('<g stroke-width="3"/>', pictures[3].svg)
        self.assertNotIn("{{", "".join(p.svg for p in pictures))

    def test_a_template_with_an_unknown_placeholder_fails(self):
        self._write("cup.svg", '<svg><rect fill="{{paper}}" stroke="{{outline}}"/></svg>')
        with self.assertRaises(families.FamilyError) as caught:
            families.expand_family(self.folder)
        self.assertIn("cup.svg", str(caught.exception))
        self.assertIn("outline", str(caught.exception))

    def test_a_missing_part_fails(self):
        self._write("cups.tsv", "index\tpattern\tpaper\tink\n0\tcheck\t#ffffff\t#ff0000\n")
        with self.assertRaisesRegex(families.FamilyError, "no part 'check'"):
            families.expand_family(self.folder)

    def test_a_ragged_table_row_fails(self):
        self._write("cups.tsv", "index\tpattern\tpaper\tink\n0\tdots\t#ffffff\n")
        with self.assertRaisesRegex(families.FamilyError, "row 2 has 3 cells"):
            families.expand_family(self.folder)

    def test_a_json_table_works_like_a_tsv_one(self):
        self._write("cups.json", json.dumps([{"index": 7, "pattern": "plain", "paper": "#123456", "ink": "#000000"}]))
        self._define({"table": "cups.json", "outputs": [{"template": "cup.svg", "path": "c{{index}}.png",
                                                       "size": [1, 1], "set": {"line": "2"}}]})
        [picture] = families.expand_family(self.folder)
        self.assertEqual(picture.out_path, "c7.png")
        self.assertIn("#123456", picture.svg)

    def test_two_families_making_the_same_picture_fail(self):
        twin = os.path.join(self.dir.name, "twin")
        os.makedirs(twin)
        for name in ("family.json", "cups.tsv", "cup.svg"):
            with open(os.path.join(self.folder, name), encoding="utf-8") as src:
                with open(os.path.join(twin, name), "w", encoding="utf-8") as dst:
                    dst.write(src.read().replace("{{include:pattern}}", ""))
        with self.assertRaisesRegex(families.FamilyError, "also made by"):
            families.expand_all(self.dir.name)


if __name__ == "__main__":
    unittest.main()
