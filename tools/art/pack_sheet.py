#!/usr/bin/env python3
"""Packs PNG frames into one sprite sheet and writes its texture-atlas property list.

    pack_sheet.py --out NAME.plist --png NAME.png FRAME.png...

Frames are placed with the max-rects method (best short side fit, largest frames first) and the sheet is
the smallest width found that fits under the height limit. Each frame is surrounded by PADDING pixels
copied from its own edge pixels (edge extrusion), so filtering at a frame's border never picks up a
neighbour; neighbouring frames are therefore at least 2 × PADDING apart. Frames are never rotated.

With trim, each frame is cut to the box of its visible pixels plus one fully transparent pixel around it
(so filtering at the cut edge sees the same transparent neighbours as in the whole picture), grown where
needed so that the cut away width and height are even: the kept box's centre is then a whole number of
pixels from the picture's centre, and the engine draws the trimmed frame on exactly the pixels the whole
one covered. The plist's "offset" (the kept box's centre from the picture's centre, y up), "sourceSize"
(the whole picture) and "sourceColorRect" (the kept box, y down) describe the cut. A wholly transparent
frame keeps a 2 × 2 transparent box. The property-list keys are documented in docs/art-pipeline.md; the
engine reads exactly those.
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


def _grow_to_parity(lo, hi, whole):
    """Grows [lo, hi) inside [0, whole) by at most one pixel so that whole - (hi - lo) is even."""
    if (whole - (hi - lo)) % 2 == 0:
        return lo, hi
    if hi < whole:
        return lo, hi + 1
    return lo - 1, hi  # lo > 0 here: the kept span is shorter than the picture


def visible_box(image):
    """(left, top, width, height) of the part of the picture kept when trimming (see the module's notes)."""
    w, h = image.width, image.height
    alpha = image.pixels[3::4]
    rows = [y for y in range(h) if any(alpha[y * w:(y + 1) * w])]
    if not rows:
        left, right = _grow_to_parity(max(0, w // 2 - 1), min(w, w // 2 + 1), w)
        top, bottom = _grow_to_parity(max(0, h // 2 - 1), min(h, h // 2 + 1), h)
        return left, top, right - left, bottom - top
    columns = [x for x in range(w) if any(alpha[y * w + x] for y in rows)]
    left, right = max(0, columns[0] - 1), min(w, columns[-1] + 2)
    top, bottom = max(0, rows[0] - 1), min(h, rows[-1] + 2)
    left, right = _grow_to_parity(left, right, w)
    top, bottom = _grow_to_parity(top, bottom, h)
    return left, top, right - left, bottom - top


def crop(image, box):
    left, top, width, height = box
    kept = pngio.Image(width, height)
    kept.paste(image, 0, 0, left, top, width, height)
    return kept


def plist_text(names, sizes, positions, texture_name, sheet_size, originals=None):
    """The atlas text; `originals` gives each frame's (whole width, whole height, left, top) when trimmed."""
    def rect(x, y, w, h):
        return f"{{{{{x},{y}}},{{{w},{h}}}}}"

    if originals is None:
        originals = [(w, h, 0, 0) for w, h in sizes]

    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" '
             '"http://www.apple.com/DTDs/PropertyList-1.0.dtd">',
             '<plist version="1.0">', '<dict>', '    <key>frames</key>', '    <dict>']
    for name, (w, h), (x, y), (ow, oh, left, top) in sorted(zip(names, sizes, positions, originals)):
        # Whole numbers by construction: the cut away width and height are even.
        offset_x, offset_y = left - (ow - w) // 2, (oh - h) // 2 - top
        lines += [f"        <key>{escape(name)}</key>", "        <dict>",
                  f"            <key>frame</key><string>{rect(x, y, w, h)}</string>",
                  f"            <key>offset</key><string>{{{offset_x},{offset_y}}}</string>",
                  "            <key>rotated</key><false/>",
                  f"            <key>sourceColorRect</key><string>{rect(left, top, w, h)}</string>",
                  f"            <key>sourceSize</key><string>{{{ow},{oh}}}</string>",
                  "        </dict>"]
    tex = escape(texture_name)
    lines += ["    </dict>", "    <key>metadata</key>", "    <dict>",
              "        <key>format</key><integer>2</integer>",
              f"        <key>realTextureFileName</key><string>{tex}</string>",
              f"        <key>size</key><string>{{{sheet_size[0]},{sheet_size[1]}}}</string>",
              f"        <key>textureFileName</key><string>{tex}</string>",
              "    </dict>", "</dict>", "</plist>", ""]
    return "\n".join(lines)


def pack_files(frame_paths, plist_path, png_path, names=None, trim=False):
    """Packs the frames; each is named by its file name unless `names` gives the frame names in order.

    With trim, each frame's transparent border is cut away (see the module's notes)."""
    names = list(names) if names is not None else [os.path.basename(p) for p in frame_paths]
    if len(names) != len(frame_paths):
        raise PackError(f"{len(frame_paths)} frames but {len(names)} names")
    repeated = sorted({n for n in names if names.count(n) > 1})
    if repeated:
        raise PackError(f"two frames share the name {repeated[0]}")
    images = [pngio.read(p) for p in frame_paths]
    originals = [(i.width, i.height, 0, 0) for i in images]
    if trim:
        boxes = [visible_box(i) for i in images]
        originals = [(i.width, i.height, b[0], b[1]) for i, b in zip(images, boxes)]
        images = [crop(i, b) for i, b in zip(images, boxes)]
    sizes = [(i.width, i.height) for i in images]
    width, height, positions = pack(sizes)
    fsutil.write_atomic(png_path, pngio.encode(compose(images, positions, width, height)))
    fsutil.write_atomic(plist_path, plist_text(names, sizes, positions, os.path.basename(png_path),
                                               (width, height), originals))
    return width, height


def main(argv=None):
    parser = argparse.ArgumentParser(description="Packs PNG frames into a sprite sheet and its plist.")
    parser.add_argument("--out", required=True, help="property list to write (NAME.plist)")
    parser.add_argument("--png", required=True, help="sheet picture to write (NAME.png)")
    parser.add_argument("--trim", action="store_true", help="cut each frame's transparent border away")
    parser.add_argument("frames", nargs="+", help="frame PNG files; frame names are their file names")
    args = parser.parse_args(argv)
    try:
        width, height = pack_files(args.frames, args.out, args.png, trim=args.trim)
    except (PackError, pngio.PngError, OSError) as e:
        print(f"pack_sheet: {e}", file=sys.stderr)
        return 1
    print(f"pack_sheet: {len(args.frames)} frames on {width} × {height}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
