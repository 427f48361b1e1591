#!/usr/bin/env bash
# Builds the fuzz targets with clang (AddressSanitizer +
# UndefinedBehaviorSanitizer + libFuzzer) into ./build-fuzz and runs each in
# turn: the RTF reader, the INI engine and the data files as the program reads
# them from the disk.
#   fuzz/run.sh [seconds [target...]]   (default 20 seconds each, every target;
#                                        CI runs them briefly)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-20}"
[ $# -gt 0 ] && shift
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(rtf_reader ini_engine data_files)
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DBRIVEX_FUZZ=ON -DBRIVEX_TESTS=OFF -DBRIVEX_BENCH=OFF >/dev/null
cmake --build build-fuzz -j4 --target "${targets[@]/#/fuzz_}"
status=0
for t in "${targets[@]}"; do
  echo "fuzz_$t:"
  mkdir -p "build-fuzz/fuzz_${t}_work"
  build-fuzz/fuzz_$t -max_total_time="$seconds" -max_len=65536 -print_final_stats=1 \
    -artifact_prefix="build-fuzz/$t-" "build-fuzz/fuzz_${t}_work" "fuzz/corpus/$t" || status=1
done
exit $status
