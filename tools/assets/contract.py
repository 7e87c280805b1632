#!/usr/bin/env python3
"""The asset contract check: every asset path the game's code names or builds exists in the built tree.

  contract.py --assets build/assets [--code game] [--table assets-src/contract.tsv]
              [--plain-screens game/screens/PlainScreens.h]

1. Every C++ file under --code is read with its comments removed. A string literal ending in an asset
   extension (EXTENSIONS) is
   - a *family* when it holds printf conversions ("PNG/5/%s%d.png"), or ends a concatenation
     ("PNG/2/" + lower + "0.png" is the family "PNG/2/%s0.png": each operand that is not a literal
     becomes %s);
   - otherwise a *literal* path, which must exist.
2. Every family must be declared in the table, one row or more per format:
       FORMAT <TAB> VALUES <TAB> SCREENS <TAB> STATE
   VALUES gives each placeholder in order, separated by ";": an integer range "0-14", a list "a,b,c",
   or a named list "@flavors" (declared by a line "list <TAB> NAME <TAB> a,b,c"); every combination
   is a member. SCREENS names the screen classes that need the row. STATE is
   - ready:   every member must exist;
   - waiting: the screens are still plain stand-ins (game/screens/PlainScreens.h); the members are
              reported, not required, and the mark is stale (a failure) once any of them is built;
   - runtime: the game makes the file itself at run time (in its writable folder); nothing shipped. A
              literal path (no placeholders) with a runtime row is such a file too, not a missing asset.
   "search <TAB> DIR/" lines give the game's search paths; a path exists when it is found under the
   asset root or under one of them, or when it is a frame name of a sprite sheet in the tree.
3. It fails (exit 1), one line per problem, naming file and line: a format in code missing from the
   table, a table format no longer in code, a missing literal or member, a stale waiting mark, an
   unknown screen, a malformed row. Otherwise it prints a summary with what is still waiting.
"""
import argparse
import itertools
import os
import plistlib
import re
import sys

EXTENSIONS = (".png", ".jpg", ".mp3", ".plist", ".csb", ".ExportJson", ".ttf")
SOURCE_SUFFIXES = (".cpp", ".h", ".hpp", ".cc")
# Folders under the code root that hold test data rather than game code.
SKIPPED_FOLDERS = {"tests", "test", "testdata"}
STATES = ("ready", "waiting", "runtime")
CONVERSION = re.compile(r"%(?:%|[-+ #0]*\d*(?:\.\d+)?[sdiuxXc])")


# --- reading the code --------------------------------------------------------------------------------

class Literal:
    """A string literal of the code: its text, where it starts and ends in the file, and its line."""

    def __init__(self, text, start, end, line):
        self.text, self.start, self.end, self.line = text, start, end, line


def _unescape(body):
    return re.sub(r"\\(.)", lambda m: {"n": "\n", "t": "\t"}.get(m.group(1), m.group(1)), body)


def blank_comments_and_literals(source):
    """The source with comments and literal bodies blanked (offsets and lines kept), and its literals.

    Adjacent literals ("a" "b") are joined, as the compiler does."""
    out = list(source)
    literals = []
    i, line, n = 0, 1, len(source)
    while i < n:
        c = source[i]
        if c == "\n":
            line += 1
            i += 1
        elif source.startswith("//", i):
            end = source.find("\n", i)
            end = n if end < 0 else end
            out[i:end] = " " * (end - i)
            i = end
        elif source.startswith("/*", i):
            end = source.find("*/", i + 2)
            end = n if end < 0 else end + 2
            for k in range(i, end):
                if out[k] != "\n":
                    out[k] = " "
            line += source.count("\n", i, end)
            i = end
        elif c in "\"'":
            k = i + 1
            while k < n and source[k] != c and source[k] != "\n":
                k += 2 if source[k] == "\\" else 1
            end = min(k + 1, n)
            if c == '"':
                text = _unescape(source[i + 1:k])
                previous = literals[-1] if literals else None
                if previous and source[previous.end:i].strip() == "":
                    previous.text += text
                    previous.end = end
                else:
                    literals.append(Literal(text, i, end, line))
            out[i + 1:end - 1] = " " * (end - 1 - (i + 1))
            i = end
        else:
            i += 1
    return "".join(out), literals


def _operand_start(code, end):
    """Where the operand that ends just before `end` starts: back over names, ., ::, -> and brackets."""
    i, depth = end, 0
    while i > 0:
        c = code[i - 1]
        if c in ")]":
            depth += 1
        elif c in "([":
            if depth == 0:
                break
            depth -= 1
        elif depth == 0 and not (c.isalnum() or c in "_.:" or (c == ">" and code[i - 2:i] == "->")
                                 or (c == "-" and code[i - 1:i + 1] == "->")):
            break
        i -= 1
    return i


def _plus_before(code, position):
    """The offset of a binary + just before `position` (whitespace skipped), or None."""
    k = position
    while k > 0 and code[k - 1].isspace():
        k -= 1
    if k > 0 and code[k - 1] == "+" and not (k > 1 and code[k - 2] == "+"):
        return k - 1
    return None


