#!/usr/bin/env bash
# Builds the RTF reader's fuzz target with clang (AddressSanitizer +
# UndefinedBehaviorSanitizer + libFuzzer) into ./build-fuzz and runs it.
#   fuzz/run.sh [seconds]      (default 20; CI runs it briefly)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-20}"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DBRIVEX_FUZZ=ON -DBRIVEX_TESTS=OFF -DBRIVEX_BENCH=OFF >/dev/null
cmake --build build-fuzz --target fuzz_rtf_reader
mkdir -p build-fuzz/fuzz_rtf_work
exec build-fuzz/fuzz_rtf_reader -max_total_time="$seconds" -max_len=65536 -print_final_stats=1 \
  -artifact_prefix=build-fuzz/ build-fuzz/fuzz_rtf_work fuzz/corpus/rtf_reader
