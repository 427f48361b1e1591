#!/usr/bin/env bash
# Starts a PulseAudio server with a null sink (a sound device that plays into
# nothing), for the tests that play the reminder chime through Qt Multimedia.
# Runs as the calling user (also as root: -n with the modules named here, no
# system mode). The server listens on a fixed socket without a cookie, so the
# tests reach it whatever their own config folder is:
#   PULSE_SERVER=unix:/tmp/brivex-pulse/native
# (scripts/test.sh exports it). Exit status 0 when a sink exists.
set -uo pipefail
SOCKET_DIR=/tmp/brivex-pulse
SOCKET=$SOCKET_DIR/native
export PULSE_SERVER=unix:$SOCKET
command -v pulseaudio >/dev/null 2>&1 || { echo "pulseaudio is not installed"; exit 1; }
ready() { pactl list short sinks 2>/dev/null | grep -q .; }
if ! ready; then
  mkdir -p "$SOCKET_DIR" && chmod 700 "$SOCKET_DIR"
  rm -f "$SOCKET"
  pulseaudio -D --exit-idle-time=-1 -n --disallow-exit --log-target=syslog \
    -L module-null-sink \
    -L "module-native-protocol-unix auth-anonymous=1 socket=$SOCKET" \
    -L module-always-sink >/dev/null 2>&1 || { echo "pulseaudio could not be started"; exit 1; }
  for _ in $(seq 1 50); do ready && break; sleep 0.1; done
fi
ready || { echo "pulseaudio runs but offers no sink"; exit 1; }
echo "PulseAudio sink: $(pactl list short sinks | head -1 | cut -f2) at $PULSE_SERVER"
