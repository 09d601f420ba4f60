#!/usr/bin/env bash
# The settings dialog by the keyboard: opened with the audio CD chosen, the
# focus is in the combo box; Tab moves it to "設定"
# (the disabled "..." is skipped), then "ｷｬﾝｾﾙ", then back to the combo
# box, each button showing the Selected look while it has the focus and
# only then; Shift+Tab goes the other way. Space, Enter and Escape on the
# focused "設定" write nothing and close nothing. A click on the disabled
# "..." leaves the focus, and every look, where they were. With "MP3、WAV" chosen the
# "..." button takes its turn and the combo box is skipped. A Tab onto a
# button the pointer rests on shows the Pressed frame. Alt+F4 closes the
# dialog without writing.
# Usage: dialog_keys_test.sh NOCTEVA_SCR NOCTEVA_DLL WINDOW_PROBE_EXE
set -uo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/dialog_lib.sh"
HOST=$1
RENDERER=$2
PROBE=$3

# The Selected look's blue inner band.
SELECTED='b >= 230 && r >= 95 && r <= 215 && g >= 120 && g <= 240'

e2e_begin
shots="$WINE_ENV_TMP/shots"
mkdir -p "$shots" "$WINE_ENV_BUILD/logs/dialog"
dir=$(wine_folder "$HOST" "$RENDERER")
# Audio CD, track 5.
printf '[Section]\r\nBGM\x8b\xe6\x95\xaa=1\r\nBGM\xd8\xcb\xdf\xb0\xc4=5\r\n' >"$dir/Nocteva.ini"
seed=$(ini_bytes "$dir/Nocteva.ini")

if ! start_dialog "$dir"; then
  fail "Nocteva.scr /c opens $DIALOG_TITLE"
  e2e_finish
fi
dialog_origin
file_geom="41x21+$((PANEL_X + FILE_BUTTON_X))+$((PANEL_Y + FILE_BUTTON_Y))"
set_geom="${BUTTON_W}x${BUTTON_H}+$((CLIENT_X + SET_X))+$((CLIENT_Y + BUTTON_Y))"
cancel_geom="${BUTTON_W}x${BUTTON_H}+$((CLIENT_X + CANCEL_X))+$((CLIENT_Y + BUTTON_Y))"

edit_hwnd=$(line_hwnd "$(combo_line)")
file_hwnd=$(child_at NoctevaCommand $((PANEL_X + FILE_BUTTON_X)) $((PANEL_Y + FILE_BUTTON_Y)))
set_hwnd=$(child_at NoctevaCommand $((CLIENT_X + SET_X)) $((CLIENT_Y + BUTTON_Y)))
cancel_hwnd=$(child_at NoctevaCommand $((CLIENT_X + CANCEL_X)) $((CLIENT_Y + BUTTON_Y)))

# Where the focus is, as "OWNER / LOOKS": OWNER the control with the
# keyboard focus as Windows has it (combo, file, set, cancel, or none), and
# LOOKS the buttons that show the Selected look in a fresh screenshot (or
# none).
focus_shows() {
  local shot="$shots/focus.png" focus owner=none looks=
  focus=$(kv focus "$(probe find "$DIALOG_TITLE")")
  case $focus in
    "$edit_hwnd") owner=combo ;;
    "$file_hwnd") owner=file ;;
    "$set_hwnd") owner=set ;;
    "$cancel_hwnd") owner=cancel ;;
  esac
  x_screenshot "$shot" || return 1
  [ "$(img_count "$shot" "$file_geom" "$SELECTED")" -ge 60 ] && looks+=" file"
  [ "$(img_count "$shot" "$set_geom" "$SELECTED")" -ge 100 ] && looks+=" set"
  [ "$(img_count "$shot" "$cancel_geom" "$SELECTED")" -ge 100 ] && looks+=" cancel"
  looks=${looks# }
  echo "$owner / ${looks:-none}"
}

# expect_focus DESC WHERE: waits up to 3 s for focus_shows to say WHERE.
expect_focus() {
  local got deadline=$(($(date +%s%N) + 3000000000))
  while :; do
    got=$(focus_shows)
    [ "$got" = "$2" ] && break
    [ "$(date +%s%N)" -lt "$deadline" ] || break
    sleep 0.1
  done
  expect_eq "$1" "$2" "$got"
}

# One key or chord, once the dialog is in front.
key() {
  if ! wait_foreground "$DIALOG_TITLE"; then
    fail "the dialog is in front for the key $*"
    return 1
  fi
  if [ "$#" = 2 ]; then hold_chord "$1" "$2"; else hold_keys "$1"; fi
}

expect_focus "at open the focus is in the combo box" "combo / none"

