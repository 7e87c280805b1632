#!/usr/bin/env python3
"""Where a running program's memory goes at its peak: runs COMMAND, reads /proc/PID/smaps every few
milliseconds, and at the largest resident size seen prints that moment's mappings grouped by kind (the
heap, the GL driver's and LLVM's code, thread stacks, anonymous mappings, our own program, other files).

Usage: bench/memory_map.py [--every MS] -- COMMAND...
The figure is sampled, so a peak shorter than the interval can be missed: GNU time's -v (the kernel's
high-water mark, printed last) is the exact maximum; the table says what the memory was at the sample
closest to it.
"""
import argparse
import os
import re
import subprocess
import sys
import time


def read_smaps(pid):
    """[(name, rss_kb, anonymous_kb)] of every mapping, or None once the process is gone."""
    try:
        with open(f"/proc/{pid}/smaps") as f:
            text = f.read()
    except (FileNotFoundError, ProcessLookupError):
        return None
    maps, name, rss, anon = [], None, 0, 0
    for line in text.splitlines():
        if re.match(r"^[0-9a-f]+-[0-9a-f]+ ", line):
            if name is not None:
                maps.append((name, rss, anon))
            parts = line.split(None, 5)
            name, rss, anon = (parts[5] if len(parts) > 5 else ""), 0, 0
        elif line.startswith("Rss:"):
            rss = int(line.split()[1])
        elif line.startswith("Anonymous:"):
            anon = int(line.split()[1])
    if name is not None:
        maps.append((name, rss, anon))
    return maps


def kind(name, program):
    if name == "[heap]":
        return "heap (brk: the main arena)"
    if name.startswith("[stack"):
        return "the main thread's stack"
    if name.startswith("["):
        return "kernel pages (vdso, vvar)"
    if not name:
        return "anonymous (other threads' malloc arenas, their stacks, large allocations, JIT code)"
    base = os.path.basename(name)
    if os.path.realpath(name) == os.path.realpath(program):
        return "the game's own program"
    if "LLVM" in base:
        return "libLLVM (llvmpipe's compiler)"
    if "_dri.so" in base or "libgallium" in base or "libglapi" in base or "libEGL" in base:
        return "Mesa's GL driver (swrast_dri and EGL)"
    if name.startswith("/dev/") or name.startswith("/memfd") or "(deleted)" in name:
        return "shared memory (the GL surface's buffers)"
    if base.startswith("lib") and ".so" in base:
        return "other shared libraries (SDL, libstdc++, libc, codecs, ...)"
    return "other files: " + base


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--every", type=float, default=5.0, help="sampling interval in milliseconds")
    parser.add_argument("command", nargs=argparse.REMAINDER)
    args = parser.parse_args()
    command = args.command[1:] if args.command[:1] == ["--"] else args.command
    if not command:
        parser.error("no command")
    start = time.monotonic()
    process = subprocess.Popen(command, stdout=subprocess.DEVNULL)
    best, best_total, best_at = None, -1, 0.0
    while process.poll() is None:
        maps = read_smaps(process.pid)
        if maps:
            total = sum(rss for _, rss, _ in maps)
            if total > best_total:
                best, best_total, best_at = maps, total, time.monotonic() - start
        time.sleep(args.every / 1000.0)
    if best is None:
        print("no sample taken", file=sys.stderr)
        return 1
    groups = {}
    for name, rss, _ in best:
        key = kind(name, command[0])
        groups[key] = groups.get(key, 0) + rss
    print(f"largest sampled resident size: {best_total / 1024:.1f} MB, {best_at:.2f} s after the start "
          f"(exit status {process.returncode})")
    print("| where | resident MB |")
    print("|---|---|")
    for key, rss in sorted(groups.items(), key=lambda item: -item[1]):
        if rss >= 512:
            print(f"| {key} | {rss / 1024:.1f} |")
    return 0


if __name__ == "__main__":
    sys.exit(main())