def concatenation_format(code, literals_by_end, literal):
    """The family format of the + chain ending with `literal`, or None when it is not in one."""
    parts = [literal.text.replace("%", "%%")]
    position = literal.start
    joined = False
    while (plus := _plus_before(code, position)) is not None:
        k = plus
        while k > 0 and code[k - 1].isspace():
            k -= 1
        previous = literals_by_end.get(k)
        if previous is not None:
            parts.insert(0, previous.text.replace("%", "%%"))
            position = previous.start
        else:
            start = _operand_start(code, k)
            if start == k:
                break  # not an operand we can read: leave the chain here
            parts.insert(0, "%s")
            position = start
        joined = True
    return "".join(parts) if joined else None


def scan_file(path, display):
    """[(kind, text, 'file:line')] for the asset strings of one source file; kind is literal or family."""
    with open(path, encoding="utf-8", errors="replace") as f:
        source = f.read()
    code, literals = blank_comments_and_literals(source)
    by_end = {lit.end: lit for lit in literals}
    found = []
    for lit in literals:
        if not lit.text.endswith(EXTENSIONS):
            continue
        where = f"{display}:{lit.line}"
        chained = concatenation_format(code, by_end, lit)
        if chained is not None:
            found.append(("family", chained, where))
        elif any(m.group(0) != "%%" for m in CONVERSION.finditer(lit.text)):
            found.append(("family", lit.text, where))
        else:
            found.append(("literal", lit.text, where))
    return found


def scan_code(root, display_root=None):
    """The asset strings of every source file under root, in path order."""
    display_root = display_root or os.path.dirname(os.path.abspath(root))
    found = []
    for folder, dirs, files in os.walk(root):
        dirs[:] = sorted(d for d in dirs if d not in SKIPPED_FOLDERS)
        for name in sorted(files):
            if name.endswith(SOURCE_SUFFIXES):
                path = os.path.join(folder, name)
                found += scan_file(path, os.path.relpath(path, display_root))
    return found


# --- the table ---------------------------------------------------------------------------------------

class Row:
    def __init__(self, format, values, screens, state, where):
        self.format, self.values, self.screens, self.state, self.where = format, values, screens, state, where


class Table:
    def __init__(self):
        self.rows, self.lists, self.search, self.problems = [], {}, [], []


def placeholders(format):
    return [m.group(0) for m in CONVERSION.finditer(format) if m.group(0) != "%%"]


def _values(text, conversion, lists):
    """The values of one placeholder from its table text, or raises ValueError saying why."""
    text = text.strip()
    if text.startswith("@"):
        if text[1:] not in lists:
            raise ValueError(f"unknown list {text}")
        values = lists[text[1:]]
    elif re.fullmatch(r"-?\d+\s*-\s*-?\d+", text):
        low, high = (int(x) for x in re.match(r"(-?\d+)\s*-\s*(-?\d+)", text).groups())
        if high < low:
            raise ValueError(f"empty range {text}")
        values = [str(v) for v in range(low, high + 1)]
    else:
        values = [v.strip() for v in text.split(",") if v.strip()]
    if not values:
        raise ValueError("no values")
    if conversion[-1] in "diuxXc":
        try:
            return [int(v) for v in values]
        except ValueError:
            raise ValueError(f"{conversion} needs whole numbers, not {text}") from None
    return values


def load_table(path):
    table = Table()
    display = path
    with open(path, encoding="utf-8") as f:
        lines = f.read().splitlines()
    pending = []
    for number, text in enumerate(lines, 1):
        if not text.strip() or text.lstrip().startswith("#"):
            continue
        cells = [c.strip() for c in text.split("\t")]
        where = f"{display}:{number}"
        if cells[0] == "list" and len(cells) == 3:
            table.lists[cells[1]] = [v.strip() for v in cells[2].split(",") if v.strip()]
        elif cells[0] == "search" and len(cells) == 2:
            table.search.append(cells[1])
        elif len(cells) == 4:
            pending.append((cells, where))
        else:
            table.problems.append(f"{where}: a row is FORMAT, VALUES, SCREENS and STATE separated by tabs")
    for (format, text, screens, state), where in pending:
        conversions = placeholders(format)
        value_lists = [] if text in ("", "-") else text.split(";")
        if state not in STATES:
            table.problems.append(f"{where}: state '{state}' is not one of {', '.join(STATES)}")
            continue
        if state != "runtime" and len(value_lists) != len(conversions):
            table.problems.append(f"{where}: {format} has {len(conversions)} placeholders but {len(value_lists)} value lists")
            continue
        try:
            values = [] if state == "runtime" else [_values(s, c, table.lists) for s, c in zip(value_lists, conversions)]
        except ValueError as error:
            table.problems.append(f"{where}: {format}: {error}")
            continue
        names = [s.strip() for s in screens.split(",") if s.strip()]
        if not names:
            table.problems.append(f"{where}: {format} names no screen")
            continue
        table.rows.append(Row(format, values, names, state, where))
    return table


