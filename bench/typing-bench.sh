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
./scripts/deps.sh
export CCACHE_BASEDIR="$repo"
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUILLDEX_TESTS=OFF -DQUILLDEX_BENCH=ON >/dev/null
cmake --build build-bench --target quilldex StartupBaseline

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A fresh copy of the program folder (shipped settings, the default layout) and a home of its own.
mkdir -p "$work/program" "$work/home"
chmod 700 "$work/home"
cp -r data/. "$work/program/"
cp build-bench/quilldex build-bench/quilldex_*.so "$work/program/"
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

export HOME="$work/home" XDG_RUNTIME_DIR="$work/home" XDG_CONFIG_HOME="$work/home/.config"
export XDG_DATA_HOME="$work/home/.local/share" XDG_CACHE_HOME="$work/home/.cache"
unset QT_QPA_PLATFORM
xvfb-run -a -n $((100 + RANDOM % 800)) -s "-screen 0 1600x1200x24" \
  python3 bench/typing_measure.py "$@" "$file" build-bench/bench/StartupBaseline "$work/program/quilldex"
