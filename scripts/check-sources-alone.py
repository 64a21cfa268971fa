#!/usr/bin/env python3
"""Checks that sources of a unity build compile on their own (syntax only, in parallel).

A unity batch lets a source use what an earlier source of the batch included; an optimised build without
batches then fails. Each source is checked with its batch's own compile flags. The first source of a batch
is compiled alone by the build itself and is not checked again.

Usage: scripts/check-sources-alone.py BUILD_FOLDER [--all]
Without --all only the sources that may have changed since the main branch are checked: those changed in
the working tree or on the branch, and those that include a changed header themselves. A full check parses
the widget headers once per source and costs far more than the unity build itself.
"""
import concurrent.futures
import json
import os
import re
import shlex
import subprocess
import sys

INCLUDE = re.compile(r'^#include "(.+)"$')


def batch_sources(unity_file):
    with open(unity_file, encoding="utf-8") as batch:
        return [m.group(1) for m in map(INCLUDE.match, (line.strip() for line in batch)) if m]


def syntax_command(command, source):
    """The batch's command with the batch replaced by the source, its object output by a syntax-only run."""
    out = []
    skip = False
    for word in shlex.split(command):
        if skip:
            skip = False
        elif word in ("-o", "-c", "-MT", "-MF"):
            skip = True
        elif not (word.startswith("-fsanitize") or word in ("-g", "-MD")):
            out.append(word)
    return out + ["-fsyntax-only", source]


def git_lines(*arguments):
    result = subprocess.run(["git", *arguments], capture_output=True, text=True)
    return result.stdout.split() if result.returncode == 0 else None


def changed_files():
    """Absolute paths changed since the main branch (committed or not); None when there is no main branch."""
    top = git_lines("rev-parse", "--show-toplevel")
    for branch in ("main", "origin/main"):
        base = git_lines("merge-base", "HEAD", branch)
        if top and base:
            names = git_lines("diff", "--name-only", base[0]) or []
            names += git_lines("ls-files", "--others", "--exclude-standard") or []
            return {os.path.join(top[0], name) for name in names}
    return None


def includes_one_of(source, headers, top):
    """Whether the source includes one of the headers itself (included by their path from the top folder)."""
    try:
        with open(source, encoding="utf-8") as text:
            return any((m := INCLUDE.match(line.strip())) and os.path.join(top, m.group(1)) in headers
                       for line in text)
    except OSError:
        return False


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 and not sys.argv[1].startswith("-") else "build-test")
    everything = "--all" in sys.argv
    with open(os.path.join(build, "compile_commands.json"), encoding="utf-8") as commands:
        entries = json.load(commands)
    changed = None if everything else changed_files()
    if not everything and changed is None:
        print("Sources alone: no main branch to compare with; --all checks every source.")
        return 0
    headers = {path for path in changed or () if path.endswith(".h")}
    top = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    jobs = []
    for entry in entries:
        if "/Unity/unity_" not in entry["file"]:
            continue
        command = entry.get("command") or shlex.join(entry["arguments"])
        sources = batch_sources(entry["file"])[1:]
        if changed is not None:
            sources = [s for s in sources if s in changed or includes_one_of(s, headers, top)]
        jobs.extend((entry["directory"], syntax_command(command, s)) for s in sources)
    failed = 0
    workers = int(os.environ.get("CMAKE_BUILD_PARALLEL_LEVEL") or os.cpu_count() or 2)
    with concurrent.futures.ThreadPoolExecutor(max_workers=workers) as pool:
        for result in pool.map(lambda job: subprocess.run(job[1], cwd=job[0], capture_output=True, text=True), jobs):
            if result.returncode != 0:
                failed += 1
                print(f"{result.args[-1]} does not compile on its own:\n{result.stderr}", file=sys.stderr)
    if failed:
        print(f"{failed} of {len(jobs)} sources compile only inside their unity batch", file=sys.stderr)
        return 1
    print(f"Sources alone: {len(jobs)} checked, all compile on their own.")
    return 0


if __name__ == "__main__":
    sys.exit(main())
