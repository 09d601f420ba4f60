#!/usr/bin/env bash
# Full screen on two monitors: the private Xorg with two heads of 1280x1024
# side by side (DUMMY0, the primary, and DUMMY1 to its right) and a white
# desktop. While the renderer runs, alone or started by "Nocteva.scr /s",
# the primary is switched to 1024x768 and holds the net, the second keeps
# its own 1280x1024 (Wine moves it to the primary's new right edge) and is
# covered black by one window of exactly its rectangle; Escape ends the run
# and puts both back as they were.
# Usage: fullscreen_monitors_test.sh NOCTEVA_SCR NOCTEVA_DLL WINDOW_PROBE_EXE
set -uo pipefail
source "$(dirname "$0")/lib.sh"
HOST=$1
RENDERER=$2
PROBE=$3

DESKTOP_MODES="DUMMY0 1280x1024+0+0; DUMMY1 1280x1024+1280+0"
BLACK='r == 0 && g == 0 && b == 0'
WHITE='r == 255 && g == 255 && b == 255'
NET='r <= 2 && b > 0 && ((2 * g - b <= 6 && b - 2 * g <= 6) || (b == 255 && g >= 120))'

# "L T R B" of monitor I of "probe monitors".
monitor_rect() {
  local line
  line=$(probe monitors | tr -d '\r' | sed -n "s/^monitor=$1 //p")
  echo "$(field left "$line") $(field top "$line") $(field right "$line") $(field bottom "$line")"
}

e2e_begin_fullscreen 2
shots="$WINE_ENV_TMP/shots"
mkdir -p "$shots"
xsetroot -solid white
if ! got=$(x_wait_monitors "$DESKTOP_MODES" 5); then
  fail "X shows two monitors of 1280x1024 side by side" "it shows '$got'"
  e2e_finish
fi
monitors=$(probe monitors | tr -d '\r')
expect_eq "Windows sees two monitors" 2 "$(kv count "$monitors")"
expect_eq "the primary is 1280x1024 at (0,0)" "left=0 top=0 right=1280 bottom=1024 primary=1" \
  "$(echo "$monitors" | sed -n 's/^monitor=0 //p')"
expect_eq "the second is 1280x1024 at (1280,0)" "left=1280 top=0 right=2560 bottom=1024 primary=0" \
  "$(echo "$monitors" | sed -n 's/^monitor=1 //p')"
x_screenshot "$shots/desktop.png"
expect_eq "before the runs both monitors show the white desktop" $((2560 * 1024)) \
  "$(img_count "$shots/desktop.png" 2560x1024+0+0 "$WHITE")"

# name | program
cases=(
  "the renderer alone|renderer"
  "Nocteva.scr /s|host"
)

for row in "${cases[@]}"; do
  IFS='|' read -r name program <<<"$row"
  expect_eq "$name: before the run Windows reports both displays at 1280x1024" \
    "1280x1024+0+0; 1280x1024+1280+0" "$(windows_modes)"
  start_saver_run "$name" "$program" || continue
  pass "$name: the renderer's window is up, in the foreground"

  # --- the modes -------------------------------------------------------------------
  deadline=$(($(date +%s%N) + 5000000000))
  until monitors=$(x_monitors | paste -sd';' | sed 's/;/; /g')
        [[ "$monitors" == "DUMMY0 1024x768+0+0; "* ]] || [ "$(date +%s%N)" -ge "$deadline" ]; do
    sleep 0.05
  done
  second=${monitors#*; DUMMY1 }
  expect_eq "$name: X shows the primary switched to 1024x768" "DUMMY0 1024x768+0+0" "${monitors%%; *}"
  expect_eq "$name: X shows the second monitor at its own 1280x1024" 1280x1024 "${second%%+*}"
  read -r sl st sr sb <<<"$(monitor_rect 1)"
  expect_eq "$name: Windows places the second monitor where X shows it" "$second" \
    "$((sr - sl))x$((sb - st))+$sl+$st"
  expect_eq "$name: Windows reports the primary at 1024x768, the second at 1280x1024" \
    "1024x768+0+0; $second" "$(windows_modes)"
  info=$(renderer_info)
  expect_eq "$name: the renderer's window is the primary monitor, (0,0) 1024x768" "0 0 1024 768" \
    "$(kv left "$info") $(kv top "$info") $(kv width "$info") $(kv height "$info")"

  # --- the cover -------------------------------------------------------------------
  covers=$(process_windows "$(kv pid "$info")" | grep ' class=NoctevaCover ')
  expect_eq "$name: one cover window" 1 "$(echo "$covers" | grep -c .)"
  cover=$(echo "$covers" | head -n1)
  expect_eq "$name: the cover has exactly the second monitor's rectangle" "$sl $st $sr $sb" \
    "$(field left "$cover") $(field top "$cover") $(field right "$cover") $(field bottom "$cover")"
  expect_eq "$name: the cover is visible" 1 "$(field visible "$cover")"

  # --- what the screen shows -------------------------------------------------------
  x_screenshot "$shots/running.png"
  primary=1024x768+0+0
  read -r second_w second_h <<<"$(echo "$second" | sed 's/^\([0-9]*\)x\([0-9]*\)+.*/\1 \2/')"
  expect_eq "$name: the second monitor is black all over" $((second_w * second_h)) \
    "$(img_count "$shots/running.png" "$second" "$BLACK")"
  expect_eq "$name: on the primary no pixel of the white desktop is left" 0 \
    "$(img_count "$shots/running.png" "$primary" "$WHITE")"
  expect_eq "$name: on the primary every pixel is black or a net colour" 0 \
    "$(img_count "$shots/running.png" "$primary" "!($BLACK) && !($NET)")"
  expect_ge "$name: at least 1% of the primary are net lines" $((1024 * 768 / 100)) \
    "$(img_count "$shots/running.png" "$primary" "$NET")"

  # --- Escape ----------------------------------------------------------------------
  if ! wait_foreground "$RENDERER_TITLE"; then
    fail "$name: the renderer's window is in the foreground for Escape"
    abandon_saver_run "$program"
    continue
  fi
  x_hold_key "$RENDERER_XID" Escape || fail "$name: xdotool could focus the renderer"
  if [ "$program" = renderer ]; then
    if wine_wait "$RENDERER_PID" 5; then
      pass "$name: Escape ends the renderer"
    else
      fail "$name: Escape ends the renderer" "still running"
      wine_stop "$RENDERER_PID"
    fi
  else
    check "$name: Escape takes the renderer's window away" x_window_gone "$RENDERER_TITLE" 5
    if wine_wait "$HOST_PID" 5; then
      pass "$name: the host ends after its renderer"
    else
      fail "$name: the host ends after its renderer" "still running"
      wine_stop "$HOST_PID"
    fi
  fi
  if got=$(x_wait_monitors "$DESKTOP_MODES" 5); then
    pass "$name: X shows both monitors back as they were"
  else
    fail "$name: X shows both monitors back as they were" "it shows '$got'"
  fi
  check "$name: the screen is the white desktop again, both monitors" wait_screen_as "$shots/desktop.png"
done
e2e_finish
