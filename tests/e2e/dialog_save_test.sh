#!/usr/bin/env bash
# The settings dialog of Nocteva.scr /c as a person uses it: it opens
# "<Nocteva>" where it belongs, with a client area of 7440 x 3645 twips in
# its frame, and shows its two gradients, the marks, the Japanese labels,
# the three buttons whole and the underlined web address (screenshot kept
# in the test logs);
# the pointer over a button shows the amber ring; a press on "音楽CD" fills
# its mark and enables the combo box; typing 3 and clicking "設定" writes
# Nocteva.ini with the three keys in order; /c again shows what was saved.
# With a fourth argument cp932 the Wine programs run under the Japanese
# code page 932 (LANG=ja_JP.UTF-8): the same picture and the same bytes.
# Usage: dialog_save_test.sh NOCTEVA_SCR NOCTEVA_DLL WINDOW_PROBE_EXE [cp932]
set -uo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/dialog_lib.sh"
HOST=$1
RENDERER=$2
PROBE=$3
suffix=
if [ "${4:-}" = cp932 ]; then
  export LANG=ja_JP.UTF-8
  suffix=-cp932
fi

artifacts="$WINE_ENV_BUILD/logs/dialog"
mkdir -p "$artifacts"
# The amber of the hover ring.
AMBER='r >= 225 && g >= 140 && g <= 225 && b <= 140'

e2e_begin
dir=$(wine_folder "$HOST" "$RENDERER")
shots="$WINE_ENV_TMP/shots"
mkdir -p "$shots"

if ! start_dialog "$dir"; then
  fail "Nocteva.scr /c opens $DIALOG_TITLE in front"
  e2e_finish
fi
pass "Nocteva.scr /c opens $DIALOG_TITLE in front"

# The client area is 7440 x 3645 twips; the outer rectangle is the client
# area with the frame and caption the window's styles give it around it;
# placement by that outer size: ((screen - form) \ 2, (screen - form) \ 3)
# in twips.
info=$(probe find "$DIALOG_TITLE")
screen=$(probe screen)
sw=$(kv cx "$screen"); sh=$(kv cy "$screen")
cw=$(kv client_width "$info"); ch=$(kv client_height "$info")
expect_eq "client area 7440 x 3645 twips" "496x243" "${cw}x${ch}"
# The outer size is the client area's with the frame around it.
ow=$((cw + $(kv frame_left "$info") + $(kv frame_right "$info")))
oh=$((ch + $(kv frame_top "$info") + $(kv frame_bottom "$info")))
left=$(((sw * 15 - ow * 15) / 2 / 15)); top=$(((sh * 15 - oh * 15) / 3 / 15))
expect_eq "the outer rectangle is the client area plus the frame, placed at (screen - form) \\ 2, (screen - form) \\ 3" \
  "$left,$top,$((left + ow)),$((top + oh))" \
  "$(kv left "$info"),$(kv top "$info"),$(kv right "$info"),$(kv bottom "$info")"
dialog_origin

# The picture: form gradient dark blue at the top, pale in the middle; the
# panel grey; the marks; text; the three buttons.
sleep 0.5
first="$shots/opened.png"
x_screenshot "$first"
cp "$first" "$artifacts/dialog$suffix.png"
convert "$first" -crop "$(kv width "$info")x$(kv height "$info")+$(kv left "$info")+$(kv top "$info")" \
  +repage "$artifacts/dialog-window$suffix.png"
expect_eq "form gradient top line (0, 0, 30)" "0 0 30" \
  "$(img_pixel "$first" $((CLIENT_X + 2)) "$CLIENT_Y")"
mid=$(img_pixel "$first" $((CLIENT_X + 2)) $((CLIENT_Y + ch / 2)))
expect_eq "form gradient pale blue in the middle" "220 220 250" "$mid"
expect_eq "panel gradient top line (30, 30, 30)" "30 30 30" \
  "$(img_pixel "$first" $((PANEL_X + 2)) "$PANEL_Y")"
