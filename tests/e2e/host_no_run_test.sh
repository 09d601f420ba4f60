#!/usr/bin/env bash
# Argument texts that start nothing: /a, a lone "x" and a lone "s" (whose
# second character, the mode letter, is missing). With the renderer and the
# settings in place, the host ends at once with no window and no renderer:
# while it runs, neither a run form nor a message box is there, and no
# renderer is left after it.
# Usage: host_no_run_test.sh NOCTEVA_SCR NOCTEVA_DLL WINDOW_PROBE_EXE
set -uo pipefail
source "$(dirname "$0")/lib.sh"
HOST=$1
RENDERER=$2
PROBE=$3

cases=("/a" "x" "s")

# What the host shows that it should not: its run form, a message box.
windows_shown() {
  [ "$(kv found "$(probe find "$RUN_FORM_TITLE")")" = 1 ] && echo "the run form"
  [ "$(kv found "$(probe msgbox Nocteva)")" = 1 ] && echo "a message box"
  return 0
}

e2e_begin
for args in "${cases[@]}"; do
  if ! host_markers_absent; then
    fail "$args: no marker window is left from before"
    continue
  fi
  dir=$(host_folder "$HOST" "$RENDERER")
  start_host "$dir" "$args"
  if watch_while_running "$HOST_PID" 10 windows_shown; then
    pass "$args: the host ends by itself"
    expect_eq "$args: exit code 0" 0 "$WINE_EXIT_CODE"
  else
    fail "$args: the host ends by itself" "still running after 10 s"
    wine_stop "$HOST_PID"
  fi
  expect_eq "$args: while it ran it showed no run form and no message box" "" \
    "$SEEN_WHILE_RUNNING"
  # A renderer once started outlives the host; one found is closed, so that
  # it does not stand in the way of the next case.
  renderers=$(renderer_processes)
  expect_eq "$args: no renderer was started" 0 "$renderers"
  [ "$renderers" = 0 ] || probe send "$RENDERER_TITLE" 0x10 0 0 >/dev/null
done
e2e_finish
