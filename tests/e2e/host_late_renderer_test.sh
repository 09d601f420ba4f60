#!/usr/bin/env bash
# A renderer that takes 2 s to open its window (late_renderer.exe, copied
# beside Nocteva.scr as Nocteva.dll): the run goes on while the renderer
# starts, and ends only after its window has appeared and gone.
# Usage: host_late_renderer_test.sh NOCTEVA_SCR LATE_RENDERER_EXE WINDOW_PROBE_EXE
set -uo pipefail
source "$(dirname "$0")/lib.sh"
HOST=$1
LATE=$2
PROBE=$3

WM_CLOSE=0x10

e2e_begin
dir=$(host_folder "$HOST" "$LATE")
start_host "$dir" /s
started=$(date +%s%N)
if probe_wait_found "$RUN_FORM_TITLE" 10 >/dev/null; then
  pass "the run form is loaded"
else
  fail "the run form is loaded" "$(cat "$HOST_STDERR")"
fi
if x_wait_window "$RENDERER_TITLE" 20 >/dev/null; then
  waited=$((($(date +%s%N) - started) / 1000000))
  pass "the late renderer's window appears"
  expect_ge "it appeared at least 2 s after the start (ms)" 2000 "$waited"
  check "the host was still running when it appeared" wine_alive "$HOST_PID"
  # Three watch intervals with the window there: the run goes on.
  sleep 1.5
  check "the host runs on while the window is there" wine_alive "$HOST_PID"
  probe send "$RENDERER_TITLE" "$WM_CLOSE" 0 0 >/dev/null
  check "the window goes" probe_wait_gone "$RENDERER_TITLE" 5
  if wine_wait "$HOST_PID" 5; then
    pass "the host ends once the window has gone"
    expect_eq "exit code 0" 0 "$WINE_EXIT_CODE"
  else
    fail "the host ends once the window has gone" "still running"
    wine_stop "$HOST_PID"
  fi
else
  fail "the late renderer's window appears"
  wine_stop "$HOST_PID"
fi
e2e_finish
