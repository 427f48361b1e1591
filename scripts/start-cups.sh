#!/usr/bin/env bash
# Starts a local CUPS server with a cups-pdf queue "BrivexPDF", for the test
# that prints through a real queue. The test prints to this queue by name; the
# machine's default printer is left as it is.
#
# The queue keeps the text of a printout readable: cups-pdf takes PostScript
# only, and the usual PDF-to-PostScript filters lose the text of embedded
# TrueType fonts (the test reads the printout back as text). So the queue's
# PPD is cups-pdf's own plus a filter that wraps the PDF job unchanged in a
# few lines of PostScript that let Ghostscript run it as PDF, and the queue's
# own cups-pdf configuration writes PDF 1.4 (CID fonts keep their text).
# cups-pdf writes the result to the "Out" folder of /etc/cups/cups-pdf.conf
# (Debian: ${HOME}/PDF of the user who printed, /root/PDF for root).
# Exit status 0 when the queue is ready.
set -uo pipefail
QUEUE=BrivexPDF
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo -n"
command -v cupsd >/dev/null 2>&1 || [ -x /usr/sbin/cupsd ] || { echo "cupsd is not installed"; exit 1; }
[ -x /usr/lib/cups/backend/cups-pdf ] || { echo "the cups-pdf backend is not installed"; exit 1; }

running() { lpstat -r 2>/dev/null | grep -q "is running"; }
if ! running; then
  $SUDO mkdir -p /run/cups 2>/dev/null
  ($SUDO cupsd 2>/dev/null || $SUDO /usr/sbin/cupsd 2>/dev/null) || { echo "cupsd could not be started"; exit 1; }
  for _ in $(seq 1 50); do running && break; sleep 0.2; done
  running || { echo "cupsd did not come up"; exit 1; }
fi

FILTER=/usr/lib/cups/filter/brivex-pdf2ps
SRC_PPD=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
[ -f "$SRC_PPD" ] || SRC_PPD=/usr/share/ppd/cups-pdf/CUPS-PDF_noopt.ppd
TMP=$(mktemp -d /tmp/brivex-cups.XXXXXX)
trap 'rm -rf "$TMP"' EXIT
cat >"$TMP/filter" <<'EOS'
#!/bin/sh
# CUPS filter: job-id user title copies options [file]; PDF in, PostScript out.
printf '%%!PS-Adobe-3.0\n%%%%Title: %s\n' "$3"
printf 'currentfile /ASCIIHexDecode filter /ReusableStreamDecode filter\n'
if [ -n "$6" ]; then od -An -v -tx1 "$6"; else od -An -v -tx1; fi
printf '>\nrunpdf\n'
EOS
if [ -f "$SRC_PPD" ] && $SUDO install -o root -g root -m 0755 "$TMP/filter" "$FILTER"; then
  # The filter line goes after the model name (PPD main keywords may come in any order).
  # PDF version 1.4 both in the PPD option and in the queue's configuration.
  awk '/^\*DefaultPDFVer:/ { print "*DefaultPDFVer: 1.4"; next } { print }
       /^\*ModelName:/ { print "*cupsFilter: \"application/pdf 0 brivex-pdf2ps\"" }' \
    "$SRC_PPD" >"$TMP/queue.ppd"
  if [ -f /etc/cups/cups-pdf.conf ]; then
    { grep -v '^[[:space:]]*PDFVer' /etc/cups/cups-pdf.conf; echo 'PDFVer 1.4'; } >"$TMP/queue.conf"
    $SUDO install -o root -g root -m 0644 "$TMP/queue.conf" "/etc/cups/cups-pdf-$QUEUE.conf"
  fi
  $SUDO lpadmin -p "$QUEUE" -E -v cups-pdf:/ -P "$TMP/queue.ppd" 2>/dev/null \
    || { echo "lpadmin could not add $QUEUE"; exit 1; }
else
  $SUDO lpadmin -p "$QUEUE" -E -v cups-pdf:/ -m lsb/usr/cups-pdf/CUPS-PDF_opt.ppd 2>/dev/null \
    || $SUDO lpadmin -p "$QUEUE" -E -v cups-pdf:/ 2>/dev/null || { echo "lpadmin could not add $QUEUE"; exit 1; }
fi
$SUDO cupsenable "$QUEUE" 2>/dev/null; $SUDO cupsaccept "$QUEUE" 2>/dev/null
conf=/etc/cups/cups-pdf-$QUEUE.conf
[ -f "$conf" ] || conf=/etc/cups/cups-pdf.conf
out=$(sed -n 's/^Out[[:space:]]\{1,\}//p' "$conf" 2>/dev/null | tail -1)
echo "cups-pdf writes to: ${out:-\$HOME/PDF}"
lpstat -p "$QUEUE" >/dev/null 2>&1
