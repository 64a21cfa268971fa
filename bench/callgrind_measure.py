#!/usr/bin/env python3
"""Counts a program's instructions under callgrind (independent of the machine's load).

startup: from the start to the first idle window (mapped, then no CPU for QUIET seconds).
typing:  counting is switched on at the first idle, CHARS characters are typed into the window with
         xdotool, and counting ends at the next idle; prints the instructions per character.
Run under an X display, in a fresh home (startup-callgrind.sh sets both up).
"""
import os
import re
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from startup_measure import cpu_ticks  # noqa: E402

QUIET = 3.0  # valgrind's own timers wake it now and then
TIMEOUT = 600.0


def window_of(pid):
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)],
                           stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    ids = found.stdout.split()
    return ids[-1].decode() if found.returncode == 0 and ids else None


def wait_idle(child, need_window, log=None):
    """Idle: the window is mapped and the process used under 5 % of a CPU over the last QUIET seconds
    (under valgrind the caret's blink alone costs a few ticks a second)."""
    start = time.monotonic()
    samples, window = [], None
    while True:
        now = time.monotonic()
        if child.poll() is not None:
            tail = ""
            if log is not None:
                with open(log, errors="replace") as f:
                    tail = "".join(f.readlines()[-20:])
            raise RuntimeError(f"exited with {child.returncode}\n{tail}")
        if now - start > TIMEOUT:
            raise RuntimeError("not idle in time")
        samples.append((now, cpu_ticks(child.pid)))
        if need_window and window is None:
            window = window_of(child.pid)
        old = [s for s in samples if now - s[0] >= QUIET]
        if (window is not None or not need_window) and old and samples[-1][1] - old[-1][1] < QUIET * 5:
            return window
        time.sleep(0.1)


def total_instructions(out_file):
    total = 0
    for name in os.listdir(os.path.dirname(out_file)):
        if name.startswith(os.path.basename(out_file)):
            with open(os.path.join(os.path.dirname(out_file), name)) as f:
                for line in f:
                    match = re.match(r"(?:summary|totals): (\d+)", line)
                    if match:
                        total += int(match.group(1))
                        break
    return total


def main():
    if len(sys.argv) < 5:
        sys.exit("usage: callgrind_measure.py startup|typing CHARS OUT_FILE PROGRAM [ARGS...]")
    mode, chars, out_file, command = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4:]
    valgrind = ["valgrind", "--tool=callgrind", f"--callgrind-out-file={out_file}"]
    if mode == "typing":
        valgrind.append("--instr-atstart=no")
    # The program's and valgrind's messages, shown if the program ends before it is idle.
    log = os.path.join(os.path.dirname(out_file), "program.stderr")
    with open(log, "w") as stderr:
        child = subprocess.Popen(valgrind + command, stdout=subprocess.DEVNULL, stderr=stderr,
                                 start_new_session=True)
    try:
        window = wait_idle(child, True, log)
        threads = len(os.listdir(f"/proc/{child.pid}/task"))
        if mode == "typing":
            subprocess.run(["callgrind_control", "-i", "on", str(child.pid)], check=True, stdout=subprocess.DEVNULL)
            subprocess.run(["xdotool", "windowactivate", "--sync", window], stderr=subprocess.DEVNULL)
            subprocess.run(["xdotool", "key", "--window", window, "ctrl+End"], check=True)
            text = ("int value = other + 1; " * 20)[:chars]
            subprocess.run(["xdotool", "type", "--delay", "40", text], check=True)
            wait_idle(child, False, log)
        subprocess.run(["callgrind_control", "-d", str(child.pid)], check=True, stdout=subprocess.DEVNULL)
        time.sleep(2)
    finally:
        if child.poll() is None:
            os.killpg(child.pid, signal.SIGKILL)
        child.wait()
    total = total_instructions(out_file)
    if mode == "typing":
        print(f"typing {chars} characters: {total / 1e6:.1f} M instructions, {total / chars / 1e6:.2f} M a character")
    else:
        print(f"start to first idle: {total / 1e6:.1f} M instructions; {threads} threads at idle (under valgrind)")


if __name__ == "__main__":
    main()
