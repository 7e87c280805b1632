"""The particle step: the game's particle files pass, a table of broken ones is refused, copies are whole."""
import contextlib
import io
import os
import plistlib
import tempfile
import unittest

import helpers
import build_particles

GOOD = {"maxParticles": 40, "duration": 0.1, "emitterType": 0, "particleLifespan": 0.6,
        "particleLifespanVariance": 0.2, "startColorAlpha": 1.0, "blendFuncSource": 770,
        "blendFuncDestination": 771, "textureFileName": "dot.png"}


def plist(d):
    return plistlib.dumps(d, fmt=plistlib.FMT_XML)


class ParticleCheckTest(unittest.TestCase):
    def setUp(self):
        self._dir = tempfile.TemporaryDirectory()
        self.out = os.path.join(self._dir.name, "out")
        os.makedirs(os.path.join(self.out, "particles"))
        with open(os.path.join(self.out, "particles", "dot.png"), "wb") as f:
            f.write(b"png")

    def tearDown(self):
        self._dir.cleanup()

    def test_a_good_file_passes_with_its_texture_beside_it_or_at_the_root(self):
        self.assertEqual(build_particles.check("particles/a.plist", plist(GOOD), self.out), [])
        rooted = dict(GOOD, textureFileName="particles/dot.png")
        self.assertEqual(build_particles.check("b.plist", plist(rooted), self.out), [])

    def test_broken_files_are_refused_saying_why(self):
        cases = [
            ("not xml", b"<plist><dict>", "not an XML property list"),
            ("array root", plist([1, 2]), "the root is not a dictionary"),
            ("typo", plist(dict(GOOD, maxParticle=40)), "unknown key maxParticle"),
            ("text number", plist(dict(GOOD, speed="fast")), "speed must be a number"),
            ("no particles", plist(dict(GOOD, maxParticles=0)), "maxParticles must be above 0"),
            ("emitter", plist(dict(GOOD, emitterType=2)), "emitterType must be 0"),
            ("colour", plist(dict(GOOD, startColorRed=1.5)), "startColorRed must be within 0..1"),
            ("blend", plist(dict(GOOD, blendFuncDestination=780)), "blendFuncDestination 780 is not"),
            ("endless", plist(dict(GOOD, duration=-1)), "duration must be above 0"),
            ("too long", plist(dict(GOOD, duration=0.8, particleLifespan=0.6)), "lasts 1.60 s"),
            ("no life", plist(dict(GOOD, particleLifespan=0)), "particleLifespan must be above 0"),
            ("no texture file", plist(dict(GOOD, textureFileName="gone.png")), "texture gone.png is in neither"),
            ("no texture", plist({k: v for k, v in GOOD.items() if k != "textureFileName"}), "names no texture"),
        ]
        for name, data, message in cases:
            with self.subTest(name):
                problems = build_particles.check("particles/a.plist", data, self.out)
                self.assertTrue(any(message in p for p in problems), problems)

    def test_the_games_particle_files_pass_with_the_pictures_they_name(self):
        """The shipped sources pass, in a tree holding only pictures that have an SVG source."""
        src = os.path.join(helpers.ROOT, "assets-src/particles")
        pictures = os.path.join(helpers.ROOT, "assets-src/pictures")
        for relative, full in build_particles.find_sources(src):
            with open(full, "rb") as f:
                data = f.read()
            texture = plistlib.loads(data)["textureFileName"]
            for folder in (os.path.dirname(relative), ""):
                if os.path.isfile(os.path.join(pictures, folder, os.path.splitext(texture)[0] + ".svg")):
                    os.makedirs(os.path.dirname(os.path.join(self.out, folder, texture)), exist_ok=True)
                    open(os.path.join(self.out, folder, texture), "wb").close()
            self.assertEqual(build_particles.check(relative, data, self.out), [], relative)
        names = {r for r, _ in build_particles.find_sources(src)}
        self.assertLessEqual({"biting.plist", "particles/decorateParticle.plist", "particles/heartParticle.plist"}, names)

    def test_build_copies_good_files_and_fails_on_a_bad_one(self):
        src = os.path.join(self._dir.name, "src")
        os.makedirs(os.path.join(src, "particles"))
        with open(os.path.join(src, "particles", "good.plist"), "wb") as f:
            f.write(plist(GOOD))
        self.assertEqual(build_particles.build(src, self.out), 0)
        with open(os.path.join(self.out, "particles", "good.plist"), "rb") as f:
            self.assertEqual(plistlib.loads(f.read())["maxParticles"], 40)
        with open(os.path.join(src, "bad.plist"), "wb") as f:
            f.write(plist(dict(GOOD, maxParticles=-1)))
        with contextlib.redirect_stderr(io.StringIO()) as err:
            self.assertEqual(build_particles.build(src, self.out), 1)
        self.assertIn("bad.plist: maxParticles must be above 0", err.getvalue())
        self.assertFalse(os.path.exists(os.path.join(self.out, "bad.plist")))


if __name__ == "__main__":
    unittest.main()
