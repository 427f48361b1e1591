#!/usr/bin/env bash
# Builds the fuzz targets with clang (AddressSanitizer +
# UndefinedBehaviorSanitizer + libFuzzer) into ./build-fuzz and runs each in
# turn: the RTF reader, the INI engine and the data files as the program reads
# them from the disk.
#   fuzz/run.sh [seconds [target...]]   (default 20 seconds each, every target;
#                                        CI runs them briefly)
# BRIVEX_FUZZ_BUILD=<folder> takes the targets from a build folder configured
# with -DBRIVEX_FUZZ=ON already (scripts/test-sanitizers.sh --fuzz: the
# sanitizer build, whose core carries libFuzzer's coverage then) instead of
# configuring ./build-fuzz.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-20}"
[ $# -gt 0 ] && shift
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(rtf_reader ini_engine data_files)
build="${BRIVEX_FUZZ_BUILD:-build-fuzz}"
if [ -z "${BRIVEX_FUZZ_BUILD:-}" ]; then
  CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DBRIVEX_FUZZ=ON -DBRIVEX_TESTS=OFF -DBRIVEX_BENCH=OFF >/dev/null
elif ! grep -q '^BRIVEX_FUZZ:BOOL=ON$' "$build/CMakeCache.txt" 2>/dev/null; then
  echo "fuzz/run.sh: $build is not configured with -DBRIVEX_FUZZ=ON" >&2
  exit 2
fi
cmake --build "$build" -j"$(nproc)" --target "${targets[@]/#/fuzz_}"
# BRIVEX_FUZZ_JOBS=<n>: the targets run at once on n cores, each long enough
# for the processor time it has alone (3 targets on 2 cores: 1.5 times the
# seconds each).
jobs="${BRIVEX_FUZZ_JOBS:-1}"
status=0
if [ "$jobs" -le 1 ] || [ ${#targets[@]} -le 1 ]; then
  for t in "${targets[@]}"; do
    echo "fuzz_$t:"
    mkdir -p "$build/fuzz_${t}_work"
    "$build/fuzz_$t" -max_total_time="$seconds" -max_len=65536 -print_final_stats=1 \
      -artifact_prefix="$build/$t-" "$build/fuzz_${t}_work" "fuzz/corpus/$t" || status=1
  done
  exit $status
fi
n=${#targets[@]}
cores=$((jobs < n ? jobs : n))
each=$(((seconds * n + cores - 1) / cores))
pids=()
for t in "${targets[@]}"; do
  mkdir -p "$build/fuzz_${t}_work"
  "$build/fuzz_$t" -max_total_time="$each" -max_len=65536 -print_final_stats=1 \
    -artifact_prefix="$build/$t-" "$build/fuzz_${t}_work" "fuzz/corpus/$t" \
    >"$build/fuzz_$t.log" 2>&1 &
  pids+=($!)
done
for i in "${!targets[@]}"; do
  wait "${pids[$i]}" || status=1
  echo "fuzz_${targets[$i]}:"
  cat "$build/fuzz_${targets[$i]}.log"
done
exit $status
