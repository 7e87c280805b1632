"""Loudness and peak measures for the sound build and its checks.

Integrated loudness follows ITU-R BS.1770-4: K-weighting (a high shelf for the head's effect and a
high-pass), mean square per 400 ms block with 75 % overlap, an absolute gate at -70 LKFS and a
relative gate 10 LU below the mean of the blocks that pass it. Written in plain Python because the
clips are short and the build should need no numerical library. Front channels only (weight 1).
"""
import math

ABSOLUTE_GATE = -70.0
RELATIVE_GATE = -10.0
BLOCK_SECONDS = 0.4
STEP_SECONDS = 0.1


def k_weighting(rate):
    """Returns the two biquads (b, a) of the K-weighting filter for the sample rate."""
    # High shelf of about +4 dB above 1.5 kHz.
    f0, gain_db, q = 1681.974450955533, 3.999843853973347, 0.7071752369554196
    k = math.tan(math.pi * f0 / rate)
    vh = 10.0 ** (gain_db / 20.0)
    vb = vh ** 0.4996667741545416
    a0 = 1.0 + k / q + k * k
    shelf = ([(vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0],
             [1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0])
    # Second-order high-pass near 38 Hz.
    f0, q = 38.13547087602444, 0.5003270373238773
    k = math.tan(math.pi * f0 / rate)
    a0 = 1.0 + k / q + k * k
    highpass = ([1.0, -2.0, 1.0], [1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0])
    return shelf, highpass


def _biquad(x, b, a):
    b0, b1, b2 = b
    _, a1, a2 = a
    y = [0.0] * len(x)
    x1 = x2 = y1 = y2 = 0.0
    for i, v in enumerate(x):
        out = b0 * v + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1 = x1, v
        y2, y1 = y1, out
        y[i] = out
    return y


def _block_powers(channels, rate):
    """Mean square of the K-weighted signal per gating block, summed over channels."""
    shelf, highpass = k_weighting(rate)
    weighted = [_biquad(_biquad(ch, *shelf), *highpass) for ch in channels]
    n = len(weighted[0]) if weighted else 0
    block = int(round(BLOCK_SECONDS * rate))
    step = int(round(STEP_SECONDS * rate))
    if n == 0:
        return []
    if n < block:
        # A clip shorter than one block is measured as a single block over its whole length.
        starts, block = [0], n
    else:
        starts = range(0, n - block + 1, step)
    powers = []
    for ch in weighted:
        squares = [v * v for v in ch]
        prefix = [0.0]
        total = 0.0
        for s in squares:
            total += s
            prefix.append(total)
        powers.append([(prefix[s + block] - prefix[s]) / block for s in starts])
    return [sum(p[i] for p in powers) for i in range(len(starts))]


def _lufs(power):
    return -0.691 + 10.0 * math.log10(power) if power > 0.0 else float("-inf")


def integrated(channels, rate):
    """Integrated loudness in LUFS; -inf for silence."""
    powers = [p for p in _block_powers(channels, rate) if _lufs(p) > ABSOLUTE_GATE]
    if not powers:
        return float("-inf")
    relative = _lufs(sum(powers) / len(powers)) + RELATIVE_GATE
    gated = [p for p in powers if _lufs(p) > relative]
    return _lufs(sum(gated) / len(gated))


def peak_dbfs(channels):
    """Sample peak in dBFS; -inf for silence."""
    peak = max((abs(v) for ch in channels for v in ch), default=0.0)
    return 20.0 * math.log10(peak) if peak > 0.0 else float("-inf")
