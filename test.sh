#!/usr/bin/env bash
# Builds Quilldex with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/deps.sh
./scripts/check-layers.sh
export CCACHE_BASEDIR="$PWD"
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUILLDEX_SANITIZE=ON -DQUILLDEX_TESTS=ON >/dev/null
cmake --build build-test
export QT_QPA_PLATFORM=offscreen
# Qt and fontconfig keep caches until exit; leak reports would drown the real findings.
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}"
ctest --test-dir build-test --output-on-failure -j "$(nproc)"
