"""Every picture of the built tree is stored premultiplied and marked so (tools/assets/premultiply_pictures.cpp),
except the launcher icons, which the desktop reads with straight alpha."""
import os
import struct
import unittest

MARK = b"whisk-alpha\x00premultiplied"


def text_chunks_before_data(path):
    """The tEXt chunks that come before the picture data, read from the bytes."""
    with open(path, "rb") as f:
        data = f.read()
    at, found = 8, []
    while at + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        if kind == b"IDAT":
            break
        if kind == b"tEXt":
            found.append(data[at + 8:at + 8 + length])
        at += 12 + length
    return found


class PremultipliedTreeTest(unittest.TestCase):
    def test_every_picture_but_the_icons_is_marked(self):
        root = os.environ.get("WHISK_ASSETS")
        if not root or not os.path.isdir(root):
            self.skipTest("no built asset tree (WHISK_ASSETS)")
        unmarked, icons, pictures = [], [], 0
        for folder, _, names in os.walk(root):
            for name in names:
                if not name.endswith(".png"):
                    continue
                path = os.path.join(folder, name)
                relative = os.path.relpath(path, root)
                marked = MARK in text_chunks_before_data(path)
                if relative.startswith("icons" + os.sep):
                    if marked:
                        icons.append(relative)
                    continue
                pictures += 1
                if not marked:
                    unmarked.append(relative)
        self.assertGreater(pictures, 0)
        self.assertEqual(unmarked[:10], [], f"{len(unmarked)} pictures not premultiplied by the build")
        self.assertEqual(icons, [], "launcher icons must stay straight")


if __name__ == "__main__":
    unittest.main()
