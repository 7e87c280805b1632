#!/usr/bin/env python3
"""Rasterises every picture source under assets-src/pictures/ into the shipped asset tree.

Plain sources: NAME.svg becomes NAME.png at the same relative path, at the width and height its root
element declares, or at the size a `sizes.tsv` in its folder gives (lines "GLOB<TAB>WIDTHxHEIGHT", the first
matching glob wins). Families (families/<name>/family.json, see families.py, or any other folder holding a
family.json) add their expanded pictures.
An output newer than all its sources and the tools is left alone. Outputs are written to a temporary file
and renamed, so a failed or interrupted build never leaves a half-written picture. Every source is checked
for the librsvg pitfalls that would silently spoil it (text, embedded images, drop-shadow filters, blur
filters without user-space units) before it is drawn.

Sprite sheets: a `sheets.json` at the top of the sources maps a sheet name to an output folder, e.g.
{"loading/loading": "loading/frames"}. The pictures whose output lies in that folder are frames: they are
drawn into the frames folder (--frames, beside --out by default) instead of the shipped tree, and packed by
pack_sheet.py into NAME.png and NAME.plist, again only when a frame is newer than the sheet. A sheet given as
{"frames": FOLDER, "names": "path"} names its frames by their output paths ("acg/1/model1/Resources/body.png")
instead of their file names, for sheets that are loaded together and share file names; "trim": true cuts
each frame's transparent border away when it is packed (the plist then carries each frame's offset and
whole size), for sheets of mostly empty frames such as the loading screen's.
"""
import argparse
import concurrent.futures
import fnmatch
import json
import os
import re
import subprocess
import sys
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import families  # noqa: E402  (sibling module; the tools run as plain scripts)
import fsutil  # noqa: E402
import pack_sheet  # noqa: E402
import pngio  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "../.."))
DEFAULT_SRC = os.path.join(ROOT, "assets-src", "pictures")
TOOL_FILES = [os.path.join(os.path.dirname(os.path.abspath(__file__)), n)
              for n in ("build_pictures.py", "families.py")]
SVG_NS = "{http://www.w3.org/2000/svg}"
SHEETS_FILE = "sheets.json"
PACK_TOOL = os.path.join(os.path.dirname(os.path.abspath(__file__)), "pack_sheet.py")


class BuildError(Exception):
    pass


class Job:
    """One picture to draw: its SVG (a file or expanded text), pixel size, output and source files."""

    def __init__(self, label, out_rel, size, sources, svg_path=None, svg_text=None):
        self.label = label
        self.out_rel = out_rel
        self.size = size
        self.sources = sources
        self.svg_path = svg_path
        self.svg_text = svg_text


def _length(value):
    match = re.fullmatch(r"\s*([0-9]+(?:\.[0-9]+)?)\s*(px)?\s*", value or "")
    return round(float(match.group(1))) if match else None


def check_svg(text, label):
    """Parses the SVG and rejects what librsvg would draw wrongly; returns the root element."""
    try:
        root = ET.fromstring(text)
    except ET.ParseError as e:
        raise BuildError(f"{label}: not well-formed SVG ({e})") from None
    if root.tag != SVG_NS + "svg":
        raise BuildError(f"{label}: the root element is not <svg> in the SVG namespace")
    for element in root.iter():
        tag = element.tag.replace(SVG_NS, "")
        if tag in ("text", "tspan", "textPath"):
            raise BuildError(f"{label}: pictures carry no text (found <{tag}>)")
        if tag == "image":
            raise BuildError(f"{label}: <image> is drawn soft at its own size; inline the shapes instead")
        if tag == "feDropShadow":
            raise BuildError(f"{label}: librsvg drops feDropShadow silently; draw the shadow as a shape")
        if tag == "filter" and element.get("filterUnits") != "userSpaceOnUse":
            raise BuildError(f"{label}: filter '{element.get('id')}' needs filterUnits=\"userSpaceOnUse\"")
    return root


def _folder_sizes(folder, cache):
    if folder not in cache:
        table, path = [], os.path.join(folder, "sizes.tsv")
        if os.path.isfile(path):
            with open(path, encoding="utf-8") as f:
                for number, line in enumerate(f, start=1):
                    if not line.strip() or line.lstrip().startswith("#"):
                        continue
                    match = re.fullmatch(r"(\S+)\t+([0-9]+)x([0-9]+)\s*", line.rstrip("\n"))
                    if not match:
                        raise BuildError(f"{path}:{number}: expected 'GLOB<TAB>WIDTHxHEIGHT'")
                    table.append((match.group(1), int(match.group(2)), int(match.group(3))))
        cache[folder] = (path, table)
    return cache[folder]


