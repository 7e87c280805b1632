#!/usr/bin/env python3
"""Makes the scripted runs' test pictures from face.svg (a drawn face, never a photo of a person):
face.png; face.jpg; face-turned.jpg, stored turned a quarter to the left with EXIF orientation 6, so
it shows upright only when the orientation is honoured; unreadable.jpg, a JPEG cut off after its header.
Needs rsvg-convert and cjpeg (tools/install-deps.sh). Run it again after changing face.svg."""
import os
import struct
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "tools", "art"))
import pngio  # noqa: E402


def ppm(picture, turn_left=False):
    w, h = picture.width, picture.height
    rows = []
    if not turn_left:
        for y in range(h):
            rows.append(bytes(b for i in range(w) for b in picture.pixels[(y * w + i) * 4:(y * w + i) * 4 + 3]))
        return f"P6 {w} {h} 255\n".encode() + b"".join(rows)
    # Stored turned left: stored pixel (x, y) is upright pixel (w - 1 - y, x); EXIF 6 turns it back right.
    for y in range(w):
        row = bytearray()
        for x in range(h):
            sx, sy = w - 1 - y, x
            i = (sy * w + sx) * 4
            row += picture.pixels[i:i + 3]
        rows.append(bytes(row))
    return f"P6 {h} {w} 255\n".encode() + b"".join(rows)


def jpeg(data):
    return subprocess.run(["cjpeg", "-quality", "85", "-optimize"], input=data, capture_output=True, check=True).stdout


def with_orientation(data, orientation):
    # APP1 "Exif\0\0" + a little-endian TIFF header + IFD0 holding only the orientation tag.
    tiff = b"II*\x00" + struct.pack("<I", 8) + struct.pack("<H", 1)
    tiff += struct.pack("<HHIHH", 0x0112, 3, 1, orientation, 0) + struct.pack("<I", 0)
    body = b"Exif\x00\x00" + tiff
    return data[:2] + b"\xff\xe1" + struct.pack(">H", len(body) + 2) + body + data[2:]


def main():
    png = os.path.join(HERE, "face.png")
    subprocess.run(["rsvg-convert", "-f", "png", "-o", png, os.path.join(HERE, "face.svg")], check=True)
    picture = pngio.read(png)
    with open(os.path.join(HERE, "face.jpg"), "wb") as f:
        f.write(jpeg(ppm(picture)))
    with open(os.path.join(HERE, "face-turned.jpg"), "wb") as f:
        f.write(with_orientation(jpeg(ppm(picture, turn_left=True)), 6))
    with open(os.path.join(HERE, "unreadable.jpg"), "wb") as f:
        f.write(jpeg(ppm(picture))[:400])


if __name__ == "__main__":
    main()
