"""Reads the two facts the music build needs from a Standard MIDI File: where the music ends and
how ticks map to seconds. abc2midi rounds the tempo to whole microseconds, so loop lengths must come
from the file, not from the tune's written tempo.
"""
import struct


class MidiError(Exception):
    pass


def _varlen(data, pos):
    value = 0
    while True:
        byte = data[pos]
        pos += 1
        value = (value << 7) | (byte & 0x7F)
        if not byte & 0x80:
            return value, pos


def read_timing(path):
    """Returns (division, tempo changes [(tick, microseconds per quarter)], end tick of the longest track)."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:4] != b"MThd":
        raise MidiError(f"{path}: not a MIDI file")
    _, ntracks, division = struct.unpack(">HHH", data[8:14])
    if division & 0x8000:
        raise MidiError(f"{path}: SMPTE time division is not supported")
    pos = 8 + struct.unpack(">I", data[4:8])[0]
    tempos = []
    end = 0
    for _ in range(ntracks):
        if data[pos:pos + 4] != b"MTrk":
            raise MidiError(f"{path}: broken track header")
        size = struct.unpack(">I", data[pos + 4:pos + 8])[0]
        p, stop = pos + 8, pos + 8 + size
        tick = 0
        status = 0
        while p < stop:
            delta, p = _varlen(data, p)
            tick += delta
            byte = data[p]
            if byte == 0xFF:
                kind = data[p + 1]
                length, p = _varlen(data, p + 2)
                if kind == 0x51:
                    tempos.append((tick, int.from_bytes(data[p:p + 3], "big")))
                p += length
            elif byte in (0xF0, 0xF7):
                length, p = _varlen(data, p + 1)
                p += length
            else:
                if byte & 0x80:
                    status = byte
                    p += 1
                p += 1 if (status & 0xF0) in (0xC0, 0xD0) else 2
        end = max(end, tick)
        pos = stop
    tempos.sort()
    return division, tempos or [(0, 500000)], end


def ticks_to_seconds(tick, division, tempos):
    seconds = 0.0
    last_tick, tempo = 0, 500000
    for t, us in tempos:
        if t >= tick:
            break
        seconds += (t - last_tick) * tempo / division / 1e6
        last_tick, tempo = t, us
    return seconds + (tick - last_tick) * tempo / division / 1e6
