#!/usr/bin/env python3
"""A listening test for the built voice lines, by an offline recogniser none of us wrote.

  listen.py --assets DIR [--work DIR] [--open]

Every voice line in DIR is decoded once by pocketsphinx (Debian's en-us model) constrained to the
game's own sentences, and must come out as its own sentence. With --open each line is decoded once
more with the model's general English language model, and the word error rate over all lines is
printed with each line's transcription and pace (the table in docs/sound.md comes from here).
Exits non-zero naming every line heard as something else.
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import catalog  # noqa: E402
import speech  # noqa: E402
import wavfile  # noqa: E402

PROJECT = os.path.dirname(os.path.dirname(HERE))
MODEL = "/usr/share/pocketsphinx/model/en-us"
DECODER = "pocketsphinx_batch"


class ListenError(Exception):
    pass


def sentence(line):
    """What the recogniser should write for a line: lower-case words, no punctuation."""
    return " ".join(speech.words(line))


def grammar(sentences):
    """A JSGF grammar that accepts exactly one of the sentences."""
    return "#JSGF V1.0;\ngrammar lines;\npublic <line> = " + " | ".join(sorted(set(sentences))) + " ;\n"


def decode(files, work, mode, sentences=()):
    """Decodes each MP3 once; returns the transcriptions in order. mode is "lines" (only the
    sentences can be heard) or "open" (any English the model knows)."""
    if not shutil.which(DECODER) or not os.path.isdir(MODEL):
        raise ListenError(f"{DECODER} or its en-us model is missing: run tools/install-deps.sh")
    folder = os.path.join(work, mode)
    os.makedirs(folder, exist_ok=True)
    names = []
    for index, path in enumerate(files):
        name = f"line{index:03d}"
        # The model was trained on 16 kHz, 16-bit mono speech.
        done = subprocess.run(["sox", path, "-r", "16000", "-b", "16", "-c", "1", "-e", "signed-integer",
                               os.path.join(folder, name + ".wav")], stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE, text=True)
        if done.returncode != 0:
            raise ListenError(f"{path}: sox cannot read it: {done.stderr.strip()}")
        names.append(name)
    control = os.path.join(folder, "lines.ctl")
    with open(control, "w", encoding="utf-8") as f:
        f.write("".join(n + "\n" for n in names))
    hyp = os.path.join(folder, "lines.hyp")
    args = [DECODER, "-hmm", os.path.join(MODEL, "en-us"), "-dict", os.path.join(MODEL, "cmudict-en-us.dict"),
            "-ctl", control, "-cepdir", folder, "-cepext", ".wav", "-adcin", "yes", "-adchdr", "44",
            "-hyp", hyp]
    if mode == "lines":
        gram = os.path.join(folder, "lines.gram")
        with open(gram, "w", encoding="utf-8") as f:
            f.write(grammar(sentences))
        args += ["-jsgf", gram]
    else:
        args += ["-lm", os.path.join(MODEL, "en-us.lm.bin")]
    done = subprocess.run(args, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    if done.returncode != 0 or not os.path.isfile(hyp):
        tail = done.stderr.strip().splitlines()[-3:]
        raise ListenError(f"{DECODER} failed ({done.returncode}): {' | '.join(tail)}")
    heard = {}
    with open(hyp, encoding="utf-8") as f:
        for row in f:
            # "words words (line007 -1234)"; a line heard as nothing is "(line007 -1234)".
            m = re.match(r"^(.*?)\s*\((line\d{3})\s", row.strip() + " ")
            if m:
                heard[m.group(2)] = " ".join(w for w in m.group(1).split() if not w.startswith(("<", "[")))
    return [heard.get(n, "") for n in names]


def pronunciations(words):
    """Each word's pronunciations in the model's dictionary ("fair" and "faire" share one)."""
    found = {}
    with open(os.path.join(MODEL, "cmudict-en-us.dict"), encoding="utf-8") as f:
        for row in f:
            parts = row.split()
            if parts:
                word = re.sub(r"\(\d+\)$", "", parts[0])
                if word in words:
                    found.setdefault(word, set()).add(" ".join(parts[1:]))
    return found


def word_errors(said, heard, sounds):
    """Substitutions, insertions and deletions between two word lists (Levenshtein). A word heard
    as one the dictionary pronounces the same way is no error: no listener can tell them apart."""
    def same(a, b):
        return a == b or bool(sounds.get(a, set()) & sounds.get(b, set()))
    row = list(range(len(heard) + 1))
    for i, a in enumerate(said, 1):
        diagonal, row[0] = row[0], i
        for j, b in enumerate(heard, 1):
            diagonal, row[j] = row[j], min(row[j] + 1, row[j - 1] + 1, diagonal + (not same(a, b)))
    return row[-1]


def voice_lines(project):
    return [s for s in catalog.load(project) if s.kind == "voice"]


def misheard(lines, root, work, sentences):
    """The lines not heard as their own sentence: (path, what it says, what was heard)."""
    heard = decode([os.path.join(root, s.out) for s in lines], work, "lines", sentences)
    return [(s.out, sentence(s.data["line"]), h) for s, h in zip(lines, heard) if h != sentence(s.data["line"])]


def open_report(lines, root, work):
    """(rows, word error rate) with one row per line: path, pace, what it says, what was heard, errors."""
    heard = decode([os.path.join(root, s.out) for s in lines], work, "open")
    said = [sentence(s.data["line"]).split() for s in lines]
    vocabulary = {w for words in said for w in words} | {w for h in heard for w in h.split()}
    sounds = pronunciations(vocabulary)
    rows, errors = [], 0
    for s, words, h in zip(lines, said, heard):
        rate, channels = wavfile.read(wav_of(os.path.join(root, s.out), work))
        e = word_errors(words, h.split(), sounds)
        errors += e
        rows.append((s.out, speech.words_per_second(s.data["line"], channels, rate), " ".join(words), h, e))
    return rows, errors / max(1, sum(len(w) for w in said))


def wav_of(mp3, work):
    wav = os.path.join(work, "pace.wav")
    subprocess.run(["lame", "--quiet", "--decode", mp3, wav], check=True)
    return wav


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--assets", required=True, help="the built asset tree")
    parser.add_argument("--work", help="scratch folder (default: a temporary one)")
    parser.add_argument("--open", action="store_true", help="also transcribe freely and print the word error rate")
    args = parser.parse_args(argv)
    lines = voice_lines(PROJECT)
    sentences = [sentence(s.data["line"]) for s in lines]
    work = tempfile.mkdtemp(prefix="listen-", dir=args.work)
    try:
        wrong = misheard(lines, args.assets, work, sentences)
        for path, said, heard in wrong:
            print(f"listen: {path}: says \"{said}\" but was heard as \"{heard}\"", file=sys.stderr)
        print(f"listen: {len(lines) - len(wrong)} of {len(lines)} lines heard as their own sentence")
        if args.open:
            rows, rate = open_report(lines, args.assets, work)
            print("| line | words/s | heard (open vocabulary) | word errors |\n|---|---|---|---|")
            for path, pace, said, heard, errors in rows:
                name = os.path.basename(path)[:-4]
                print(f"| {name} | {pace:.2f} | {heard if heard != said else '(exact)'} | {errors} |")
            print(f"word error rate over all lines: {100 * rate:.1f} %")
    except ListenError as e:
        print(f"listen: {e}", file=sys.stderr)
        return 1
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return 1 if wrong else 0


if __name__ == "__main__":
    sys.exit(main())
