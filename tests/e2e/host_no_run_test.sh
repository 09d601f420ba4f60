#!/usr/bin/env bash
# Argument texts that start nothing: /a, a lone "x" and a lone "s" (whose
# second character, the mode letter, is missing). With the renderer and the
# settings in place, the host ends at once with no window and no renderer.
# Usage: host_no_run_test.sh NOCTEVA_SCR NOCTEVA_DLL WINDOW_PROBE_EXE
set -uo pipefail
source "$(dirname "$0")/lib.sh"
HOST=$1
RENDERER=$2
PROBE=$3

cases=("/a" "x" "s")

e2e_begin
for args in "${cases[@]}"; do
  dir=$(host_folder "$HOST" "$RENDERER")
  start_host "$dir" "$args"
  if wine_wait "$HOST_PID" 10; then
    pass "$args: the host ends by itself"
    expect_eq "$args: exit code 0" 0 "$WINE_EXIT_CODE"
  else
    fail "$args: the host ends by itself" "still running after 10 s"
    wine_stop "$HOST_PID"
  fi
  # The renderer would have been started before the host ended.
  expect_eq "$args: no renderer was started" 0 "$(renderer_processes)"
  expect_eq "$args: no run form exists" 0 "$(kv found "$(probe find "$RUN_FORM_TITLE")")"
  expect_eq "$args: no message box exists" 0 "$(kv found "$(probe msgbox Nocteva)")"
done
e2e_finish
