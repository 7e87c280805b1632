"""Tiny WAV reader and writer for the sound build: 16-bit PCM and 32-bit float, any channel count.

Samples are handled as one list of floats per channel in the range -1..1, which is all the
loudness meter, the loop stitching and the checks need; Python's wave module reads no float WAVs.
"""
import array
import os
import struct
import sys

PCM = 1
FLOAT = 3


class WavError(Exception):
    pass


def read(path):
    """Returns (rate, channels) where channels is a list of per-channel float lists."""
    with open(path, "rb") as f:
        data = f.read()
    if len(data) < 12 or data[0:4] != b"RIFF" or data[8:12] != b"WAVE":
        raise WavError(f"{path}: not a RIFF/WAVE file")
    fmt = None
    payload = None
    pos = 12
    while pos + 8 <= len(data):
        cid = data[pos:pos + 4]
        size = struct.unpack_from("<I", data, pos + 4)[0]
        body = data[pos + 8:pos + 8 + size]
        if cid == b"fmt ":
            fmt = struct.unpack_from("<HHIIHH", body, 0)
            if fmt[0] == 0xFFFE and len(body) >= 26:  # extensible: the real format is in the sub-format GUID
                fmt = (struct.unpack_from("<H", body, 24)[0],) + fmt[1:]
        elif cid == b"data":
            payload = body
        pos += 8 + size + (size & 1)
    if fmt is None or payload is None:
        raise WavError(f"{path}: missing fmt or data chunk")
    tag, nch, rate, _, _, bits = fmt
    if tag == PCM and bits == 16:
        samples = array.array("h")
        samples.frombytes(payload[:len(payload) // 2 * 2])
        scale = 1.0 / 32768.0
        values = [s * scale for s in samples]
    elif tag == FLOAT and bits == 32:
        samples = array.array("f")
        samples.frombytes(payload[:len(payload) // 4 * 4])
        values = samples.tolist()
    else:
        raise WavError(f"{path}: unsupported format tag {tag} with {bits} bits")
    if sys.byteorder != "little":
        raise WavError("big-endian hosts are not supported")
    channels = [values[c::nch] for c in range(nch)]
    return rate, channels


def write(path, rate, channels, float32=False):
    """Writes the channels; PCM output is clipped to the 16-bit range (callers keep headroom)."""
    nch = len(channels)
    frames = len(channels[0]) if channels else 0
    inter = [0.0] * (frames * nch)
    for c, ch in enumerate(channels):
        inter[c::nch] = ch
    if float32:
        payload = array.array("f", inter).tobytes()
        tag, bits = FLOAT, 32
    else:
        ints = array.array("h", (max(-32768, min(32767, int(round(v * 32767.0)))) for v in inter))
        payload = ints.tobytes()
        tag, bits = PCM, 16
    block = nch * bits // 8
    fmt = struct.pack("<HHIIHH", tag, nch, rate, rate * block, block, bits)
    riff = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"data" + struct.pack("<I", len(payload)) + payload
    tmp = path + ".part"
    with open(tmp, "wb") as f:
        f.write(b"RIFF" + struct.pack("<I", len(riff)) + riff)
    os.replace(tmp, path)
