#!/usr/bin/env bash
# Typing and idle CPU of the whole process: Quilldex and a bare QScintilla window, in turn, each typed into
# through the X server under a virtual display (typing_measure.py gives the details).
# bench/typing-bench.sh small [ARGS...]   # the 10 KB C++ file, 200 characters at its end, 30 s idle
# bench/typing-bench.sh large [ARGS...]   # a 50 MB log (text mode), typed at --position start or end
# ARGS go to typing_measure.py (--rounds, --chars, --idle, --position).
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD
mode=${1:-small}
shift || true
source bench/program-setup.sh
case "$mode" in
  small) file="$work/sample.cpp"; cp app/MainApp.cpp "$file" ;;
  large) file="$work/big.log"
         python3 - "$file" <<'PY'
import sys
line = "2026-12-15 10:00:00.000 INFO worker[17] request handled in 12 ms: status 200, bytes 4096\n"
with open(sys.argv[1], "w") as f:
    f.write(line * (50_000_000 // len(line)))
PY
         ;;
  *) echo "usage: $0 small|large [ARGS...]"; exit 2 ;;
esac

under_display python3 bench/typing_measure.py "$@" "$file" build-bench/bench/StartupBaseline "$work/program/quilldex"
