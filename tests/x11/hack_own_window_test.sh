#!/usr/bin/env bash
# nocteva on its own: with no window named it opens a 1024 x 768 window
# titled "Nocteva" with the net in it (dim blue lines on black, one line
# (0, 26, 51) on a 24-bit screen: no red, blue twice the green until blue is
# full, brighter crossings), which turns over time; Escape and the close
# button end it with exit code 0. --fps draws the frame rate in the
# lower-left corner, as large as XScreenSaver's own, on a black box over the
# lines. --root draws on the root window.
# Usage: hack_own_window_test.sh NOCTEVA X11_TEST_WINDOW
set -uo pipefail
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
HACK=$1
TEST_WINDOW=$2

BLACK='r == 0 && g == 0 && b == 0'
NET='r == 0 && b > 0 && ((2 * g - b <= 4 && b - 2 * g <= 4) || (b == 255 && g >= 120))'
BRIGHT="($NET) && b >= 153"
WHITE='r == 255 && g == 255 && b == 255'

x11_begin
shots="$WINE_ENV_TMP/shots"
mkdir -p "$shots"

# net_colours FILE GEOM WHAT: the colour checks of the net in FILE's GEOM.
net_colours() {
  local file=$1 geom=$2 what=$3 area black net bright other
  size=${geom%%+*}
  area=$(( ${size%x*} * ${size#*x} ))
  black=$(img_count "$file" "$geom" "$BLACK")
  net=$(img_count "$file" "$geom" "($NET) && !($BRIGHT)")
  bright=$(img_count "$file" "$geom" "$BRIGHT")
  other=$(img_count "$file" "$geom" "!($BLACK) && !($NET)")
  echo "       $what: black $black, line $net, crossing $bright, other $other"
  expect_ge "$what: at least half is pure black" $((area / 2)) "$black"
  expect_ge "$what: at least 1% are line pixels (red 0, green:blue 1:2)" $((area / 100)) "$net"
  expect_ge "$what: some line pixels are brighter, where lines cross" 20 "$bright"
  expect_eq "$what: no pixel has any other colour" 0 "$other"
}

# --- its own window, the net in it, and Escape --------------------------------
hack_start "$HACK"
if xid=$(x_wait_window Nocteva 10); then
  pass "a window titled Nocteva opens"
  geometry=$(xwininfo -id "$xid")
  expect_eq "it is 1024 pixels wide" 1024 "$(echo "$geometry" | sed -n 's/^ *Width: //p')"
  expect_eq "it is 768 pixels high" 768 "$(echo "$geometry" | sed -n 's/^ *Height: //p')"
  window_lit "$xid" 10 || fail "the net shows in the window"
  window_shot "$xid" "$shots/own-1.png"
  net_colours "$shots/own-1.png" 1024x768+0+0 "its window"
  # Every inner edge belongs to two triangles and is drawn by both.
  expect_eq "the commonest lit colour is two passes of a line, (0, 52, 102)" \
    "0 52 102" "$(img_histogram "$shots/own-1.png" | awk '!($2 == 0 && $3 == 0 && $4 == 0)' |
      sort -rn | head -n 1 | cut -d' ' -f2-)"
  # The net turns: a later picture differs (waiting for it, not for a time).
  changed=0
  for _ in $(seq 100); do
    window_shot "$xid" "$shots/own-2.png"
    changed=$(img_diff_count "$shots/own-1.png" "$shots/own-2.png")
    [ "$changed" -ge 1000 ] && break
    sleep 0.05
  done
  expect_ge "a later picture differs in at least 1000 pixels (the net turns)" 1000 "$changed"
  x_hold_key "$xid" Escape || fail "the window takes the focus for Escape"
  if hack_ended "$HACK_PID" 5; then
    expect_eq "Escape ends it with exit code 0" 0 "$WINE_EXIT_CODE"
  else
    fail "Escape ends it with exit code 0" "still running 5 s later"
  fi
  check "its window is gone" x_window_gone Nocteva 5
else
  fail "a window titled Nocteva opens" "$(cat "$HACK_STDERR")"
fi
wine_stop "$HACK_PID"

# --- the close button, and --fps ---------------------------------------------
hack_start "$HACK" --fps
if xid=$(x_wait_window Nocteva 10); then
  # The frame rate: white text in the lower-left corner, as large as
  # XScreenSaver's own (its digits 18 pixels high on this Xvfb's 100 dots
  # per inch), on a black box that hides the lines behind it. Shots are
  # taken until the text shows and lines pass near it.
  corner=300x100+0+668
  text= ring=0 inside=unknown
  for _ in $(seq 200); do
    window_shot "$xid" "$shots/fps.png"
    text=$(img_bbox "$shots/fps.png" "$corner" "$WHITE")
    if [ -n "$text" ]; then
      read -r tx ty tw th <<<"$text"
      # Just around the text (3 pixels), and a band 40 pixels wide outside
      # that, clipped to the window.
      near="$((tw + 6))x$((th + 6))+$((tx - 3))+$((ty - 3))"
      fx=$((tx > 40 ? tx - 40 : 0))
      fy=$((ty - 40))
      far="$((tx + tw + 40 - fx))x$((768 - fy))+$fx+$fy"
      inside=$(img_count "$shots/fps.png" "$near" "$NET")
      ring=$(( $(img_count "$shots/fps.png" "$far" "$NET") - inside ))
      [ "$ring" -ge 20 ] && break
    fi
    sleep 0.05
  done
  if [ -n "$text" ]; then
    echo "       --fps: text ${tw}x$th at $tx,$ty; line pixels around it $ring, over it $inside"
    expect_ge "--fps: the text is at least 16 pixels high" 16 "$th"
    expect_le "--fps: and at most 30" 30 "$th"
    expect_le "--fps: it starts within 20 pixels of the left edge" 20 "$tx"
    expect_le "--fps: it ends within 40 pixels of the bottom edge" 40 "$((768 - ty - th))"
    expect_ge "--fps: lines pass within 40 pixels of it" 20 "$ring"
    expect_eq "--fps: no line shows over it or 3 pixels around it (the box)" 0 "$inside"
    expect_eq "--fps: there it is white, grey and black only" 0 \
      "$(img_count "$shots/fps.png" "$near" '!(r == g && g == b)')"
  else
    fail "--fps: white text in the lower-left corner"
  fi
  expect_eq "--fps: no white anywhere else" 0 \
    "$(( $(img_count "$shots/fps.png" "" "$WHITE") - $(img_count "$shots/fps.png" "$corner" "$WHITE") ))"
  "$TEST_WINDOW" close "$xid"
  if hack_ended "$HACK_PID" 5; then
    expect_eq "the close button ends it with exit code 0" 0 "$WINE_EXIT_CODE"
  else
    fail "the close button ends it with exit code 0" "still running 5 s later"
  fi
else
  fail "with --fps a window titled Nocteva opens" "$(cat "$HACK_STDERR")"
fi
wine_stop "$HACK_PID"

# --- the root window -----------------------------------------------------------
hack_start "$HACK" --root
root=$(xwininfo -root | sed -n 's/^xwininfo: Window id: \(0x[0-9a-f]*\).*/\1/p')
if window_lit "$root" 10; then
  x_screenshot "$shots/root.png"
  net_colours "$shots/root.png" 1280x1024+0+0 "--root: the whole screen"
else
  fail "--root: the net shows on the root window" "$(cat "$HACK_STDERR")"
fi
check "--root opens no window of its own" test -z "$(xdotool search --name '^Nocteva$')"
kill -TERM "$HACK_PID"
if hack_ended "$HACK_PID" 5; then
  expect_eq "--root: SIGTERM ends it, by SIGTERM (status 143)" 143 "$WINE_EXIT_CODE"
else
  fail "--root: SIGTERM ends it, by SIGTERM (status 143)" "still running 5 s later"
fi
wine_stop "$HACK_PID"
hack_finish
