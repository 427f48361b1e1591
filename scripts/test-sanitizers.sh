#!/usr/bin/env bash
# Builds the program and its tests once more, with clang and warnings as
# errors (the ordinary build is GCC's), AddressSanitizer and
# UndefinedBehaviorSanitizer into ./build-asan and runs the whole suite there.
# Any report ends the test that made it, so the run fails.
set -euo pipefail
cd "$(dirname "$0")/.."
launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
san="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
cmake -S . -B build-asan -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DBRIVEX_BENCH=OFF -DBRIVEX_WERROR=ON "${launcher[@]}" \
  -DCMAKE_CXX_FLAGS="$san" -DCMAKE_EXE_LINKER_FLAGS="$san" -DCMAKE_SHARED_LINKER_FLAGS="$san" \
  -DCMAKE_MODULE_LINKER_FLAGS="$san" >/dev/null
cmake --build build-asan -j"$(nproc)"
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
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)" --timeout 600 \
  -E "X11Clipboard|test_atspi_names"