expect_eq "panel gradient near white in the middle" "250 250 250" \
  "$(img_pixel "$first" $((PANEL_X + 2)) $((PANEL_Y + 82)))"
geom_mark() { echo "12x12+$((PANEL_X + MARK_X))+$((PANEL_Y + $1))"; }
expect_ge "mark なし filled (kind 0)" 16 "$(img_count "$first" "$(geom_mark "$MARK_Y_NONE")" "$MARK_BLUE")"
expect_eq "mark 音楽CD empty" 0 "$(img_count "$first" "$(geom_mark "$MARK_Y_CD")" "$MARK_BLUE")"
expect_eq "mark MP3、WAV empty" 0 "$(img_count "$first" "$(geom_mark "$MARK_Y_FILE")" "$MARK_BLUE")"
# Label text: dark pixels where 音楽CD, 曲目をﾘﾋﾟｰﾄ and BGM stand.
expect_ge "the label 音楽CD is drawn" 20 \
  "$(img_count "$first" "40x13+$((PANEL_X + LABEL_X))+$((PANEL_Y + 56))" 'r + g + b < 200')"
expect_ge "the label 曲目をﾘﾋﾟｰﾄ is drawn" 40 \
  "$(img_count "$first" "70x13+$((PANEL_X + 156))+$((PANEL_Y + 56))" 'r + g + b < 200')"
expect_ge "the white credit line is drawn on the form" 40 \
  "$(img_count "$first" "200x13+$((CLIENT_X + 12))+$((CLIENT_Y + 192))" 'r >= 240 && g >= 240 && b >= 240')"