def collect_jobs(src):
    """Every picture under src: plain SVG files first, then the expanded families."""
    jobs, size_cache, expanded = [], {}, []
    families_dir = os.path.join(src, "families")
    for folder, dirs, files in os.walk(src):
        dirs[:] = sorted(d for d in dirs if os.path.join(folder, d) != families_dir)
        if "family.json" in files:
            # A family beside the plain pictures (the loading frames): its SVGs are templates and parts.
            dirs[:] = []
            try:
                expanded += families.expand_family(folder)
            except families.FamilyError as e:
                raise BuildError(str(e)) from None
            continue
        for name in sorted(files):
            if not name.endswith(".svg"):
                continue
            path = os.path.join(folder, name)
            rel = os.path.relpath(path, src)
            with open(path, encoding="utf-8") as f:
                root = check_svg(f.read(), rel)
            sizes_path, table = _folder_sizes(folder, size_cache)
            size = next(((w, h) for glob, w, h in table if fnmatch.fnmatch(name, glob)), None)
            sources = [path]
            if size:
                sources.append(sizes_path)
            else:
                size = (_length(root.get("width")), _length(root.get("height")))
                if None in size:
                    raise BuildError(f"{rel}: declare width and height in pixels (or list it in sizes.tsv)")
            stem = os.path.splitext(rel)[0]
            # NAME.jpg.svg is a photographic backdrop shipped as JPEG (no alpha, a tenth of the bytes).
            out_rel = stem if stem.endswith(".jpg") else stem + ".png"
            jobs.append(Job(rel, out_rel, size, sources, svg_path=path))
    try:
        expanded += families.expand_all(families_dir)
    except families.FamilyError as e:
        raise BuildError(str(e)) from None
    for picture in expanded:
        check_svg(picture.svg, picture.label)
        jobs.append(Job(picture.label, picture.out_path, picture.size, picture.sources,
                        svg_text=picture.svg))
    outputs = {}
    for job in jobs:
        if job.out_rel in outputs:
            raise BuildError(f"{job.label}: {job.out_rel} is also made by {outputs[job.out_rel]}")
        outputs[job.out_rel] = job.label
    return jobs


class Sheet:
    """One sprite sheet: its name (NAME.png and NAME.plist in the shipped tree) and its frame jobs.

    Frames are named by their file names, or by their whole output paths when `path_names` is set (several
    sheets loaded at once can then hold pictures of the same file name without one replacing another)."""

    def __init__(self, name, folder, frames, definition, path_names=False, trim=False):
        self.name = name
        self.trim = trim
        self.folder = folder
        self.frames = sorted(frames, key=lambda j: j.out_rel)
        self.definition = definition
        self.path_names = path_names

    def frame_names(self):
        return [j.out_rel if self.path_names else os.path.basename(j.out_rel) for j in self.frames]


def _sheet_entry(name, value):
    """A sheets.json value: a frame folder, or {"frames": folder, "names": "file" or "path", "trim": bool};
    returns (folder, path_names, trim)."""
    if isinstance(value, str) and value:
        return value, False, False
    if (isinstance(value, dict) and set(value) <= {"frames", "names", "trim"}
            and isinstance(value.get("frames"), str) and value["frames"]
            and value.get("names", "file") in ("file", "path") and value.get("trim", False) in (True, False)):
        return value["frames"], value.get("names") == "path", value.get("trim", False)
    raise BuildError(f"{SHEETS_FILE}: sheet '{name}' needs a frame folder or "
                     '{"frames": FOLDER, "names": "file" or "path", "trim": true or false}')


def collect_sheets(src, jobs):
    """The sheets listed in src/sheets.json, each with the jobs drawn into its frame folder."""
    path = os.path.join(src, SHEETS_FILE)
    if not os.path.isfile(path):
        return []
    try:
        with open(path, encoding="utf-8") as f:
            table = json.load(f)
    except (OSError, json.JSONDecodeError) as e:
        raise BuildError(f"{SHEETS_FILE}: {e}") from None
    if not isinstance(table, dict):
        raise BuildError(f"{SHEETS_FILE}: expected an object mapping sheet names to frame folders")
    sheets = []
    for name, value in sorted(table.items()):
        folder, path_names, trim = _sheet_entry(name, value)
        folder = folder.strip("/")
        frames = [j for j in jobs if j.out_rel.startswith(folder + "/")]
        if not frames:
            raise BuildError(f"{SHEETS_FILE}: sheet '{name}' has no frames (no picture is drawn into {folder}/)")
        sheets.append(Sheet(name, folder, frames, path, path_names, trim))
    return sheets


def is_up_to_date(job, out_path):
    if not os.path.exists(out_path):
        return False
    newest = max(os.path.getmtime(p) for p in job.sources + TOOL_FILES)
    return os.path.getmtime(out_path) >= newest


