#!/usr/bin/env python3
"""Whole-process CPU of a running editor while a user types into it and while it sits idle.

For each round and each program in turn: start it with the file, wait until its window is mapped and the
process is quiet, then
  idle:   the CPU ticks (10 ms) it uses over IDLE seconds with nothing happening;
  move:   the caret goes to the file's start or end (Ctrl+Home or Ctrl+End): the ticks until the process
          is quiet again, and the time from the key to its last tick (busy time, to within 20 ms);
  typing: CHARS characters are typed through the X server with xdotool (40 ms between keys, as a quick
          typist), and the ticks from before the first key to SETTLE seconds after the last are counted.
Prints each round and the medians side by side. Run under an X display (typing-bench.sh starts Xvfb).
"""
import argparse
import os
import signal
import statistics
import subprocess
import time

from startup_measure import cpu_ticks, window_mapped

TEXT = "int value = other + 1; "
SETTLE = 1.0
QUIET = 0.5
TIMEOUT = 120.0


def wait_ready(child):
    """The window is mapped and the process used no CPU for QUIET seconds; returns the time of its last tick."""
    start = time.monotonic()
    ticks, last_change, mapped = -1, start, False
    while True:
        now = time.monotonic()
        if child.poll() is not None:
            raise RuntimeError(f"exited with {child.returncode}")
        if now - start > TIMEOUT:
            raise RuntimeError("not idle in time")
        current = cpu_ticks(child.pid)
        if current != ticks:
            ticks, last_change = current, now
        if not mapped:
            mapped = window_mapped(child.pid)
        if mapped and now - last_change >= QUIET:
            return last_change
        time.sleep(0.02)


def run_once(command, args):
    child = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
    try:
        wait_ready(child)
        # No window manager: the window is given the keyboard focus (so that its caret blinks, as a window
        # being typed into does) and the pointer rests over the text.
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(child.pid)],
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        window = found.stdout.split()[-1].decode()
        subprocess.run(["xdotool", "windowfocus", "--sync", window], check=True)
        subprocess.run(["xdotool", "mousemove", "500", "400"], check=True)
        wait_ready(child)
        before = cpu_ticks(child.pid)
        time.sleep(args.idle)
        idle = cpu_ticks(child.pid) - before
        before = cpu_ticks(child.pid)
        started = time.monotonic()
        subprocess.run(["xdotool", "key", "ctrl+Home" if args.position == "start" else "ctrl+End"], check=True)
        move_busy = max(0.0, wait_ready(child) - started)
        move = cpu_ticks(child.pid) - before
        text = (TEXT * (args.chars // len(TEXT) + 1))[:args.chars]
        before = cpu_ticks(child.pid)
        started = time.monotonic()
        subprocess.run(["xdotool", "type", "--delay", "40", text], check=True)
        typed_for = time.monotonic() - started
        time.sleep(SETTLE)
        typing = cpu_ticks(child.pid) - before
        return idle, move, move_busy, typing, typed_for
    finally:
        if child.poll() is None:
            os.killpg(child.pid, signal.SIGKILL)
        child.wait()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--chars", type=int, default=200)
    parser.add_argument("--idle", type=float, default=30.0, help="seconds of idle measured")
    parser.add_argument("--position", choices=("start", "end"), default="end")
    parser.add_argument("file")
    parser.add_argument("baseline")
    parser.add_argument("program")
    args = parser.parse_args()
    programs = (("baseline", [args.baseline, args.file]), ("quilldex", [args.program, args.file]))
    results = {name: [] for name, _ in programs}
    for round_number in range(args.rounds):
        for name, command in programs:
            idle, move, move_busy, typing, typed_for = run_once(command, args)
            results[name].append((idle, typing, move, move_busy))
            print(f"round {round_number + 1} {name}: idle {idle} ticks in {args.idle:g} s, "
                  f"{args.position} key {move} ticks, busy {move_busy * 1000:.0f} ms, "
                  f"typing {typing} ticks for {args.chars} characters ({typed_for:.1f} s)", flush=True)
    print()
    key = "Ctrl+Home" if args.position == "start" else "Ctrl+End"
    print(f"| program | idle ticks in {args.idle:g} s (median) | ticks for {args.chars} characters at the "
          f"{args.position} (median) | {key} ticks, busy ms (median) |")
    print("|---|---|---|---|")
    medians = {}
    for name, values in results.items():
        medians[name] = tuple(statistics.median(v[i] for v in values) for i in range(4))
        print(f"| {name} | {medians[name][0]:g} | {medians[name][1]:g} | "
              f"{medians[name][2]:g}, {medians[name][3] * 1000:.0f} |")
    base, ours = medians["baseline"], medians["quilldex"]
    print()
    for label, index in (("idle", 0), ("typing", 1)):
        ratio = ours[index] / base[index] if base[index] else float("inf")
        print(f"{label}: {ratio:.2f} x the bare QScintilla window")
    print(f"load average at the end: {os.getloadavg()[0]:.1f} on {os.cpu_count()} cores")


if __name__ == "__main__":
    main()
