#!/usr/bin/env bash
# Builds an optimised Quilldex and starts it with the given files.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/deps.sh
export CCACHE_BASEDIR="$PWD"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUILLDEX_TESTS=OFF >/dev/null
cmake --build build --target quilldex
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: start it under a virtual one, e.g. xvfb-run ./run.sh $*" >&2
  exit 1
fi
files=()
for f in "$@"; do
  case "$f" in -*|/*) files+=("$f") ;; *) files+=("$PWD/$f") ;; esac
done
exec build/quilldex "${files[@]}"
