#!/usr/bin/env bash
# Builds Quilldex with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test.
# ./test.sh [FILTER] runs only the tests that match a GoogleTest filter, e.g. 'TextFinder*:*Regex*'.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/deps.sh
./scripts/check-layers.sh
export CCACHE_BASEDIR="$PWD"
# Another checkout of the same sources reuses the cache.
export CCACHE_NOHASHDIR=1
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUILLDEX_SANITIZE=ON -DQUILLDEX_TESTS=ON -DCMAKE_UNITY_BUILD=ON -DQUILLDEX_WERROR=ON >/dev/null
cmake --build build-test
# Sources changed since the main branch also compile outside their unity batch (--all checks every one).
./scripts/check-sources-alone.py build-test
# What the modules call in the program is exported to them.
./scripts/check-module-exports.py build-test
export QT_QPA_PLATFORM=offscreen
[ $# -gt 0 ] && export GTEST_FILTER="$1"
ctest --test-dir build-test --output-on-failure -j "$(nproc)"