def members(row):
    return [row.format % combination for combination in itertools.product(*row.values)]


# --- the tree and the screens ------------------------------------------------------------------------

def plain_screens(path):
    """The class names of the plain stand-in screens; none once the list is gone (every screen is built)."""
    if not os.path.exists(path):
        return set()
    with open(path, encoding="utf-8") as f:
        return set(re.findall(r"class\s+(\w+)\s*:\s*public\s+PlainScreen\b", f.read()))


def built_screens(folder):
    """Screens with a pair of files of their own: NAME.h in the screens folder (the stand-ins excluded)."""
    names = set()
    if os.path.isdir(folder):
        for name in os.listdir(folder):
            stem, suffix = os.path.splitext(name)
            if suffix == ".h" and not stem.startswith("Plain"):
                names.add(stem)
    return names


def sheet_frames(assets):
    """Every frame name of the tree's sprite sheets (plists with a frames dictionary)."""
    frames = set()
    for folder, _, files in os.walk(assets):
        for name in files:
            if name.endswith(".plist"):
                try:
                    with open(os.path.join(folder, name), "rb") as f:
                        data = plistlib.load(f)
                except Exception:  # not a readable plist: the particle and sheet checks report those
                    continue
                if isinstance(data, dict) and isinstance(data.get("frames"), dict):
                    frames.update(data["frames"].keys())
    return frames


class Tree:
    def __init__(self, assets, search):
        self.assets, self.search = assets, [""] + list(search)
        self._frames = None

    def has(self, path):
        if any(os.path.isfile(os.path.join(self.assets, prefix, path)) for prefix in self.search):
            return True
        if self._frames is None:
            self._frames = sheet_frames(self.assets)
        return path in self._frames


# --- the check ---------------------------------------------------------------------------------------

def check(found, table, tree, plain, built):
    """(failures, reports): sentences naming file and line."""
    failures, reports = list(table.problems), []
    known = plain | built
    by_format = {}
    for row in table.rows:
        by_format.setdefault(row.format, []).append(row)
    used = {}
    for kind, text, where in found:
        if kind == "literal":
            # A file the game writes itself under a fixed name is declared by a runtime row of that name.
            if text in by_format and all(row.state == "runtime" for row in by_format[text]):
                used.setdefault(text, []).append(where)
            elif not tree.has(text):
                failures.append(f"{where}: {text} is missing from the asset tree")
        elif text not in by_format:
            failures.append(f"{where}: the path format \"{text}\" is not declared in the contract table")
        else:
            used.setdefault(text, []).append(where)
    for row in table.rows:
        if row.format not in used:
            failures.append(f"{row.where}: {row.format} is declared but no longer built by the code")
            continue
        unknown = [s for s in row.screens if s not in known]
        if unknown:
            failures.append(f"{row.where}: {row.format}: unknown screen {', '.join(unknown)}")
            continue
        places = ", ".join(used[row.format])
        if row.state == "runtime":
            continue
        paths = members(row)
        missing = [p for p in paths if not tree.has(p)]
        if row.state == "waiting":
            finished = [s for s in row.screens if s not in plain]
            if finished:
                failures.append(f"{row.where}: {row.format} is marked waiting, but {', '.join(finished)} is no "
                                f"longer a plain screen: mark the row ready")
            else:
                reports.append(f"{row.where}: waiting for {', '.join(row.screens)}: {row.format} "
                               f"({len(paths) - len(missing)} of {len(paths)} present)")
            continue
        for path in missing:
            failures.append(f"{row.where}: {path} is missing (family {row.format}, built at {places}, "
                            f"needed by {', '.join(row.screens)})")
    return failures, reports


def main(argv=None):
    parser = argparse.ArgumentParser(description="Checks that every asset path of the code exists.")
    parser.add_argument("--assets", required=True, help="the built asset tree")
    parser.add_argument("--code", default="game", help="the game's source folder")
    parser.add_argument("--table", default="assets-src/contract.tsv")
    parser.add_argument("--plain-screens", default="game/screens/PlainScreens.h")
    args = parser.parse_args(argv)
    if not os.path.isdir(args.assets):
        print(f"contract: no asset tree at {args.assets}", file=sys.stderr)
        return 1
    table = load_table(args.table)
    found = scan_code(args.code)
    plain = plain_screens(args.plain_screens)
    built = built_screens(os.path.dirname(args.plain_screens))
    failures, reports = check(found, table, Tree(args.assets, table.search), plain, built)
    for line in reports:
        print(f"contract: {line}")
    for line in failures:
        print(f"contract: {line}", file=sys.stderr)
    literals = sum(1 for kind, _, _ in found if kind == "literal")
    print(f"contract: {literals} literal paths and {len(found) - literals} family uses checked against "
          f"{len(table.rows)} table rows; {len(reports)} rows waiting; {len(failures)} problems")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