# Every row of both buttons' faces is inside the client area and on the
# screenshot: the face's outer margin down its left column, the frame's
# bottom border and the margin row under it.
expect_ge "the buttons' faces end inside the client area" $((BUTTON_Y + BUTTON_H)) "$ch"
for face in "設定 $SET_X" "ｷｬﾝｾﾙ $CANCEL_X"; do
  name=${face% *}
  fx=$((CLIENT_X + ${face#* })); fy=$((CLIENT_Y + BUTTON_Y))
  expect_eq "$name: all $BUTTON_H rows of its face are on screen" "$BUTTON_H" \
    "$(img_count "$first" "1x$BUTTON_H+$fx+$fy" "$FACE_MARGIN")"
  expect_eq "$name: its frame's bottom border is on screen" $((BUTTON_W - 6)) \
    "$(img_count "$first" "$((BUTTON_W - 6))x1+$((fx + 3))+$((fy + BUTTON_H - 2))" "$FACE_BORDER")"
  expect_eq "$name: and the last row of its face under it" "$BUTTON_W" \
    "$(img_count "$first" "${BUTTON_W}x1+$fx+$((fy + BUTTON_H - 1))" "$FACE_MARGIN")"
done
# The web address's underline: a white row as wide as the address, under
# its letters, inside the client area.
underline=$(row_counts "$first" "300x$((ch - URL_Y))+$((CLIENT_X + URL_X))+$((CLIENT_Y + URL_Y))" \
  'r >= 240 && g >= 240 && b >= 240' | awk '$2 >= 150 { print $1; exit }')
if [ -n "$underline" ]; then
  pass "the web address's underline is inside the client area (row $((URL_Y + underline)) of $ch)"
else
  fail "the web address's underline is inside the client area" "no white row under the address"
fi
kids=$(dialog_children)
expect_eq "three Command buttons" 3 "$(grep -c ' class=NoctevaCommand ' <<<"$kids")"
# The combo box's text, seen as the dark pixels of its edit line (another
# process cannot read an edit control's text as its title).
edit_geom=$(line_geom "$(combo_line)")
expect_eq "the combo text is empty for repeat 0" 0 \
  "$(img_count "$first" "$edit_geom" "$DARK")"
combo_box=$(grep ' class=ComboBox ' <<<"$kids" | head -n1)
expect_eq "the combo box is disabled for kind 0" 1 "$(disabled "$combo_box")"

# The pointer over 設定 shows the amber ring.
set_geom="${BUTTON_W}x${BUTTON_H}+$((CLIENT_X + SET_X))+$((CLIENT_Y + BUTTON_Y))"
expect_eq "no amber on 設定 before the pointer comes" 0 "$(img_count "$first" "$set_geom" "$AMBER")"
xdotool mousemove --sync $((CLIENT_X + SET_X + 38)) $((CLIENT_Y + BUTTON_Y + 12))
amber=$(wait_count_ge 40 3 count_now "$shots/hover.png" "$set_geom" "$AMBER")
expect_ge "the pointer over 設定 shows the amber ring" 40 "$amber"
cp "$shots/hover.png" "$artifacts/dialog-hover$suffix.png"
xdotool mousemove --sync $((CLIENT_X + 200)) $((CLIENT_Y + 230))
expect_eq "the ring goes when the pointer leaves" 0 \
  "$(wait_count_le 0 3 count_now "$shots/left.png" "$set_geom" "$AMBER")"

# A press on the label 音楽CD chooses the audio CD.
press_at $((PANEL_X + LABEL_X + 12)) $((PANEL_Y + 56 + 6)) 1
expect_ge "pressing on 音楽CD fills its mark" 16 \
  "$(wait_count_ge 16 3 mark_blue "$shots/cd.png" "$MARK_Y_CD")"
expect_eq "and empties the mark なし" 0 "$(img_count "$shots/cd.png" "$(geom_mark "$MARK_Y_NONE")" "$MARK_BLUE")"
combo_box=$(dialog_children | grep ' class=ComboBox ' | head -n1)
expect_eq "the combo box is enabled" 0 "$(disabled "$combo_box")"

# Type 3 into the combo box (focus in front first), then 設定.
press_at $((PANEL_X + COMBO_X + 12)) $((PANEL_Y + COMBO_Y + 10)) 1
if wait_foreground "$DIALOG_TITLE"; then
  hold_keys 3
else
  fail "the dialog keeps the focus for typing"
fi
press_at $((CLIENT_X + SET_X + 38)) $((CLIENT_Y + BUTTON_Y + 12)) 1
if wait_gone "$DIALOG_PID" 10; then
  pass "設定 closes the dialog and the host ends"
else
  fail "設定 closes the dialog and the host ends"
fi
ini="$dir/Nocteva.ini"
if [ -f "$ini" ]; then
  expect_eq "Nocteva.ini holds the three keys in order: 1, 3 and no file" \
    "$(expected_ini 1 3 '')" "$(ini_bytes "$ini")"
else
  fail "設定 writes Nocteva.ini" "no file in $dir"
fi

# /c again shows the saved state.
if start_dialog "$dir"; then
  dialog_origin
  sleep 0.3
  reopened="$shots/reopened.png"
  x_screenshot "$reopened"
  expect_ge "/c again: the mark 音楽CD is filled" 16 \
    "$(img_count "$reopened" "$(geom_mark "$MARK_Y_CD")" "$MARK_BLUE")"
  expect_eq "/c again: the mark なし is empty" 0 \
    "$(img_count "$reopened" "$(geom_mark "$MARK_Y_NONE")" "$MARK_BLUE")"
  # The combo box has the focus, so its number shows selected.
  expect_ge "/c again: the combo box shows a number" 30 \
    "$(img_count "$reopened" "$(line_geom "$(combo_line)")" "$NOT_WHITE")"
  combo_box=$(dialog_children | grep ' class=ComboBox ' | head -n1)
  expect_eq "/c again: the combo box is enabled" 0 "$(disabled "$combo_box")"
  press_at $((CLIENT_X + CANCEL_X + 38)) $((CLIENT_Y + BUTTON_Y + 12)) 1
  if wait_gone "$DIALOG_PID" 10; then pass "ｷｬﾝｾﾙ closes it"; else fail "ｷｬﾝｾﾙ closes it"; fi
else
  fail "/c again opens the dialog"
fi
e2e_finish
