#!/bin/sh
# Checks that the sources follow the root .clang-format; changes nothing.
# Exit status 0 when every file is formatted, 1 otherwise.
set -eu
cd "$(dirname "$0")/.."
files=$(git ls-files -- 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'app/*.cpp' \
  'bench/*.cpp' 'bench/*.h' 'fuzz/*.cpp' 'fuzz/*.h')
[ -n "$files" ] || exit 0
# shellcheck disable=SC2086
clang-format --dry-run -Werror $files
