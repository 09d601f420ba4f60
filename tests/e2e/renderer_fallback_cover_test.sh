#!/usr/bin/env bash
# The windowed fallback hides the desktop too. Xvfb refuses the full-screen
# mode, so the net shows in its centred 1024x768 window; a white window as
# large as the screen stands for the desktop. While the net runs, nothing of
# the white is left on the monitor outside the net's window: a black cover of
# the whole monitor lies below the window, takes no focus (not even on a
# click) and leaves the window as the fallback makes it. After Escape the
# white is back, the screen as it was before.
# Usage: renderer_fallback_cover_test.sh NOCTEVA_DLL WINDOW_PROBE_EXE
set -uo pipefail
source "$(dirname "$0")/lib.sh"
RENDERER=$1
PROBE=$2

BLACK='r == 0 && g == 0 && b == 0'
WHITE='r == 255 && g == 255 && b == 255'

e2e_begin
shots="$WINE_ENV_TMP/shots"
mkdir -p "$shots"

screen=$(probe screen)
cx=$(kv cx "$screen")
cy=$(kv cy "$screen")
expect_eq "Windows sees one monitor" 1 "$(kv count "$(probe monitors)")"
# The white window and its 1-pixel X border fill the screen.
if ! xlogo_start "$((cx - 2))x$((cy - 2))+0+0"; then
  fail "a white window covers the screen"
  e2e_finish
fi
x_screenshot "$shots/desktop.png"
expect_eq "before the run the screen is white inside the window's border" \
  $(((cx - 2) * (cy - 2))) "$(img_count "$shots/desktop.png" "${cx}x${cy}+0+0" "$WHITE")"

if ! start_renderer "$RENDERER"; then
  fail "the renderer opens its window"
  e2e_finish
fi
if ! wait_foreground "$RENDERER_TITLE"; then
  fail "the renderer's window is in the foreground"
  wine_stop "$RENDERER_PID"
  e2e_finish
fi
info=$(renderer_info)
windows_pid=$(kv pid "$info")
# The cover comes once the window is up.
cover_lines() {
  process_windows "$windows_pid" | grep ' class=NoctevaCover '
}
deadline=$(($(date +%s%N) + 5000000000))
until [ -n "$(cover_lines)" ] || [ "$(date +%s%N)" -gt "$deadline" ]; do sleep 0.1; done

# The window is the fallback's: centred, outer size 1024x768, with caption
# and frame, in front and with the focus.
left=$((cx / 2 - 512))
top=$((cy / 2 - 384))
expect_eq "the net's window is centred, 1024x768" "$left $top 1024 768" \
  "$(kv left "$info") $(kv top "$info") $(kv width "$info") $(kv height "$info")"
expect_eq "it keeps its caption and frame (WS_OVERLAPPEDWINDOW)" $((0x00CF0000)) \
  "$(($(kv style "$info") & 0x00CF0000))"
expect_eq "it has the keyboard focus" "$(kv hwnd "$info")" "$(kv focus "$info")"

# The cover, as Windows sees it.
covers=$(cover_lines)
expect_eq "one cover window" 1 "$(echo "$covers" | grep -c .)"
cover=$(echo "$covers" | head -n1)
expect_eq "the cover has the whole monitor's rectangle" "0 0 $cx $cy" \
  "$(field left "$cover") $(field top "$cover") $(field right "$cover") $(field bottom "$cover")"
order=$(process_windows "$windows_pid" | grep -o ' class=\(GLWindow\|NoctevaCover\) ' | tr -d ' ' | tr '\n' ' ')
expect_eq "the cover lies below the net's window" "class=GLWindow class=NoctevaCover " "$order"

# What the screen shows: outside the window only black, inside the net.
outside_white() {
  local shot=$1
  echo $(($(img_count "$shot" "${cx}x${cy}+0+0" "$WHITE") -
          $(img_count "$shot" "1024x768+$left+$top" "$WHITE")))
}
outside_black() {
  local shot=$1
  echo $(($(img_count "$shot" "${cx}x${cy}+0+0" "$BLACK") -
          $(img_count "$shot" "1024x768+$left+$top" "$BLACK")))
}
x_screenshot "$shots/running.png"
expect_eq "while the net runs no white is left outside its window" 0 "$(outside_white "$shots/running.png")"
expect_eq "and all of the monitor outside the window is black" $((cx * cy - 1024 * 768)) \
  "$(outside_black "$shots/running.png")"
geom=$(client_geometry)
read -r cw ch <<<"$(echo "$geom" | sed 's/^\([0-9]*\)x\([0-9]*\)+.*/\1 \2/')"
expect_ge "the net shows in the window" $((cw * ch / 100)) \
  "$(img_count "$shots/running.png" "$geom" "!($BLACK)")"
mkdir -p "$WINE_ENV_BUILD/logs/renderer"
cp "$shots/running.png" "$WINE_ENV_BUILD/logs/renderer/fallback-cover.png"

# A click on the cover changes nothing: the window keeps the foreground and
# the focus, and the monitor stays black around it.
x_click 40 40
sleep 0.3
info=$(renderer_info)
expect_eq "after a click on the cover the window is still in front" 1 "$(kv foreground "$info")"
expect_eq "and still has the focus" "$(kv hwnd "$info")" "$(kv focus "$info")"
x_screenshot "$shots/clicked.png"
expect_eq "and no white shows outside it" 0 "$(outside_white "$shots/clicked.png")"

# Escape: the renderer ends, and the white is back.
if ! wait_foreground "$RENDERER_TITLE"; then
  fail "the renderer's window is in the foreground for Escape"
  wine_stop "$RENDERER_PID"
  e2e_finish
fi
x_hold_key "$RENDERER_XID" Escape || fail "xdotool could focus the renderer"
if wine_wait "$RENDERER_PID" 5; then
  pass "Escape ends the renderer"
else
  fail "Escape ends the renderer" "still running"
  wine_stop "$RENDERER_PID"
fi
# Xvfb and the white window redraw what the closed windows uncover.
screen_as_before() {
  x_screenshot "$shots/after.png" && [ "$(img_diff_count "$shots/desktop.png" "$shots/after.png")" = 0 ]
}
deadline=$(($(date +%s%N) + 3000000000))
until screen_as_before || [ "$(date +%s%N)" -gt "$deadline" ]; do sleep 0.1; done
expect_eq "after Escape the screen is white again, as before the run" 0 \
  "$(img_diff_count "$shots/desktop.png" "$shots/after.png")"
e2e_finish
