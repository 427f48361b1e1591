#!/usr/bin/env bash
# Builds the program and its tests once more, with clang and warnings as
# errors (the ordinary build is GCC's), AddressSanitizer and
# UndefinedBehaviorSanitizer into ./build-asan and runs the whole suite there.
# Any report ends the test that made it, so the run fails.
#   scripts/test-sanitizers.sh [--fuzz seconds]
# --fuzz: the same build also holds the libFuzzer targets (its core then
# carries libFuzzer's coverage), and each runs for the given time before the
# suite (fuzz/run.sh; its output in build-asan/fuzz.log).
# Debug information is line tables only: the reports' stack traces need no more.
set -euo pipefail
cd "$(dirname "$0")/.."
fuzz_seconds=""
if [ "${1:-}" = --fuzz ]; then fuzz_seconds="${2:?--fuzz needs the seconds}"; fi
fuzz=OFF
[ -z "$fuzz_seconds" ] || fuzz=ON
launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
san="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
cmake -S . -B build-asan -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DBRIVEX_BENCH=OFF -DBRIVEX_WERROR=ON -DBRIVEX_LEAN_DEBUG_INFO=ON -DBRIVEX_FUZZ=$fuzz "${launcher[@]}" \
  -DCMAKE_CXX_FLAGS="$san" -DCMAKE_EXE_LINKER_FLAGS="$san" -DCMAKE_SHARED_LINKER_FLAGS="$san" \
  -DCMAKE_MODULE_LINKER_FLAGS="$san" >/dev/null
cmake --build build-asan -j"$(nproc)"
if [ -n "$fuzz_seconds" ]; then
  echo "Short fuzz runs of the RTF reader, the INI engine and the data files (clang, AddressSanitizer, UndefinedBehaviorSanitizer):"
  if BRIVEX_FUZZ_BUILD=build-asan BRIVEX_FUZZ_JOBS="$(nproc)" bash fuzz/run.sh "$fuzz_seconds" >build-asan/fuzz.log 2>&1; then
    grep -E "^fuzz_|number_of_executed_units|peak_rss" build-asan/fuzz.log || true
  else
    tail -n 40 build-asan/fuzz.log
    exit 1
  fi
fi
cd build-asan
# Leaks are not looked for: the platform's libraries (fontconfig, the
# offscreen platform) keep caches to the end of the process.
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# The X11 clipboard tests start an X server of their own and talk to another
# client; they run in the ordinary pass and are left out here, where the
# sanitized X client libraries make them too slow. So is the screen reader's
# test on the accessibility bus: on an X server the strict string checks
# stop in the keyboard library (libxkbcommon-x11) as the application starts.
# The fuzz build's own short RTF run is left out too: --fuzz ran it above.
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)" --timeout 600 \
  -E "X11Clipboard|test_atspi_names|fuzz_rtf_reader_short"
