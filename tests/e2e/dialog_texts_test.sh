#!/usr/bin/env bash
# The settings dialog's texts in the user's display language, at a display
# scaling of DPI dots per inch: opened once by a Japanese user (LC_MESSAGES
# ja_JP.UTF-8) and once by an English one (C), both under code page
# 1252, with the music file chosen (so that every button is enabled and
# shows its caption in black).
#
# For every text the dialog shows, one line of a table of controls ×
# languages: the text on the screen is that language's, in that language's
# face (its pixels are those window_probe draws of the text in the face the
# host asks for: "ＭＳ Ｐゴシック" in the Japanese set, Tahoma in the Western
# set; at 9.75 pt for DPI), and it fits: its extent (GetTextExtentPoint32W
# in that font on the control's own DC) is within the room the control
# gives it (a button: its client width less its frame on both sides and a
# margin; a label sized to its text: up to the next control on its row or
# the panel's edge, less a margin; the centred caption: its box less a
# margin each side), and its pixels lie within that room too. The window's
# caption stays the marker "<Nocteva>" in both languages. At 96 dpi also the
# open-file window: its title and its filter's name are the language's.
#
# Usage: dialog_texts_test.sh NOCTEVA_SCR NOCTEVA_DLL WINDOW_PROBE_EXE DPI VERSION URL
set -uo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/dialog_lib.sh"
HOST=$1
RENDERER=$2
PROBE=$3
DPI=$4
VERSION=$5
URL=$6

# Twips to pixels by the host's rule, for twips >= 0.
px() { echo $(((2 * $1 * DPI + 1440) / 2880)); }
# The character height of 9.75 pt at DPI, rounded: 13, 16, 20, 26.
FONT_HEIGHT=-$(((2 * 975 * DPI + 7200) / 14400))
MARGIN=$(px 15)

if [ "$DPI" = 96 ]; then
  e2e_begin
else
  e2e_begin_scaled "$DPI"
fi
shots="$WINE_ENV_TMP/shots"
mkdir -p "$shots" "$WINE_ENV_BUILD/logs/dialog"

# What each language shows, in the order of the controls below.
declare -A TEXT
TEXT[ja,caption]='BGM'
TEXT[ja,none]='なし'
TEXT[ja,cd]='音楽CD'
TEXT[ja,file]='MP3、WAV'
TEXT[ja,repeat]='曲目をﾘﾋﾟｰﾄ'
TEXT[ja,set]='設定'
TEXT[ja,cancel]='ｷｬﾝｾﾙ'
TEXT[ja,open_title]='ﾌｧｲﾙを開く'
TEXT[ja,open_filter]='BGMﾌｧｲﾙ (MP3 WAV)'
TEXT[en,caption]='Music'
TEXT[en,none]='None'
TEXT[en,cd]='Audio CD'
TEXT[en,file]='MP3 or WAV file'
TEXT[en,repeat]='Track to repeat'
TEXT[en,set]='Save'
TEXT[en,cancel]='Cancel'
TEXT[en,open_title]='Open File'
TEXT[en,open_filter]='Music files (MP3 WAV)'
for language in ja en; do
  TEXT[$language,browse]='...'
  TEXT[$language,credit]="Nocteva  wire net screensaver  Ver.$VERSION"
  TEXT[$language,url]=$URL
done
declare -A FACE=([ja]='ＭＳ Ｐゴシック' [en]=Tahoma)
declare -A CHARSET=([ja]=128 [en]=0)
declare -A MESSAGES=([ja]=ja_JP.UTF-8 [en]=C)

