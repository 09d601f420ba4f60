#!/usr/bin/env bash
# Leaving the settings dialog without saving: after a source has been
# chosen, "ｷｬﾝｾﾙ" and the window's close box both close it, end the host and
# write no Nocteva.ini.
# Usage: dialog_cancel_test.sh NOCTEVA_SCR NOCTEVA_DLL WINDOW_PROBE_EXE
set -uo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/dialog_lib.sh"
HOST=$1
RENDERER=$2
PROBE=$3

e2e_begin
shots="$WINE_ENV_TMP/shots"
mkdir -p "$shots"

# leave_by HOW: opens the dialog in a fresh folder, chooses the audio CD,
# then closes it the way HOW says.
leave_by() {
  local how=$1 dir info x y blue
  dir=$(wine_folder "$HOST" "$RENDERER")
  if ! start_dialog "$dir"; then
    fail "$how: Nocteva.scr /c opens $DIALOG_TITLE"
    return
  fi
  dialog_origin
  press_at $((PANEL_X + MARK_X + 6)) $((PANEL_Y + MARK_Y_CD + 6)) 1
  blue=$(wait_count_ge 16 3 mark_blue "$shots/cd.png" "$MARK_Y_CD")
  expect_ge "$how: the press on the mark 音楽CD chose it" 16 "$blue"
  case $how in
    cancel)
      x=$((CLIENT_X + CANCEL_X + 38)); y=$((CLIENT_Y + BUTTON_Y + 12)) ;;
    close-box)
      # The close box sits at the right end of the caption bar, above the
      # client area's right edge.
      info=$(probe find "$DIALOG_TITLE")
      x=$(($(kv right "$info") - 12))
      y=$(((CLIENT_Y + $(kv top "$info")) / 2)) ;;
  esac
  press_at "$x" "$y" 1
  if wait_gone "$DIALOG_PID" 10; then
    pass "$how: the dialog closes and the host ends"
  else
    fail "$how: the dialog closes and the host ends"
    wine_stop "$DIALOG_PID"
  fi
  if [ -e "$dir/Nocteva.ini" ]; then
    fail "$how: nothing is written" "found $(ini_bytes "$dir/Nocteva.ini")"
  else
    pass "$how: nothing is written"
  fi
}

leave_by cancel
leave_by close-box
e2e_finish
