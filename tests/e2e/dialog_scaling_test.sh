#!/usr/bin/env bash
# The settings dialog at a display scaling of DPI dots per inch, as the user
# sees it (opened with "なし" chosen, so that the focus, and its Selected
# look, is on "設定" and no caret blinks).
#
# DPI 96, on the tests' own display: every pixel of the client area is what
# it was before the dialog learnt the scaling (the committed picture
# reference/dialog-96dpi.png, from Wine 8; elsewhere the test is skipped),
# but for the lines of the version and the web address, which the build
# sets.
#
# DPI 120 or 144, in a session scaled to it: the layout goes through the one
# twips-to-pixels rule (nearest pixel, halves up, edge by edge): the client
# area, the marks pixel for pixel the pictures drawn for their size, the
# buttons, and ｷｬﾝｾﾙ ending in the very column where the inner panel does
# (the panel once truncated while the buttons rounded); the window where its
# place in twips says, (screen - window) / 2 across and / 3 down.
#
# At every DPI (also 168 and 192, by hand) the buttons' frames: their
# margin, border and inner band as wide on all four sides, at the widths
# the pictures drawn for that DPI have.
#
# Usage: dialog_scaling_test.sh NOCTEVA_SCR NOCTEVA_DLL WINDOW_PROBE_EXE DPI
# With NOCTEVA_DIALOG_REFERENCE=FILE and DPI 96 it writes the client area's
# picture to FILE instead of comparing (to make the reference anew from the
# programs given).
set -uo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/dialog_lib.sh"
HOST=$1
RENDERER=$2
PROBE=$3
DPI=$4
REFERENCE="$(dirname "$0")/reference/dialog-96dpi.png"

# Twips to pixels by the host's rule, for twips >= 0.
px() { echo $(((2 * $1 * DPI + 1440) / 2880)); }

BOX='r == 28 && g == 81 && b == 128'   # the mark's line
BEIGE="$FACE_MARGIN"                    # a button's outer margin
GREY='r == g && g == b'                 # the panel's gradient
ASSETS="$(dirname "$0")/../../assets"
# The inner bands of the Selected look (blue, greener than the face's
# lavender-grey gradient ever is) and of the Normal look (its greys and
# beiges, bluer than none of them).
SELECTED_BAND='g >= r + 10'
NORMAL_BAND='b < r'
# A button's frame at DPI, "margin/border/band" on every side.
case $DPI in
  96) FRAME=1/1/2 ;;
  120) FRAME=1/1/3 ;;
  144) FRAME=1/2/3 ;;
  168) FRAME=2/2/3 ;;
  192) FRAME=2/2/4 ;;
  *) FRAME=unknown ;;
esac

if [ "$DPI" = 96 ]; then
  e2e_begin
  if [ -z "${NOCTEVA_DIALOG_REFERENCE:-}" ] && [ "$(wine_major)" != 8 ]; then
    e2e_skip "the 96-dpi reference picture was taken under Wine 8"
  fi
else
  e2e_begin_scaled "$DPI"
fi
shots="$WINE_ENV_TMP/shots"
mkdir -p "$shots" "$WINE_ENV_BUILD/logs/dialog"
dir=$(wine_folder "$HOST" "$RENDERER")
printf '[Section]\r\nBGM\x8b\xe6\x95\xaa=0\r\n' >"$dir/Nocteva.ini"

if ! start_dialog "$dir"; then
  fail "Nocteva.scr /c opens $DIALOG_TITLE"
  e2e_finish
fi
info=$(probe find "$DIALOG_TITLE")
CLIENT_X=$(kv client_left "$info")
CLIENT_Y=$(kv client_top "$info")
client="$(kv client_width "$info")x$(kv client_height "$info")+$CLIENT_X+$CLIENT_Y"
set_line() {
  dialog_children | grep ' class=NoctevaCommand ' | grep " left=$((CLIENT_X + $(px 4860))) " | head -n1
}
# The Selected look on 設定 once it has the focus: the picture is final.
selected_shown() {
  x_screenshot "$shots/dialog.png" &&
    img_count "$shots/dialog.png" "$(px 1155)x$(px 375)+$((CLIENT_X + $(px 4860)))+$((CLIENT_Y + $(px 3000)))" \
      'b >= 230 && r >= 95 && r <= 215 && g >= 120 && g <= 240'
}
if ! wait_count_ge 40 5 selected_shown >/dev/null; then
  fail "設定 has the focus and shows it" "$(probe find "$DIALOG_TITLE" | grep focus)"
fi
shot="$shots/dialog.png"
cp "$shot" "$WINE_ENV_BUILD/logs/dialog/dialog-${DPI}dpi.png"

# The frames of 設定 (Selected, it has the focus) and ｷｬﾝｾﾙ (Normal).
want="top=$FRAME bottom=$FRAME left=$FRAME right=$FRAME"
for button in "4860 設定 $SELECTED_BAND" "6060 ｷｬﾝｾﾙ $NORMAL_BAND"; do
  read -r left name band <<<"$button"
  expect_eq "$name: its frame is $FRAME pixels wide on every side at $DPI dpi" "$want" \
    "$(frame_runs "$shot" $((CLIENT_X + $(px "$left"))) $((CLIENT_Y + $(px 3000))) \
      $(($(px $((left + 1155))) - $(px "$left"))) $(($(px 3375) - $(px 3000))) \
      "$FACE_BORDER" "$band")"
