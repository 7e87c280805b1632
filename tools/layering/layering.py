#!/usr/bin/env python3
"""The layering check: every C++ module may include only the modules and system libraries its row allows.

A module is a folder (engine/<name>, the host's sub-folders, the game, its Android bridge, a C++ tool);
a file belongs to the module with the longest folder that holds it. The table below is the one place the
layers are written down: docs/engine.md shows it (between the "layering table" markers) and this check
fails when the two differ, so the docs cannot drift from what is enforced.

    python3 tools/layering/layering.py                 check the tree and the docs, one line per fault
    python3 tools/layering/layering.py --graph         the include graph per module, as it stands
    python3 tools/layering/layering.py --table         the markdown table docs/engine.md carries
    python3 tools/layering/layering.py --root DIR      check another tree (the tests' fixtures)

Depends on Python's standard library only. Does not: parse C++ (a line that starts with #include is an
include, wherever it stands), follow includes transitively, or look at tests/ and bench/, which may use
whatever they test.
"""
import argparse
import collections
import os
import re
import sys

# System libraries a module may include only when its row names them: header prefix -> library name.
LIBRARIES = {
    "SDL": "SDL2",
    "GLES2/": "GL ES 2",
    "EGL/": "EGL",
    "ft2build.h": "FreeType",
    "freetype/": "FreeType",
    "png.h": "libpng",
    "pugixml": "pugixml",
    "zlib.h": "zlib",
    "rapidjson/": "RapidJSON",
    "nlohmann/": "nlohmann/json",
    "jni.h": "JNI",
    "libv4l2.h": "libv4l2",
    "linux/videodev2.h": "libv4l2",
    "gio/": "GIO",
    "emscripten/": "emscripten",
}

# module: (what it is, modules it may include, libraries it may include)
MODULES = {
    "engine/base": ("`Ref`, `AutoreleasePool`, `RefPtr`, `log`, `WHISK_ASSERT`, the wall clock", [], []),
    "engine/math": ("`Vec2`, `Size`, `Rect`, colours, `AffineTransform`", [], []),
    "engine/scene": ("`Node`, `Component`, `Scene`, `Layer`, `ColorCover`, `WeakNode`, `whileOnStage`",
                     ["base", "math", "actions", "director", "events", "scene2d"], []),
    "engine/actions": ("`Action` bases, `ActionManager`, the action library and easing",
                       ["base", "math", "scene", "render"], []),
    "engine/director": ("`Scheduler`, `Director` (frame loop, scene stack, sizes), transitions",
                        ["base", "math", "scene", "actions", "events"], []),
    "engine/events": ("`EventDispatcher`, listeners, `Touch`, `TouchInput`, `InputLock`",
                      ["base", "math", "scene", "director"], []),
    "engine/resources": ("`FileUtils` (search paths, writable folder), `Image` (PNG), plists, `Value`",
                         ["base", "math"], ["libpng", "pugixml"]),
    "engine/storage": ("`KeyValueStore` (atomic, corruption-proof settings)", ["base", "resources"], []),
    "engine/render": ("`Renderer` (GL ES 2, batching, stencil, targets), textures, programs, fonts, sprite "
                      "frames, `SceneRenderer`",
                      ["base", "math", "resources", "scene", "director"], ["GL ES 2", "EGL", "FreeType"]),
    "engine/scene2d": ("`Sprite`, `LayerColor`, `Label`, quad geometry",
                       ["base", "math", "scene", "actions", "director", "render", "resources"], []),
    "engine/effects": ("clipping, render textures, particles, liquid, node grids, the pixel count",
                       ["base", "math", "scene", "scene2d", "actions", "director", "render", "resources"],
                       ["zlib"]),
    "engine/ui": ("widgets: `Button`, `CheckBox`, `ImageView`, `Layout`, `ScrollView`, `Text`, `Picture`",
                  ["base", "math", "scene", "scene2d", "events", "render"], []),
    "engine/studio": ("scene and armature files: parser, reader, armatures, timelines (RapidJSON)",
                      ["base", "math", "scene", "scene2d", "actions", "audio", "effects", "render",
                       "resources", "ui"], ["RapidJSON"]),
    "engine/audio": ("`AudioEngine` over an `AudioBackend`; `SilentBackend` until a host installs one",
                     ["base"], []),
    "engine/host": ("the host interface: `Application`, `HostServices`, `ScreenNames`, `HostEvents`, "
                    "`installHostAudio`",
                    ["base", "math", "scene", "director", "events", "audio", "resources"], []),
    "engine/host/camera": ("the camera and the album: `CameraPreview`, `ScriptedCamera`, `DesktopCamera` (V4L2), "
                           "the desktop portal's file chooser (GIO)",
                           ["base", "math", "director", "render", "resources", "scene2d"], ["libv4l2", "GIO"]),
    "engine/host/automation": ("`Script`, `AutomationDriver`, `EventLog`, `HeadlessServices`",
                               ["base", "math", "scene", "director", "audio", "resources", "host", "host/camera"],
                               ["nlohmann/json"]),
    "engine/host/sdl": ("`runHost`, the desktop and headless windows, `DesktopInput`, `DesktopServices`, "
                        "`SdlMixerBackend`",
                        ["base", "math", "director", "events", "audio", "render", "resources", "host",
                         "host/automation", "host/camera"], ["SDL2"]),
    "engine/host/web": ("`runHost` in a browser: the WebGL canvas, `WebInput`, `WebServices`, the tests' "
                        "`WebInspect`, the page's shell; Web Audio (`WebAudioBackend`), the saved state in "
                        "IndexedDB (`WebStorage`), the browser's camera and file chooser (`WebPhotos`)",
                        ["base", "math", "scene", "director", "events", "audio", "render", "resources", "host",
                         "host/camera"],
                        ["emscripten"]),
    "engine/host/sandbox": ("a scene of named squares the host tests play; not the game",
                            ["base", "director", "events", "audio", "resources", "scene", "scene2d", "host",
                             "host/sdl"], []),
    "game": ("Frosting Fair: app, screens, framework, people, platform bridges",
             ["base", "math", "scene", "scene2d", "actions", "director", "events", "audio", "effects",
              "render", "resources", "storage", "studio", "ui", "host"], []),
    "game/main.cpp": ("the program's entry point: the game in the SDL hosts", ["host/sdl", "game"], []),
    "game/web/main.cpp": ("the page's entry point: the game in the browser host", ["host/web", "game"], []),
    "game/platform/android": ("the Android host services, sound backend, the game's GL view and JNI entry points",
                              ["base", "math", "director", "events", "audio", "render", "resources", "host",
                               "game"], ["JNI"]),
    "tools/scenes": ("scene-validator", ["base", "resources", "studio"], []),
    "tools/assets": ("particle preview, asset contract check",
                     ["base", "math", "effects", "render", "resources"], []),
}

