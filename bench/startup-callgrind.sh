#!/usr/bin/env bash
# Instruction counts under callgrind: start to the first idle window, and typing CHARS characters into
# the small file (instructions a character), as startup-bench.sh starts the program (a fresh copy of the
# program folder, a home of its own, Xvfb).
# bench/startup-callgrind.sh startup|typing [PROGRAM] [CHARS]   # PROGRAM defaults to build-bench/quilldex
# With CALLGRIND_KEEP=FOLDER the callgrind files are copied there (for callgrind_annotate).
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD
mode=${1:?startup or typing}
program=$(realpath "${2:-build-bench/quilldex}")
chars=${3:-200}

work=$(mktemp -d)
trap 'sleep 1; [ -n "${CALLGRIND_KEEP:-}" ] && cp "$work"/callgrind.out* "$CALLGRIND_KEEP"/; rm -rf "$work"' EXIT
mkdir -p "$work/program" "$work/home"
chmod 700 "$work/home"
cp -r data/. "$work/program/"
cp "$program" "$work/program/quilldex"
for module in "$(dirname "$program")"/quilldex_*.so; do
  [ -f "$module" ] && cp "$module" "$work/program/"
done
# The small file: a source file of about 10 KB.
cp app/MainApp.cpp "$work/sample.cpp"

export HOME="$work/home" XDG_RUNTIME_DIR="$work/home" XDG_CONFIG_HOME="$work/home/.config"
export XDG_DATA_HOME="$work/home/.local/share" XDG_CACHE_HOME="$work/home/.cache"
unset QT_QPA_PLATFORM
xvfb-run -a -n $((100 + RANDOM % 800)) -s "-screen 0 1600x1200x24" \
  python3 "$repo/bench/callgrind_measure.py" "$mode" "$chars" "$work/callgrind.out" "$work/program/quilldex" "$work/sample.cpp"