done

if [ "$DPI" = 96 ]; then
  # The lines the build writes (version, web address), left of the buttons.
  mask="rectangle 0,$(($(px 2880) - 2)) $(($(px 4860) - 1)),$(($(px 3120) + 18))"
  convert "$shot" -crop "$client" +repage -fill black -draw "$mask" -strip "$shots/client.png"
  if [ -n "${NOCTEVA_DIALOG_REFERENCE:-}" ]; then
    cp "$shots/client.png" "$NOCTEVA_DIALOG_REFERENCE"
    pass "the client area written to $NOCTEVA_DIALOG_REFERENCE"
  else
    expect_eq "the client area is $(identify -format %wx%h "$REFERENCE" 2>/dev/null), as the reference" \
      "$(identify -format %wx%h "$REFERENCE")" "$(identify -format %wx%h "$shots/client.png")"
    expect_eq "every pixel of the client area is the reference's" 0 \
      "$(img_diff_count "$REFERENCE" "$shots/client.png")"
  fi
  wine_stop "$DIALOG_PID"
  e2e_finish
fi

expect_eq "the client area is 7440 x 3645 twips at $DPI dpi" "$(px 7440)x$(px 3645)" \
  "$(kv client_width "$info")x$(kv client_height "$info")"
PANEL_X=$((CLIENT_X + $(px 180)))
PANEL_Y=$((CLIENT_Y + $(px 240)))

# The window's place: the screen's size and the window's in twips, the
# difference halved across and a third of it down (each truncated), and
# that place in twips to the pixel it falls in.
twips() { echo $(((2 * $1 * 1440 + DPI) / (2 * DPI))); }
read -r screen_w screen_h <<<"$(identify -format '%w %h' "$shot")"
place_x=$(((($(twips "$screen_w") - $(twips "$(kv width "$info")")) / 2) * DPI / 1440))
place_y=$(((($(twips "$screen_h") - $(twips "$(kv height "$info")")) / 3) * DPI / 1440))
expect_eq "the window is where its twips place it on the ${screen_w}x$screen_h screen" \
  "$place_x $place_y" "$(kv left "$info") $(kv top "$info")"

# The marks (なし filled): the box of the picture's size (12 pixels at 96 dpi,
# so grown as the text is) at the mark's place, every pixel the picture's
# drawn for that size.
size=$(($(px 600) - $(px 420)))
for mark in "1140 なし filled" "840 音楽CD empty" "1440 MP3、WAV empty"; do
  read -r top label look <<<"$mark"
  x=$((PANEL_X + $(px 420)))
  y=$((PANEL_Y + $(px "$top")))
  around="$((size + 10))x$((size + 10))+$((x - 5))+$((y - 5))"
  expect_eq "$label: the mark is ${size}x$size at its place" "$x $y $size $size" \
    "$(img_bbox "$shot" "$around" "$BOX")"
  picture="$ASSETS/mark_${look}_$size.bmp"
  convert "$shot" -crop "${size}x$size+$x+$y" +repage "$shots/mark-$look.png"
  expect_eq "$label: every pixel is the picture's drawn ${size}x$size ($(basename "$picture"))" \
    "0 of ${size}x$size" \
    "$(img_diff_count "$picture" "$shots/mark-$look.png") of $(identify -format %wx%h "$picture")"
done

# The buttons: 設定 and ｷｬﾝｾﾙ at their places, of their sizes.
for button in "4860 設定" "6060 ｷｬﾝｾﾙ"; do
  read -r left name <<<"$button"
  x=$((CLIENT_X + $(px "$left")))
  y=$((CLIENT_Y + $(px 3000)))
  w=$(($(px $((left + 1155))) - $(px "$left")))
  h=$(($(px 3375) - $(px 3000)))
  expect_eq "$name: its face is ${w}x$h at its place" "$x $y $w $h" \
    "$(img_bbox "$shot" "$((w + 2))x$((h + 2))+$((x - 1))+$((y - 1))" "$BEIGE")"
done

# ｷｬﾝｾﾙ ends where the panel does: the panel's last column is the last of
# the button's face, the column after it neither.
last=$((CLIENT_X + $(px 7215) - 1))
panel_row=$((PANEL_Y + $(px 1200)))
button_row=$((CLIENT_Y + $(px 3000) + ($(px 3375) - $(px 3000)) / 2))
expect_eq "the panel's last column is its grey, the next the form's" "1 0" \
  "$(img_count "$shot" "1x1+$last+$panel_row" "$GREY") $(img_count "$shot" "1x1+$((last + 1))+$panel_row" "$GREY")"
expect_eq "ｷｬﾝｾﾙ's face ends in that column too" "1 0" \
  "$(img_count "$shot" "1x1+$last+$button_row" "$BEIGE") $(img_count "$shot" "1x1+$((last + 1))+$button_row" "$BEIGE")"

wine_stop "$DIALOG_PID"
e2e_finish
