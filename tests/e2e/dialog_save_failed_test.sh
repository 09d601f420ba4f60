#!/usr/bin/env bash
# A save that cannot reach the settings file: with Nocteva.ini a folder,
# nothing can take its place. "設定" then shows a message box "Nocteva",
# owned by the dialog, that says a folder has the file's name and names it,
# and the dialog stays open; the box carries the warning icon (its icon
# control shows one, and the screen there shows the icon's orange); after
# OK the folder is as it was, and "ｷｬﾝｾﾙ" ends the host. With a fourth
# argument cp932 the Wine programs run under the Japanese code page
# 932 (LANG=ja_JP.UTF-8): the message reads the same. With en the user's
# display language is English (LC_MESSAGES C, code page 1252): the
# message is "The settings could not be saved: a folder has the following
# name." over the folder's path (the buttons pressed are "Save" and
# "Cancel").
# Usage: dialog_save_failed_test.sh NOCTEVA_SCR NOCTEVA_DLL WINDOW_PROBE_EXE [cp932|en]
set -uo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/dialog_lib.sh"
HOST=$1
RENDERER=$2
PROBE=$3
codepage=1252
BOX_TITLE=Nocteva
SAVE_FAILED='次の名前のﾌｫﾙﾀﾞがあるため、設定を保存できませんでした！'
SET_NAME=設定
CANCEL_NAME=ｷｬﾝｾﾙ
case ${4:-} in
  cp932)
    export LANG=ja_JP.UTF-8
    codepage=932
    ;;
  en)
    export LC_MESSAGES=C
    SAVE_FAILED='The settings could not be saved: a folder has the following name.'
    SET_NAME=Save
    CANCEL_NAME=Cancel
    ;;
esac
ICON_ORANGE='r >= 220 && g >= 100 && g <= 190 && b <= 80'

e2e_begin
expect_eq "the programs run under code page $codepage" "$codepage" "$(kv acp "$(probe codepage)")"
dir=$(wine_folder "$HOST" "$RENDERER")
mkdir "$dir/Nocteva.ini"
printf 'left alone\n' >"$dir/Nocteva.ini/keep.txt"
folder_state() { (cd "$dir/Nocteva.ini" && ls -lA --time-style=+%s%N && cat keep.txt); }
before=$(folder_state)
win_ini="$(cd "$dir" && wine_exec winepath -w "$dir" 2>/dev/null | tr -d '\r')\\Nocteva.ini"

if ! start_dialog "$dir"; then
  fail "Nocteva.scr /c opens $DIALOG_TITLE"
  e2e_finish
fi
dialog_origin
dialog_hwnd=$(kv hwnd "$(probe find "$DIALOG_TITLE")")
press_at $((CLIENT_X + SET_X + 38)) $((CLIENT_Y + BUTTON_Y + 12)) 1
if box=$(probe_wait_msgbox "$BOX_TITLE" 10); then
  pass "$SET_NAME shows a message box titled $BOX_TITLE"
  expect_eq "it says a folder has the file's name, and names it" \
    "$SAVE_FAILED\\n$win_ini" "$(kv text "$box")"
  expect_eq "it is owned by the dialog" "$dialog_hwnd" "$(kv owner "$box")"
  expect_eq "it has an OK button only" OK "$(kv buttons "$box")"
  if [ "$(kv icon "$box")" != 0x00000000 ] && geom=$(msgbox_icon_geom "$box") && [ -n "$geom" ]; then
    pass "it shows an icon"
    # Wine's warning icon is an orange triangle; the box's grey ground, the
    # error's red and the information's blue have none of its orange.
    expect_ge "the icon is the warning's orange triangle" 100 \
      "$(wait_count_ge 100 5 count_now "$WINE_ENV_TMP/box.png" "$geom" "$ICON_ORANGE")"
  else
    fail "it shows an icon" "icon=$(kv icon "$box")"
  fi
  info=$(probe find "$DIALOG_TITLE")
  expect_eq "the dialog stays open under it" "1 1" "$(kv found "$info") $(kv visible "$info")"
  # OK, by the keyboard once the box is in front.
  for _ in $(seq 50); do
    [ "$(kv foreground "$(probe msgbox "$BOX_TITLE")")" = 1 ] && break
    sleep 0.1
  done
  hold_keys Return
  if probe_wait_gone "$BOX_TITLE" 10; then
    pass "Enter closes the message box"
  else
    fail "Enter closes the message box"
  fi
else
  fail "$SET_NAME shows a message box titled $BOX_TITLE" "none within 10 s"
fi
open=0
if wine_alive "$DIALOG_PID" && wait_foreground "$DIALOG_TITLE"; then
  pass "the dialog is still open and in front"
  open=1
else
  fail "the dialog is still open and in front"
fi
expect_eq "the folder Nocteva.ini is untouched" "$before" "$(folder_state)"

if [ "$open" = 1 ]; then
  press_at $((CLIENT_X + CANCEL_X + 38)) $((CLIENT_Y + BUTTON_Y + 12)) 1
  if wait_gone "$DIALOG_PID" 10; then
    pass "$CANCEL_NAME then ends the host"
  else
    fail "$CANCEL_NAME then ends the host"
    wine_stop "$DIALOG_PID"
  fi
else
  fail "$CANCEL_NAME then ends the host" "the dialog had gone before"
fi
expect_eq "the folder Nocteva.ini is still untouched" "$before" "$(folder_state)"
e2e_finish