# A click on the disabled "...": the focus stays in the combo box, so the
# Shift+Tab after it (taken in after the click) goes round to ｷｬﾝｾﾙ rather
# than back from "..." to the combo box; "..." keeps its Disable frame.
DISABLE_BORDER='r == 201 && g == 199 && b == 186'
file_disabled() {
  count_now "$shots/disabled.png" "1x13+$((PANEL_X + FILE_BUTTON_X + 1))+$((PANEL_Y + FILE_BUTTON_Y + 4))" "$DISABLE_BORDER"
}
expect_eq "the disabled ... shows its Disable frame" 13 "$(file_disabled)"
press_at $((PANEL_X + FILE_BUTTON_X + 20)) $((PANEL_Y + FILE_BUTTON_Y + 10)) 1
xdotool mousemove --sync $((CLIENT_X + 200)) $((CLIENT_Y + 230))
key Shift_L Tab
expect_focus "a click on the disabled ... left the focus in the combo box: Shift+Tab goes to ｷｬﾝｾﾙ" \
  "cancel / cancel"
expect_eq "and ... keeps its Disable frame" 13 "$(file_disabled)"
key Tab
expect_focus "Tab: back to the combo box" "combo / none"
key Tab
expect_focus "Tab: 設定 has it and shows it, the disabled ... is skipped" "set / set"
key Tab
expect_focus "Tab: ｷｬﾝｾﾙ" "cancel / cancel"
key Tab
expect_focus "Tab: round to the combo box" "combo / none"
key Shift_L Tab
expect_focus "Shift+Tab: back to ｷｬﾝｾﾙ" "cancel / cancel"
key Shift_L Tab
expect_focus "Shift+Tab: 設定" "set / set"

# Keys click nothing: Space, Enter and Escape on the focused 設定. The Tab
# after them shows they were all taken in.
key space && key Return && key Escape && key Tab
expect_focus "Space, Enter and Escape on 設定 leave the dialog open" "cancel / cancel"
expect_eq "and write nothing" "$seed" "$(ini_bytes "$dir/Nocteva.ini")"

# MP3、WAV: the file button takes its turn, the combo box is left out.
press_at $((PANEL_X + LABEL_X + 15)) $((PANEL_Y + MARK_Y_FILE + 6)) 1
expect_ge "pressing on MP3、WAV fills its mark" 16 \
  "$(wait_count_ge 16 3 mark_blue "$shots/file.png" "$MARK_Y_FILE")"
xdotool mousemove --sync $((CLIENT_X + 200)) $((CLIENT_Y + 230))
key Tab
expect_focus "Tab from ｷｬﾝｾﾙ: the combo box is skipped, ... has it" "file / file"
key Tab
expect_focus "Tab: 設定" "set / set"
key Shift_L Tab
expect_focus "Shift+Tab: back to ..." "file / file"
key Shift_L Tab
expect_focus "Shift+Tab: round to ｷｬﾝｾﾙ, past the combo box" "cancel / cancel"
x_screenshot "$WINE_ENV_BUILD/logs/dialog/dialog-keys.png"

# The pointer rests on 設定 (the amber ring), then Shift+Tab brings the
# focus onto it: the Pressed frame, its border one pixel further in.
xdotool mousemove --sync $((CLIENT_X + SET_X + 38)) $((CLIENT_Y + BUTTON_Y + 12))
expect_ge "the pointer on 設定 shows the amber ring" 40 \
  "$(wait_count_ge 40 3 count_now "$shots/hover.png" "$set_geom" 'r >= 225 && g >= 140 && g <= 225 && b <= 140')"
key Shift_L Tab
pressed_frame() {
  count_now "$shots/pressed.png" "$((BUTTON_W - 8))x1+$((CLIENT_X + SET_X + 4))+$((CLIENT_Y + BUTTON_Y + 2))" "$FACE_BORDER"
}
expect_ge "Shift+Tab onto the hovered 設定 shows the Pressed frame" $((BUTTON_W - 8)) \
  "$(wait_count_ge $((BUTTON_W - 8)) 3 pressed_frame)"
expect_eq "its first row is the margin, no border" 0 \
  "$(img_count "$shots/pressed.png" "$((BUTTON_W - 8))x1+$((CLIENT_X + SET_X + 4))+$((CLIENT_Y + BUTTON_Y + 1))" "$FACE_BORDER")"
cp "$shots/pressed.png" "$WINE_ENV_BUILD/logs/dialog/dialog-keys-pressed.png"

# Alt+F4 closes the dialog, writing nothing.
xdotool mousemove --sync $((CLIENT_X + 200)) $((CLIENT_Y + 230))
key Alt_L F4
if wait_gone "$DIALOG_PID" 10; then
  pass "Alt+F4 closes the dialog and the host ends"
else
  fail "Alt+F4 closes the dialog and the host ends"
  wine_stop "$DIALOG_PID"
fi
expect_eq "Alt+F4 writes nothing" "$seed" "$(ini_bytes "$dir/Nocteva.ini")"
e2e_finish
