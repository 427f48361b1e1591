#!/usr/bin/env bash
# Checks that no file of the core includes a header of Qt Gui, Qt Widgets or
# Qt Print Support: neither by module path (<QtWidgets/QWidget>, <QtGui>) nor
# by the bare class name (<QWidget>, <QColor>, <QPrinter>, <qwidget.h>). The
# bare names are taken from the installed Qt's own include folders.
#
# The core's files: everything under src/core/, the sources CMake lists for
# brivex_core (written by the configure step to <build>/brivex_core_sources.txt)
# and the headers of our own that those files include, followed through.
#   scripts/check-layers.sh [build folder]   (default ./build)
# Exit status 0 when the core is clean, 1 when an include is refused, 2 when
# the build folder is not configured.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
list="$build/brivex_core_sources.txt"
if [ ! -f "$list" ]; then
  echo "check-layers: $list is missing (configure the build folder first)" >&2
  exit 2
fi
qtinc="$(qtpaths6 --query QT_INSTALL_HEADERS 2>/dev/null || true)"
[ -d "$qtinc/QtCore" ] || qtinc=/usr/include/x86_64-linux-gnu/qt6
modules=(QtGui QtWidgets QtPrintSupport)

# Every header name of the refused modules, one a line.
names="$(mktemp)"
trap 'rm -f "$names"' EXIT
for m in "${modules[@]}"; do
  if [ ! -d "$qtinc/$m" ]; then
    echo "check-layers: Qt's include folder $qtinc/$m is missing" >&2
    exit 2
  fi
  echo "$m"
  find "$qtinc/$m" -maxdepth 1 -type f -printf '%f\n'
done >"$names"

# The core's files, relative to the repository, and the headers they include.
src="$(pwd)/"
declare -A seen=()
queue=()
add() {
  local f="${1#"$src"}"
  # Only our own sources: the build folder's generated files are left out.
  [[ "$f" == src/* ]] || return 0
  if [ -f "$f" ] && [ -z "${seen[$f]:-}" ]; then
    seen[$f]=1
    queue+=("$f")
  fi
}
while IFS= read -r f; do [ -n "$f" ] && add "$f"; done <"$list"
if [ -d src/core ]; then
  while IFS= read -r f; do add "$f"; done < <(find src/core -type f \( -name '*.h' -o -name '*.cpp' \))
fi
i=0
while [ $i -lt ${#queue[@]} ]; do
  f="${queue[$i]}"
  i=$((i + 1))
  while IFS= read -r inc; do
    add "src/$inc"
    add "${f%/*}/$inc"
  done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$f")
done

# One line for every refused include: file:line: the include.
awk -v modules="${modules[*]}" '
  FNR == NR { refused[$0] = 1; next }
  /^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]/ {
    name = $0
    sub(/^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]/, "", name)
    sub(/[>"].*$/, "", name)
    module = name
    sub(/\/.*$/, "", module)
    if (name in refused || (index(name, "/") && (" " modules " ") ~ (" " module " "))) {
      printf "%s:%d: %s\n", FILENAME, FNR, $0
      bad = 1
    }
  }
  END { exit bad }
' "$names" "${queue[@]}" && status=0 || status=1
if [ $status -ne 0 ]; then
  echo "check-layers: the core links Qt Core only; move the code above into brivex_platform" >&2
  exit 1
fi
echo "check-layers: ${#queue[@]} files of the core include nothing of Qt Gui, Widgets or Print Support"
