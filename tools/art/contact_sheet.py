#!/usr/bin/env python3
"""Draws every PNG of a folder (and its subfolders) onto one review sheet: contact_sheet.py DIR OUT.png

Each picture sits on a checkerboard (so white and translucent parts show) in a cell with its path and size
under it; pictures larger than a cell are scaled down and the scale is printed. The sheet is composed as
an SVG and drawn by rsvg-convert, so it needs nothing beyond the picture build itself. The names are
review text only: no game picture ever carries text.
"""
import argparse
import base64
import math
import os
import re
import subprocess
import sys
from xml.sax.saxutils import escape

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import fsutil  # noqa: E402
import pngio  # noqa: E402

CELL = 200
LABEL = 34
GAP = 12
COLUMNS = 6


def _natural(name):
    """Sort key that puts cup2 before cup10."""
    return [int(p) if p.isdigit() else p for p in re.split(r"([0-9]+)", name)]


def find_pictures(folder):
    found = []
    for root, dirs, files in os.walk(folder):
        dirs.sort(key=_natural)
        found += [os.path.join(root, f) for f in sorted(files, key=_natural) if f.endswith(".png")]
    return found


def sheet_svg(folder, paths):
    rows = math.ceil(len(paths) / COLUMNS)
    width = GAP + COLUMNS * (CELL + GAP)
    height = GAP + rows * (CELL + LABEL + GAP)
    parts = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}">',
             '<defs><pattern id="check" width="16" height="16" patternUnits="userSpaceOnUse">'
             '<rect width="16" height="16" fill="#a8a8a8"/><rect width="8" height="8" fill="#c8c8c8"/>'
             '<rect x="8" y="8" width="8" height="8" fill="#c8c8c8"/></pattern></defs>',
             f'<rect width="{width}" height="{height}" fill="#8a8a8a"/>']
    for index, path in enumerate(paths):
        w, h = pngio.size(path)
        scale = min(1.0, (CELL - 8) / w, (CELL - 8) / h)
        x0 = GAP + (index % COLUMNS) * (CELL + GAP)
        y0 = GAP + (index // COLUMNS) * (CELL + LABEL + GAP)
        dw, dh = w * scale, h * scale
        with open(path, "rb") as f:
            data = base64.b64encode(f.read()).decode("ascii")
        name = os.path.relpath(path, folder)
        note = f"{w}×{h}" + ("" if scale == 1.0 else f" ({round(scale * 100)}%)")
        parts += [f'<rect x="{x0}" y="{y0}" width="{CELL}" height="{CELL + LABEL}" rx="8" fill="#a9a9a9"/>',
                  f'<rect x="{x0 + 4}" y="{y0 + 4}" width="{CELL - 8}" height="{CELL - 8}" fill="url(#check)"/>',
                  f'<image x="{x0 + (CELL - dw) / 2:.1f}" y="{y0 + (CELL - dh) / 2:.1f}" width="{dw:.1f}" '
                  f'height="{dh:.1f}" href="data:image/png;base64,{data}"/>',
                  f'<text x="{x0 + CELL / 2}" y="{y0 + CELL + 13}" font-family="DejaVu Sans, sans-serif" '
                  f'font-size="11" text-anchor="middle" fill="#222">{escape(name)}</text>',
                  f'<text x="{x0 + CELL / 2}" y="{y0 + CELL + 27}" font-family="DejaVu Sans, sans-serif" '
                  f'font-size="10" text-anchor="middle" fill="#333">{escape(note)}</text>']
    parts.append("</svg>")
    return "\n".join(parts)


def make_sheet(folder, out):
    paths = [p for p in find_pictures(folder) if os.path.abspath(p) != os.path.abspath(out)]
    if not paths:
        raise RuntimeError(f"{folder}: no PNG pictures")
    temp = fsutil.temp_path_beside(out)
    try:
        result = subprocess.run(["rsvg-convert", "-f", "png", "-o", temp],
                                input=sheet_svg(folder, paths).encode("utf-8"), capture_output=True)
        if result.returncode != 0:
            raise RuntimeError("rsvg-convert: " + result.stderr.decode("utf-8", "replace").strip())
        os.replace(temp, out)
    finally:
        if os.path.exists(temp):
            os.remove(temp)
    return len(paths)


def main(argv=None):
    parser = argparse.ArgumentParser(description="Draws every PNG of a folder onto one review sheet.")
    parser.add_argument("folder")
    parser.add_argument("out")
    args = parser.parse_args(argv)
    try:
        count = make_sheet(args.folder, args.out)
    except (RuntimeError, OSError, pngio.PngError) as e:
        print(f"contact_sheet: {e}", file=sys.stderr)
        return 1
    print(f"contact_sheet: {count} pictures on {args.out}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
