#!/usr/bin/env bash
# The net on a display with two monitors (Xorg's dummy driver, two outputs
# side by side): Windows sees the primary, 1280x1024 at (0,0), and a second
# one, 1152x864 at (1280,0). A white window on the second monitor stands for the
# desktop a screensaver must hide. While the renderer runs, alone or started
# by "Nocteva.scr /s", the second monitor is black, covered by a window of
# exactly its rectangle that takes no focus, not even on a click; the display
# refuses the full-screen mode, so the primary too is covered around the
# net's window. Escape still ends both programs at once and leaves the
# screen as it was.
# Usage: monitors_cover_test.sh NOCTEVA_SCR NOCTEVA_DLL WINDOW_PROBE_EXE
set -uo pipefail
source "$(dirname "$0")/lib.sh"
HOST=$1
RENDERER=$2
PROBE=$3

SECOND="1152x864+1280+0"
SECOND_AREA=$((1152 * 864))
XLOGO="600x400+1400+100"
BLACK='r == 0 && g == 0 && b == 0'
WS_POPUP=0x80000000
WS_CAPTION=0x00C00000
WS_THICKFRAME=0x00040000
WS_EX_TOOLWINDOW=0x00000080
WS_EX_APPWINDOW=0x00040000
WS_EX_NOACTIVATE=0x08000000

# The cover lines of "process_windows PID".
cover_lines() {
  process_windows "$1" | grep ' class=NoctevaCover '
}

# Waits until the renderer's process (Windows pid) shows a cover.
wait_cover() {
  local deadline=$(($(date +%s%N) + 5000000000))
  until [ -n "$(cover_lines "$1")" ]; do
    [ "$(date +%s%N)" -lt "$deadline" ] || return 1
    sleep 0.1
  done
}

