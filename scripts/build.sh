#!/usr/bin/env bash
# Installs what is missing, configures and builds everything (the program,
# its tests and benchmarks) into ./build.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRIVEX_TESTS=ON \
  -DBRIVEX_BENCH=ON "$@" >/dev/null
cmake --build build -j"$(nproc)"
