#!/usr/bin/env bash
# How the host starts the renderer: by its path in the host's own folder,
# with no arguments. A stand-in renderer (recording_renderer.exe, copied
# beside Nocteva.scr as Nocteva.dll, in a folder whose path has a blank)
# records its command line and its own path; the command line is exactly
# that path in quotes, with nothing after it, for /s and for the empty
# argument text alike.
# Usage: host_renderer_command_line_test.sh NOCTEVA_SCR RECORDING_RENDERER_EXE WINDOW_PROBE_EXE
set -uo pipefail
source "$(dirname "$0")/lib.sh"
HOST=$1
RECORDING=$2
PROBE=$3

WM_CLOSE=0x10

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
  dir=$(host_folder "$HOST" "$RECORDING")
  record="$dir/command_line.txt"
  # shellcheck disable=SC2086  # args is empty or one word
  start_host "$dir" $args
  if ! x_wait_window "$RENDERER_TITLE" 20 >/dev/null; then
    fail "$name: the stand-in renderer's window appears" "$(cat "$HOST_STDERR")"
    wine_stop "$HOST_PID"
    continue
  fi
  pass "$name: the stand-in renderer's window appears"
  text=$(cat "$record" 2>/dev/null)
  module=$(kv module "$text")
  case "$module" in
    *"\\$(basename "$dir")\\Nocteva.dll")
      pass "$name: the renderer started is Nocteva.dll in the host's folder" ;;
    *)
      fail "$name: the renderer started is Nocteva.dll in the host's folder" \
        "its path: '$module'" ;;
  esac
  expect_eq "$name: its command line is its path in quotes and nothing else" \
    "\"$module\"" "$(kv command_line "$text")"

  probe send "$RENDERER_TITLE" "$WM_CLOSE" 0 0 >/dev/null
  check "$name: the stand-in renderer closes" probe_wait_gone "$RENDERER_TITLE" 5
  if wine_wait "$HOST_PID" 3; then
    pass "$name: the host ends after it"
  else
    fail "$name: the host ends after it" "still running"
    wine_stop "$HOST_PID"
  fi
done
e2e_finish
