#!/usr/bin/env python3
"""Puts screenshots of one fix side by side for review: before_after.py OUT.png LABEL=BEFORE.png,AFTER.png ...

Each argument after the output is one column, a frame size say: its "before" shot on the top row and its
"after" shot under it, all scaled to the same height and labelled. Composed as an SVG and drawn by
rsvg-convert, like contact_sheet.py; reduce the result with pngquant before committing it. The labels
are review text only: no game picture ever carries text.
"""
import base64
import os
import subprocess
import sys
import tempfile
from xml.sax.saxutils import escape

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pngio  # noqa: E402

HEIGHT = 480
GAP = 14
LABEL = 30


def _image(path, x, y):
    width, height = pngio.size(path)
    drawn = width * HEIGHT / height
    with open(path, "rb") as f:
        data = base64.b64encode(f.read()).decode()
    return drawn, (f'<image x="{x:.1f}" y="{y}" width="{drawn:.1f}" height="{HEIGHT}" '
                   f'href="data:image/png;base64,{data}"/>'
                   f'<rect x="{x:.1f}" y="{y}" width="{drawn:.1f}" height="{HEIGHT}" fill="none" stroke="#5a3a2e"/>')


def main(out, columns):
    parts, x = [], GAP + LABEL * 2
    for column in columns:
        label, _, pair = column.partition("=")
        before, _, after = pair.partition(",")
        drawn, top = _image(before, x, GAP + LABEL)
        _, bottom = _image(after, x, GAP * 2 + LABEL + HEIGHT)
        parts += [top, bottom, f'<text x="{x + drawn / 2:.1f}" y="{GAP + LABEL - 8}" text-anchor="middle">'
                  f"{escape(label)}</text>"]
        x += drawn + GAP
    for row, name in enumerate(("before", "after")):
        y = GAP + LABEL + row * (HEIGHT + GAP) + HEIGHT / 2
        parts.append(f'<text transform="translate({GAP + LABEL} {y}) rotate(-90)" text-anchor="middle">{name}</text>')
    width, height = x, GAP * 3 + LABEL + HEIGHT * 2
    svg = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width:.0f}" height="{height}" '
           f'font-family="sans-serif" font-size="20" fill="#5a3a2e"><rect width="100%" height="100%" fill="#fff4e0"/>'
           + "".join(parts) + "</svg>")
    with tempfile.NamedTemporaryFile("w", suffix=".svg", delete=False) as f:
        f.write(svg)
    try:
        subprocess.run(["rsvg-convert", "-o", out, f.name], check=True)
    finally:
        os.unlink(f.name)


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2:])
