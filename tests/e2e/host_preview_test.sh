#!/usr/bin/env bash
# The preview: Nocteva.scr started with the handle of a pane (a child window
# of window_probe's test window, as the display settings hold theirs) puts
# its preview form into the pane as a child that covers it, whatever the
# pane's size, and ends when the pane is destroyed, with the window that
# holds it, or within a second or two of the program that holds the pane
# being killed (its windows then go without a word to the host). /p 0 ends
# at once; so does /p with the desktop's own window, which would otherwise
# get a black form over the whole screen that nothing takes away: while the
# host runs, no preview form is there.
#
# Under Wine a child window painted by another process than its top-level
# window's draws into no surface of the screen, so the still is checked
# in-process (tests/win32/host/preview_form_test.cpp), not in a screenshot.
# Usage: host_preview_test.sh NOCTEVA_SCR NOCTEVA_DLL WINDOW_PROBE_EXE
set -uo pipefail
source "$(dirname "$0")/lib.sh"
HOST=$1
RENDERER=$2
PROBE=$3

WM_CLOSE=0x10
WM_APP=0x8000
PANE_HOST="Pane Host"

# name | argument before the handle | pane width | height | how the pane goes
# | seconds the host may take to end after that
cases=(
  "/p HWND|/p |152|112|the pane is destroyed|3"
  "/p:HWND|/p:|152|112|the pane is destroyed|3"
  "/p HWND, a larger pane|/p |300|200|the window holding the pane closes|3"
  "/p HWND, its holder killed|/p |152|112|the program holding the pane is killed|2"
)

# Waits until the pane holds the preview form; prints its child= line.
wait_preview_child() {
  local deadline child
  deadline=$(($(date +%s) + 20))
  while [ "$(date +%s)" -lt "$deadline" ]; do
    child=$(preview_child "$PANE_HOST" "$1")
    if [ -n "$child" ]; then
      printf '%s\n' "$child"
      return 0
    fi
    sleep 0.1
  done
  return 1
}

e2e_begin
for row in "${cases[@]}"; do
  IFS='|' read -r name prefix width height ending seconds <<<"$row"
  if ! probe_window "$PANE_HOST" --pane "$width" "$height" --size 400 300 ||
     [ -z "$PANE_HWND" ]; then
    fail "$name: the probe's pane window opens"
    continue
  fi
  dir=$(host_folder "$HOST" "$RENDERER")
  if [ "$prefix" = "/p " ]; then
    start_host "$dir" /p "$PANE_HWND"
  else
    start_host "$dir" "$prefix$PANE_HWND"
  fi
  if ! child=$(wait_preview_child "$PANE_HWND"); then
    fail "$name: the preview form becomes the pane's child" "$(probe children "$PANE_HOST")"
    wine_stop "$HOST_PID"
    wine_stop "$PROBE_WINDOW_PID"
    continue
  fi
  pass "$name: the preview form becomes the pane's child"
  pane=$(probe children "$PANE_HOST" | grep ' class=ProbePane ')
  expect_eq "$name: the preview form's class" VelmoraForm "$(field class "$child")"
  expect_eq "$name: it is visible" 1 "$(field visible "$child")"
  for edge in left top right bottom; do
    expect_eq "$name: its $edge edge is the pane's" "$(field "$edge" "$pane")" \
      "$(field "$edge" "$child")"
  done
  expect_eq "$name: its width is the pane's, $width" "$width" \
    "$(($(field right "$child") - $(field left "$child")))"
  style=$(field style "$child")
  expect_eq "$name: WS_CHILD is in its style" 1 "$(((style >> 30) & 1))"
  expect_eq "$name: no run form and no renderer" "0 0" \
    "$(kv found "$(probe find "$RUN_FORM_TITLE")") $(renderer_processes)"
  if wine_wait "$HOST_PID" 1; then
    fail "$name: the host stays while the pane is there" "it ended"
    wine_stop "$PROBE_WINDOW_PID"
    continue
  fi
  pass "$name: the host stays while the pane is there"

  case "$ending" in
    "the pane is destroyed")
      probe post "$PANE_HOST" "$WM_APP" 0 0 >/dev/null ;;
    *closes)
      probe post "$PANE_HOST" "$WM_CLOSE" 0 0 >/dev/null ;;
    *killed)
      # SIGKILL of the Wine process: the program gets no say, and Wine
      # takes its windows away afterwards.
      kill -KILL "$PROBE_WINDOW_PID"
      wine_wait "$PROBE_WINDOW_PID" 5 ;;
  esac
  expect_pane_host_ends "$name: the host ends when $ending" "$seconds"
  case $? in
    0) expect_eq "$name: exit code 0" 0 "$WINE_EXIT_CODE" ;;
    2) continue ;;
  esac
  if [ "$ending" = "the pane is destroyed" ]; then
    check "$name: the probe saw its pane go" grep -q '^pane_destroyed=1' "$PROBE_WINDOW_STDOUT"
    probe post "$PANE_HOST" "$WM_CLOSE" 0 0 >/dev/null
  fi
  wine_wait "$PROBE_WINDOW_PID" 5 || wine_stop "$PROBE_WINDOW_PID"
done

# Handles that name no window: the host ends by itself, with no form left.
for args in "/p 0" "/p" "/p 99999999"; do
  dir=$(host_folder "$HOST" "$RENDERER")
  # shellcheck disable=SC2086  # the argument text is words
  start_host "$dir" $args
  if wine_wait "$HOST_PID" 10; then
    pass "$args: the host ends by itself"
  else
    fail "$args: the host ends by itself" "still running"
    wine_stop "$HOST_PID"
  fi
done

# The desktop's own window as the pane.
preview_shown() {
  [ "$(kv found "$(probe find "$PREVIEW_TITLE")")" = 1 ] && echo "the preview form"
  return 0
}
desktop=$(kv desktop "$(probe screen)")
if [ -z "$desktop" ] || [ "$desktop" = 0 ]; then
  fail "the probe gives the desktop window's handle"
else
  start_host "$(host_folder "$HOST" "$RENDERER")" /p "$desktop"
  if watch_while_running "$HOST_PID" 5 preview_shown; then
    pass "/p with the desktop's handle: the host ends by itself"
  else
    fail "/p with the desktop's handle: the host ends by itself" "still running after 5 s"
    wine_stop "$HOST_PID"
  fi
  expect_eq "/p with the desktop's handle: while it ran, no preview form was there" "" \
    "$SEEN_WHILE_RUNNING"
fi
e2e_finish
