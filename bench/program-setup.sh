# Sourced by the start-up and typing benchmarks from the repository's top folder (with $repo set): builds
# the optimised program and the bare QScintilla program, and makes $work, removed at exit, holding a fresh
# copy of the program folder (shipped settings, the default layout) and a home of its own, so that no
# running editor takes the file over.
./scripts/deps.sh
export CCACHE_BASEDIR="$repo"
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUILLDEX_TESTS=OFF -DQUILLDEX_BENCH=ON >/dev/null
cmake --build build-bench --target quilldex StartupBaseline

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/program" "$work/home"
chmod 700 "$work/home"
cp -r data/. "$work/program/"
cp build-bench/quilldex build-bench/quilldex_*.so "$work/program/"

# Runs the command under a virtual display, with the home of $work.
under_display() {
  export HOME="$work/home" XDG_RUNTIME_DIR="$work/home" XDG_CONFIG_HOME="$work/home/.config"
  export XDG_DATA_HOME="$work/home/.local/share" XDG_CACHE_HOME="$work/home/.cache"
  unset QT_QPA_PLATFORM
  xvfb-run -a -n $((100 + RANDOM % 800)) -s "-screen 0 1600x1200x24" "$@"
}
