"""Repeats every voice of an ABC tune a number of times, so one render holds several passes of the
loop and the middle one can be kept: its start hears the previous pass's ringing notes and its end
is cut where the next pass begins, exactly as the game's looping player will hear it.

The tune is a header up to and including its K: line, then one block per voice, each opened by a
V: line; everything in a block (notes, %%MIDI lines, dynamics) is repeated.
"""


class AbcError(Exception):
    pass


def repeat_voices(text, passes):
    lines = text.splitlines()
    key_line = next((i for i, l in enumerate(lines) if l.startswith("K:")), None)
    if key_line is None:
        raise AbcError("no K: line")
    header = lines[:key_line + 1]
    blocks = []
    for line in lines[key_line + 1:]:
        if line.startswith("V:"):
            blocks.append((line, []))
        elif blocks:
            blocks[-1][1].append(line)
        elif line.strip() and not line.startswith("%"):
            raise AbcError("music before the first V: line")
    if not blocks:
        raise AbcError("no voices")
    seen = set()
    out = list(header)
    for voice, body in blocks:
        name = voice.split()[0]
        if name in seen:
            raise AbcError(f"voice {name} opened twice; keep one block per voice")
        seen.add(name)
        music = [l for l in body if l.strip() and not l.startswith("%") or l.startswith("%%")]
        out.append(voice)
        for _ in range(passes):
            out.extend(music)
    return "\n".join(out) + "\n"
