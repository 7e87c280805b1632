"""The layering check on small trees made for each case (the real tree is checked by its own CTest entry)."""
import contextlib
import io
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..",
                                                 "tools", "layering")))
import layering  # noqa: E402

# A tree every case starts from: each file includes only what its module's row allows.
CLEAN = {
    "engine/base/Log.h": "#pragma once\n#include <string>\n",
    "engine/audio/AudioEngine.cpp": '#include "engine/audio/AudioEngine.h"\n#include "engine/base/Log.h"\n',
    "engine/audio/AudioEngine.h": "#pragma once\n",
    "engine/host/sdl/Host.cpp": '#include <SDL.h>\n#include "engine/audio/AudioEngine.h"\n',
    "game/app/AppDelegate.cpp": '#include "engine/host/Application.h"\n',
    "engine/host/Application.h": "#pragma once\n",
}

# (what is added to the clean tree, the fault line the check must print)
CASES = [
    ({"engine/audio/Backend.cpp": '#include "engine/base/Log.h"\n#include "engine/host/sdl/Host.h"\n'},
     'engine/audio/Backend.cpp:2: audio includes "engine/host/sdl/Host.h" (host/sdl), which is not among its '
     "dependencies"),
    ({"engine/base/Ref.cpp": "  #  include <SDL_mixer.h>\n"},
     "engine/base/Ref.cpp:1: base includes <SDL_mixer.h> (SDL2), which is not among its libraries"),
    ({"game/screens/Home.cpp": '#include "engine/host/sdl/HostWindow.h"\n'},
     'game/screens/Home.cpp:1: game includes "engine/host/sdl/HostWindow.h" (host/sdl), which is not among its '
     "dependencies"),
    ({"game/platform/android/Jni.cpp": "#include <jni.h>\n", "game/platform/Ads.cpp": "#include <jni.h>\n"},
     "game/platform/Ads.cpp:1: game includes <jni.h> (JNI), which is not among its libraries"),
    ({"engine/newthing/Thing.h": "#pragma once\n"},
     "engine/newthing/Thing.h: in no module of the layering table (add its folder to tools/layering/layering.py)"),
]


def run(tree, docs="docs/none.md"):
    with tempfile.TemporaryDirectory() as root:
        for path, text in tree.items():
            os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
            with open(os.path.join(root, path), "w", encoding="utf-8") as handle:
                handle.write(text)
        out = io.StringIO()
        with contextlib.redirect_stdout(out):
            code = layering.main(["--root", root, "--docs", docs])
        return code, out.getvalue().splitlines()


class LayeringTest(unittest.TestCase):
    def test_a_tree_within_its_rows_passes(self):
        code, lines = run(CLEAN)
        self.assertEqual(code, 0, lines)
        self.assertEqual(lines, ["layering: 6 files in %d modules, 4 includes across modules checked, "
                                 "0 outside their module's row" % len(layering.MODULES)])

    def test_each_include_outside_its_row_fails_with_one_line(self):
        for added, fault in CASES:
            with self.subTest(fault=fault):
                code, lines = run({**CLEAN, **added})
                self.assertEqual(code, 1)
                self.assertEqual(lines[:-1], [fault])
                self.assertTrue(lines[-1].endswith("1 outside their module's row"), lines[-1])

    def test_the_docs_must_show_the_table_the_check_enforces(self):
        shown = f"{layering.DOCS_BEGIN}\n{layering.table(layering.MODULES)}\n{layering.DOCS_END}\n"
        code, lines = run({**CLEAN, "docs/engine.md": "# The engine\n" + shown}, docs="docs/engine.md")
        self.assertEqual(code, 0, lines)
        drifted = shown.replace("| engine/audio |", "| engine/sound |")
        code, lines = run({**CLEAN, "docs/engine.md": drifted}, docs="docs/engine.md")
        self.assertEqual(code, 1)
        self.assertIn("docs/engine.md: its layering table differs", lines[0])


if __name__ == "__main__":
    unittest.main()
