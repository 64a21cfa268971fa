#!/usr/bin/env bash
# Builds an optimised Quilldex and starts it with the given files.
set -euo pipefail
start_dir=$PWD
cd "$(dirname "$0")"
repo=$PWD
# Say so before a long build when there is nowhere to show the window.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: start it under a virtual one, e.g. xvfb-run -a ./run.sh $*" >&2
  command -v xvfb-run >/dev/null || echo "(xvfb-run comes with the packages that ./scripts/deps.sh installs)" >&2
  exit 1
fi
./scripts/deps.sh
export CCACHE_BASEDIR="$repo"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUILLDEX_TESTS=OFF >/dev/null
cmake --build build --target quilldex
# Relative file names are taken from the folder the command was started in.
cd "$start_dir"
exec "$repo/build/quilldex" "$@"
