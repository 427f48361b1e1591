#!/usr/bin/env bash
# Whole-process timings seen from outside the program, as the X server sees
# them: an observer (xwatch) starts the program and notes when its main window
# first draws, and what it resident holds once it is idle; or it types keys
# through XTEST and notes when their drawing reached the screen (DAMAGE). Each
# figure comes with its anchor measured the same way in the same run: a bare
# Qt window (bench_bare_window) for the start, a bare QTextEdit holding the
# same text (bench_bare_editor) for the keys.
#
# It runs on the desktop the user has: an X server with a window manager and
# a session bus (for instance the throw-away one of a desktop-session script:
# eval its output first), under LANG=de_DE.UTF-8 unless LANG is given.
#
#   bench/observe.sh start [ROUNDS]        start-up against the bare window
#   bench/observe.sh keys CHARS [ROUNDS]   a typed key with the caret at the end
#                                          of CHARS characters, against the bare
#                                          editor
#   bench/observe.sh undo CHARS [ROUNDS]   an undo after a typed key, caret at
#                                          the end (Ctrl+U in Brivex, Ctrl+Z in
#                                          the bare editor)
#   bench/observe.sh select CHARS [ROUNDS] selecting with the keys in CHARS
#                                          characters, against the bare editor:
#                                          Ctrl+Home then Ctrl+Shift+End, and
#                                          Shift+Left with everything selected
#   bench/observe.sh sort LINES [ROUNDS]   a line sort (F3, its dialog answered
#                                          with Return) right after the lines
#                                          were opened ("Öffnen", the path typed
#                                          into the file dialog) and after they
#                                          were laid out, each the first sort of
#                                          a fresh start; from the answer to the
#                                          end of the drawing
#
# The start-up bench (bench_startup) ends its time inside the program, at the
# end of the main window's first paint; this observer at the X server's
# drawing of that frame, later by the server's own work (and by how busy the
# machine keeps the server). Their memory figures agree.
#
# Text goes in as a user's would, at a pace a busy desktop keeps up with,
# and every observer checks that it arrived whole (read back through the X
# selection) before it measures anything: it types again when keys were lost
# and stops with a message naming what arrived otherwise.
#
# OBSERVE_DATA=DIR starts the program with the data files of DIR (a shop's
# price lists and appointments, bench/make_shop_data.sh): they are copied into
# its program folder before the first start.
#
# OBSERVE_KEEP=DIR keeps the observer's own lines of the start rounds (spawn
# to map, first drawing, quiet, memory) in DIR as "app" and "bare".
#
# The observer is not part of this project: its source is taken from
# XWATCH_SRC (default: ../shared/tools/xwatch.c beside the repository) and
# built into the build folder (BUILD, default build) when it is missing or
# older than its source. Its header says how it measures.
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${BUILD:-$here/build}
[[ $BUILD = /* ]] || BUILD=$here/$BUILD
XWATCH_SRC=${XWATCH_SRC:-$here/../shared/tools/xwatch.c}
export LANG=${LANG_OBSERVED:-de_DE.UTF-8}
export LC_ALL=

die() { echo "observe.sh: $*" >&2; exit 2; }

[ -n "${DISPLAY:-}" ] || die "no DISPLAY: start a desktop first"
[ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] || echo "observe.sh: no session bus known (DBUS_SESSION_BUS_ADDRESS)" >&2

xwatch=$BUILD/xwatch
if [ ! -x "$xwatch" ] || [ "$XWATCH_SRC" -nt "$xwatch" ]; then
  [ -f "$XWATCH_SRC" ] || die "no observer source at $XWATCH_SRC (set XWATCH_SRC)"
  cc -O2 -o "$xwatch" "$XWATCH_SRC" -lxcb -lxcb-damage -lxcb-xtest ||
    die "the observer does not build (libxcb-damage0-dev, libxcb-xtest0-dev)"
fi
brivex=$BUILD/brivex
bare=$BUILD/bench_bare_window
bare_editor=$BUILD/bench_bare_editor

work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
# The program's own folders, filled by a first start, so every timed launch
# is an ordinary start.
export BRIVEX_HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/config/cache
mkdir -p "$BRIVEX_HOME" "$XDG_CONFIG_HOME"
if [ -n "${OBSERVE_DATA:-}" ]; then
  [ -d "$OBSERVE_DATA" ] || die "no data folder $OBSERVE_DATA"
  cp -rp "$OBSERVE_DATA"/. "$BRIVEX_HOME"/
fi

# The median of the numbers on stdin.
median() { sort -g | awk '{ v[NR] = $1 } END { if (NR) print v[int((NR + 1) / 2)]; else print "nan" }'; }
# Field $2 of an xwatch line ("map_ms M first_ms F quiet_ms Q rss_kb R exit E").
field() { awk -v k="$2" '{ for (i = 1; i < NF; ++i) if ($i == k) print $(i + 1) }' "$1"; }

first_start() {
  "$xwatch" launch "Brivex v" 500 10000 -- "$brivex" >/dev/null
}

cmd_start() {
  local rounds=${1:-15}
  [ -x "$brivex" ] && [ -x "$bare" ] || die "build brivex and bench_bare_window first"
  first_start
  : >"$work/app" && : >"$work/bare"
  for ((i = 0; i < rounds; ++i)); do
    # Idle memory is read a second after the first frame, when the start
    # has settled (the splash gone, the planner loaded).
    "$xwatch" launch "Brivex v" 1000 10000 -- "$brivex" >>"$work/app"
    "$xwatch" launch "bench_bare_window" 1000 10000 -- "$bare" >>"$work/bare"
  done
  paste -d' ' <(field "$work/app" first_ms) <(field "$work/bare" first_ms) \
    <(field "$work/app" rss_kb) <(field "$work/bare" rss_kb) >"$work/pairs"
  [ -n "${OBSERVE_KEEP:-}" ] && cp "$work/app" "$work/bare" "$OBSERVE_KEEP/" || true
  local a b own ratio rss_a rss_b rss_ratio
  a=$(cut -d' ' -f1 "$work/pairs" | median)
  b=$(cut -d' ' -f2 "$work/pairs" | median)
  own=$(awk '{ print $1 - $2 - 100 }' "$work/pairs" | median)
  ratio=$(awk '{ print $1 / ($2 + 100) }' "$work/pairs" | median)
  rss_a=$(cut -d' ' -f3 "$work/pairs" | median)
  rss_b=$(cut -d' ' -f4 "$work/pairs" | median)
  rss_ratio=$(awk '{ print $3 / $4 }' "$work/pairs" | median)
  echo "first frame, median of $rounds interleaved launches: brivex $a ms, bare window $b ms"
  echo "own cost (brivex - bare - 100 ms timer), median of the pairs: $own ms (goal at most 15)"
  echo "brivex / (bare + 100 ms), median of the pairs: $ratio"
  echo "idle resident memory: brivex $rss_a kB, bare window $rss_b kB, ratio of the pairs $rss_ratio (goal at most 1.5)"
  echo "exit codes: brivex $(field "$work/app" exit | sort -u | tr '\n' ' ')bare $(field "$work/bare" exit | sort -u | tr '\n' ' ')"
}

# Starts "$@" in the background and waits until a window named $1 is there.
start_window() {
  local title=$1
  shift
  "$@" >/dev/null 2>&1 &
  pids+=($!)
  for ((i = 0; i < 600; ++i)); do
    xdotool search --onlyvisible --name "$title" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  die "no window $title"
}

# Text of CHARS characters in lines of 60 plus a line break, the last line
# shorter; the same for our editor and the bare one.
make_text() {
  awk -v n="$1" 'BEGIN { s = ""; line = "Schilder und Beschriftungen fuer Werbetechnik nach Mass. "; \
    while (length(s) < n) s = s line "\n"; printf "%s", substr(s, 1, n) }' >"$work/text.txt"
}

# What the focused window offers as its selection (X11's primary
# selection), with line breaks as LF, or nothing after 30 s.
read_selection() {
  timeout 30 xclip -o -selection primary 2>/dev/null | tr -d '\r' || true
}

# Puts the text into the focused editor of window $1 the user's way: the
# clipboard, Ctrl+V, then Ctrl+End for the caret at the end; waits until the
# window is quiet again. Checks that all of it arrived: selected with
# Ctrl+Home, Ctrl+Shift+End and read back; pasted once more into an emptied
# editor when it differs.
paste_text() {
  local win try
  win=$(xdotool search --onlyvisible --name "$1" | head -1)
  for ((try = 1; try <= 3; ++try)); do
    xdotool windowactivate --sync "$win" >/dev/null 2>&1 || true
    # The clipboard's owner stays in the foreground, so it can be ended after
    # the paste and holds on to none of our output.
    xclip -quiet -selection clipboard -i "$work/text.txt" >/dev/null 2>&1 &
    local owner=$!
    sleep 0.3
    xdotool key --clearmodifiers ctrl+v
    XWATCH_IGNORE_SMALL=1 XWATCH_PRE_QUIET=1000 "$xwatch" keys "$1" 1 0 300 C-End >/dev/null
    kill "$owner" 2>/dev/null || true
    wait "$owner" 2>/dev/null || true
    XWATCH_IGNORE_SMALL=1 XWATCH_PRE_QUIET=300 "$xwatch" keys "$1" 2 0 300 C-Home C-S-End >/dev/null
    read_selection >"$work/arrived.txt"
    XWATCH_IGNORE_SMALL=1 XWATCH_PRE_QUIET=300 "$xwatch" keys "$1" 1 0 300 C-End >/dev/null
    cmp -s "$work/arrived.txt" <(tr -d '\r' <"$work/text.txt") && return 0
    echo "observe.sh: $1 holds $(wc -c <"$work/arrived.txt") of the $(wc -c <"$work/text.txt") bytes pasted (try $try)" >&2
    # emptied for the next try: everything selected, then deleted
    XWATCH_IGNORE_SMALL=1 XWATCH_PRE_QUIET=300 "$xwatch" keys "$1" 2 0 300 C-Home C-S-End >/dev/null
    xdotool key --clearmodifiers Delete
  done
  die "the text did not arrive in $1 whole after three pastes"
}

# Types $1 into the focused text field at a pace a busy desktop takes (a
# key every 15 ms) and checks what arrived: the field's text, selected with
# Ctrl+A, is read back through the X selection. Emptied and typed again
# when keys were lost; stops with a message naming what the field held after
# the third try.
type_checked() {
  local want=$1 got= try
  for ((try = 1; try <= 3; ++try)); do
    xdotool key --clearmodifiers ctrl+a BackSpace
    xdotool type --clearmodifiers --delay 15 -- "$want"
    sleep 0.3
    xdotool key --clearmodifiers ctrl+a
    sleep 0.2
    got=$(read_selection)
    [ "$got" = "$want" ] && return 0
    echo "observe.sh: the field took \"$got\" for \"$want\" (try $try)" >&2
  done
  die "the field holds \"$got\" instead of \"$want\" after three tries"
}

# The 90th percentile of the numbers on stdin.
p90() { sort -g | awk '{ v[NR] = $1 } END { if (NR) print v[int((NR * 9 + 9) / 10)]; else print "nan" }'; }

# The typing or undo rounds against window $1; prints the median, 90th
# percentile and worst of "settled", and how many took longer than a frame
# (16 ms).
rounds_of() {
  local title=$1 rounds=$2 label=$3
  shift 3
  XWATCH_IGNORE_SMALL=1 "$xwatch" keys "$title" "$rounds" 50 100 "$@" >"$work/keys.$label"
  local med p worst over
  med=$(awk '{ print $6 }' "$work/keys.$label" | median)
  p=$(awk '{ print $6 }' "$work/keys.$label" | p90)
  worst=$(awk '{ print $6 }' "$work/keys.$label" | sort -g | tail -1)
  over=$(awk '$6 > 16 { ++n } END { print n + 0 }' "$work/keys.$label")
  echo "$label: key to the end of its drawing, median $med ms, p90 $p ms, worst $worst ms, $over of $rounds over 16 ms"
}

stop_windows() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  for p in "${pids[@]}"; do wait "$p" 2>/dev/null || true; done
  pids=()
}

cmd_keys() {
  local chars=$1 rounds=${2:-40}
  [ -x "$bare_editor" ] || die "build bench_bare_editor first"
  make_text "$chars"
  first_start
  start_window "Brivex v" "$brivex"
  paste_text "Brivex v"
  rounds_of "Brivex v" "$rounds" brivex x
  stop_windows
  start_window "bench_bare_editor" "$bare_editor"
  paste_text "bench_bare_editor"
  rounds_of "bench_bare_editor" "$rounds" bare x
  stop_windows
  echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
}

# Undo rounds against window $1 with undo key $2: each round types a key and
# takes it back, and the undo of the pair is timed on the odd rounds; prints
# the median and worst under the label $4.
undo_rounds() {
  local title=$1 undo=$2 rounds=$3 label=$4
  XWATCH_IGNORE_SMALL=1 "$xwatch" keys "$title" $((2 * rounds)) 50 100 x "$undo" >"$work/keys.$label"
  awk 'NR % 2 == 0' "$work/keys.$label" >"$work/keys.$label.only"
  echo "$label: median $(awk '{ print $6 }' "$work/keys.$label.only" | median) ms, worst $(awk '{ print $6 }' "$work/keys.$label.only" | sort -g | tail -1) ms ($rounds rounds)"
}

# Selecting rounds against window $1: Ctrl+Home then Ctrl+Shift+End (both
# keys in one round, to the end of the drawing they cause), then Shift+Left
# with everything selected, in turns; prints the medians and worsts under the
# label $3.
select_rounds() {
  local title=$1 rounds=$2 label=$3
  XWATCH_IGNORE_SMALL=1 "$xwatch" keys "$title" $((2 * rounds)) 50 300 C-Home+C-S-End S-Left \
    >"$work/keys.$label"
  awk 'NR % 2 == 1 { print $6 }' "$work/keys.$label" >"$work/keys.$label.all"
  awk 'NR % 2 == 0 { print $6 }' "$work/keys.$label" >"$work/keys.$label.left"
  echo "$label: Ctrl+Home, Ctrl+Shift+End median $(median <"$work/keys.$label.all") ms, worst $(sort -g "$work/keys.$label.all" | tail -1) ms; Shift+Left median $(median <"$work/keys.$label.left") ms, worst $(sort -g "$work/keys.$label.left" | tail -1) ms ($rounds rounds)"
}

cmd_select() {
  local chars=$1 rounds=${2:-20}
  [ -x "$bare_editor" ] || die "build bench_bare_editor first"
  make_text "$chars"
  first_start
  start_window "Brivex v" "$brivex"
  paste_text "Brivex v"
  select_rounds "Brivex v" "$rounds" brivex
  stop_windows
  start_window "bench_bare_editor" "$bare_editor"
  paste_text "bench_bare_editor"
  select_rounds "bench_bare_editor" "$rounds" bare
  stop_windows
  local a b
  for k in all left; do
    a=$(median <"$work/keys.brivex.$k")
    b=$(median <"$work/keys.bare.$k")
    echo "brivex / bare editor, $([ $k = all ] && echo "Ctrl+Home, Ctrl+Shift+End" || echo "Shift+Left"): $(awk -v a="$a" -v b="$b" 'BEGIN { printf "%.2f", a / b }') (goal at most 1.3)"
  done
  echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
}

cmd_undo() {
  local chars=$1 rounds=${2:-20}
  make_text "$chars"
  first_start
  start_window "Brivex v" "$brivex"
  paste_text "Brivex v"
  undo_rounds "Brivex v" C-u "$rounds" undo
  if [ -x "$bare_editor" ]; then
    stop_windows
    start_window "bench_bare_editor" "$bare_editor"
    paste_text "bench_bare_editor"
    undo_rounds "bench_bare_editor" C-z "$rounds" "bare undo"
  fi
  stop_windows
}

# Opens $2 in window $1 the user's way: "Öffnen" (Ctrl+O), the path typed
# into the file dialog, Return, and Return on the notice a long text brings;
# waits until both have gone.
open_file() {
  local win
  win=$(xdotool search --onlyvisible --name "$1" | head -1)
  # The window takes keys once its start is over and it has the focus.
  for ((i = 0; i < 100; ++i)); do
    xdotool windowactivate --sync "$win" >/dev/null 2>&1 || true
    [ "$(xdotool getactivewindow 2>/dev/null)" = "$win" ] && break
    sleep 0.1
  done
  sleep 0.5
  local dialog=
  for ((i = 0; i < 100; ++i)); do
    [ -n "$dialog" ] && break
    ((i % 20 == 0)) && xdotool key --clearmodifiers ctrl+o
    sleep 0.1
    dialog=$(xdotool search --onlyvisible --name 'ffnen$' 2>/dev/null | head -1 || true)
  done
  [ -n "$dialog" ] || die "no file dialog"
  sleep 0.3
  type_checked "$2"
  sleep 0.3
  # Return takes the completion the name field offers, if it shows one,
  # and opens the file; once more while the dialog is still there.
  local closed=
  for ((i = 0; i < 600; ++i)); do
    ((i % 20 == 0)) && xdotool key Return
    sleep 0.05
    xwininfo -id "$dialog" 2>/dev/null | grep -q IsViewable || { closed=1; break; }
  done
  [ -n "$closed" ] || die "the file dialog did not close"
  # A long text is opened with a notice about its size: answered with Return.
  local notice=
  for ((i = 0; i < 100; ++i)); do
    notice=$(xdotool search --onlyvisible --name '^HINWEIS$' 2>/dev/null | head -1 || true)
    [ -n "$notice" ] && break
    sleep 0.05
  done
  [ -n "$notice" ] || return 0
  for ((i = 0; i < 600; ++i)); do
    ((i % 20 == 0)) && xdotool key Return
    sleep 0.05
    xwininfo -id "$notice" 2>/dev/null | grep -q IsViewable || return 0
  done
  die "the notice after the open did not close"
}

# "Sortieren" (F3) in window "Brivex v", its dialog answered with Return;
# prints the ms from the answer to the end of the drawing it caused. The
# closing dialog uncovers the window at once and the sorted text comes at
# the end of the sort, so the drawing counts as over only after 1.5 s
# without any: the figure includes the scroll bar's last move, once the
# sorted text is laid out to its end in the background.
sort_round() {
  xdotool key F3
  for ((i = 0; i < 100; ++i)); do
    xdotool search --onlyvisible --name '^Sortieren$' >/dev/null 2>&1 && break
    sleep 0.1
  done
  XWATCH_IGNORE_SMALL=1 XWATCH_TIMEOUT=60000 "$xwatch" keys "Brivex v" 1 0 1500 Return |
    awk '{ print $6 }'
}

cmd_sort() {
  local lines=$1 rounds=${2:-3}
  awk -v n="$lines" 'BEGIN { srand(7); for (i = 0; i < n; ++i) printf "Zeile %08d\n", int(rand() * 1e8) }' \
    >"$work/text.txt"
  first_start
  : >"$work/sort.open" && : >"$work/sort.laid"
  # Each sort is the first of a program just started: right after the open,
  # and after the whole text was laid out (the caret sent to its end, the
  # window quiet again), in turns.
  for ((r = 0; r < rounds; ++r)); do
    start_window "Brivex v" "$brivex"
    open_file "Brivex v" "$work/text.txt"
    sort_round >>"$work/sort.open"
    stop_windows
    start_window "Brivex v" "$brivex"
    open_file "Brivex v" "$work/text.txt"
    XWATCH_IGNORE_SMALL=1 XWATCH_PRE_QUIET=1000 "$xwatch" keys "Brivex v" 1 0 300 C-End >/dev/null
    XWATCH_PRE_QUIET=1000 "$xwatch" keys "Brivex v" 1 0 300 C-Home >/dev/null
    sort_round >>"$work/sort.laid"
    stop_windows
  done
  local open laid
  open=$(median <"$work/sort.open")
  laid=$(median <"$work/sort.laid")
  echo "sort of $lines lines right after the open: median $open ms ($(tr '\n' ' ' <"$work/sort.open")) to the end of its drawing"
  echo "sort of $lines lines laid out: median $laid ms ($(tr '\n' ' ' <"$work/sort.laid"))"
  echo "right after the open / laid out: $(awk -v a="$open" -v b="$laid" 'BEGIN { printf "%.2f", a / b }') (goal at most 1.2)"
}

case "${1:-}" in
start) shift; cmd_start "$@" ;;
keys) shift; cmd_keys "$@" ;;
undo) shift; cmd_undo "$@" ;;
select) shift; cmd_select "$@" ;;
sort) shift; cmd_sort "$@" ;;
*) sed -n '2,/^set -euo/p' "$0" | sed '$d'; exit 2 ;;
esac