def to_jpeg(path, label, quality=90):
    """Rewrites the PNG at path as a JPEG (over white) through libjpeg's cjpeg; raises BuildError."""
    picture = pngio.read(path)
    rgb = bytearray(picture.width * picture.height * 3)
    for i in range(picture.width * picture.height):
        r, g, b, a = picture.pixels[i * 4:i * 4 + 4]
        rgb[i * 3:i * 3 + 3] = bytes(((c * a + 255 * (255 - a)) // 255) for c in (r, g, b))
    ppm = f"P6 {picture.width} {picture.height} 255\n".encode("ascii") + bytes(rgb)
    result = subprocess.run(["cjpeg", "-quality", str(quality), "-optimize"], input=ppm,
                            capture_output=True, check=False)
    if result.returncode != 0 or not result.stdout.startswith(b"\xff\xd8"):
        message = result.stderr.decode("utf-8", "replace").strip()
        raise BuildError(f"{label}: cjpeg failed: {message or 'exit ' + str(result.returncode)}")
    with open(path, "wb") as f:
        f.write(result.stdout)


def draw(job, out_path):
    """Runs rsvg-convert into a temporary file and renames it onto out_path; raises BuildError."""
    temp = fsutil.temp_path_beside(out_path)
    try:
        width, height = job.size
        # With no file argument rsvg-convert reads the SVG from its standard input.
        command = ["rsvg-convert", "-w", str(width), "-h", str(height), "-f", "png", "-o", temp]
        command += [job.svg_path] if job.svg_path else []
        result = subprocess.run(command, input=(job.svg_text or "").encode("utf-8"),
                                capture_output=True, check=False)
        message = result.stderr.decode("utf-8", "replace").strip()
        if result.returncode != 0 or message:
            raise BuildError(f"{job.label}: rsvg-convert failed: {message or 'exit ' + str(result.returncode)}")
        if pngio.size(temp) != (width, height):
            raise BuildError(f"{job.label}: drawn at {pngio.size(temp)}, expected {(width, height)}")
        if out_path.endswith(".jpg"):
            to_jpeg(temp, job.label)
        os.replace(temp, out_path)
    finally:
        if os.path.exists(temp):
            os.remove(temp)


def default_frames_dir(out):
    """Frames are kept beside the shipped tree, not in it: the game loads only the packed sheet."""
    return os.path.normpath(os.path.abspath(out)) + ".frames"


def pack_sheets(sheets, out, frames_dir, failed_labels):
    """Packs every sheet whose frames are newer than it; returns (packed, skipped, failures)."""
    packed, skipped, failures = 0, 0, []
    for sheet in sheets:
        if any(j.label in failed_labels for j in sheet.frames):
            continue
        frame_paths = [os.path.join(frames_dir, j.out_rel) for j in sheet.frames]
        png, plist = os.path.join(out, sheet.name + ".png"), os.path.join(out, sheet.name + ".plist")
        newest = max(os.path.getmtime(p) for p in frame_paths + [sheet.definition, PACK_TOOL] + TOOL_FILES)
        if all(os.path.exists(p) and os.path.getmtime(p) >= newest for p in (png, plist)):
            skipped += 1
            continue
        try:
            os.makedirs(os.path.dirname(png), exist_ok=True)
            pack_sheet.pack_files(frame_paths, plist, png, sheet.frame_names(), trim=sheet.trim)
            packed += 1
        except (pack_sheet.PackError, pngio.PngError, OSError) as e:
            failures.append(f"sheet {sheet.name}: {e}")
    return packed, skipped, failures


def build(src, out, jobs_count=1, log=print, frames_dir=None):
    """Builds every picture and sheet; returns (built, skipped, failures) where failures are messages."""
    jobs = collect_jobs(src)
    sheets = collect_sheets(src, jobs)
    frames_dir = frames_dir or default_frames_dir(out)
    frame_labels = {j.label for s in sheets for j in s.frames}
    pending = [(j, os.path.join(frames_dir if j.label in frame_labels else out, j.out_rel)) for j in jobs]
    pending = [(j, p) for j, p in pending if not is_up_to_date(j, p)]
    failures, failed_labels = [], set()
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, jobs_count)) as pool:
        futures = {pool.submit(draw, j, p): j for j, p in pending}
        for future in concurrent.futures.as_completed(futures):
            try:
                future.result()
            except (BuildError, pngio.PngError, OSError) as e:
                failures.append(str(e))
                failed_labels.add(futures[future].label)
    packed, sheets_skipped, sheet_failures = pack_sheets(sheets, out, frames_dir, failed_labels)
    failures += sheet_failures
    for message in sorted(failures):
        log(f"build_pictures: {message}")
    built = len(pending) - len(failed_labels) + packed
    return built, len(jobs) - len(pending) + sheets_skipped, failures


def main(argv=None):
    parser = argparse.ArgumentParser(description="Rasterises the picture sources with librsvg.")
    parser.add_argument("--out", required=True, help="asset folder to write the PNG files into")
    parser.add_argument("--src", default=DEFAULT_SRC, help="picture sources (default assets-src/pictures)")
    parser.add_argument("--frames", help="folder for sprite-sheet frames (default: OUT.frames beside --out)")
    parser.add_argument("-j", "--jobs", type=int, default=os.cpu_count() or 1)
    args = parser.parse_args(argv)
    try:
        built, skipped, failures = build(args.src, args.out, args.jobs,
                                         log=lambda m: print(m, file=sys.stderr), frames_dir=args.frames)
    except BuildError as e:
        print(f"build_pictures: {e}", file=sys.stderr)
        return 1
    print(f"build_pictures: {built} drawn, {skipped} up to date, {len(failures)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
