"""Reads and writes 8-bit RGBA PNG files with nothing but the standard library.

The asset tools run on whatever python3 the machine puts first on PATH, which may lack Pillow, so the
packer and the contact sheet use this small codec. It decodes every non-interlaced 8-bit PNG (grey, grey
with alpha, RGB, RGBA, palette) into RGBA and always writes RGBA; it does not handle 16-bit or interlaced
files (librsvg writes neither) and reports them by raising PngError with the file name.
"""
import struct
import zlib

_SIGNATURE = b"\x89PNG\r\n\x1a\n"
_CHANNELS = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}


class PngError(Exception):
    pass


class Image:
    """A width × height picture stored as rows of RGBA bytes, top row first."""

    def __init__(self, width, height, pixels=None):
        self.width = width
        self.height = height
        self.pixels = pixels if pixels is not None else bytearray(width * height * 4)

    def pixel(self, x, y):
        i = (y * self.width + x) * 4
        return tuple(self.pixels[i:i + 4])

    def row(self, y, x=0, count=None):
        count = self.width - x if count is None else count
        start = (y * self.width + x) * 4
        return self.pixels[start:start + count * 4]

    def paste(self, src, x, y, src_x=0, src_y=0, width=None, height=None):
        """Copies a rectangle of src (default all of it) with its top-left corner at (x, y)."""
        width = src.width - src_x if width is None else width
        height = src.height - src_y if height is None else height
        for row in range(height):
            start = ((y + row) * self.width + x) * 4
            self.pixels[start:start + width * 4] = src.row(src_y + row, src_x, width)


def _chunks(data, path):
    pos = len(_SIGNATURE)
    while pos + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if len(body) != length:
            raise PngError(f"{path}: truncated chunk {kind!r}")
        yield kind, body
        pos += 12 + length


def size(path):
    """Returns (width, height) from the header alone."""
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != _SIGNATURE or head[12:16] != b"IHDR":
        raise PngError(f"{path}: not a PNG file")
    return struct.unpack(">II", head[16:24])


def _unfilter(raw, width, height, bpp, path):
    stride = width * bpp
    out = bytearray(stride * height)
    prev = bytearray(stride)
    pos = 0
    for y in range(height):
        kind = raw[pos]
        line = bytearray(raw[pos + 1:pos + 1 + stride])
        pos += 1 + stride
        if kind == 1:
            for i in range(bpp, stride):
                line[i] = (line[i] + line[i - bpp]) & 255
        elif kind == 2:
            line = bytearray((a + b) & 255 for a, b in zip(line, prev))
        elif kind == 3:
            for i in range(stride):
                left = line[i - bpp] if i >= bpp else 0
                line[i] = (line[i] + ((left + prev[i]) >> 1)) & 255
        elif kind == 4:
            for i in range(stride):
                a = line[i - bpp] if i >= bpp else 0
                b = prev[i]
                c = prev[i - bpp] if i >= bpp else 0
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[i] = (line[i] + pred) & 255
        elif kind != 0:
            raise PngError(f"{path}: bad filter type {kind} in row {y}")
        out[y * stride:(y + 1) * stride] = line
        prev = line
    return out


def read(path):
    """Decodes a PNG file into an RGBA Image."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != _SIGNATURE:
        raise PngError(f"{path}: not a PNG file")
    header, palette, alpha, idat = None, b"", b"", bytearray()
    for kind, body in _chunks(data, path):
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"PLTE":
            palette = body
        elif kind == b"tRNS":
            alpha = body
        elif kind == b"IDAT":
            idat += body
    if header is None:
        raise PngError(f"{path}: no header")
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or interlace != 0 or colour not in _CHANNELS:
        raise PngError(f"{path}: only 8-bit non-interlaced PNGs are supported")
    bpp = _CHANNELS[colour]
    try:
        raw = zlib.decompress(bytes(idat))
    except zlib.error as e:
        raise PngError(f"{path}: corrupt image data ({e})") from None
    if len(raw) < (width * bpp + 1) * height:
        raise PngError(f"{path}: image data too short")
    src = _unfilter(raw, width, height, bpp, path)
    if colour == 6:
        return Image(width, height, src)
    out = bytearray(width * height * 4)
    if colour == 2:
        out[0::4], out[1::4], out[2::4] = src[0::3], src[1::3], src[2::3]
        out[3::4] = b"\xff" * (width * height)
    elif colour == 0:
        out[0::4] = out[1::4] = out[2::4] = src
        out[3::4] = b"\xff" * (width * height)
    elif colour == 4:
        out[0::4] = out[1::4] = out[2::4] = src[0::2]
        out[3::4] = src[1::2]
    else:
        table = [palette[i * 3:i * 3 + 3] + bytes([alpha[i] if i < len(alpha) else 255])
                 for i in range(len(palette) // 3)]
        try:
            out = bytearray(b"".join(table[i] for i in src))
        except IndexError:
            raise PngError(f"{path}: palette index out of range") from None
    return Image(width, height, out)


def _chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))


def encode(image):
    """Encodes an Image as PNG bytes (RGBA, no row filters: zlib does the work)."""
    stride = image.width * 4
    raw = b"".join(b"\x00" + bytes(image.pixels[y * stride:(y + 1) * stride])
                   for y in range(image.height))
    header = struct.pack(">IIBBBBB", image.width, image.height, 8, 6, 0, 0, 0)
    return (_SIGNATURE + _chunk(b"IHDR", header) + _chunk(b"IDAT", zlib.compress(raw, 9))
            + _chunk(b"IEND", b""))
