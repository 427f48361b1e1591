#!/usr/bin/env bash
# Builds the Debian package from ./build, checks it with lintian (an error
# fails), checks its desktop entry and metainfo, unpacks it into a scratch root and starts the installed program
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

# Debian's package checker: errors fail, warnings are shown.
if command -v lintian >/dev/null; then
  echo "lintian $deb:"
  lint=$(lintian --tag-display-limit 0 "$deb" 2>&1 | grep -v 'running with root privileges' || true)
  echo "${lint:-(no tags)}"
  if grep -q '^E: ' <<<"$lint"; then
    echo "lintian found errors in the package"
    exit 1
  fi
else
  echo "lintian is not installed (scripts/deps.sh installs it)"
  exit 1
fi

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
echo "Unpacked into $root:"
(cd "$root" && find . -type f | sort)

desktop-file-validate "$root/usr/share/applications/$app_id.desktop"
echo "desktop-file-validate: no complaints"
appstreamcli validate --no-net "$root/usr/share/metainfo/$app_id.metainfo.xml"

# Nothing of the source or build tree in the installed program.
if strings "$root/usr/bin/brivex" "$root/usr/lib/brivex/plugins/libbrivex_sound.so" |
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

# The desktop entry's StartupWMClass is the class of the program's window
# (docks link the window to its launcher by it), read on an X server.
wmclass=$(sed -n 's/^StartupWMClass=//p' "$root/usr/share/applications/$app_id.desktop")
if command -v Xvfb >/dev/null && command -v xdotool >/dev/null && command -v xprop >/dev/null; then
  Xvfb :$((300 + RANDOM % 300)) -displayfd 3 -nolisten tcp 3>"$root/display" >/dev/null 2>&1 &
  xvfb=$!
  for _ in $(seq 300); do [ -s "$root/display" ] && break; sleep 0.1; done
  display=:$(head -n1 "$root/display")
  env -i PATH=/usr/bin:/bin HOME="$user" LANG=de_DE.UTF-8 DISPLAY="$display" \
    "$root/usr/bin/brivex" >/dev/null 2>&1 &
  app=$!
  win=$(DISPLAY=$display timeout 60 xdotool search --sync --onlyvisible --classname brivex 2>/dev/null | head -n1)
  class=$( [ -n "$win" ] && DISPLAY=$display xprop -id "$win" WM_CLASS | sed 's/.*, "\(.*\)"/\1/')
  kill "$app" "$xvfb" 2>/dev/null
  wait "$app" "$xvfb" 2>/dev/null
  if [ -z "$class" ] || [ "$class" != "$wmclass" ]; then
    echo "window class \"$class\", desktop entry StartupWMClass \"$wmclass\""
    exit 1
  fi
  echo "window class $class = StartupWMClass of the desktop entry"
else
  [ "$wmclass" = Brivex ] || { echo "StartupWMClass \"$wmclass\" is not Brivex"; exit 1; }
  echo "StartupWMClass=$wmclass (no X server here to read the window's class)"
fi
