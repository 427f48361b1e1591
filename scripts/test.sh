#!/usr/bin/env bash
# Installs what is missing, builds and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh -DBRIVEX_WERROR=ON
echo "Format check (clang-format, the root .clang-format):"
sh scripts/check-format.sh
echo "Layer check (no Qt Gui, Widgets or Print Support include in the core):"
bash scripts/check-layers.sh build
bash scripts/start-cups.sh || echo "CUPS could not be started: the printer-queue test will be skipped"
if bash scripts/start-sound.sh; then
  export PULSE_SERVER=unix:/tmp/brivex-pulse/native
else
  echo "PulseAudio could not be started: the chime test will be skipped (the beep path is tested)"
fi
echo "Short fuzz runs of the RTF reader, the INI engine and the data files (clang, AddressSanitizer, UndefinedBehaviorSanitizer):"
if bash fuzz/run.sh 20 > build/fuzz.log 2>&1; then
  grep -E "^fuzz_|number_of_executed_units|peak_rss" build/fuzz.log || true
else
  tail -n 40 build/fuzz.log
  exit 1
fi
(cd build && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)")
echo "The Debian package, unpacked into a scratch root and started there:"
bash scripts/check-package.sh
echo "The whole suite once more under AddressSanitizer and UndefinedBehaviorSanitizer:"
bash scripts/test-sanitizers.sh
