"""Expands parametric picture families: one SVG template and a table make many pictures.

A family is a folder under assets-src/pictures/families/ with a family.json:

    {"table": "liners.tsv",
     "outputs": [{"template": "liner.svg", "path": "PNG/4/nomalCup/cup{{index}}.png", "size": [150, 124],
                  "set": {"press": "0"}}]}

"size" may also be a string such as "{{size}}" that expands to "WIDTHxHEIGHT".

Every row of the table (TSV with a header line, or a JSON list of objects) makes one picture per output.
Placeholders in templates and output paths:
    {{column}}                the row's value (or a value from the output's "set")
    {{column|darken:0.2}}     a #rrggbb value mixed toward black (lighten: toward white); the argument may
                              also name another column
    {{include:column}}        the file parts/<value>.svg of the family, expanded with the same row
An unknown placeholder, filter or part is an error that names the template and the row.
"""
import csv
import io
import json
import os
import re

_PLACEHOLDER = re.compile(r"\{\{\s*([^{}]*?)\s*\}\}")
_MAX_INCLUDE_DEPTH = 4


class FamilyError(Exception):
    pass


class FamilyPicture:
    """One expanded picture: where it goes, its SVG text, its pixel size and the files it came from."""

    def __init__(self, out_path, svg, size, sources, label):
        self.out_path = out_path
        self.svg = svg
        self.size = size
        self.sources = sources
        self.label = label


def _mix(colour, target, amount, where):
    if not re.fullmatch(r"#[0-9a-fA-F]{6}", colour):
        raise FamilyError(f"{where}: '{colour}' is not a #rrggbb colour")
    channels = [int(colour[i:i + 2], 16) for i in (1, 3, 5)]
    mixed = [round(c + (target - c) * amount) for c in channels]
    return "#" + "".join(f"{c:02x}" for c in mixed)


def _filter(value, text, row, where):
    name, _, arg = text.partition(":")
    name, arg = name.strip(), arg.strip()
    if name not in ("darken", "lighten"):
        raise FamilyError(f"{where}: unknown filter '{name}'")
    if arg in row:
        arg = row[arg]
    try:
        amount = float(arg)
    except ValueError:
        raise FamilyError(f"{where}: filter '{name}' needs a number, got '{arg}'") from None
    return _mix(value, 0 if name == "darken" else 255, amount, where)


def substitute(text, row, where, parts_dir=None, depth=0):
    """Replaces every placeholder of text with values of row; raises FamilyError naming `where`."""

    def replace(match):
        expr = match.group(1)
        if expr.startswith("include:"):
            column = expr[len("include:"):].strip()
            if column not in row:
                raise FamilyError(f"{where}: unknown placeholder '{column}' in include")
            if parts_dir is None or depth >= _MAX_INCLUDE_DEPTH:
                raise FamilyError(f"{where}: include '{column}' not allowed here")
            part = os.path.join(parts_dir, row[column] + ".svg")
            if not os.path.isfile(part):
                raise FamilyError(f"{where}: no part '{row[column]}' (looked for {part})")
            with open(part, encoding="utf-8") as f:
                return substitute(f.read(), row, f"{where} > {part}", parts_dir, depth + 1)
        name, *filters = [p.strip() for p in expr.split("|")]
        if name not in row:
            raise FamilyError(f"{where}: unknown placeholder '{{{{{name}}}}}'")
        value = row[name]
        for text in filters:
            value = _filter(value, text, row, where)
        return value

    result = _PLACEHOLDER.sub(replace, text)
    if "{{" in result or "}}" in result:
        raise FamilyError(f"{where}: unbalanced placeholder braces")
    return result


