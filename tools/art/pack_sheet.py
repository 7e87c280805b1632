#!/usr/bin/env python3
"""Packs PNG frames into one sprite sheet and writes its texture-atlas property list.

    pack_sheet.py --out NAME.plist --png NAME.png FRAME.png...

Frames are placed with the max-rects method (best short side fit, largest frames first) and the sheet is
the smallest width found that fits under the height limit. Each frame is surrounded by PADDING pixels
copied from its own edge pixels (edge extrusion), so filtering at a frame's border never picks up a
neighbour; neighbouring frames are therefore at least 2 × PADDING apart. Frames are neither trimmed nor
rotated. The property-list keys are documented in docs/art-pipeline.md; the engine reads exactly those.
"""
import argparse
import os
import sys
from xml.sax.saxutils import escape

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import fsutil  # noqa: E402
import pngio  # noqa: E402

PADDING = 2
MAX_SIDE = 2048


class PackError(Exception):
    pass


def _place(sizes, bin_width, bin_height):
    """Max-rects placement of (w, h) boxes into one bin; returns positions in input order or None."""
    free = [(0, 0, bin_width, bin_height)]
    placed = [None] * len(sizes)
    order = sorted(range(len(sizes)), key=lambda i: (-max(sizes[i]), -sizes[i][0] * sizes[i][1], i))
    for i in order:
        w, h = sizes[i]
        best = None
        for fx, fy, fw, fh in free:
            if w <= fw and h <= fh:
                score = (min(fw - w, fh - h), max(fw - w, fh - h), fy, fx)
                if best is None or score < best[0]:
                    best = (score, fx, fy)
        if best is None:
            return None
        _, x, y = best
        placed[i] = (x, y)
        free = _split_free(free, (x, y, w, h))
    return placed


def _split_free(free, used):
    ux, uy, uw, uh = used
    result = []
    for fx, fy, fw, fh in free:
        if ux >= fx + fw or ux + uw <= fx or uy >= fy + fh or uy + uh <= fy:
            result.append((fx, fy, fw, fh))
            continue
        if ux > fx:
            result.append((fx, fy, ux - fx, fh))
        if ux + uw < fx + fw:
            result.append((ux + uw, fy, fx + fw - ux - uw, fh))
        if uy > fy:
            result.append((fx, fy, fw, uy - fy))
        if uy + uh < fy + fh:
            result.append((fx, uy + uh, fw, fy + fh - uy - uh))
    # A free rectangle inside another adds nothing and slows the search.
    pruned = []
    for i, a in enumerate(result):
        contained = any(j != i and b[0] <= a[0] and b[1] <= a[1] and a[0] + a[2] <= b[0] + b[2]
                        and a[1] + a[3] <= b[1] + b[3] and (b != a or j < i) for j, b in enumerate(result))
        if not contained:
            pruned.append(a)
    return pruned


