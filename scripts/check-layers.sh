#!/usr/bin/env bash
# Keeps the walls between the three libraries (core < platform < windows):
# - no file of the core includes a header of Qt Gui, Qt Widgets or Qt Print
#   Support: neither by module path (<QtWidgets/QWidget>, <QtGui>) nor by the
#   bare class name (<QWidget>, <QColor>, <QPrinter>, <qwidget.h>); the bare
#   names are taken from the installed Qt's own include folders;
# - no file of the core includes a header of ours from outside src/core/;
# - no file of the platform includes a header of the windows (a header of ours
#   from outside src/core/ and src/platform/).
#
# The core's files: everything under src/core/, the sources CMake lists for
# brivex_core (written by the configure step to <build>/brivex_core_sources.txt)
# and the headers of our own that those files include, followed through. The
# platform's: everything under src/platform/ and the sources CMake lists for
# brivex_platform (<build>/brivex_platform_sources.txt).
#   scripts/check-layers.sh [build folder]   (default ./build)
# Exit status 0 when every wall holds, 1 when an include is refused, 2 when
# the build folder is not configured.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
list="$build/brivex_core_sources.txt"
platform_list="$build/brivex_platform_sources.txt"
for l in "$list" "$platform_list"; do
  if [ ! -f "$l" ]; then
    echo "check-layers: $l is missing (configure the build folder first)" >&2
    exit 2
  fi
done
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

# The files of a layer: the sources CMake lists for its library (list) and
# every file under its folder, relative to the repository, each once; only
# our own sources (the build folder's generated files are left out).
src="$(pwd)/"
layer_files() {
  local list="$1" folder="$2" f
  {
    cat "$list"
    [ ! -d "$folder" ] || find "$folder" -type f \( -name '*.h' -o -name '*.cpp' \)
  } | while IFS= read -r f; do
    f="${f#"$src"}"
    [[ "$f" == src/* ]] && [ -f "$f" ] && echo "$f"
  done | sort -u
}

# The core's files and the headers they include.
declare -A seen=()
queue=()
add() {
  local f="$1"
  [[ "$f" == src/* ]] || return 0
  if [ -f "$f" ] && [ -z "${seen[$f]:-}" ]; then
    seen[$f]=1
    queue+=("$f")
  fi
}
while IFS= read -r f; do add "$f"; done < <(layer_files "$list" src/core)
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

# Every include of ours in files of a layer that names a file above it:
# refused <layer folders> <files...>; prints file:line: the include.
refused() {
  local allowed="$1" f n line inc target a ok bad=0
  shift
  for f in "$@"; do
    while IFS=: read -r n line; do
      inc="${line#*\"}"
      inc="${inc%%\"*}"
      target=""
      if [ -f "src/$inc" ]; then
        target="src/$inc"
      elif [ -f "${f%/*}/$inc" ]; then
        target="$(realpath --relative-to=. "${f%/*}/$inc")"
      fi
      [[ "$target" == src/* ]] || continue
      ok=0
      for a in $allowed; do [[ "$target" == "$a"/* ]] && ok=1; done
      if [ $ok -eq 0 ]; then
        echo "$f:$n: $line"
        bad=1
      fi
    done < <(grep -n '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$f" || true)
  done
  return $bad
}

core_files=()
for f in "${queue[@]}"; do [[ "$f" == src/core/* ]] && core_files+=("$f"); done
if ! refused "src/core" "${core_files[@]}"; then
  echo "check-layers: the core includes no header of the platform or the windows" >&2
  exit 1
fi

mapfile -t platform_files < <(layer_files "$platform_list" src/platform)
if ! refused "src/core src/platform" "${platform_files[@]}"; then
  echo "check-layers: the platform includes no header of the windows; move the code above into brivex_ui" >&2
  exit 1
fi
echo "check-layers: ${#queue[@]} files of the core include nothing of Qt Gui, Widgets or Print Support" \
  "nor a header above the core; ${#platform_files[@]} files of the platform include no header of the windows"
