#!/usr/bin/env bash
# A set-up error of the renderer after the display mode has really changed
# (the real program with one window call made to fail, setup_error_renderer):
# the "ERROR" message box shows the step's text, and the screen is back at
# 1280x1024, without the renderer's window, by the time it shows and after
# it is dismissed with Enter, as a user does; the program then ends with
# exit code 0. Alone and as Nocteva.dll of "Nocteva.scr /s", on the private
# Xorg that takes the 1024x768 mode, with a white desktop.
# Usage: fullscreen_setup_error_test.sh NOCTEVA_SCR SETUP_ERROR_RENDERER_EXE WINDOW_PROBE_EXE
set -uo pipefail
source "$(dirname "$0")/lib.sh"
HOST=$1
STAND_IN=$2
PROBE=$3

DESKTOP_MODE="DUMMY0 1280x1024+0+0"
WHITE='r == 255 && g == 255 && b == 255'
LOG_NAME=setup_error_renderer.log

# Waits until the whole screen is again as on the screenshot FILE.
wait_screen_as() {
  local shot="$shots/after.png" deadline=$(($(date +%s%N) + 5000000000))
  while :; do
    x_screenshot "$shot"
    [ "$(img_diff_count "$1" "$shot")" = 0 ] && return 0
    [ "$(date +%s%N)" -lt "$deadline" ] || return 1
    sleep 0.1
  done
}

# Ends the case's programs when it cannot go on: the one started, and a
# renderer the host started (no child of this script), by their pids.
abandon_case() {
  local p
  wine_stop "$pid"
  for p in $(renderer_unix_pids); do
    wine_stop "$p"
  done
}

# Waits until the stand-in's log in DIR has the line LINE.
wait_log_line() {
  local deadline=$(($(date +%s%N) + 5000000000))
  until grep -qxF "$2" "$1/$LOG_NAME" 2>/dev/null; do
    [ "$(date +%s%N)" -lt "$deadline" ] || return 1
    sleep 0.05
  done
}

e2e_begin_fullscreen
shots="$WINE_ENV_TMP/shots"
mkdir -p "$shots"
xsetroot -solid white
if ! got=$(x_wait_monitors "$DESKTOP_MODE" 5); then
  fail "X shows one monitor of 1280x1024" "it shows '$got'"
  e2e_finish
fi
x_screenshot "$shots/desktop.png"
expect_eq "before the runs the whole screen is the white desktop" $((1280 * 1024)) \
  "$(img_count "$shots/desktop.png" 1280x1024+0+0 "$WHITE")"

# name | program | failing step (none: the stand-in's own choice) | message
cases=(
  "the renderer alone, CreateWindowExA fails|renderer|CreateWindowExA|Create window failed"
  "the renderer alone, ChoosePixelFormat fails|renderer|ChoosePixelFormat|No suitable pixel format found"
  "the renderer alone, wglMakeCurrent fails|renderer|wglMakeCurrent|Select Contexts failed"
  "Nocteva.scr /s, its renderer's ChoosePixelFormat fails|host||No suitable pixel format found"
)

for row in "${cases[@]}"; do
  IFS='|' read -r name program step message <<<"$row"
  if ! got=$(x_wait_monitors "$DESKTOP_MODE" 5); then
    fail "$name: before the run X shows the monitor at 1280x1024" "it shows '$got'"
    continue
  fi
  if [ "$program" = renderer ]; then
    dir=$(wine_folder "$STAND_IN")
    wine_start "$dir" "$(basename "$STAND_IN")" "$step"
    pid=$WINE_PID
    step_logged=$step
  else
    if ! host_markers_absent; then
      fail "$name: no marker window is left from before"
      continue
    fi
    dir=$(host_folder "$HOST" "$STAND_IN")
    start_host "$dir" /s
    pid=$HOST_PID
    step_logged=ChoosePixelFormat
  fi

  if ! box=$(probe_wait_msgbox ERROR 20); then
    fail "$name: a message box captioned ERROR shows" "$(cat "$dir/$LOG_NAME" 2>/dev/null)"
    abandon_case
    continue
  fi
  pass "$name: a message box captioned ERROR shows"
  expect_eq "$name: it says \"$message\"" "$message" "$(kv text "$box")"
  expect_eq "$name: the display mode was changed to 1024x768 for real first" \
    "display_mode request=1024x768x16 result=0" "$(sed -n 1p "$dir/$LOG_NAME")"
  expect_eq "$name: $step_logged failed in the 1024x768 mode" \
    "failed $step_logged mode=1024x768" "$(sed -n 2p "$dir/$LOG_NAME")"

  # --- while the box is shown ----------------------------------------------------
  if got=$(x_wait_monitors "$DESKTOP_MODE" 5); then
    pass "$name: while the box shows, X shows the monitor back at 1280x1024"
  else
    fail "$name: while the box shows, X shows the monitor back at 1280x1024" "it shows '$got'"
  fi
  expect_eq "$name: while the box shows, Windows reports 1280x1024" "1280x1024+0+0" "$(windows_modes)"
  expect_eq "$name: the mode was reset before the box" "display_mode reset result=0" \
    "$(sed -n 3p "$dir/$LOG_NAME")"
  expect_eq "$name: while the box shows, no window titled NoctevaVC is left" 0 \
    "$(kv found "$(renderer_info)")"

  # --- dismissed with Enter ------------------------------------------------------
  if ! xid=$(x_wait_window ERROR 5); then
    fail "$name: the box has a visible X window"
    abandon_case
    continue
  fi
  x_hold_key "$xid" Return || fail "$name: xdotool could focus the box"
  check "$name: Enter dismisses the box" wait_log_line "$dir" "message_box closed"
  if [ "$program" = renderer ]; then
    if wine_wait "$pid" 5; then
      pass "$name: the program ends after the box"
      expect_eq "$name: its exit code is 0" 0 "$WINE_EXIT_CODE"
    else
      fail "$name: the program ends after the box" "still running"
      wine_stop "$pid"
    fi
  else
    check "$name: the renderer ends after the box" wait_no_renderer
    if wine_wait "$HOST_PID" 5; then
      pass "$name: the host ends"
      expect_eq "$name: the host's exit code is 0" 0 "$WINE_EXIT_CODE"
    else
      fail "$name: the host ends" "still running"
      wine_stop "$HOST_PID"
    fi
  fi
  if got=$(x_wait_monitors "$DESKTOP_MODE" 5); then
    pass "$name: after the box X shows the monitor at 1280x1024"
  else
    fail "$name: after the box X shows the monitor at 1280x1024" "it shows '$got'"
  fi
  expect_eq "$name: after the box Windows reports 1280x1024" "1280x1024+0+0" "$(windows_modes)"
  check "$name: the screen is the white desktop again, all of it" wait_screen_as "$shots/desktop.png"
done
e2e_finish
