#!/usr/bin/env bash
# Installs what is missing, builds and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh -DBRIVEX_WERROR=ON -DBRIVEX_LEAN_DEBUG_INFO=ON -DBRIVEX_TESTS_O1=ON
echo "Format check (clang-format, the root .clang-format):"
sh scripts/check-format.sh
echo "Layer check (no Qt Gui, Widgets or Print Support include in the core, no include of a layer above):"
bash scripts/check-layers.sh build
bash scripts/start-cups.sh || echo "CUPS could not be started: the printer-queue test will be skipped"
if bash scripts/start-sound.sh; then
  export PULSE_SERVER=unix:/tmp/brivex-pulse/native
else
  echo "PulseAudio could not be started: the chime test will be skipped (the beep path is tested)"
fi
(cd build && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)")
echo "The Debian package, unpacked into a scratch root and started there:"
bash scripts/check-package.sh
echo "The whole suite once more under AddressSanitizer and UndefinedBehaviorSanitizer (clang), after"
echo "short fuzz runs from the same build:"
bash scripts/test-sanitizers.sh --fuzz 20
