#!/usr/bin/env bash
# Starts a local CUPS server with a cups-pdf queue "BrivexPDF" as the default
# printer, for the tests that print through a real queue.
set -uo pipefail
command -v cupsd >/dev/null || exit 1
if ! lpstat -r 2>/dev/null | grep -q "is running"; then
  (cupsd 2>/dev/null || /usr/sbin/cupsd) || exit 1
  for _ in $(seq 1 50); do lpstat -r 2>/dev/null | grep -q "is running" && break; sleep 0.2; done
fi
if ! lpstat -p BrivexPDF >/dev/null 2>&1; then
  lpadmin -p BrivexPDF -E -v cups-pdf:/ -m lsb/usr/cups-pdf/CUPS-PDF_opt.ppd 2>/dev/null \
    || lpadmin -p BrivexPDF -E -v cups-pdf:/ -m everywhere 2>/dev/null \
    || lpadmin -p BrivexPDF -E -v cups-pdf:/ || exit 1
fi
lpadmin -d BrivexPDF >/dev/null 2>&1 || true
cupsenable BrivexPDF 2>/dev/null; cupsaccept BrivexPDF 2>/dev/null
lpstat -d
