#!/usr/bin/env bash
# The renderer's full-screen path, on a display that takes its mode: a
# private Xorg with one monitor of 1280x1024 and a white desktop. Nocteva.dll
# alone and run by "Nocteva.scr /s" switch the screen to 1024x768 (X and
# Windows both say so) and draw the net over all of it, in a popup window at
# (0,0) of exactly the screen's size that has the focus, with the cursor
# hidden. Escape, Alt+F4 and a WM_QUIT each end the run and put the screen
# back to 1280x1024 with the desktop as it was.
# Usage: fullscreen_test.sh NOCTEVA_SCR NOCTEVA_DLL WINDOW_PROBE_EXE
set -uo pipefail
source "$(dirname "$0")/lib.sh"
HOST=$1
RENDERER=$2
PROBE=$3

WM_QUIT=0x12
WS_POPUP=0x80000000
WS_CAPTION=0x00C00000
WS_BORDER=0x00800000
WS_THICKFRAME=0x00040000
WS_SYSMENU=0x00080000
WS_EX_APPWINDOW=0x00040000
WS_EX_CLIENTEDGE=0x00000200
WS_EX_WINDOWEDGE=0x00000100
WS_EX_TOOLWINDOW=0x00000080

DESKTOP_MODE="DUMMY0 1280x1024+0+0"
NET_MODE="DUMMY0 1024x768+0+0"
BLACK='r == 0 && g == 0 && b == 0'
WHITE='r == 255 && g == 255 && b == 255'
# A line colour, as renderer_picture_test.sh reads it: red about 0,
# green:blue about 1:2, or blue saturated where many lines add up.
NET='r <= 2 && b > 0 && ((2 * g - b <= 6 && b - 2 * g <= 6) || (b == 255 && g >= 120))'