ROOTS = ("engine", "game", "tools")
SOURCE = (".h", ".cpp")
INCLUDE = re.compile(r'\s*#\s*include\s*([<"])([^>"]+)[>"]')
DOCS_BEGIN = "<!-- layering table: made by tools/layering/layering.py --table; the check compares -->"
DOCS_END = "<!-- end of layering table -->"


def short(module):
    """engine/host/sdl -> host/sdl: how rows name the engine's modules."""
    return module[len("engine/"):] if module.startswith("engine/") else module


def module_of(path, modules):
    """The module with the longest folder (or the very file) that holds `path`, else None."""
    best = None
    for module in modules:
        if path == module or path.startswith(module + "/"):
            if best is None or len(module) > len(best):
                best = module
    return best


def library_of(header):
    for prefix, library in LIBRARIES.items():
        if header.startswith(prefix):
            return library
    return None


def sources(root):
    for top in ROOTS:
        for folder, dirs, files in os.walk(os.path.join(root, top)):
            dirs.sort()
            for name in sorted(files):
                if name.endswith(SOURCE):
                    yield os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/")


def scan(root, modules):
    """Yields (file, line number, its module, the included module or library, the header, is_library)."""
    for path in sources(root):
        module = module_of(path, modules)
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as source:
            for number, line in enumerate(source, 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                quoted, header = match.group(1) == '"', match.group(2)
                if quoted:
                    target = module_of(header, modules)
                    if target is not None and target != module:
                        yield path, number, module, target, header, False
                else:
                    library = library_of(header)
                    if library:
                        yield path, number, module, library, header, True


def faults(root, modules):
    """One line per include outside its module's row, and per file in no module."""
    found = []
    homeless = set()
    for path in sources(root):
        if module_of(path, modules) is None:
            homeless.add(path)
    for path in sorted(homeless):
        found.append(f"{path}: in no module of the layering table (add its folder to tools/layering/layering.py)")
    for path, number, module, target, header, is_library in scan(root, modules):
        if module is None:
            continue
        _, allowed_modules, allowed_libraries = modules[module]
        if is_library:
            if target not in allowed_libraries:
                found.append(f"{path}:{number}: {short(module)} includes <{header}> ({target}), "
                             f"which is not among its libraries")
        elif short(target) not in allowed_modules:
            found.append(f'{path}:{number}: {short(module)} includes "{header}" ({short(target)}), '
                         f"which is not among its dependencies")
    return found


def graph(root, modules):
    edges = collections.defaultdict(set)
    for _, _, module, target, _, is_library in scan(root, modules):
        if module is not None:
            edges[module].add(target if is_library else short(target))
    return edges


def table(modules):
    lines = ["| module | what it is | may include | libraries |", "|---|---|---|---|"]
    for module, (what, allowed, libraries) in modules.items():
        lines.append(f"| {module} | {what} | {', '.join(allowed) or '—'} | {', '.join(libraries) or '—'} |")
    return "\n".join(lines)


def docs_fault(root, modules, docs):
    path = os.path.join(root, docs)
    if not os.path.exists(path):
        return None
    with open(path, encoding="utf-8") as handle:
        text = handle.read()
    if DOCS_BEGIN not in text or DOCS_END not in text:
        return f"{docs}: has no layering table between the markers (python3 tools/layering/layering.py --table)"
    shown = text.split(DOCS_BEGIN, 1)[1].split(DOCS_END, 1)[0].strip()
    if shown != table(modules):
        return f"{docs}: its layering table differs from tools/layering/layering.py (paste the output of --table)"
    return None


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=os.path.normpath(os.path.join(os.path.dirname(__file__), "..", "..")))
    parser.add_argument("--docs", default="docs/engine.md", help="the doc that must show the table")
    parser.add_argument("--graph", action="store_true")
    parser.add_argument("--table", action="store_true")
    args = parser.parse_args(argv)

    if args.table:
        print(table(MODULES))
        return 0
    if args.graph:
        for module, targets in sorted(graph(args.root, MODULES).items()):
            print(f"{short(module)} -> {', '.join(sorted(targets))}")
        return 0

    found = faults(args.root, MODULES)
    docs = docs_fault(args.root, MODULES, args.docs)
    if docs:
        found.append(docs)
    for line in found:
        print(line)
    files = sum(1 for _ in sources(args.root))
    checked = sum(1 for _ in scan(args.root, MODULES))
    print(f"layering: {files} files in {len(MODULES)} modules, {checked} includes across modules checked, "
          f"{len(found)} outside their module's row")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
