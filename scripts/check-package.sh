#!/usr/bin/env bash
# Builds the Debian package from ./build, checks its desktop entry and
# metainfo, unpacks it into a scratch root and starts the installed program
# there, offscreen, until its main window has painted its first frame
# (BRIVEX_FIRST_PAINT: the program prints "painted ..." and ends).
set -euo pipefail
cd "$(dirname "$0")/.."
top=$PWD
app_id=example.tandrel.Brivex
rm -f build/brivex_*.deb
(cd build && cpack -G DEB >cpack.log 2>&1) || { tail -n 30 build/cpack.log; exit 1; }
deb=$(ls build/brivex_*.deb)
echo "Package: $deb"
dpkg-deb -f "$deb" Package Version Architecture Depends

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
echo "Unpacked into $root:"
(cd "$root" && find . -type f | sort)

desktop-file-validate "$root/usr/share/applications/$app_id.desktop"
echo "desktop-file-validate: no complaints"
appstreamcli validate --no-net "$root/usr/share/metainfo/$app_id.metainfo.xml"

# Nothing of the source or build tree in the installed program.
if strings "$root/usr/bin/brivex" "$root/usr/lib/brivex/libbrivex_sound.so" |
  grep -F -e "$top" -e "/src/platform/" -e "/src/mainwindow/"; then
  echo "The installed program holds a path of the source or build tree"
  exit 1
fi
echo "strings: no path of $top in the installed program"

"$root/usr/bin/brivex" --version
# A first start of the installed program for a user without data: the main
# window comes up, and the data files land in the user's data folder.
user=$root/user
mkdir -p "$user"
out=$(env -i PATH=/usr/bin:/bin HOME="$user" LANG=de_DE.UTF-8 QT_QPA_PLATFORM=offscreen \
  BRIVEX_FIRST_PAINT=1 timeout 60 "$root/usr/bin/brivex" 2>"$root/stderr") || true
if ! grep -q '^painted ' <<<"$out"; then
  echo "The installed program did not show its main window:"
  cat "$root/stderr"
  exit 1
fi
data=$user/.local/share/Brivex
for f in Tandrel.ini Brivex.ini; do
  [ -f "$data/$f" ] || { echo "missing after the start: $data/$f"; exit 1; }
done
[ ! -e "$data/Error.log" ] || { echo "the start logged an error:"; cat "$data/Error.log"; exit 1; }
echo "Started from $root/usr/bin/brivex: main window painted, data in ~/.local/share/Brivex"
