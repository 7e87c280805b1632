"""Effect recipes: the readable source of every synthesised effect, loop and jingle.

A recipe file (assets-src/sound/effects/<game path>.fx) holds, one per line:
  # comments (the first ones say what the sound is for)
  kind effect|loop|jingle
  length SECONDS
  layer [at SECONDS] SOX-EFFECTS...   a sox chain on silence input, normally starting with synth;
                                      the word LEN stands for the length the layer is rendered at
  post SOX-EFFECTS...                 filters added to the end of every layer (they must be linear)
Loops must be seamless: every tone and every tremolo holds a whole number of cycles over the length
(checked here), and noise layers are cross-faded end into start by the build.
"""
import math

KINDS = ("effect", "loop", "jingle")
MAX_LENGTH = {"effect": 1.0, "jingle": 3.0, "loop": 4.0}
TONES = ("sine", "square", "triangle", "sawtooth", "trapezium", "exp", "pluck")
NOISES = ("whitenoise", "noise", "pinknoise", "brownnoise", "tpdfnoise")
COMBINES = ("create", "mix", "amod", "fmod")


class RecipeError(Exception):
    pass


class Layer:
    def __init__(self, start, effects):
        self.start = start
        self.effects = effects

    def synth_kinds(self):
        """The synth types named in the layer, in order."""
        return [t for t in self.effects if t in TONES or t in NOISES]

    def is_noise(self):
        return any(t in NOISES for t in self.synth_kinds())

    def tone_frequencies(self):
        """(frequency text) of every tone named after synth, sweeps included as written."""
        out = []
        for i, tok in enumerate(self.effects):
            if tok in TONES:
                j = i + 1
                if j < len(self.effects) and self.effects[j] in COMBINES:
                    j += 1
                if j < len(self.effects) and _looks_like_frequency(self.effects[j]):
                    out.append(self.effects[j])
        return out


class Recipe:
    def __init__(self, path, kind, length, layers, post, description):
        self.path = path
        self.kind = kind
        self.length = length
        self.layers = layers
        self.post = post
        self.description = description


def _looks_like_frequency(tok):
    return bool(tok) and (tok[0].isdigit() or tok[0] == "%")


def _frequency_value(text):
    value = text.rstrip("k")
    scale = 1000.0 if text.endswith("k") else 1.0
    return float(value) * scale


def parse(path, text):
    kind = None
    length = None
    layers = []
    post = []
    description = []
    for number, raw in enumerate(text.splitlines(), 1):
        line = raw.strip()
        if not line:
            continue
        if line.startswith("#"):
            if not layers and kind is None:
                description.append(line.lstrip("# "))
            continue
        words = line.split()
        key, args = words[0], words[1:]
        where = f"{path}:{number}"
        if key == "kind":
            if len(args) != 1 or args[0] not in KINDS:
                raise RecipeError(f"{where}: kind must be one of {', '.join(KINDS)}")
            kind = args[0]
        elif key == "length":
            try:
                length = float(args[0])
            except (IndexError, ValueError):
                raise RecipeError(f"{where}: length needs a number of seconds") from None
        elif key == "layer":
            start = 0.0
            if args[:1] == ["at"]:
                try:
                    start = float(args[1])
                except (IndexError, ValueError):
                    raise RecipeError(f"{where}: 'at' needs a number of seconds") from None
                args = args[2:]
            if not args or args[0] != "synth":
                raise RecipeError(f"{where}: a layer starts with synth")
            layers.append(Layer(start, args))
        elif key == "post":
            post.extend(args)
        else:
            raise RecipeError(f"{where}: unknown key '{key}'")
    recipe = Recipe(path, kind, length, layers, post, " ".join(description))
    validate(recipe)
    return recipe


def validate(recipe):
    p = recipe.path
    if recipe.kind is None:
        raise RecipeError(f"{p}: no kind")
    if recipe.length is None or recipe.length <= 0:
        raise RecipeError(f"{p}: no positive length")
    if recipe.length > MAX_LENGTH[recipe.kind]:
        raise RecipeError(f"{p}: {recipe.kind} longer than {MAX_LENGTH[recipe.kind]} s")
    if not recipe.layers:
        raise RecipeError(f"{p}: no layer")
    for layer in recipe.layers:
        if layer.start >= recipe.length:
            raise RecipeError(f"{p}: a layer starts after the end")
        if recipe.kind != "loop":
            continue
        if layer.start:
            raise RecipeError(f"{p}: loop layers cannot start late")
        if layer.is_noise() and any(t in TONES for t in layer.synth_kinds()):
            raise RecipeError(f"{p}: a loop layer mixes tone and noise; split it")
        for freq in layer.tone_frequencies():
            if any(c in freq[1:] for c in ":+/-") or freq.startswith("%"):
                raise RecipeError(f"{p}: loop tone {freq} sweeps; a loop needs steady tones")
            _whole_cycles(p, "tone", freq, recipe.length)
        for i, tok in enumerate(layer.effects[:-1]):
            if tok == "tremolo":
                _whole_cycles(p, "tremolo", layer.effects[i + 1], recipe.length)


def _whole_cycles(path, what, freq, length):
    cycles = _frequency_value(freq) * length
    if abs(cycles - round(cycles)) > 1e-6:
        raise RecipeError(f"{path}: loop {what} {freq} Hz makes {cycles:.3f} cycles over "
                          f"{length} s, not a whole number")


def whole_cycles_frequency(approx, length):
    """The nearest frequency that fits a whole number of cycles into length (a recipe-writing aid)."""
    return max(1, round(approx * length)) / length
