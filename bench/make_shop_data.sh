#!/usr/bin/env bash
# A sign shop's data for the start-up figures: years of prices and
# appointments in the program's own files, written into a program folder
# (BRIVEX_HOME) as an existing installation keeps them (Windows-1252, CR LF):
#
#   bench/make_shop_data.sh DIR [HEIGHTS [FOILS [APPOINTMENTS]]]
#
# DIR/Brivex.pdb gets HEIGHTS letter heights (default 10,000) and FOILS foils
# (default 10,000), DIR/Termine.ini APPOINTMENTS current appointments (default
# 10,000), one a minute apart from tomorrow 07:00 on, every day from 07:00 to
# 18:59, so none is missed at a start in the next few years and none is due
# while a bench runs. The rows stand in the order the planner keeps them, so a
# start that writes them back finds the file as it is. With the defaults
# Brivex.pdb is about 890 KB and Termine.ini about 1.1 MB. Other files in DIR
# stay as they are; the two files are replaced whole.
#
#   OBSERVE_DATA=DIR bench/observe.sh start
set -euo pipefail

dir=${1:?usage: make_shop_data.sh DIR [HEIGHTS [FOILS [APPOINTMENTS]]]}
heights=${2:-10000}
foils=${3:-10000}
appointments=${4:-10000}
mkdir -p "$dir"

# Days since 1970-01-01 of tomorrow's calendar day (local time).
tomorrow=$(date -u -d "$(date -d tomorrow +%Y-%m-%d)" +%s)
tomorrow=$((tomorrow / 86400))

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# --- Brivex.pdb: two pairs of sections, row numbers as keys.
awk -v h="$heights" -v f="$foils" 'BEGIN {
  split("Glanz Matt Metallic Reflex Transparent Fluoreszierend", finish, " ")
  printf "[Versalien]\r\n"
  for (k = 0; k < h; ++k) printf "%d=Versalhöhe %d,%d cm\r\n", k, 1 + int(k / 10), k % 10
  printf "[Preise]\r\n"
  for (k = 0; k < h; ++k) printf "%d=%d.%02d EUR\r\n", k, 1 + int(k / 40), (k * 7) % 100
  printf "[Folien]\r\n"
  for (k = 0; k < f; ++k) printf "%d=Folie %s Nr. %d\r\n", k, finish[1 + k % 6], k
  printf "[FPreise]\r\n"
  for (k = 0; k < f; ++k) printf "%d=%d.%02d EUR\r\n", k, 8 + int(k / 100), (k * 13) % 100
}' >"$tmp/pdb.utf8"

# --- Termine.ini: the current appointments, in the planner's order (by the
# whole text: day of the month first, then month, year, time).
awk -v n="$appointments" -v day0="$tomorrow" '
# Civil date of a count of days since 1970-01-01.
function civil(z,   era, doe, yoe, doy, mp, d, m, y) {
  z += 719468
  era = int(z / 146097)
  doe = z - era * 146097
  yoe = int((doe - int(doe / 1460) + int(doe / 36524) - int(doe / 146096)) / 365)
  y = yoe + era * 400
  doy = doe - (365 * yoe + int(yoe / 4) - int(yoe / 100))
  mp = int((5 * doy + 2) / 153)
  d = doy - int((153 * mp + 2) / 5) + 1
  m = mp < 10 ? mp + 3 : mp - 9
  if (m <= 2) ++y
  return sprintf("%02d.%02d.%04d", d, m, y)
}
BEGIN {
  split("Montage Leuchtreklame|Beschriftung Fahrzeug|Aufmaß Ladenfront|Lieferung Schilder|Folierung Schaufenster", what, "|")
  split("Müller & Söhne|Bäckerei Weiß|Autohaus Größ|Café Süßholz|Blumen Jäger", who, "|")
  for (i = 0; i < n; ++i) {
    minute = 7 * 60 + i % 720
    printf "%s   %02d:%02d       %s, %s, Hauptstraße %d, Musterstadt (Auftrag %d)\n", \
      civil(day0 + int(i / 720)), int(minute / 60), minute % 60, what[1 + i % 5], who[1 + (i * 3) % 5], 1 + i % 200, 100000 + i
  }
}' | LC_ALL=C sort >"$tmp/rows"
{
  printf '[Termine]\r\n'
  awk '{ printf "%d=%s\r\n", NR - 1, $0 }' "$tmp/rows"
} >"$tmp/ini.utf8"

iconv -f UTF-8 -t WINDOWS-1252 "$tmp/pdb.utf8" >"$tmp/Brivex.pdb"
iconv -f UTF-8 -t WINDOWS-1252 "$tmp/ini.utf8" >"$tmp/Termine.ini"
mv "$tmp/Brivex.pdb" "$dir/Brivex.pdb"
mv "$tmp/Termine.ini" "$dir/Termine.ini"
echo "$dir/Brivex.pdb: $heights heights, $foils foils, $(stat -c %s "$dir/Brivex.pdb") bytes" >&2
echo "$dir/Termine.ini: $appointments current appointments, $(stat -c %s "$dir/Termine.ini") bytes" >&2
