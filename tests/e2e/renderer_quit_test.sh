#!/usr/bin/env bash
# The ways Nocteva.dll ends: each one, from a fresh start, must end the
# program with exit code 0 and take its window away. The five seconds only
# bound the wait: a program that ignores the request never ends.
# Usage: renderer_quit_test.sh NOCTEVA_DLL WINDOW_PROBE_EXE
set -uo pipefail
source "$(dirname "$0")/lib.sh"
RENDERER=$1
PROBE=$2

WM_CLOSE=0x10
WM_QUIT=0x12
WM_SYSCOMMAND=0x112
SC_CLOSE=0xF060

# name | how
cases=(
  "a real Escape key press, held about 100 ms|hold Escape"
  "a quick Escape tap, released a few milliseconds after the press|tap Escape"
  "Alt+F4 (default processing turns it into a close request)|hold alt+F4"
  "WM_CLOSE sent to the window|send $WM_CLOSE"
  "WM_QUIT posted to the window's queue|post $WM_QUIT"
  "WM_SYSCOMMAND SC_CLOSE (system commands other than the two swallowed get default processing)|send $WM_SYSCOMMAND $SC_CLOSE"
)

e2e_begin
for row in "${cases[@]}"; do
  IFS='|' read -r name how <<<"$row"
  read -r kind arg wparam <<<"$how"
  if ! start_renderer "$RENDERER"; then
    fail "$name: the renderer opens its window"
    continue
  fi
  # Let the first frames through and make sure keys go to the renderer.
  sleep 0.5
  if ! wait_foreground "$RENDERER_TITLE"; then
    fail "$name: the renderer's window is in the foreground"
    wine_stop "$RENDERER_PID"
    continue
  fi
  case "$kind" in
    hold)
      x_hold_key "$RENDERER_XID" "$arg" || fail "$name: xdotool could focus the window"
      ;;
    tap)
      x_press_key "$RENDERER_XID" "$arg" || fail "$name: xdotool could focus the window"
      ;;
    send | post)
      reply=$(probe "$kind" "$RENDERER_TITLE" "$arg" "${wparam:-0}" 0)
      expect_eq "$name: $kind succeeds" 1 "$(kv ok "$reply")"
      ;;
  esac
  if wine_wait "$RENDERER_PID" 5; then
    pass "$name: the program ends"
    expect_eq "$name: exit code 0" 0 "$WINE_EXIT_CODE"
    expect_eq "$name: FindWindowA no longer finds NoctevaVC" 0 \
      "$(kv found "$(renderer_info)")"
    check "$name: no visible X window titled NoctevaVC" x_window_gone "$RENDERER_TITLE" 1
  else
    fail "$name: the program ends" "still running after 5 s"
    wine_stop "$RENDERER_PID"
  fi
done
e2e_finish
