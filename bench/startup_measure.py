#!/usr/bin/env python3
"""Starts each program with the file, in turn, and reports its time to an idle window and its peak memory.

Idle: the window is mapped (xdotool finds a visible window of the process) and the process has used no
CPU for QUIET seconds; the time is that of its last CPU tick. Peak memory: VmHWM just before it is killed.
Run under an X display (startup-bench.sh starts Xvfb).
"""
import os
import signal
import statistics
import subprocess
import sys
import time

POLL = 0.005
QUIET = 0.5
TIMEOUT = 30.0


def cpu_ticks(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    # utime and stime, fields 14 and 15 of the line
    return int(fields[11]) + int(fields[12])


def vm_hwm_kib(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return 0


def window_mapped(pid):
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)],
                           stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    return found.returncode == 0 and found.stdout.strip() != b""


def measure(command, env):
    start = time.monotonic()
    child = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    try:
        mapped_at = None
        ticks = -1
        last_change = start
        next_window_check = start
        while True:
            now = time.monotonic()
            if child.poll() is not None:
                raise RuntimeError(f"{command[0]} exited with {child.returncode}: "
                                   f"{child.stderr.read().decode(errors='replace').strip()}")
            if now - start > TIMEOUT:
                raise RuntimeError(f"{command[0]} not idle after {TIMEOUT} s")
            current = cpu_ticks(child.pid)
            if current != ticks:
                ticks = current
                last_change = now
            if mapped_at is None and now >= next_window_check:
                if window_mapped(child.pid):
                    mapped_at = time.monotonic()
                next_window_check = time.monotonic() + 0.02
            if mapped_at is not None and now - last_change >= QUIET:
                return max(last_change, mapped_at) - start, vm_hwm_kib(child.pid)
            time.sleep(POLL)
    finally:
        if child.poll() is None:
            child.send_signal(signal.SIGKILL)
        child.wait()


def main():
    if len(sys.argv) < 5:
        sys.exit("usage: startup_measure.py RUNS FILE BASELINE PROGRAM [PROGRAM_ARGS...]")
    runs = int(sys.argv[1])
    file_name = sys.argv[2]
    baseline = [sys.argv[3], file_name]
    program = sys.argv[4:] + [file_name]
    env = dict(os.environ)
    results = {"baseline": [], "quilldex": []}
    # Alternate the two so that the machine's load falls on both alike.
    for run in range(runs):
        for name, command in (("baseline", baseline), ("quilldex", program)):
            seconds, kib = measure(command, env)
            results[name].append((seconds, kib))
            print(f"run {run + 1} {name}: {seconds * 1000:.0f} ms, peak {kib / 1024:.1f} MiB", flush=True)
    medians = {}
    for name, values in results.items():
        medians[name] = (statistics.median(v[0] for v in values), statistics.median(v[1] for v in values))
    print()
    print("| program | time to idle (median) | peak memory VmHWM (median) |")
    print("|---|---|---|")
    for name, (seconds, kib) in medians.items():
        print(f"| {name} | {seconds * 1000:.0f} ms | {kib / 1024:.1f} MiB |")
    time_ratio = medians["quilldex"][0] / medians["baseline"][0]
    memory_ratio = medians["quilldex"][1] / medians["baseline"][1]
    print()
    print(f"time {time_ratio:.2f} x baseline (target 1.5): {'met' if time_ratio <= 1.5 else 'missed'}")
    print(f"peak memory {memory_ratio:.2f} x baseline (target under 1.5): {'met' if memory_ratio < 1.5 else 'missed'}")


if __name__ == "__main__":
    main()
