#!/usr/bin/env python3
"""Starts each program with the file, in turn, and reports its time to an idle window and its peak memory.

Idle: the window is mapped (xdotool finds a visible window of the process) and the process has used no
CPU for QUIET seconds; the time is that of its last CPU tick. Peak memory: VmHWM just before it is killed;
threads: those it runs at idle. Each program runs in a session of its own (setsid), so that nothing else of
the caller's shares its process group, and the whole group is killed after it.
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


def thread_count(pid):
    return len(os.listdir(f"/proc/{pid}/task"))


def window_mapped(pid):
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)],
                           stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    return found.returncode == 0 and found.stdout.strip() != b""


def measure(command, env):
    start = time.monotonic()
    # start_new_session: the child calls setsid() before it runs the program, which keeps its pid.
    child = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                             start_new_session=True)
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
                return max(last_change, mapped_at) - start, vm_hwm_kib(child.pid), thread_count(child.pid)
            time.sleep(POLL)
    finally:
        if child.poll() is None:
            os.killpg(child.pid, signal.SIGKILL)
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
            seconds, kib, threads = measure(command, env)
            results[name].append((seconds, kib, threads))
            print(f"run {run + 1} {name}: {seconds * 1000:.0f} ms, peak {kib / 1024:.1f} MiB, {threads} threads",
                  flush=True)
    medians = {}
    for name, values in results.items():
        medians[name] = tuple(statistics.median(v[i] for v in values) for i in range(3))
    print()
    print("| program | time to idle (median) | peak memory VmHWM (median) | threads at idle |")
    print("|---|---|---|---|")
    for name, (seconds, kib, threads) in medians.items():
        print(f"| {name} | {seconds * 1000:.0f} ms | {kib / 1024:.1f} MiB | {threads:g} |")
    time_ratio = medians["quilldex"][0] / medians["baseline"][0]
    memory_ratio = medians["quilldex"][1] / medians["baseline"][1]
    print()
    print(f"time {time_ratio:.2f} x baseline (target 1.3): {'met' if time_ratio <= 1.3 else 'missed'}")
    print(f"peak memory {memory_ratio:.2f} x baseline (target 1.5): {'met' if memory_ratio <= 1.5 else 'missed'}")
    print(f"load average at the end: {os.getloadavg()[0]:.1f} on {os.cpu_count()} cores")


if __name__ == "__main__":
    main()
