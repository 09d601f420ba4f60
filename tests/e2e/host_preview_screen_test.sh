#!/usr/bin/env bash
# The preview's still on the screen: Nocteva.scr /p HWND in a pane of
# window_probe's test window (another process, as the display settings are),
# and a screenshot of the pane. The pane shows the still, the right way up
# (nearer to the still than to the still turned upside down or mirrored),
# at its own size from the pane's top-left corner; the preview form covers
# the whole pane, so none of the pane's own grey is left in it (a larger
# pane is black beyond the still).
#
# Wine 10 draws a child window of another process's window on the screen;
# Wine 8 never does (the pane keeps its own colour), so there the test is
# skipped, and the still is checked in-process only
# (tests/win32/host/preview_form_test.cpp).
# Usage: host_preview_screen_test.sh NOCTEVA_SCR NOCTEVA_DLL WINDOW_PROBE_EXE STILL_JPG
set -uo pipefail
source "$(dirname "$0")/lib.sh"
HOST=$1
RENDERER=$2
PROBE=$3
STILL=$4

PANE_HOST="Pane Host"
WM_APP=0x8000
STILL_GEOM=152x112
GREY='r == 64 && g == 64 && b == 64'
BLACK='r < 8 && g < 8 && b < 8'

# Mean absolute difference of two pictures of one size, in 1/1000 of full
# scale.
mean_difference() {
  compare -metric MAE "$1" "$2" null: 2>&1 |
    sed -n 's/^[0-9.e+-]* (\([0-9.e+-]*\)).*/\1/p' | awk '{ printf "%d\n", $1 * 1000 + 0.5 }'
}

# Waits until the screen shows something else than the pane's grey in the
# rectangle GEOM, and a little longer for the rest of the picture; prints
# the screenshot's path.
wait_drawn() {
  local shot=$1 geom=$2 deadline=$(($(date +%s%N) + 10000000000)) area
  area=$(($(echo "$geom" | sed 's/^\([0-9]*\)x\([0-9]*\)+.*/\1 * \2/')))
  while :; do
    x_screenshot "$shot"
    [ "$(img_count "$shot" "$geom" "$GREY")" -lt $((area / 2)) ] && break
    [ "$(date +%s%N)" -lt "$deadline" ] || return 1
    sleep 0.1
  done
  sleep 0.3
  x_screenshot "$shot"
}

e2e_begin
if [ "$(wine_major)" -lt 10 ]; then
  e2e_skip "it draws no child window of another process's window on the screen"
fi
_wine_env_tmp
shots="$WINE_ENV_TMP/shots"
mkdir -p "$shots"
# The still as a picture decoder reads it, and turned over both ways.
convert "$STILL" -alpha off "$shots/still.png" || exit 1
convert "$shots/still.png" -flip "$shots/still-flipped.png"
convert "$shots/still.png" -flop "$shots/still-mirrored.png"

# name | pane width | height
cases=(
  "the display settings' pane|152|112"
  "a larger pane|300|200"
)
for row in "${cases[@]}"; do
  IFS='|' read -r name width height <<<"$row"
  if ! probe_window "$PANE_HOST" --pane "$width" "$height" --size 400 300 ||
     [ -z "$PANE_HWND" ]; then
    fail "$name: the probe's pane window opens"
    continue
  fi
  start_host "$(host_folder "$HOST" "$RENDERER")" /p "$PANE_HWND"
  child=
  for _ in $(seq 200); do
    child=$(preview_child "$PANE_HOST" "$PANE_HWND")
    [ -n "$child" ] && break
    sleep 0.1
  done
  if [ -z "$child" ]; then
    fail "$name: the preview form becomes the pane's child" "$(probe children "$PANE_HOST")"
    wine_stop "$HOST_PID"
    wine_stop "$PROBE_WINDOW_PID"
    continue
  fi
  pane=$(line_geom "$(probe children "$PANE_HOST" | tr -d '\r' | grep ' class=ProbePane ')")
  expect_eq "$name: the preview form has the pane's rectangle" "$pane" "$(line_geom "$child")"
  read -r px py <<<"$(echo "$pane" | sed 's/^[0-9]*x[0-9]*+\(-*[0-9]*\)+\(-*[0-9]*\)$/\1 \2/')"
  shot="$shots/pane $width.png"
  if ! wait_drawn "$shot" "$pane"; then
    fail "$name: the pane shows something else than its own grey" \
      "$(img_count "$shot" "$pane" "$GREY") grey pixels of $((width * height))"
  else
    pass "$name: the pane shows something else than its own grey"
    still_geom="$STILL_GEOM+$px+$py"
    convert "$shot" -crop "$still_geom" +repage -alpha off "$shots/on screen $width.png"
    on_screen="$shots/on screen $width.png"
    same=$(mean_difference "$on_screen" "$shots/still.png")
    flipped=$(mean_difference "$on_screen" "$shots/still-flipped.png")
    mirrored=$(mean_difference "$on_screen" "$shots/still-mirrored.png")
    # A JPEG decoder may round differently: a few thousandths apart.
    expect_le "$name: the pane's top-left $STILL_GEOM is the still (mean difference $same/1000)" 20 "$same"
    expect_lt "$name: the right way up, not upside down ($same/1000 against $flipped/1000)" \
      "$flipped" $((same * 3))
    expect_lt "$name: the right way round, not mirrored ($same/1000 against $mirrored/1000)" \
      "$mirrored" $((same * 3))
    expect_eq "$name: none of the pane's grey is left in it" 0 "$(img_count "$shot" "$pane" "$GREY")"
    if [ "$width" -gt 152 ]; then
      beyond=$(((width - 152) * height))
      expect_eq "$name: right of the still the form is black" "$beyond" \
        "$(img_count "$shot" "$((width - 152))x$height+$((px + 152))+$py" "$BLACK")"
      expect_eq "$name: below the still the form is black" $((152 * (height - 112))) \
        "$(img_count "$shot" "152x$((height - 112))+$px+$((py + 112))" "$BLACK")"
    fi
  fi
  probe post "$PANE_HOST" "$WM_APP" 0 0 >/dev/null
  expect_pane_host_ends "$name: the host ends with the pane" 5
  [ $? = 2 ] && continue
  probe post "$PANE_HOST" 0x10 0 0 >/dev/null
  wine_wait "$PROBE_WINDOW_PID" 5 || wine_stop "$PROBE_WINDOW_PID"
done
e2e_finish
