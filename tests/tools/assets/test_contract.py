"""The contract check against small fake projects: code, plain screens, a table and an asset tree."""
import contextlib
import io
import os
import tempfile
import textwrap
import unittest

import helpers  # noqa: F401  (puts tools/assets on the path)
import contract

FOOD_CODE = """\
    // A comment naming "ui/in_a_comment.png" is not code.
    std::string bottle(const std::string& lower) { return "PNG/2/" + lower + "0.png"; }
    std::string fall(int d) { return formatString("PNG/5/%s%d.png", flavor.c_str(), d); }
    const char* kHand = "hand.png";
"""

PLAIN = "class HomeLayer : public PlainScreen {};\nclass MixLayer : public PlainScreen {};\n"

TABLE = """\
    list\tflavors\tChocolate,Vanilla
    PNG/2/%s0.png\tchocolate,vanilla\tHomeLayer\tready
    PNG/5/%s%d.png\t@flavors; 0-1\tMixLayer\twaiting
"""

ASSETS = ["hand.png", "PNG/2/chocolate0.png", "PNG/2/vanilla0.png"]


class ContractTest(unittest.TestCase):
    def setUp(self):
        self._dir = tempfile.TemporaryDirectory()
        self.root = self._dir.name

    def tearDown(self):
        self._dir.cleanup()

    def write(self, path, text):
        full = os.path.join(self.root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w") as f:
            f.write(textwrap.dedent(text))

    def project(self, code=FOOD_CODE, plain=PLAIN, table=TABLE, assets=ASSETS):
        self.write("game/app/FoodData.cpp", code)
        self.write("game/screens/PlainScreens.h", plain)
        self.write("contract.tsv", table)
        os.makedirs(os.path.join(self.root, "assets"), exist_ok=True)
        for path in assets:
            self.write(os.path.join("assets", path), "x")

    def run_check(self):
        out, err = io.StringIO(), io.StringIO()
        j = lambda p: os.path.join(self.root, p)  # noqa: E731
        with contextlib.redirect_stdout(out), contextlib.redirect_stderr(err):
            code = contract.main(["--assets", j("assets"), "--code", j("game"), "--table", j("contract.tsv"),
                                  "--plain-screens", j("game/screens/PlainScreens.h")])
        return code, out.getvalue(), err.getvalue()

    def test_a_complete_tree_passes_and_reports_what_waits(self):
        self.project()
        code, out, err = self.run_check()
        self.assertEqual(code, 0, err)
        self.assertEqual(err, "")
        self.assertIn("waiting for MixLayer: PNG/5/%s%d.png (0 of 4 present)", out)

    def test_a_missing_literal_fails_naming_where_it_is_used(self):
        self.project(assets=[a for a in ASSETS if a != "hand.png"])
        code, _, err = self.run_check()
        self.assertEqual(code, 1)
        self.assertIn("game/app/FoodData.cpp:4: hand.png is missing", err)

    def test_a_missing_family_member_fails_naming_it_and_the_code(self):
        self.project(assets=[a for a in ASSETS if a != "PNG/2/vanilla0.png"])
        code, _, err = self.run_check()
        self.assertEqual(code, 1)
        self.assertIn("PNG/2/vanilla0.png is missing (family PNG/2/%s0.png, built at game/app/FoodData.cpp:2", err)
        self.assertNotIn("chocolate0", err)

    def test_an_undeclared_format_fails_with_its_file_and_line(self):
        self.project(code=FOOD_CODE + '    std::string bake() { return formatString("PNG/6/%s%d.png", f, 5); }\n')
        code, _, err = self.run_check()
        self.assertEqual(code, 1)
        self.assertIn('game/app/FoodData.cpp:5: the path format "PNG/6/%s%d.png" is not declared', err)

    def test_a_waiting_mark_for_a_screen_that_is_built_now_fails(self):
        self.project(plain="class HomeLayer : public PlainScreen {};\n")
        self.write("game/screens/MixLayer.h", "class MixLayer : public BaseStepLayer {};\n")
        code, _, err = self.run_check()
        self.assertEqual(code, 1)
        self.assertIn("contract.tsv:3: PNG/5/%s%d.png is marked waiting, but MixLayer is no longer a plain screen", err)

    def test_a_file_the_game_writes_is_declared_runtime_not_shipped(self):
        code = FOOD_CODE + '    const char* kSaved = "fileImage.png";\n'
        self.project(code=code)
        status, _, err = self.run_check()
        self.assertEqual(status, 1)
        self.assertIn("game/app/FoodData.cpp:5: fileImage.png is missing from the asset tree", err)
        self.project(code=code, table=TABLE + "fileImage.png\t-\tHomeLayer\truntime\n")
        status, _, err = self.run_check()
        self.assertEqual(status, 0, err)

    def test_a_table_row_the_code_no_longer_builds_fails(self):
        self.project(table=TABLE + "PNG/9/old%d.png\t0-1\tHomeLayer\tready\n")
        code, _, err = self.run_check()
        self.assertEqual(code, 1)
        self.assertIn("contract.tsv:4: PNG/9/old%d.png is declared but no longer built by the code", err)

    def test_bad_rows_fail_with_their_line(self):
        cases = [
            ("PNG/2/%s0.png\tchocolate\tHomeLayer\tlater\n", "state 'later'"),
            ("PNG/2/%s0.png\tchocolate; 0-2\tHomeLayer\tready\n", "1 placeholders but 2 value lists"),
            ("PNG/2/%s0.png\t@nowhere\tHomeLayer\tready\n", "unknown list @nowhere"),
            ("PNG/2/%s0.png\tchocolate\tTypoLayer\tready\n", "unknown screen TypoLayer"),
            ("PNG/5/%s%d.png\t@flavors; a,b\tMixLayer\twaiting\n", "%d needs whole numbers"),
        ]
        for row, message in cases:
            with self.subTest(message):
                self.project(table=TABLE + row)
                code, _, err = self.run_check()
                self.assertEqual(code, 1)
                self.assertIn("contract.tsv:4:", err)
                self.assertIn(message, err)

    def test_a_path_is_found_through_search_paths_and_sheet_frames(self):
        self.project(table="search\tscenefiles/\n" + TABLE,
                     assets=["scenefiles/hand.png", "PNG/2/chocolate0.png"])
        self.write("assets/sheet.plist", '<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0"><dict>'
                   "<key>frames</key><dict><key>PNG/2/vanilla0.png</key><dict/></dict></dict></plist>\n")
        code, _, err = self.run_check()
        self.assertEqual(code, 0, err)


class ScanTest(unittest.TestCase):
    def scan(self, code):
        with tempfile.NamedTemporaryFile("w", suffix=".cpp", delete=False) as f:
            f.write(code)
        try:
            return [(kind, text) for kind, text, _ in contract.scan_file(f.name, "x.cpp")]
        finally:
            os.remove(f.name)

    def test_the_kinds_of_asset_strings(self):
        cases = [
            ('f("ui/btn.png");', [("literal", "ui/btn.png")]),
            ('f("a/" "b.mp3");', [("literal", "a/b.mp3")]),
            ('f(formatString("PNG/%s/%s%d_%d.png", c, c, i, k));', [("family", "PNG/%s/%s%d_%d.png")]),
            ('return "PNG/2/" + lower + "_shadow.png";', [("family", "PNG/2/%s_shadow.png")]),
            ('x = "PNG/1/" + kColours.at(i) + "2.png";', [("family", "PNG/1/%s2.png")]),
            ('x = files.getWritablePath() + "cake.png";', [("family", "%scake.png")]),
            ('x = a->dir() + "/" + name + ".csb";', [("family", "%s/%s.csb")]),
            ('x = "100%" + s + ".png";', [("family", "100%%%s.png")]),
            ('// "old.png"\n/* "older.png" */ f("new.ttf");', [("literal", "new.ttf")]),
            ('f("PNG/folder/"); g("name.txt");', []),
            ('f("say \\"hi\\".png");', [("literal", 'say "hi".png')]),
        ]
        for code, expected in cases:
            with self.subTest(code):
                self.assertEqual(self.scan(code), expected)

    def test_lines_are_counted_past_comments_and_strings(self):
        with tempfile.NamedTemporaryFile("w", suffix=".cpp", delete=False) as f:
            f.write('/* one\n two */\nint a; // "x"\nf("b.png");\n')
        try:
            self.assertEqual(contract.scan_file(f.name, "x.cpp"), [("literal", "b.png", "x.cpp:4")])
        finally:
            os.remove(f.name)


class RepositoryTest(unittest.TestCase):
    def test_the_game_and_its_table_agree(self):
        """Every format of the game's code is declared and no row is stale (the tree is checked by CTest)."""
        found = contract.scan_code(os.path.join(helpers.ROOT, "game"))
        table = contract.load_table(os.path.join(helpers.ROOT, "assets-src/contract.tsv"))
        self.assertEqual(table.problems, [])
        declared = {row.format for row in table.rows}
        formats = {text for kind, text, _ in found if kind == "family"}
        written = {row.format for row in table.rows if row.state == "runtime"}
        formats |= {text for kind, text, _ in found if kind == "literal" and text in written}
        self.assertEqual(formats - declared, set())
        self.assertEqual(declared - formats, set())


if __name__ == "__main__":
    unittest.main()