# check_text LANGUAGE NAME WINDOW GEOM GROUND_X COLOUR UNDERLINE LEFT ROOM_END
# The text NAME of LANGUAGE: drawn in GEOM (WxH+X+Y on the screen, the
# place the control draws it in, nothing else of the dialog inside) over a
# ground whose column GROUND_X it leaves free, in COLOUR, as window_probe
# draws it; its extent on the DC of WINDOW within ROOM_END - LEFT (screen
# columns), and its pixels between them.
check_text() {
  local language=$1 name=$2 window=$3 geom=$4 ground_x=$5 colour=$6 underline=$7
  local left=$8 room_end=$9 text ink extent width room match mismatch count w h x y
  text=${TEXT[$language,$name]}
  ink="$WINE_ENV_TMP/ink-$language-$name.txt"
  IFS='x+' read -r w h x y <<<"$geom"
  probe text-ink "${FACE[$language]}" "${CHARSET[$language]}" "$FONT_HEIGHT" "$underline" "$text" \
    "$([ "$colour" = white ] && echo ffffff || echo 000000)" \
    "$(ground_colour "$SHOT" "1x$h+$ground_x+$y")" >"$ink"
  match=$(text_ink_match "$SHOT" "$geom" "$ground_x" "$colour" "$ink")
  mismatch=$(kv mismatch "$match")
  count=$(kv ink "$match")
  if [ "$mismatch" -ge 0 ] && [ $((mismatch * 20)) -le "$count" ] &&
     [ "$(kv width "$match")x$(kv height "$match")" = "$(kv probe_width "$match")x$(kv probe_height "$match")" ]; then
    pass "$language $DPI dpi $name: \"$text\" is on the screen in ${FACE[$language]} ($mismatch of $count pixels differ)"
  else
    fail "$language $DPI dpi $name: \"$text\" is on the screen in ${FACE[$language]}" "$match"
  fi
  extent=$(probe text-extent "${FACE[$language]}" "${CHARSET[$language]}" "$FONT_HEIGHT" "$underline" "$text" "$window")
  width=$(kv width "$extent")
  room=$((room_end - left))
  if [ -n "$width" ] && [ "$width" -le "$room" ]; then
    pass "$language $DPI dpi $name: extent $width px within its room of $room px"
  else
    fail "$language $DPI dpi $name: extent within its room of $room px" "extent: $(tr '\n' ' ' <<<"$extent")"
  fi
  if [ "$mismatch" -ge 0 ] && [ "$(kv left "$match")" -ge "$left" ] &&
     [ $(($(kv left "$match") + $(kv width "$match"))) -le "$room_end" ]; then
    pass "$language $DPI dpi $name: its pixels lie within its room"
  else
    fail "$language $DPI dpi $name: its pixels lie within its room (columns $left to $room_end)" "$match"
  fi
  TABLE+=("$(printf '%-8s %-2s %3s dpi  extent %3s px  room %3s px' "$name" "$language" "$DPI" "$width" "$room")")
}

