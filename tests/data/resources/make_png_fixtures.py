#!/usr/bin/env python3
"""Writes the PNG fixtures of the image tests with a small encoder of its own (zlib and struct only),
so the decoder under test is checked against files it did not make.
The pixel formulas here are repeated in tests/engine/resources/ImageTest.cpp; change both together.
Run from anywhere: python3 tests/data/resources/make_png_fixtures.py"""
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "png")
W, H = 4, 3


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


def png(width, height, bit_depth, colour_type, raw, interlace=0, extra=b""):
    header = struct.pack(">IIBBBBB", width, height, bit_depth, colour_type, 0, 0, interlace)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + extra +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def rows(width, height, sample_bytes, xs=None, ys=None):
    """Filter-type-0 scanlines; sample_bytes(x, y) gives the bytes of one pixel."""
    xs = list(range(width)) if xs is None else xs
    ys = list(range(height)) if ys is None else ys
    return b"".join(b"\x00" + b"".join(sample_bytes(x, y) for x in xs) for y in ys)


def packed_rows(width, height, bits, sample):
    """Scanlines of samples narrower than a byte, most significant bits first."""
    out = b""
    for y in range(height):
        value, count, line = 0, 0, b""
        for x in range(width):
            value = (value << bits) | sample(x, y)
            count += bits
            if count == 8:
                line += bytes([value]); value, count = 0, 0
        if count:
            line += bytes([value << (8 - count)])
        out += b"\x00" + line
    return out


def rgba(x, y):
    return (40 + x * 50, 30 + y * 80, 200 - x * 30 - y * 20, 255 - x * 40 - y * 25)


def grey(x, y):
    return 10 + x * 60 + y * 7


PALETTE = [(255, 0, 0), (0, 255, 0), (0, 0, 255), (250, 200, 10)]
PALETTE_ALPHA = [255, 128, 0, 64]


def interlaced_rgba(x, y):
    return (x * 25, y * 25, (x * y * 3) % 256, 255 - x * 10)


def adam7(width, height, sample_bytes):
    passes = [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2), (0, 1, 1, 2)]
    raw = b""
    for x0, y0, dx, dy in passes:
        xs, ys = list(range(x0, width, dx)), list(range(y0, height, dy))
        if xs and ys:
            raw += rows(width, height, sample_bytes, xs, ys)
    return raw


def main():
    os.makedirs(OUT, exist_ok=True)
    files = {
        "rgba8.png": png(W, H, 8, 6, rows(W, H, lambda x, y: bytes(rgba(x, y)))),
        "rgb8.png": png(W, H, 8, 2, rows(W, H, lambda x, y: bytes(rgba(x, y)[:3]))),
        # tRNS colour key: the colour of pixel (1, 1) becomes fully clear.
        "rgb8_colour_key.png": png(W, H, 8, 2, rows(W, H, lambda x, y: bytes(rgba(x, y)[:3])),
                                   extra=chunk(b"tRNS", struct.pack(">HHH", *rgba(1, 1)[:3]))),
        "grey8.png": png(W, H, 8, 0, rows(W, H, lambda x, y: bytes([grey(x, y)]))),
        "grey4.png": png(W, H, 4, 0, packed_rows(W, H, 4, lambda x, y: (x + y * 4) % 16)),
        "grey_alpha8.png": png(W, H, 8, 4, rows(W, H, lambda x, y: bytes([grey(x, y), rgba(x, y)[3]]))),
        "palette2.png": png(W, H, 2, 3, packed_rows(W, H, 2, lambda x, y: (x + y) % 4),
                            extra=chunk(b"PLTE", b"".join(bytes(c) for c in PALETTE)) +
                            chunk(b"tRNS", bytes(PALETTE_ALPHA))),
        # 16-bit samples: high byte = the 8-bit value, low byte 128, so taking the wrong byte shows.
        "rgba16.png": png(W, H, 16, 6, rows(W, H, lambda x, y: b"".join(struct.pack(">H", v * 256 + 128)
                                                                          for v in rgba(x, y)))),
        "interlaced9.png": png(9, 9, 8, 6, adam7(9, 9, lambda x, y: bytes(interlaced_rgba(x, y))), interlace=1),
        # A header claiming 40000 x 40000 pixels and no image data: must be refused, not allocated.
        "huge_header.png": b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 40000, 40000, 8, 6, 0, 0, 0)) +
                           chunk(b"IEND", b""),
    }
    for name, data in files.items():
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
