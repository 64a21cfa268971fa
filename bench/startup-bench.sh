#!/usr/bin/env bash
# Start-up benchmark: Quilldex and a bare QScintilla program each open the same small file under a virtual
# display; prints the time to an idle window, the peak memory and the threads at idle of each, medians of
# RUNS (default 7).
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD
runs=${1:-7}
source bench/program-setup.sh
# The small file: a source file of about 10 KB.
cp app/MainApp.cpp "$work/sample.cpp"

under_display python3 bench/startup_measure.py "$runs" "$work/sample.cpp" build-bench/bench/StartupBaseline "$work/program/quilldex"
