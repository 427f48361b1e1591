#!/usr/bin/env bash
# Runs a test program in a D-Bus session of its own with the accessibility
# bus (at-spi-bus-launcher), as a desktop gives it to a screen reader; the
# test program starts its own X server. Exit 77 (skipped), with the reason,
# where the session, the bus or python3-gi with Atspi cannot be had.
set -u
skip() {
  echo "skipped: $*"
  exit 77
}
py=/usr/bin/python3
[ -x "$py" ] || py=$(command -v python3) || skip "no python3"
"$py" -c 'import gi; gi.require_version("Atspi", "2.0"); from gi.repository import Atspi' 2>/dev/null ||
  skip "no python3-gi with gir1.2-atspi-2.0"
launcher=
for f in /usr/libexec/at-spi-bus-launcher /usr/lib/at-spi2-core/at-spi-bus-launcher; do
  [ -x "$f" ] && launcher=$f && break
done
[ -n "$launcher" ] || skip "no at-spi-bus-launcher (at-spi2-core)"
command -v dbus-run-session >/dev/null || skip "no dbus-run-session (dbus)"
command -v dbus-send >/dev/null || skip "no dbus-send (dbus)"
if [ -z "${BRIVEX_ATSPI_SESSION:-}" ]; then
  # A runtime folder of its own: the bus launcher puts its socket there (else
  # in ~/.cache/at-spi, where the launcher of another session ending on the
  # same machine removes it).
  runtime=$(mktemp -d "${TMPDIR:-/tmp}/brivex-atspi.XXXXXX") || skip "no temporary folder"
  BRIVEX_ATSPI_SESSION=1 XDG_RUNTIME_DIR=$runtime dbus-run-session -- bash "$0" "$@"
  rc=$?
  rm -rf "$runtime"
  exit $rc
fi
# No desktop's display: the bus is found through the session bus alone.
env -u DISPLAY "$launcher" --launch-immediately >/dev/null 2>&1 &
bus=$!
up=
for _ in $(seq 600); do
  if dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
    >/dev/null 2>&1; then
    up=1
    break
  fi
  kill -0 "$bus" 2>/dev/null || break
  sleep 0.05
done
if [ -z "$up" ]; then
  kill "$bus" 2>/dev/null
  skip "the accessibility bus did not start"
fi
out=$(mktemp "${XDG_RUNTIME_DIR}/test-output.XXXXXX")
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 BRIVEX_ATSPI_PYTHON=$py "$@" 2>&1 | tee "$out"
rc=${PIPESTATUS[0]}
kill "$bus" 2>/dev/null
wait "$bus" 2>/dev/null
# Skipped only when nothing ran to its end: a case that failed fails the run
# whatever else was skipped.
if [ "$rc" -eq 0 ] && grep -q '^\[  PASSED  \] 0 tests\.' "$out"; then
  rc=77
fi
rm -f "$out"
exit $rc
