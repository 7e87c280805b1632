"""How fast a voice line speaks: the words it says over the time from its first sound to its last.

Shared by the build (which refuses a line that speaks too fast) and the check (which measures the
shipped file), so both count words and find the speech the same way.
"""
import math
import re

MAX_WORDS_PER_SECOND = 2.5  # a young child follows an instruction at this pace or slower
WINDOW = 0.01               # seconds per level window
FLOOR_DB = 40.0             # a window this far under the loudest one is silence


def words(line):
    """The spoken words: "Let's bake cupcakes!" is three."""
    return re.findall(r"[a-z']+", line.lower())


def speech_seconds(channels, rate):
    """From the start of the first window within FLOOR_DB of the loudest to the end of the last."""
    w = max(1, int(WINDOW * rate))
    n = len(channels[0]) if channels else 0
    levels = []
    for start in range(0, n, w):
        power = max(sum(v * v for v in ch[start:start + w]) for ch in channels) / w
        levels.append(10.0 * math.log10(power) if power > 0 else float("-inf"))
    if not levels or math.isinf(max(levels)):
        return 0.0
    floor = max(levels) - FLOOR_DB
    loud = [i for i, level in enumerate(levels) if level > floor]
    return (loud[-1] + 1 - loud[0]) * w / rate


def words_per_second(line, channels, rate):
    seconds = speech_seconds(channels, rate)
    return len(words(line)) / seconds if seconds > 0 else float("inf")
