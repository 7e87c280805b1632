#!/usr/bin/env python3
"""Copies the game's font into the asset tree: DIR/fonts/Andika-Regular.ttf and Andika-Bold.ttf
with the licence beside them (DIR/fonts/Andika-LICENSE.txt).

  install_font.py --out DIR

Andika (Debian package fonts-sil-andika, SIL Open Font License 1.1) is made for children learning
to read: single-storey a and g, clearly different b d p q and I l 1, soft rounded strokes. The font
comes from the installed package, so its licence travels with it; nothing is downloaded.
"""
import argparse
import os
import shutil
import subprocess
import sys

PACKAGE = "fonts-sil-andika"
FACES = ("Andika-Regular.ttf", "Andika-Bold.ttf")
LICENCE = "/usr/share/doc/fonts-sil-andika/copyright"
LICENCE_NAME = "Andika-LICENSE.txt"


def package_files(package):
    done = subprocess.run(["dpkg", "-L", package], stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    if done.returncode != 0:
        return None
    return done.stdout.splitlines()


def copy(source, target):
    """Copies under a temporary name first, so an interrupted run leaves no half-written font."""
    partial = target + ".part"
    shutil.copyfile(source, partial)
    os.replace(partial, target)


def main(argv=None):
    parser = argparse.ArgumentParser(description="Installs the game's font into the asset tree.")
    parser.add_argument("--out", required=True, help="asset root; the font goes to DIR/fonts/")
    args = parser.parse_args(argv)
    files = package_files(PACKAGE)
    if files is None:
        print(f"install_font: {PACKAGE} is not installed (run tools/install-deps.sh)", file=sys.stderr)
        return 1
    folder = os.path.join(args.out, "fonts")
    os.makedirs(folder, exist_ok=True)
    for face in FACES:
        source = next((f for f in files if os.path.basename(f) == face), None)
        if source is None or not os.path.isfile(source):
            print(f"install_font: {face} not found in {PACKAGE}", file=sys.stderr)
            return 1
        copy(source, os.path.join(folder, face))
    if not os.path.isfile(LICENCE):
        print(f"install_font: licence {LICENCE} is missing", file=sys.stderr)
        return 1
    copy(LICENCE, os.path.join(folder, LICENCE_NAME))
    print(f"install_font: {', '.join(FACES)} and {LICENCE_NAME} in {folder}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
