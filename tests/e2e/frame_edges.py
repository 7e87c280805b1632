#!/usr/bin/env python3
"""Reads the top and bottom pixel rows of every shot under a folder (frame_edges.py DIR): a row where
more than 1 % of the pixels are black (the clear colour: nothing was drawn there) is a band the
background does not cover. Prints each band found and exits 1 when there is one, or when there are no
shots at all."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "art"))
import pngio  # noqa: E402

DARK = 12  # every channel at most this: black, which no picture of ours uses


def black_share(image, y):
    dark = 0
    for x in range(image.width):
        r, g, b = image.pixel(x, y)[:3]
        dark += r <= DARK and g <= DARK and b <= DARK
    return dark / image.width


def main(folder):
    shots = sorted(os.path.join(root, f) for root, _, files in os.walk(folder) for f in files if f.endswith(".png"))
    if not shots:
        print(f"frame_edges: no shots under {folder}")
        return 1
    bands = 0
    for path in shots:
        image = pngio.read(path)
        for name, y in (("top", 0), ("bottom", image.height - 1)):
            share = black_share(image, y)
            if share > 0.01:
                bands += 1
                print(f"{os.path.relpath(path, folder)}: the {name} row is {share:.0%} black")
    print(f"frame_edges: {len(shots)} shots, {bands} black band(s)")
    return 1 if bands else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
