#!/usr/bin/env bash
# What must not end Nocteva.dll: the system's requests to start a screen saver
# or to switch the monitor off (swallowed, answered 0), other keys, mouse
# clicks and movement. After each, one after another on one run, the program
# is still there and still drawing.
# Usage: renderer_keeps_running_test.sh NOCTEVA_DLL WINDOW_PROBE_EXE
set -uo pipefail
source "$(dirname "$0")/lib.sh"
RENDERER=$1
PROBE=$2

WM_SYSCOMMAND=0x112
SC_SCREENSAVE=0xF140
SC_MONITORPOWER=0xF170

# name | how
cases=(
  "WM_SYSCOMMAND SC_SCREENSAVE|send $WM_SYSCOMMAND $SC_SCREENSAVE 0"
  "WM_SYSCOMMAND SC_MONITORPOWER (off)|send $WM_SYSCOMMAND $SC_MONITORPOWER 2"
  "the A key|key a"
  "the space bar|key space"
  "a left click in the window|click"
  "mouse movement over the window|move"
)

e2e_begin
if ! start_renderer "$RENDERER"; then
  fail "the renderer opens its window"
  e2e_finish
fi
sleep 0.5
wait_foreground "$RENDERER_TITLE" || fail "the renderer's window is in the foreground"
info=$(renderer_info)
cx=$(($(kv client_left "$info") + $(kv client_width "$info") / 2))
cy=$(($(kv client_top "$info") + $(kv client_height "$info") / 2))
shots="$WINE_ENV_TMP/shots"
mkdir -p "$shots"

n=0
for row in "${cases[@]}"; do
  IFS='|' read -r name how <<<"$row"
  read -r kind a1 a2 a3 <<<"$how"
  n=$((n + 1))
  case "$kind" in
    send)
      reply=$(probe send "$RENDERER_TITLE" "$a1" "$a2" "$a3")
      expect_eq "$name: delivered" 1 "$(kv ok "$reply")"
      expect_eq "$name: answered 0" 0 "$(kv result "$reply")"
      ;;
    key) x_hold_key "$RENDERER_XID" "$a1" || fail "$name: xdotool could focus the window" ;;
    click) x_click "$cx" "$cy" ;;
    move) xdotool mousemove --sync $((cx - 200)) $((cy - 100)) mousemove --sync "$cx" "$cy" ;;
  esac
  sleep 0.7
  if ! wine_alive "$RENDERER_PID"; then
    wine_wait "$RENDERER_PID" 0
    fail "$name: the program keeps running" "it ended with exit code $WINE_EXIT_CODE"
    e2e_finish
  fi
  pass "$name: the program keeps running"
  expect_eq "$name: the window is still there" 1 "$(kv found "$(renderer_info)")"
  geom=$(client_geometry)
  x_screenshot "$shots/$n-a.png"
  sleep 0.3
  x_screenshot "$shots/$n-b.png"
  expect_ge "$name: it is still drawing (screenshots 0.3 s apart differ)" 100 \
    "$(img_diff_count "$shots/$n-a.png" "$shots/$n-b.png" "$geom")"
done

wine_stop "$RENDERER_PID"
e2e_finish