# Waits until X gives the keyboard focus to the window XID.
wait_x_focus() {
  local deadline=$(($(date +%s%N) + 3000000000))
  until [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; do
    [ "$(date +%s%N)" -lt "$deadline" ] || return 1
    sleep 0.05
  done
}

e2e_begin_monitors
shots="$WINE_ENV_TMP/shots"
mkdir -p "$shots"

monitors=$(probe monitors | tr -d '\r')
expect_eq "Windows sees two monitors" 2 "$(kv count "$monitors")"
expect_eq "the primary is 1280x1024 at (0,0)" "left=0 top=0 right=1280 bottom=1024 primary=1" \
  "$(echo "$monitors" | sed -n 's/^monitor=0 //p')"
expect_eq "the second is 1152x864 at (1280,0)" "left=1280 top=0 right=2432 bottom=864 primary=0" \
  "$(echo "$monitors" | sed -n 's/^monitor=1 //p')"

if ! xlogo_start "$XLOGO"; then
  fail "a white window shows on the second monitor"
  e2e_finish
fi
x_screenshot "$shots/desktop.png"
white=$(img_count "$shots/desktop.png" "$SECOND" 'r == 255 && g == 255 && b == 255')
expect_ge "the second monitor shows the white window before the run" $((600 * 400)) "$white"

# name | program
cases=(
  "the renderer alone|renderer"
  "Nocteva.scr /s|host"
)

for row in "${cases[@]}"; do
  IFS='|' read -r name program <<<"$row"
  start_saver_run "$name" "$program" || continue
  pass "$name: the renderer's window appears, in the foreground"
  info=$(renderer_info)
  renderer_hwnd=$(kv hwnd "$info")
  windows_pid=$(kv pid "$info")

  # --- the cover, as Windows sees it -----------------------------------------
  if ! wait_cover "$windows_pid"; then
    fail "$name: the renderer's process has a cover window" "$(process_windows "$windows_pid")"
    abandon_saver_run "$program"
    continue
  fi
  # Both covers come at once; the first seen may be alone for a moment.
  deadline=$(($(date +%s%N) + 5000000000))
  until [ "$(cover_lines "$windows_pid" | wc -l)" -ge 2 ] ||
    [ "$(date +%s%N)" -gt "$deadline" ]; do
    sleep 0.1
  done
  covers=$(cover_lines "$windows_pid")
  expect_eq "$name: two cover windows, one for each monitor" 2 "$(echo "$covers" | wc -l)"
  cover=$(echo "$covers" | grep ' left=1280 ' | head -n1)
  expect_eq "$name: a cover has exactly the second monitor's rectangle" \
    "1280 0 2432 864" \
    "$(field left "$cover") $(field top "$cover") $(field right "$cover") $(field bottom "$cover")"
  primary_cover=$(echo "$covers" | grep ' left=0 ' | head -n1)
  expect_eq "$name: the other has the primary's, around the net's window" "0 0 1280 1024" \
    "$(field left "$primary_cover") $(field top "$primary_cover") $(field right "$primary_cover") $(field bottom "$primary_cover")"
  expect_eq "$name: the cover is visible" 1 "$(field visible "$cover")"
  expect_eq "$name: the cover has a title of its own" "Nocteva cover" "${cover##* title=}"
  style=$(field style "$cover")
  exstyle=$(field exstyle "$cover")
  expect_eq "$name: the cover is a popup without caption or frame" "$((WS_POPUP))" \
    "$((style & (WS_POPUP | WS_CAPTION | WS_THICKFRAME)))"
  expect_eq "$name: the cover is a tool window that never activates (no task bar button)" \
    "$((WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE))" \
    "$((exstyle & (WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE | WS_EX_APPWINDOW)))"
  # EnumWindows goes from the top of the z-order down.
  order=$(process_windows "$windows_pid" | grep -o ' class=\(GLWindow\|NoctevaCover\) ' | tr -d ' ' | tr '\n' ' ')
  expect_eq "$name: the covers lie below the renderer's window" \
    "class=GLWindow class=NoctevaCover class=NoctevaCover " "$order"
  expect_eq "$name: FindWindowA still finds the renderer's window by its title" \
    "$renderer_hwnd" "$(kv hwnd "$(renderer_info)")"

  # --- what the screen shows -------------------------------------------------
  x_screenshot "$shots/running.png"
  expect_eq "$name: the second monitor is black, the white window hidden" "$SECOND_AREA" \
    "$(img_count "$shots/running.png" "$SECOND" "$BLACK")"
  geom=$(client_geometry)
  read -r cw ch <<<"$(echo "$geom" | sed 's/^\([0-9]*\)x\([0-9]*\)+.*/\1 \2/')"
  expect_ge "$name: the net still shows in the renderer's window" $((cw * ch / 100)) \
    "$(img_count "$shots/running.png" "$geom" "!($BLACK)")"
  outer="$(kv width "$info")x$(kv height "$info")+$(kv left "$info")+$(kv top "$info")"
  expect_eq "$name: the primary is black outside the net's window" \
    $((1280 * 1024 - $(kv width "$info") * $(kv height "$info"))) \
    $(($(img_count "$shots/running.png" "1280x1024+0+0" "$BLACK") -
       $(img_count "$shots/running.png" "$outer" "$BLACK")))

  # --- a click on the second monitor -----------------------------------------
  if wait_x_focus "$RENDERER_XID"; then
    pass "$name: before the click the renderer's X window has the focus"
  else
    fail "$name: before the click the renderer's X window has the focus" \
      "focus on $(xdotool getwindowfocus 2>/dev/null)"
  fi
  x_click 1700 300
  cursor=$(probe cursor)
  expect_eq "$name: the pointer is on the second monitor" "1700 300" "$(kv x "$cursor") $(kv y "$cursor")"
  sleep 0.3
  expect_eq "$name: after the click the renderer's window is still the foreground window" \
    1 "$(kv foreground "$(renderer_info)")"
  expect_eq "$name: after the click the renderer's X window still has the focus" \
    "$RENDERER_XID" "$(xdotool getwindowfocus 2>/dev/null)"
  expect_eq "$name: after the click the cover is still there" "$(field window "$cover")" \
    "$(field window "$(cover_lines "$windows_pid" | grep ' left=1280 ' | head -n1)")"
  x_screenshot "$shots/clicked.png"
  expect_eq "$name: after the click the second monitor is still black" "$SECOND_AREA" \
    "$(img_count "$shots/clicked.png" "$SECOND" "$BLACK")"
  if [ "$program" = host ]; then
    check "$name: after the click the host still runs" wine_alive "$HOST_PID"
  fi

  # --- Escape ----------------------------------------------------------------
  if ! wait_foreground "$RENDERER_TITLE"; then
    fail "$name: the renderer's window is in the foreground for Escape"
    abandon_saver_run "$program"
    continue
  fi
  x_hold_key "$RENDERER_XID" Escape || fail "$name: xdotool could focus the renderer"
  # Wine 10 takes the two windows away more slowly than Wine 8 (measured on
  # this display: 0.3 to 0.5 s, over 2 s on a loaded machine), so the bound
  # here only tells an end from none; e2e.renderer_quit holds the one-second
  # bound on one monitor.
  if [ "$program" = renderer ]; then
    if wine_wait "$RENDERER_PID" 5; then
      pass "$name: Escape ends the renderer within five seconds"
      expect_eq "$name: the renderer's exit code is 0" 0 "$WINE_EXIT_CODE"
    else
      fail "$name: Escape ends the renderer within five seconds" "still running"
      wine_stop "$RENDERER_PID"
    fi
  else
    check "$name: Escape takes the renderer's window away within five seconds" \
      x_window_gone "$RENDERER_TITLE" 5
    expect_host_ends_after_escape "$name"
    check "$name: no renderer process is left" wait_no_renderer
  fi
  check "$name: the screen is again as before the run, white window included" \
    wait_screen_as "$shots/desktop.png"
done
e2e_finish
