#!/usr/bin/env bash
# Runs a test program on a real X server with a window manager, for what only a framed window shows;
# with --no-wm on the bare X server, where no window has a frame.
#   run-under-wm.sh [--no-wm] PROGRAM [ARGS...]
set -euo pipefail
with_wm=1
if [ "${1:-}" = "--no-wm" ]; then with_wm=0; shift; fi
# Xvfb writes its display number once it accepts clients and gives up on a display in use, so tests
# that run at the same time never share one.
number_file=$(mktemp)
xvfb=""
wm=""
trap 'kill $wm $xvfb 2>/dev/null || true; rm -f "$number_file"' EXIT
for n in $(seq 120 180); do
  [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
  Xvfb ":$n" -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$number_file" >/dev/null 2>&1 &
  xvfb=$!
  for _ in $(seq 200); do
    [ -s "$number_file" ] && break
    kill -0 "$xvfb" 2>/dev/null || break
    sleep 0.05
  done
  [ -s "$number_file" ] && break
  kill "$xvfb" 2>/dev/null || true
  xvfb=""
done
[ -n "$xvfb" ] || { echo "run-under-wm: no free display" >&2; exit 1; }
display=":$(head -n1 "$number_file")"
if [ "$with_wm" = 1 ]; then
  DISPLAY="$display" openbox >/dev/null 2>&1 &
  wm=$!
  for _ in $(seq 100); do
    DISPLAY="$display" xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window && break
    sleep 0.05
  done
  sleep 0.5 # openbox announces itself before it has finished starting
fi
DISPLAY="$display" QT_QPA_PLATFORM=xcb "$@"
