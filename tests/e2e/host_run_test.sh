#!/usr/bin/env bash
# A screensaver run of Nocteva.scr with the real renderer beside it: the
# renderer's window and the hidden run form "Velmora_Main" appear, and a
# real Escape in the renderer ends the renderer and then the host within
# about a second. /s and the empty argument text both start a run.
# Usage: host_run_test.sh NOCTEVA_SCR NOCTEVA_DLL WINDOW_PROBE_EXE
set -uo pipefail
source "$(dirname "$0")/lib.sh"
HOST=$1
RENDERER=$2
PROBE=$3

WS_VISIBLE=0x10000000
WS_CAPTION=0x00C00000
WS_BORDER=0x00800000
WS_EX_TOOLWINDOW=0x00000080
WS_EX_APPWINDOW=0x00040000

# name | arguments
cases=(
  "/s|/s"
  "empty argument text|"
)

e2e_begin
for row in "${cases[@]}"; do
  IFS='|' read -r name args <<<"$row"
  if ! host_markers_absent; then
    fail "$name: no marker window is left from before"
    continue
  fi
  dir=$(host_folder "$HOST" "$RENDERER")
  # shellcheck disable=SC2086  # args is empty or one word
  start_host "$dir" $args
  if ! RENDERER_XID=$(x_wait_window "$RENDERER_TITLE" 20); then
    fail "$name: the renderer's window NoctevaVC appears" "$(cat "$HOST_STDERR")"
    wine_stop "$HOST_PID"
    continue
  fi
  pass "$name: the renderer's window NoctevaVC appears"

  if info=$(probe_wait_found "$RUN_FORM_TITLE" 5); then
    pass "$name: FindWindowA finds Velmora_Main"
    expect_eq "$name: Velmora_Main is hidden" 0 "$(kv visible "$info")"
    expect_eq "$name: Velmora_Main is top-level" 1 "$(kv toplevel "$info")"
    style=$(kv style "$info")
    exstyle=$(kv exstyle "$info")
    expect_eq "$name: Velmora_Main has no caption or border" 0 \
      "$((style & (WS_CAPTION | WS_BORDER | WS_VISIBLE)))"
    expect_eq "$name: Velmora_Main is a tool window, kept out of the task bar" \
      "$((WS_EX_TOOLWINDOW))" "$((exstyle & (WS_EX_TOOLWINDOW | WS_EX_APPWINDOW)))"
  else
    fail "$name: FindWindowA finds Velmora_Main"
  fi
  expect_eq "$name: one renderer process runs" 1 "$(renderer_processes)"
  if wine_wait "$HOST_PID" 1; then
    fail "$name: the host runs on beside the renderer" "it ended ($WINE_EXIT_CODE)"
    continue
  fi
  pass "$name: the host runs on beside the renderer"

  if ! wait_foreground "$RENDERER_TITLE"; then
    fail "$name: the renderer's window is in the foreground"
    abandon_run
    continue
  fi
  x_hold_key "$RENDERER_XID" Escape || fail "$name: xdotool could focus the renderer"
  check "$name: Escape takes the renderer's window away" x_window_gone "$RENDERER_TITLE" 1
  expect_host_ends_after_escape "$name"
  check "$name: no renderer process is left" wait_no_renderer
done
e2e_finish
