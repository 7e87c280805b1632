#!/usr/bin/env python3
"""Turns the headless host's --frame-times files into the worst frame of each screen and a timeline plot.

    python3 tools/perf/frame_timeline.py [--road TITLE] before=before.tsv after=after.tsv
        [--road TITLE before=... after=...] [--plot timeline.png] [--budget 16.7]

Each --road starts a group of runs (one table, one panel of the plot); without it there is one group. Each
file of a group is one run of the same script (so the screens come in the same order). A frame that ends on a
transition (a class of the engine, "whisk::...") counts for the screen the transition carries in, the
next one the file names: that is the frame that built it. The table (Markdown, on standard output) has one
row per visit of a screen, in the order of the road, with the worst frame of each run: its number and its
engine CPU time. Frames over the budget are marked and counted. With --plot, gnuplot draws every run's
frames over the frame numbers, the budget as a line, and each screen's name where it starts.
"""
import argparse
import csv
import os
import subprocess
import sys
import tempfile


def read_frames(path):
    """[(frame, cpu_ms, screen)] of one --frame-times file."""
    with open(path, newline="") as f:
        rows = list(csv.DictReader(f, delimiter="\t"))
    return [(int(r["frame"]), float(r["cpu_ms"]), r["screen"]) for r in rows]


def is_transition(screen):
    return screen.startswith("whisk::")


def visits(frames):
    """[(screen, [(frame, cpu_ms)])]: consecutive frames of one screen, a transition's frames with the
    screen it carries in."""
    named = []
    following = ""
    for frame, cpu, screen in reversed(frames):
        if not is_transition(screen):
            following = screen
        named.append((frame, cpu, following or screen))
    named.reverse()
    result = []
    for frame, cpu, screen in named:
        if not result or result[-1][0] != screen:
            result.append((screen, []))
        result[-1][1].append((frame, cpu))
    return result


def table(runs, budget):
    """Markdown lines: one row per visit, the worst frame of each run."""
    labels = [label for label, _ in runs]
    per_run = [visits(frames) for _, frames in runs]
    count = min(len(v) for v in per_run)
    if any(len(v) != count for v in per_run):
        print(f"frame_timeline: the runs visit {[len(v) for v in per_run]} screens; the first {count} are compared",
              file=sys.stderr)
    lines = ["| screen | " + " | ".join(f"worst frame, {label}" for label in labels) + " |",
             "|---|" + "---|" * len(labels)]
    for i in range(count):
        screens = {v[i][0] for v in per_run}
        cells = []
        for v in per_run:
            frame, cpu = max(v[i][1], key=lambda fc: fc[1])
            mark = "**" if cpu > budget else ""
            cells.append(f"{mark}{cpu:.1f} ms{mark} (frame {frame})")
        lines.append(f"| {' / '.join(sorted(screens))} | " + " | ".join(cells) + " |")
    summary = []
    for label, frames in runs:
        worst = max(frames, key=lambda r: r[1])
        over = sum(1 for r in frames if r[1] > budget)
        summary.append(f"{label}: worst {worst[1]:.1f} ms (frame {worst[0]}, {worst[2]}), "
                       f"{over} of {len(frames)} frames over {budget} ms")
    return lines, summary


def panel(runs, budget, title, work, index):
    """gnuplot lines for one road's panel."""
    starts = [(frames[0][0], screen) for screen, frames in visits(runs[-1][1])]
    data = []
    for i, (_, frames) in enumerate(runs):
        name = os.path.join(work, f"road{index}-run{i}.dat")
        with open(name, "w") as f:
            for frame, cpu, _ in frames:
                f.write(f"{frame} {cpu}\n")
        data.append(name)
    top = max(max(cpu for _, cpu, _ in frames) for _, frames in runs)
    ymax = max(budget * 1.5, top * 1.15)
    script = [
        "unset arrow",
        "unset label",
        f"set title '{title}'",
        "set xlabel 'frame (1/60 s each)'",
        "set ylabel 'engine CPU per frame (ms)'",
        f"set yrange [0:{ymax:.1f}]",
        "set key top right opaque",
        "set grid ytics",
        f"set arrow from graph 0, first {budget} to graph 1, first {budget} nohead dt 2 lc rgb '#c0392b' front",
        f"set label 'budget {budget} ms' at graph 0.005, first {budget} left offset 0,0.6 tc rgb '#c0392b'",
    ]
    for frame, screen in starts:
        script.append(f"set arrow from {frame}, graph 0 to {frame}, graph 1 nohead lc rgb '#dddddd' back")
        script.append(f"set label '{screen}' at {frame}, graph 0.97 rotate by 90 right offset 0.8,0 "
                      "font ',9' tc rgb '#555555'")
    colours = ["#e67e22", "#2e86c1", "#27ae60", "#8e44ad"]
    plots = [f"'{d}' using 1:2 with impulses lw 1 lc rgb '{colours[i % len(colours)]}' title '{label}'"
             for i, (d, (label, _)) in enumerate(zip(data, runs))]
    script.append("plot " + ", ".join(plots))
    return script


def plot(roads, budget, path):
    with tempfile.TemporaryDirectory() as work:
        script = [f"set terminal pngcairo size 1600,{560 * len(roads)} font 'DejaVu Sans,11'",
                  f"set output '{path}'",
                  f"set multiplot layout {len(roads)},1"]
        for index, (title, runs) in enumerate(roads):
            script += panel(runs, budget, title, work, index)
        script.append("unset multiplot")
        subprocess.run(["gnuplot"], input="\n".join(script), text=True, check=True)


def main(argv=None):
    argv = sys.argv[1:] if argv is None else argv
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--plot", help="write the timeline here (PNG, through gnuplot)")
    parser.add_argument("--budget", type=float, default=16.7)
    args, rest = parser.parse_known_args(argv)
    roads = []
    items = iter(rest)
    for item in items:
        if item == "--road":
            roads.append((next(items, ""), []))
            continue
        label, sep, path = item.partition("=")
        if not sep:
            parser.error(f"{item}: expected LABEL=FILE or --road TITLE")
        if not roads:
            roads.append(("Frames of the run", []))
        roads[-1][1].append((label, read_frames(path)))
    if not roads or any(not runs for _, runs in roads):
        parser.error("every road needs at least one LABEL=FILE")
    for title, runs in roads:
        lines, summary = table(runs, args.budget)
        print(f"{title}\n")
        print("\n".join(lines))
        print()
        for line in summary:
            print(line)
        print()
    if args.plot:
        plot(roads, args.budget, args.plot)
    return 0


if __name__ == "__main__":
    sys.exit(main())
