#!/usr/bin/env bash
# nocteva in a window that someone else made (as the daemon makes one),
# named by --window-id or XSCREENSAVER_WINDOW:
# - with the scene held at a fixed time (nocteva_fixed_time, the test-only
#   time source), what the window shows equals, pixel for pixel, the frame
#   of the same time and size drawn in the offscreen EGL context, before and
#   after the window is resized (a new viewport and a projection of the new
#   aspect);
# - XSCREENSAVER_WINDOW wins over --root;
# - SIGTERM and SIGINT end it within a second, during a long delay too, and
#   it ends by that signal (a shell sees 128 + its number); destroying the
#   window ends it with 0.
# Usage: hack_window_id_test.sh NOCTEVA NOCTEVA_FIXED_TIME X11_TEST_WINDOW EGL_FRAME_WRITER
set -uo pipefail
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
HACK=$1
HACK_FIXED=$2
# shellcheck disable=SC2034  # test_window of lib.sh runs it
TEST_WINDOW=$3
EGL_WRITER=$4

x11_begin
shots="$WINE_ENV_TMP/shots"
mkdir -p "$shots"

# same_as_egl ID SECONDS W H SECONDS_TO_WAIT: 0 once window ID (W x H) shows
# exactly the EGL frame of that time and size; DIFFERENT holds the last count.
same_as_egl() {
  local id=$1 t=$2 w=$3 h=$4 deadline want="$shots/egl-$2-$3x$4.ppm"
  [ -f "$want" ] || "$EGL_WRITER" "$t" "$w" "$h" "$want" || return 1
  deadline=$(($(date +%s%N) + $5 * 1000000000))
  while :; do
    DIFFERENT=unknown
    if window_shot "$id" "$shots/window.png" 2>/dev/null &&
       [ "$(identify -format %wx%h "$shots/window.png")" = "${w}x$h" ]; then
      DIFFERENT=$(img_diff_count "$shots/window.png" "$want")
      [ "$DIFFERENT" = 0 ] && return 0
    fi
    [ "$(date +%s%N)" -lt "$deadline" ] || return 1
    sleep 0.05
  done
}

# --- the picture at a fixed time equals the offscreen EGL frame ---------------
for t in 0 7.5 42.25; do
  test_window 256 192 || { fail "a test window opens"; continue; }
  NOCTEVA_TEST_SCENE_TIME=$t hack_start "$HACK_FIXED" --window-id "$TEST_WINDOW_ID"
  if same_as_egl "$TEST_WINDOW_ID" "$t" 256 192 10; then
    pass "t = $t: the window shows the EGL frame of 256 x 192 pixel for pixel"
  else
    fail "t = $t: the window shows the EGL frame of 256 x 192 pixel for pixel" \
      "$DIFFERENT pixels differ" "$(head -n 5 "$HACK_STDERR")"
  fi
  lit=$(img_count "$shots/window.png" "" 'b > 0')
  expect_ge "t = $t: at least 1% of the window is net (the comparison is not of two black frames)" \
    $((256 * 192 / 100)) "$lit"
  wine_stop "$HACK_PID"
  wine_stop "$TEST_WINDOW_PID"
done

# --- a resized window: new viewport, projection of the new aspect -------------
test_window 256 192 || fail "a test window opens"
NOCTEVA_TEST_SCENE_TIME=3 hack_start "$HACK_FIXED" --window-id "$TEST_WINDOW_ID"
same_as_egl "$TEST_WINDOW_ID" 3 256 192 10 ||
  fail "the first frame shows before the resize" "$DIFFERENT pixels differ"
for size in 192x192 128x192 400x150 320x240; do
  w=${size%x*}
  h=${size#*x}
  xdotool windowsize "$TEST_WINDOW_ID" "$w" "$h"
  if same_as_egl "$TEST_WINDOW_ID" 3 "$w" "$h" 10; then
    pass "resized to $size: the window shows the EGL frame of $size pixel for pixel"
  else
    fail "resized to $size: the window shows the EGL frame of $size pixel for pixel" \
      "$DIFFERENT pixels differ"
  fi
done
check "nocteva still runs after the resizes" wine_alive "$HACK_PID"
wine_stop "$HACK_PID"
wine_stop "$TEST_WINDOW_PID"

# --- XSCREENSAVER_WINDOW wins over --root -------------------------------------
test_window 256 192 || fail "a test window opens"
XSCREENSAVER_WINDOW=$TEST_WINDOW_ID NOCTEVA_TEST_SCENE_TIME=7.5 \
  hack_start "$HACK_FIXED" --root
if same_as_egl "$TEST_WINDOW_ID" 7.5 256 192 10; then
  pass "with XSCREENSAVER_WINDOW and --root it draws into the daemon's window"
else
  fail "with XSCREENSAVER_WINDOW and --root it draws into the daemon's window" \
    "$DIFFERENT pixels differ"
fi
x_screenshot "$shots/root.png"
expect_eq "the root window outside that window stays black" 0 \
  "$(img_count "$shots/root.png" 1280x832+0+192 '!(r == 0 && g == 0 && b == 0)')"
wine_stop "$HACK_PID"
wine_stop "$TEST_WINDOW_PID"

# --- the ways it ends ------------------------------------------------------------
# signal | --delay | the shell's status of a process that the signal ended
for ending in "TERM 20000 143" "INT 20000 130" "TERM 5000000 143"; do
  read -r signal delay status <<<"$ending"
  test_window 320 240 || { fail "a test window opens"; continue; }
  hack_start "$HACK" --window-id "$TEST_WINDOW_ID" --delay "$delay"
  window_lit "$TEST_WINDOW_ID" 10 || fail "SIG$signal, delay $delay: it draws first"
  kill -s "$signal" "$HACK_PID"
  if hack_ended "$HACK_PID" 1; then
    expect_eq "SIG$signal with --delay $delay ends it within a second, by SIG$signal" \
      "$status" "$WINE_EXIT_CODE"
  else
    fail "SIG$signal with --delay $delay ends it within a second, by SIG$signal" "still running"
    wine_stop "$HACK_PID"
  fi
  wine_stop "$TEST_WINDOW_PID"
done

test_window 320 240 || fail "a test window opens"
hack_start "$HACK" -window-id "$((TEST_WINDOW_ID))" -delay 5000000
window_lit "$TEST_WINDOW_ID" 10 || fail "given the window id in decimal, it draws"
# The owner's connection ends, so the server destroys the window.
wine_stop "$TEST_WINDOW_PID"
if hack_ended "$HACK_PID" 5; then
  expect_eq "destroying the window ends it, exit code 0" 0 "$WINE_EXIT_CODE"
else
  fail "destroying the window ends it, exit code 0" "still running 5 s later"
  wine_stop "$HACK_PID"
fi
expect_eq "nothing on its stderr" "" "$(cat "$HACK_STDERR")"
hack_finish
