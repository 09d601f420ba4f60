#!/usr/bin/env bash
# What Nocteva.dll draws, read back from screenshots of its client area: a net
# of dim blue lines on black, added up where lines cross, turning over time.
# One line adds (0, 0.1, 0.2) of full scale, so a net pixel has no red and
# twice as much blue as green until blue saturates at 255; then only green
# keeps growing. Nothing else may appear.
# Usage: renderer_picture_test.sh NOCTEVA_DLL WINDOW_PROBE_EXE
set -uo pipefail
source "$(dirname "$0")/lib.sh"
RENDERER=$1
PROBE=$2

BLACK='r == 0 && g == 0 && b == 0'
# A line colour: red about 0, green:blue about 1:2, or blue saturated with
# green past half (where five or more lines add up).
NET='r <= 2 && b > 0 && ((2 * g - b <= 6 && b - 2 * g <= 6) || (b == 255 && g >= 120))'
# Where lines cross: at least one and a half times the blue of the colour
# most line pixels have.
BRIGHT="($NET) && b >= 153"

e2e_begin
if ! start_renderer "$RENDERER"; then
  fail "the renderer opens its window"
  e2e_finish
fi
sleep 1.5
if ! geom=$(client_geometry); then
  fail "the renderer's client area is known" "the window is gone"
  e2e_finish
fi
read -r w h <<<"$(echo "$geom" | sed 's/^\([0-9]*\)x\([0-9]*\)+.*/\1 \2/')"
area=$((w * h))
shots="$WINE_ENV_TMP/shots"
mkdir -p "$shots"
x_screenshot "$shots/first.png"
sleep 0.5
x_screenshot "$shots/second.png"

black=$(img_count "$shots/first.png" "$geom" "$BLACK")
net=$(img_count "$shots/first.png" "$geom" "($NET) && !($BRIGHT)")
bright=$(img_count "$shots/first.png" "$geom" "$BRIGHT")
other=$(img_count "$shots/first.png" "$geom" "!($BLACK) && !($NET)")
echo "       client $geom: black $black, line $net, crossing $bright, other $other"

expect_ge "at least half the client area is pure black" $((area / 2)) "$black"
expect_ge "at least 1% of it are line pixels (red 0, green:blue 1:2)" $((area / 100)) "$net"
expect_ge "some line pixels are brighter, where lines cross" 20 "$bright"
expect_eq "no pixel has any other colour" 0 "$other"
if [ "$other" != 0 ]; then
  echo "       the most frequent other colours (count r g b):"
  img_histogram "$shots/first.png" "$geom" |
    awk "{ r = \$2; g = \$3; b = \$4; if (!($BLACK) && !($NET)) print }" |
    sort -rn | head -n 8 | sed 's/^/       | /'
fi

# The line colour most pixels have lies on the 1:2 ratio too: it is not a
# saturated mix that merely passes the test above.
top=$(img_histogram "$shots/first.png" "$geom" |
  awk '!($2 == 0 && $3 == 0 && $4 == 0)' | sort -rn | head -n 1)
read -r _ tr tg tb <<<"$top"
if [ -n "${tb:-}" ] && [ "${tr:-1}" -le 2 ] && [ "$tb" -gt 0 ] && [ "$tb" -lt 255 ] &&
   [ $((2 * tg - tb)) -le 6 ] && [ $((tb - 2 * tg)) -le 6 ]; then
  pass "the commonest line colour ($tr,$tg,$tb) is dim blue with green:blue 1:2"
else
  fail "the commonest line colour is dim blue with green:blue 1:2" "it is '$top' (count r g b)"
fi

changed=$(img_diff_count "$shots/first.png" "$shots/second.png" "$geom")
expect_ge "half a second later at least 1000 pixels differ (the net turns)" 1000 "$changed"
check "the renderer is still running" wine_alive "$RENDERER_PID"
wine_stop "$RENDERER_PID"
e2e_finish
