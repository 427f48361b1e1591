#!/usr/bin/env bash
# Installs what building and running need, builds the program alone (no
# tests, no benchmarks) into ./build and starts Brivex.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh run
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRIVEX_TESTS=OFF \
  -DBRIVEX_BENCH=OFF >/dev/null
cmake --build build --target brivex brivex_sound -j"$(nproc)"
exec ./build/brivex "$@"
