#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test; then runs the engine tests
# again under AddressSanitizer and UndefinedBehaviorSanitizer. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")"

./scripts/install-deps.sh

jobs=$(nproc)
export CTEST_OUTPUT_ON_FAILURE=1
export QT_QPA_PLATFORM=offscreen

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DDREVALON_SANITIZE=ON \
    -DDREVALON_ENGINE_ONLY=ON -DDREVALON_BENCH=OFF >/dev/null
cmake --build build-asan -j "$jobs"
ctest --test-dir build-asan --output-on-failure -j "$jobs" -L engine

# Every parser of outside input under libFuzzer for a few seconds; tools/fuzz.sh runs them longer.
if command -v clang++ >/dev/null; then
    ./tools/fuzz.sh 5
fi
