#!/usr/bin/env bash
# What each program's manifest makes of a display scaled to 144 dpi (150 %),
# as Windows reports it and as the screen shows it: the renderer aware of
# the scaling per monitor, its window and its cover in the screen's real
# pixels (the window centred on the 1280x1024 screen, not on the 853x683
# one an unaware program is shown); the settings dialog aware of it
# system-wide, laid out at 144 dpi and shown at its own size, not stretched.
#
# Wine 8 treats every program as aware per monitor whatever its manifest:
# there the test prints what the programs report and is skipped. Wine 10
# answers as the manifests say.
# Usage: scaling_awareness_test.sh NOCTEVA_SCR NOCTEVA_DLL WINDOW_PROBE_EXE
set -uo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/dialog_lib.sh"
HOST=$1
RENDERER=$2
PROBE=$3
DPI=144

e2e_begin_scaled "$DPI"
dir=$(host_folder "$HOST" "$RENDERER")
printf '[Section]\r\nBGM\x8b\xe6\x95\xaa=0\r\n' >"$dir/Nocteva.ini"

wine_start "$dir" Nocteva.dll
RENDERER_PID=$WINE_PID
if ! RENDERER_XID=$(x_wait_window "$RENDERER_TITLE" 20); then
  fail "the renderer opens its window"
  e2e_finish
fi
if ! start_dialog "$dir"; then
  fail "Nocteva.scr /c opens $DIALOG_TITLE"
  wine_stop "$RENDERER_PID"
  e2e_finish
fi
renderer=$(probe dpi "$RENDERER_TITLE" | tr -d '\r')
dialog=$(probe dpi "$DIALOG_TITLE" | tr -d '\r')
echo "       renderer: $(echo "$renderer" | tr '\n' ' ')"
echo "       dialog:   $(echo "$dialog" | tr '\n' ' ')"
if [ "$(wine_major)" -lt 10 ]; then
  wine_stop "$DIALOG_PID"
  wine_stop "$RENDERER_PID"
  e2e_skip "it reports every program aware per monitor (awareness 2 above), manifest or not"
fi

expect_eq "the screen is scaled to $DPI dpi" "$DPI" "$(kv system_dpi "$renderer")"
expect_eq "the renderer is aware of the scaling per monitor" 2 "$(kv awareness "$renderer")"
expect_eq "the dialog is aware of it system-wide" 1 "$(kv awareness "$dialog")"
expect_eq "the dialog's window has the system's $DPI dpi" "$DPI" "$(kv window_dpi "$dialog")"

# The renderer in the screen's real pixels: as X shows its window and cover.
x_geometry() {
  # (xwininfo with no id would wait for a click on a window)
  [ -n "$1" ] || return 0
  xwininfo -id "$1" 2>/dev/null | awk '
    /Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
    /^ *Width:/ { w = $NF } /^ *Height:/ { h = $NF } END { print w "x" h "+" x "+" y }'
}
screen=$(probe screen)
cx=$(kv cx "$screen")
cy=$(kv cy "$screen")
expect_eq "the renderer's window is centred on the real screen, 1024x768" \
  "1024x768+$((cx / 2 - 512))+$((cy / 2 - 384))" "$(x_geometry "$RENDERER_XID")"
cover_xid=$(xdotool search --name '^Nocteva cover$' 2>/dev/null | head -n1)
expect_eq "its cover has the whole screen" "${cx}x${cy}+0+0" "$(x_geometry "$cover_xid")"

# The dialog laid out at 144 dpi and shown as it is drawn.
info=$(probe find "$DIALOG_TITLE")
expect_eq "the dialog's client area is 7440 x 3645 twips at $DPI dpi" "744x365" \
  "$(kv client_width "$info")x$(kv client_height "$info")"
expect_eq "X shows the dialog at its own size" "$(kv width "$info")x$(kv height "$info")" \
  "$(x_geometry "$DIALOG_XID" | cut -d+ -f1)"
mkdir -p "$WINE_ENV_BUILD/logs/dialog"
x_screenshot "$WINE_ENV_BUILD/logs/dialog/awareness-${DPI}dpi.png"

wine_stop "$DIALOG_PID"
wine_stop "$RENDERER_PID"
e2e_finish