# Waits until X gives the keyboard focus to the window XID.
wait_x_focus() {
  local deadline=$(($(date +%s%N) + 3000000000))
  until [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; do
    [ "$(date +%s%N)" -lt "$deadline" ] || return 1
    sleep 0.05
  done
}

# WxH+X+Y of the X window XID on the screen.
x_window_geometry() {
  xdotool getwindowgeometry --shell "$1" 2>/dev/null |
    awk -F= '{ v[$1] = $2 } END { printf "%sx%s+%s+%s\n", v["WIDTH"], v["HEIGHT"], v["X"], v["Y"] }'
}

# "X Y" of the pointer.
pointer_at() {
  xdotool getmouselocation --shell 2>/dev/null | sed -n 's/^[XY]=//p' | paste -sd' '
}

# WxH+X+Y of the smallest rectangle that holds every pixel of FILE that is
# not black (a black border first, so that a net pixel in a corner does not
# pass for the background).
img_lit_box() {
  convert "$1" -alpha off -bordercolor black -border 1 -format '%@' info: |
    awk -F'[x+]' '{ printf "%dx%d+%d+%d\n", $1, $2, $3 - 1, $4 - 1 }'
}

e2e_begin_fullscreen
shots="$WINE_ENV_TMP/shots"
mkdir -p "$shots"

# A white desktop: whatever of it shows through is seen at once.
xsetroot -solid white
if ! got=$(x_wait_monitors "$DESKTOP_MODE" 5); then
  fail "X shows one monitor of 1280x1024" "it shows '$got'"
  e2e_finish
fi
x_screenshot "$shots/desktop.png"
expect_eq "before the runs the screen is the white desktop, 1280x1024" \
  "1280x1024 $((1280 * 1024))" \
  "$(img_size "$shots/desktop.png") $(img_count "$shots/desktop.png" 1280x1024+0+0 "$WHITE")"

# name | program | how the run is ended
cases=(
  "the renderer alone, Escape|renderer|hold Escape"
  "the renderer alone, Alt+F4|renderer|hold alt+F4"
  "the renderer alone, WM_QUIT posted|renderer|post $WM_QUIT"
  "Nocteva.scr /s, Escape|host|hold Escape"
  "Nocteva.scr /s, Alt+F4|host|hold alt+F4"
  "Nocteva.scr /s, WM_QUIT posted to the renderer|host|post $WM_QUIT"
)

for row in "${cases[@]}"; do
  IFS='|' read -r name program how <<<"$row"
  read -r kind arg <<<"$how"
  expect_eq "$name: before the run Windows sees the display at 1280x1024" \
    "1280x1024+0+0" "$(windows_modes)"
  start_saver_run "$name" "$program" || continue
  pass "$name: the renderer's window is up, in the foreground"

  # --- the display mode ------------------------------------------------------
  if got=$(x_wait_monitors "$NET_MODE" 5); then
    pass "$name: X shows the monitor switched to 1024x768"
  else
    fail "$name: X shows the monitor switched to 1024x768" "it shows '$got'"
  fi
  expect_eq "$name: Windows reports the display at 1024x768" "1024x768+0+0" "$(windows_modes)"
  screen=$(probe screen)
  expect_eq "$name: SM_CXSCREEN x SM_CYSCREEN is 1024x768" "1024x768" \
    "$(kv cx "$screen")x$(kv cy "$screen")"

  # --- the window --------------------------------------------------------------
  info=$(renderer_info)
  expect_eq "$name: the window is at (0,0), exactly the screen" "0 0 $(kv cx "$screen") $(kv cy "$screen")" \
    "$(kv left "$info") $(kv top "$info") $(kv width "$info") $(kv height "$info")"
  expect_eq "$name: its client area is the whole window" "0 0 1024 768" \
    "$(kv client_left "$info") $(kv client_top "$info") $(kv client_width "$info") $(kv client_height "$info")"
  style=$(kv style "$info")
  exstyle=$(kv exstyle "$info")
  expect_eq "$name: its style is WS_POPUP, no caption, frame or system menu ($style)" \
    "$((WS_POPUP))" "$((style & (WS_POPUP | WS_CAPTION | WS_BORDER | WS_THICKFRAME | WS_SYSMENU)))"
  expect_eq "$name: its extended style is WS_EX_APPWINDOW, no edges ($exstyle)" \
    "$((WS_EX_APPWINDOW))" \
    "$((exstyle & (WS_EX_APPWINDOW | WS_EX_CLIENTEDGE | WS_EX_WINDOWEDGE | WS_EX_TOOLWINDOW)))"
  expect_eq "$name: X places its window at (0,0), 1024x768" "1024x768+0+0" "$(x_window_geometry "$RENDERER_XID")"
  expect_eq "$name: Windows gives it the keyboard focus" "$(kv hwnd "$info")" "$(kv focus "$info")"
  check "$name: X gives its window the keyboard focus" wait_x_focus "$RENDERER_XID"
  # Over the middle of the net; GetCursorInfo reports the cursor of the
  # foreground window's thread. (mousemove --sync would wait about 15 s for
  # a move that never comes when the pointer is there already.)
  [ "$(pointer_at)" = "512 384" ] || xdotool mousemove --sync 512 384 2>/dev/null
  expect_eq "$name: the cursor is hidden over it" 0 "$(kv showing "$(probe cursor)")"

  # --- what the screen shows -------------------------------------------------
  x_screenshot "$shots/running.png"
  expect_eq "$name: the screenshot is the 1024x768 screen" 1024x768 "$(img_size "$shots/running.png")"
  all=1024x768+0+0
  expect_eq "$name: no pixel of the white desktop is left" 0 "$(img_count "$shots/running.png" "$all" "$WHITE")"
  expect_eq "$name: every pixel is black or a net colour" 0 \
    "$(img_count "$shots/running.png" "$all" "!($BLACK) && !($NET)")"
  expect_ge "$name: at least 1% of the screen are net lines" $((1024 * 768 / 100)) \
    "$(img_count "$shots/running.png" "$all" "$NET")"
  # The net is larger than the screen: lines run to its four edges.
  read -r lw lh lx ly <<<"$(img_lit_box "$shots/running.png" | tr 'x+' '  ')"
  if [ -n "${ly:-}" ] && [ "$lx" -le 16 ] && [ "$ly" -le 16 ] &&
     [ $((lx + lw)) -ge 1008 ] && [ $((ly + lh)) -ge 752 ]; then
    pass "$name: the net reaches all four edges of the screen (${lw}x${lh}+${lx}+${ly})"
  else
    fail "$name: the net reaches all four edges of the screen" "its lines lie in ${lw:-}x${lh:-}+${lx:-}+${ly:-}"
  fi
  if [ "$program" = host ]; then
    check "$name: the host runs on beside the renderer" wine_alive "$HOST_PID"
    expect_eq "$name: one renderer process runs" 1 "$(renderer_processes)"
  fi

  # --- the end -----------------------------------------------------------------
  if ! wait_foreground "$RENDERER_TITLE"; then
    fail "$name: the renderer's window is in the foreground for the end"
    abandon_saver_run "$program"
    continue
  fi
  case $kind in
    hold) x_hold_key "$RENDERER_XID" "$arg" || fail "$name: xdotool could focus the renderer" ;;
    post) expect_eq "$name: the WM_QUIT is posted" 1 "$(kv ok "$(probe post "$RENDERER_TITLE" "$arg" 0 0)")" ;;
  esac
  if [ "$program" = renderer ]; then
    if wine_wait "$RENDERER_PID" 5; then
      pass "$name: the renderer ends"
      expect_eq "$name: the renderer's exit code is 0" 0 "$WINE_EXIT_CODE"
    else
      fail "$name: the renderer ends" "still running after 5 s"
      wine_stop "$RENDERER_PID"
    fi
  else
    check "$name: the renderer's window goes" x_window_gone "$RENDERER_TITLE" 5
    if wine_wait "$HOST_PID" 5; then
      pass "$name: the host ends after its renderer"
      expect_eq "$name: the host's exit code is 0" 0 "$WINE_EXIT_CODE"
    else
      fail "$name: the host ends after its renderer" "still running"
      wine_stop "$HOST_PID"
    fi
    check "$name: no renderer process is left" wait_no_renderer
  fi
  if got=$(x_wait_monitors "$DESKTOP_MODE" 5); then
    pass "$name: X shows the monitor back at 1280x1024"
  else
    fail "$name: X shows the monitor back at 1280x1024" "it shows '$got'"
  fi
  expect_eq "$name: Windows reports the display back at 1280x1024" "1280x1024+0+0" "$(windows_modes)"
  check "$name: the screen is the white desktop again, all of it" wait_screen_as "$shots/desktop.png"
done
e2e_finish