def read_table(path):
    """Returns the rows of a TSV (header line, '#' comments) or JSON (list of objects) table."""
    with open(path, encoding="utf-8") as f:
        text = f.read()
    if path.endswith(".json"):
        try:
            rows = json.loads(text)
        except json.JSONDecodeError as e:
            raise FamilyError(f"{path}: {e}") from None
        if not isinstance(rows, list) or not all(isinstance(r, dict) for r in rows):
            raise FamilyError(f"{path}: the table must be a list of objects")
        return [{str(k): str(v) for k, v in r.items()} for r in rows]
    lines = [l for l in text.splitlines() if l.strip() and not l.lstrip().startswith("#")]
    if not lines:
        raise FamilyError(f"{path}: empty table")
    reader = csv.reader(io.StringIO("\n".join(lines)), delimiter="\t", quoting=csv.QUOTE_NONE)
    header, *body = list(reader)
    rows = []
    for number, cells in enumerate(body, start=2):
        if len(cells) != len(header):
            raise FamilyError(f"{path}: row {number} has {len(cells)} cells, the header has {len(header)}")
        rows.append({h.strip(): c.strip() for h, c in zip(header, cells)})
    return rows


def _size(size, values, where):
    """An output size: [width, height], or a "WIDTHxHEIGHT" string that may use placeholders."""
    if isinstance(size, str):
        match = re.fullmatch(r"([0-9]+)x([0-9]+)", substitute(size, values, where))
        size = [int(match.group(1)), int(match.group(2))] if match else None
    if not (isinstance(size, list) and len(size) == 2 and all(isinstance(v, int) and v > 0 for v in size)):
        raise FamilyError(f"{where}: needs a size [width, height] or \"WIDTHxHEIGHT\"")
    return tuple(size)


def expand_family(folder):
    """Expands one family folder into FamilyPictures."""
    definition_path = os.path.join(folder, "family.json")
    try:
        with open(definition_path, encoding="utf-8") as f:
            definition = json.load(f)
        table_path = os.path.join(folder, definition["table"])
        outputs = definition["outputs"]
    except (OSError, json.JSONDecodeError, KeyError, TypeError) as e:
        raise FamilyError(f"{definition_path}: {e}") from None
    rows = read_table(table_path)
    parts_dir = os.path.join(folder, "parts")
    parts = []
    if os.path.isdir(parts_dir):
        parts = sorted(os.path.join(parts_dir, p) for p in os.listdir(parts_dir) if p.endswith(".svg"))
    pictures = []
    for output in outputs:
        template_path = os.path.join(folder, output["template"])
        try:
            with open(template_path, encoding="utf-8") as f:
                template = f.read()
        except OSError as e:
            raise FamilyError(f"{definition_path}: {e}") from None
        for number, row in enumerate(rows, start=1):
            values = dict(row)
            values.update({str(k): str(v) for k, v in output.get("set", {}).items()})
            where = f"{template_path} (row {number})"
            out_path = substitute(output["path"], values, f"{definition_path} path (row {number})")
            size = _size(output.get("size"), values, f"{definition_path} size of {out_path}")
            svg = substitute(template, values, where, parts_dir)
            sources = [definition_path, table_path, template_path] + parts
            pictures.append(FamilyPicture(out_path, svg, size, sources, f"{where} -> {out_path}"))
    return pictures


def expand_all(families_dir):
    """Expands every family folder under families_dir, in name order; fails on a repeated output path."""
    if not os.path.isdir(families_dir):
        return []
    pictures, seen = [], {}
    for name in sorted(os.listdir(families_dir)):
        folder = os.path.join(families_dir, name)
        if os.path.isfile(os.path.join(folder, "family.json")):
            for picture in expand_family(folder):
                if picture.out_path in seen:
                    raise FamilyError(f"{picture.label}: output also made by {seen[picture.out_path]}")
                seen[picture.out_path] = picture.label
                pictures.append(picture)
    return pictures


if __name__ == "__main__":
    import argparse
    import sys
    parser = argparse.ArgumentParser(description="Expands picture families into SVG files (for review).")
    parser.add_argument("--src", default=os.path.join(os.path.dirname(__file__), "../../assets-src/pictures/families"))
    parser.add_argument("--out", required=True, help="folder for the expanded SVG files")
    args = parser.parse_args()
    from fsutil import write_atomic
    try:
        for picture in expand_all(args.src):
            target = os.path.join(args.out, os.path.splitext(picture.out_path)[0] + ".svg")
            os.makedirs(os.path.dirname(target), exist_ok=True)
            write_atomic(target, picture.svg)
    except FamilyError as e:
        print(f"families: {e}", file=sys.stderr)
        sys.exit(1)
