#!/usr/bin/env bash
# Start-up benchmark: Quilldex and a bare QScintilla program each open the same small file under a virtual
# display; prints the time to an idle window, the peak memory and the threads at idle of each, medians of
# RUNS (default 7).
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD
runs=${1:-7}
./scripts/deps.sh
export CCACHE_BASEDIR="$repo"
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUILLDEX_TESTS=OFF -DQUILLDEX_BENCH=ON >/dev/null
cmake --build build-bench --target quilldex StartupBaseline

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A copy of the program folder, so that its settings start as shipped each time and the build's stay
# untouched; a home of its own, so that no running editor takes the file over.
mkdir -p "$work/program" "$work/home"
chmod 700 "$work/home"
cp -r data/. "$work/program/"
cp build-bench/quilldex build-bench/quilldex_*.so "$work/program/"
# The small file: a source file of about 10 KB.
cp app/MainApp.cpp "$work/sample.cpp"

export HOME="$work/home" XDG_RUNTIME_DIR="$work/home" XDG_CONFIG_HOME="$work/home/.config"
export XDG_DATA_HOME="$work/home/.local/share" XDG_CACHE_HOME="$work/home/.cache"
unset QT_QPA_PLATFORM
xvfb-run -a -n $((100 + RANDOM % 800)) -s "-screen 0 1600x1200x24" \
  python3 bench/startup_measure.py "$runs" "$work/sample.cpp" build-bench/bench/StartupBaseline "$work/program/quilldex"