TABLE=()
for language in ja en; do
  export LC_MESSAGES=${MESSAGES[$language]}
  dir=$(wine_folder "$HOST" "$RENDERER")
  printf 'ID3' >"$dir/song.mp3"
  song="$(cd "$dir" && wine_exec winepath -w "$dir" 2>/dev/null | tr -d '\r')\\song.mp3"
  printf '[Section]\r\nBGM\x8b\xe6\x95\xaa=2\r\nBGM\xd8\xcb\xdf\xb0\xc4=30\r\nBGM\xcc\xa7\xb2\xd9=%s\r\n' \
    "$song" >"$dir/Nocteva.ini"
  if ! start_dialog "$dir"; then
    fail "$language: Nocteva.scr /c opens $DIALOG_TITLE"
    continue
  fi
  info=$(probe find "$DIALOG_TITLE")
  expect_eq "$language: the window's caption is still the marker $DIALOG_TITLE" "$DIALOG_TITLE" \
    "$(kv title "$info")"
  form="hwnd=$(kv hwnd "$info")"
  CLIENT_X=$(kv client_left "$info")
  CLIENT_Y=$(kv client_top "$info")
  PANEL_X=$((CLIENT_X + $(px 180)))
  PANEL_Y=$((CLIENT_Y + $(px 240)))
  panel_right=$((CLIENT_X + $(px 7215)))
  children=$(dialog_children)
  panel="hwnd=$(line_hwnd "$(grep ' class=VelmoraForm ' <<<"$children" | head -n1)")"
  button_at() {
    line_hwnd "$(grep ' class=NoctevaCommand ' <<<"$children" | grep " left=$1 top=$2 " | head -n1)"
  }
  # The picture is final once the file button, which has the focus, shows
  # its Selected look's blue face.
  focus_shown() {
    x_screenshot "$shots/$language.png" &&
      img_count "$shots/$language.png" \
        "$(($(px 1035) - $(px 420)))x$(($(px 2055) - $(px 1740)))+$((PANEL_X + $(px 420)))+$((PANEL_Y + $(px 1740)))" \
        'b >= 230 && r >= 95 && r <= 215 && g >= 120 && g <= 240'
  }
  if ! wait_count_ge 20 5 focus_shown >/dev/null; then
    fail "$language: the file button has the focus and shows it" "$(probe find "$DIALOG_TITLE" | grep focus)"
  fi
  SHOT="$shots/$language.png"
  cp "$SHOT" "$WINE_ENV_BUILD/logs/dialog/dialog-$language-${DPI}dpi.png"

  cell=$(kv height "$(probe text-extent "${FACE[$language]}" "${CHARSET[$language]}" "$FONT_HEIGHT" 0 Mg)")
  # A label sized to its text at panel (or form) twips X,Y, up to screen
  # column END: its row of one text cell, the column left of it as ground.
  label() {
    local name=$1 window=$2 origin_x=$3 origin_y=$4 x=$5 y=$6 end=$7 colour=$8 underline=${9:-0}
    local left=$((origin_x + $(px "$x"))) top=$((origin_y + $(px "$y")))
    check_text "$language" "$name" "$window" "$((end - left))x$cell+$left+$top" $((left - 1)) \
      "$colour" "$underline" "$left" $((end - MARGIN))
  }
  # A Command button at twips X,Y of W x H in its parent: the face inside
  # the frame (60 twips a side), ground its first column.
  button() {
    local name=$1 origin_x=$2 origin_y=$3 x=$4 y=$5 w=$6 h=$7
    local left=$((origin_x + $(px "$x") + $(px 60))) top=$((origin_y + $(px "$y") + $(px 60)))
    local right=$((origin_x + $(px $((x + w))) - $(px 60))) bottom=$((origin_y + $(px $((y + h))) - $(px 60)))
    check_text "$language" "$name" "hwnd=$(button_at $((origin_x + $(px "$x"))) $((origin_y + $(px "$y"))))" \
      "$((right - left))x$((bottom - top))+$left+$top" "$left" black 0 \
      $((left + MARGIN)) $((right - MARGIN))
  }
  # lbl(15), centred in its box inside the frame Shape3(3).
  frame_left=$((PANEL_X + $(px 300)))
  frame_top=$((PANEL_Y + $(px 300)))
  frame_right=$((PANEL_X + $(px 1995)))
  frame_bottom=$((PANEL_Y + $(px 615)))
  check_text "$language" caption "$panel" \
    "$((frame_right - frame_left - 2))x$((frame_bottom - frame_top - 2))+$((frame_left + 1))+$((frame_top + 1))" \
    $((frame_left + 1)) black 0 $((frame_left + MARGIN)) $((PANEL_X + $(px 1965) - MARGIN))
  label cd "$panel" "$PANEL_X" "$PANEL_Y" 660 840 $((PANEL_X + $(px 1680))) black
  label none "$panel" "$PANEL_X" "$PANEL_Y" 660 1140 "$panel_right" black
  label file "$panel" "$PANEL_X" "$PANEL_Y" 660 1440 "$panel_right" black
  label repeat "$panel" "$PANEL_X" "$PANEL_Y" 2340 840 "$panel_right" black
  button browse "$PANEL_X" "$PANEL_Y" 420 1740 615 315
  label credit "$form" "$CLIENT_X" "$CLIENT_Y" 180 2880 $((CLIENT_X + $(px 4860))) white
  label url "$form" "$CLIENT_X" "$CLIENT_Y" 180 3120 $((CLIENT_X + $(px 4860))) white 1
  button set "$CLIENT_X" "$CLIENT_Y" 4860 3000 1155 375
  button cancel "$CLIENT_X" "$CLIENT_Y" 6060 3000 1155 375

  # The track box's widest item, "30", in the box's edit field.
  edit=$(line_hwnd "$(grep ' class=Edit ' <<<"$children" | head -n1)")
  expect_eq "$language: the track box shows the track to repeat" 30 \
    "$(kv text "$(probe window-text "hwnd=$edit")")"
  extent=$(probe text-extent "${FACE[$language]}" "${CHARSET[$language]}" "$FONT_HEIGHT" 0 30 "hwnd=$edit")
  expect_le "$language $DPI dpi track box: the extent of \"30\" within its edit field" \
    "$(kv client_width "$extent")" "$(kv width "$extent")"
  TABLE+=("$(printf '%-8s %-2s %3s dpi  extent %3s px  room %3s px' track "$language" "$DPI" \
    "$(kv width "$extent")" "$(kv client_width "$extent")")")

  # The open-file window, in the language's words.
  if [ "$DPI" = 96 ]; then
    open_title=${TEXT[$language,open_title]}
    press_at $((PANEL_X + $(px 420) + 20)) $((PANEL_Y + $(px 1740) + 10)) 1
    if x_wait_window "$open_title" 15 >/dev/null && wait_foreground_title "$open_title" 15; then
      pass "$language: the file button opens the window \"$open_title\""
      # By its handle: a title the ANSI code page cannot spell is not found
      # by its words.
      open_window="hwnd=$(kv hwnd "$(probe foreground)")"
      filters=$(for combo in $(probe children "$open_window" | grep ' class=ComboBox ' | sed 's/^child=\(0x[0-9a-f]*\) .*/\1/'); do
        kv text "$(probe window-text "hwnd=$combo")"
      done)
      if grep -qxF "${TEXT[$language,open_filter]}" <<<"$filters"; then
        pass "$language: its filter is \"${TEXT[$language,open_filter]}\""
      else
        fail "$language: its filter is \"${TEXT[$language,open_filter]}\"" "combo boxes: $(tr '\n' '|' <<<"$filters")"
      fi
      hold_keys Escape
      x_window_gone "$open_title" 10 || fail "$language: Escape closes the open-file window"
    else
      fail "$language: the file button opens the window \"$open_title\"" \
        "foreground: $(probe foreground | tr '\n' ' ')"
    fi
  fi
  wine_stop "$DIALOG_PID"
done

echo "the dialog's texts, their extents and their rooms:"
printf '  %s\n' "${TABLE[@]}"
e2e_finish