def pack(sizes, padding=PADDING, max_side=MAX_SIDE):
    """Returns (sheet_width, sheet_height, [(x, y) of each frame's top-left pixel]) for frame sizes."""
    boxes = [(w + 2 * padding, h + 2 * padding) for w, h in sizes]
    if not boxes:
        raise PackError("no frames to pack")
    widest = max(w for w, _ in boxes)
    if widest > max_side or max(h for _, h in boxes) > max_side:
        raise PackError(f"a frame is larger than {max_side - 2 * padding} px on a side")
    area = sum(w * h for w, h in boxes)
    best = None
    start = max(widest, int(area ** 0.5) // 2)
    step = max(1, (max_side - start) // 64)
    for width in range(start, max_side + 1, step):
        placed = _place(boxes, width, max_side)
        if placed is None:
            continue
        used_w = max(x + w for (x, _), (w, _) in zip(placed, boxes))
        used_h = max(y + h for (_, y), (_, h) in zip(placed, boxes))
        if best is None or used_w * used_h < best[0] * best[1]:
            best = (used_w, used_h, placed)
        if used_w * used_h <= area * 1.05:
            break
    if best is None:
        raise PackError(f"the frames do not fit on one {max_side} × {max_side} sheet")
    used_w, used_h, placed = best
    return used_w, used_h, [(x + padding, y + padding) for x, y in placed]


def compose(images, positions, width, height, padding=PADDING):
    """Draws the frames onto a transparent sheet and extrudes each frame's edges into its padding."""
    sheet = pngio.Image(width, height)
    for image, (x, y) in zip(images, positions):
        sheet.paste(image, x, y)
        for p in range(1, padding + 1):
            sheet.paste(image, x, y - p, 0, 0, image.width, 1)
            sheet.paste(image, x, y + image.height - 1 + p, 0, image.height - 1, image.width, 1)
        for row in range(-padding, image.height + padding):
            sy = min(max(row, 0), image.height - 1)
            left, right = image.row(sy, 0, 1), image.row(sy, image.width - 1, 1)
            start = ((y + row) * width + x - padding) * 4
            sheet.pixels[start:start + padding * 4] = left * padding
            start = ((y + row) * width + x + image.width) * 4
            sheet.pixels[start:start + padding * 4] = right * padding
    return sheet


def plist_text(names, sizes, positions, texture_name, sheet_size):
    def rect(x, y, w, h):
        return f"{{{{{x},{y}}},{{{w},{h}}}}}"

    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" '
             '"http://www.apple.com/DTDs/PropertyList-1.0.dtd">',
             '<plist version="1.0">', '<dict>', '    <key>frames</key>', '    <dict>']
    for name, (w, h), (x, y) in sorted(zip(names, sizes, positions)):
        lines += [f"        <key>{escape(name)}</key>", "        <dict>",
                  f"            <key>frame</key><string>{rect(x, y, w, h)}</string>",
                  "            <key>offset</key><string>{0,0}</string>",
                  "            <key>rotated</key><false/>",
                  f"            <key>sourceColorRect</key><string>{rect(0, 0, w, h)}</string>",
                  f"            <key>sourceSize</key><string>{{{w},{h}}}</string>",
                  "        </dict>"]
    tex = escape(texture_name)
    lines += ["    </dict>", "    <key>metadata</key>", "    <dict>",
              "        <key>format</key><integer>2</integer>",
              f"        <key>realTextureFileName</key><string>{tex}</string>",
              f"        <key>size</key><string>{{{sheet_size[0]},{sheet_size[1]}}}</string>",
              f"        <key>textureFileName</key><string>{tex}</string>",
              "    </dict>", "</dict>", "</plist>", ""]
    return "\n".join(lines)


def pack_files(frame_paths, plist_path, png_path, names=None):
    """Packs the frames; each is named by its file name unless `names` gives the frame names in order."""
    names = list(names) if names is not None else [os.path.basename(p) for p in frame_paths]
    if len(names) != len(frame_paths):
        raise PackError(f"{len(frame_paths)} frames but {len(names)} names")
    repeated = sorted({n for n in names if names.count(n) > 1})
    if repeated:
        raise PackError(f"two frames share the name {repeated[0]}")
    images = [pngio.read(p) for p in frame_paths]
    sizes = [(i.width, i.height) for i in images]
    width, height, positions = pack(sizes)
    fsutil.write_atomic(png_path, pngio.encode(compose(images, positions, width, height)))
    fsutil.write_atomic(plist_path, plist_text(names, sizes, positions, os.path.basename(png_path),
                                               (width, height)))
    return width, height


def main(argv=None):
    parser = argparse.ArgumentParser(description="Packs PNG frames into a sprite sheet and its plist.")
    parser.add_argument("--out", required=True, help="property list to write (NAME.plist)")
    parser.add_argument("--png", required=True, help="sheet picture to write (NAME.png)")
    parser.add_argument("frames", nargs="+", help="frame PNG files; frame names are their file names")
    args = parser.parse_args(argv)
    try:
        width, height = pack_files(args.frames, args.out, args.png)
    except (PackError, pngio.PngError, OSError) as e:
        print(f"pack_sheet: {e}", file=sys.stderr)
        return 1
    print(f"pack_sheet: {len(args.frames)} frames on {width} × {height}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
