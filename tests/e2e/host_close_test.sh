#!/usr/bin/env bash
# Any request to unload the hidden run form ends the host as the watch
# would: a close message sent or posted to "Velmora_Main", and the end of
# the Windows session. The renderer is left running alone, as it would be;
# the script closes it afterwards.
# Usage: host_close_test.sh NOCTEVA_SCR NOCTEVA_DLL WINDOW_PROBE_EXE
set -uo pipefail
source "$(dirname "$0")/lib.sh"
HOST=$1
RENDERER=$2
PROBE=$3

WM_CLOSE=0x10
WM_QUERYENDSESSION=0x11
WM_ENDSESSION=0x16

# name | probe command | message | wParam
cases=(
  "WM_CLOSE sent|send|$WM_CLOSE|0"
  "WM_CLOSE posted|post|$WM_CLOSE|0"
  "WM_QUERYENDSESSION sent|send|$WM_QUERYENDSESSION|0"
  "WM_ENDSESSION (ending) sent|send|$WM_ENDSESSION|1"
)

e2e_begin
for row in "${cases[@]}"; do
  IFS='|' read -r name how message wparam <<<"$row"
  if ! host_markers_absent; then
    fail "$name: no marker window is left from before"
    continue
  fi
  dir=$(host_folder "$HOST" "$RENDERER")
  start_host "$dir" /s
  if ! x_wait_window "$RENDERER_TITLE" 20 >/dev/null ||
     ! probe_wait_found "$RUN_FORM_TITLE" 5 >/dev/null; then
    fail "$name: the run is going on" "$(cat "$HOST_STDERR")"
    wine_stop "$HOST_PID"
    continue
  fi
  # A send returns no answer when the host ends inside it.
  probe "$how" "$RUN_FORM_TITLE" "$message" "$wparam" 0 >/dev/null
  if wine_wait "$HOST_PID" 5; then
    pass "$name: the host ends"
    expect_eq "$name: exit code 0" 0 "$WINE_EXIT_CODE"
  else
    fail "$name: the host ends" "still running"
    wine_stop "$HOST_PID"
  fi
  expect_eq "$name: the renderer goes on alone" 1 "$(kv found "$(renderer_info)")"
  probe send "$RENDERER_TITLE" "$WM_CLOSE" 0 0 >/dev/null
  check "$name: the renderer closes afterwards" probe_wait_gone "$RENDERER_TITLE" 5
done
e2e_finish
