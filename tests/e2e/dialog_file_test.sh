#!/usr/bin/env bash
# The settings dialog's music file: with "MP3、WAV" chosen, the file button
# "..." opens the open-file window "ﾌｧｲﾙを開く" in the host's folder (no file
# chosen before); a file name typed there relative to it and confirmed with
# the keyboard appears in the file label, and "設定" saves it with kind 2 and
# repeat 0. Opened again, the dialog shows the saved file and starts the
# window in that file's folder, which is not the host's current folder.
# Under code page 932, in a folder of Japanese characters: a file chosen
# there whose path has more than 266 bytes is saved whole.
# Usage: dialog_file_test.sh NOCTEVA_SCR NOCTEVA_DLL WINDOW_PROBE_EXE
set -uo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/dialog_lib.sh"
HOST=$1
RENDERER=$2
PROBE=$3

OPEN_TITLE='ﾌｧｲﾙを開く'

e2e_begin
shots="$WINE_ENV_TMP/shots"
mkdir -p "$shots" "$WINE_ENV_BUILD/logs/dialog"
dir=$(wine_folder "$HOST" "$RENDERER")
# Two music files in a folder below the host's.
mkdir -p "$dir/songs"
printf 'RIFF' >"$dir/songs/rain.wav"
printf 'ID3' >"$dir/songs/dawn.mp3"
win_dir=$(cd "$dir" && wine_exec winepath -w "$dir" 2>/dev/null | tr -d '\r')

# choose_file NAME...: the open-file window, then the keys of NAME typed,
# each held about 100 ms, and Enter.
choose_file() {
  local xid
  if ! xid=$(x_wait_window "$OPEN_TITLE" 15); then
    fail "the file button opens the window $OPEN_TITLE"
    return 1
  fi
  pass "the file button opens the window $OPEN_TITLE"
  # The keys go to the foreground window's focus: wait until Windows has
  # the open-file window in front with its focus inside. (On a loaded
  # machine Wine may leave the X focus on the dialog's X window; it still
  # hands the keys to the foreground window. The X focus is put on the
  # open-file window all the same.)
  if wait_foreground_title "$OPEN_TITLE" 15; then
    pass "the open-file window has the focus"
  else
    fail "the open-file window has the focus" "foreground: $(probe foreground | tr '\n' ' ')"
    return 1
  fi
  [ "$(xdotool getwindowfocus 2>/dev/null)" = "$xid" ] ||
    timeout 5 xdotool windowfocus --sync "$xid" >/dev/null 2>&1
  sleep 0.3
  x_screenshot "$WINE_ENV_BUILD/logs/dialog/open-file.png"
  hold_keys "$@" Return
  if x_window_gone "$OPEN_TITLE" 10; then
    pass "Enter closes the open-file window"
  else
    fail "Enter closes the open-file window"
    return 1
  fi
}

label_dark() { file_label_dark "$shots/label.png"; }

if ! start_dialog "$dir"; then
  fail "Nocteva.scr /c opens $DIALOG_TITLE"
  e2e_finish
fi
dialog_origin
expect_eq "the file label is empty at first" 0 "$(label_dark)"

# MP3、WAV, then "...".
press_at $((PANEL_X + LABEL_X + 15)) $((PANEL_Y + MARK_Y_FILE + 6)) 1
expect_ge "pressing on MP3、WAV fills its mark" 16 \
  "$(wait_count_ge 16 3 mark_blue "$shots/file.png" "$MARK_Y_FILE")"
press_at $((PANEL_X + FILE_BUTTON_X + 20)) $((PANEL_Y + FILE_BUTTON_Y + 10)) 1
# The window starts in the host's folder: the name is typed relative to it.
if choose_file s o n g s backslash r a i n period w a v; then
  expect_ge "the chosen file appears in the file label" 60 "$(wait_count_ge 60 3 label_dark)"
  cp "$shots/label.png" "$WINE_ENV_BUILD/logs/dialog/dialog-file.png"
fi
wait_foreground "$DIALOG_TITLE"
press_at $((CLIENT_X + SET_X + 38)) $((CLIENT_Y + BUTTON_Y + 12)) 1
if wait_gone "$DIALOG_PID" 10; then
  pass "設定 closes the dialog"
else
  fail "設定 closes the dialog"
  wine_stop "$DIALOG_PID"
fi
if [ -f "$dir/Nocteva.ini" ]; then
  expect_eq "Nocteva.ini holds kind 2, repeat 0 and the chosen file" \
    "$(expected_ini 2 0 "$win_dir\\songs\\rain.wav")" "$(ini_bytes "$dir/Nocteva.ini")"
else
  fail "設定 writes Nocteva.ini" "no file in $dir"
fi

# Again: the window now starts in the saved file's folder, songs, so a bare
# name is found there.
if start_dialog "$dir"; then
  dialog_origin
  expect_ge "/c again: the file label shows the saved file" 60 "$(label_dark)"
  press_at $((PANEL_X + FILE_BUTTON_X + 20)) $((PANEL_Y + FILE_BUTTON_Y + 10)) 1
  if choose_file d a w n period m p 3; then
    wait_foreground "$DIALOG_TITLE"
    press_at $((CLIENT_X + SET_X + 38)) $((CLIENT_Y + BUTTON_Y + 12)) 1
    wait_gone "$DIALOG_PID" 10 || wine_stop "$DIALOG_PID"
    expect_eq "the name typed is taken in the saved file's folder and saved" \
      "$(expected_ini 2 0 "$win_dir\\songs\\dawn.mp3")" "$(ini_bytes "$dir/Nocteva.ini")"
  fi
else
  fail "/c again opens the dialog"
fi

# Under code page 932 (the host's own LANG only): music in two folders of
# Japanese characters, the window started in that of the file saved.
jdir=$(wine_folder "$HOST" "$RENDERER")
jwin=$(cd "$jdir" && wine_exec winepath -w "$jdir" 2>/dev/null | tr -d '\r')
# 70 letters, three bytes each in a UTF-8 file name, two in code page 932.
part="$(printf '夜想曲%.0s' $(seq 23))夜"
mkdir -p "$jdir/$part/$part" && printf 'ID3' >"$jdir/$part/$part/a.mp3" &&
  printf 'ID3' >"$jdir/$part/$part/b.mp3"
cp932() { printf '%s' "$1" | iconv -f UTF-8 -t CP932; }
chosen=$(cp932 "$jwin\\$part\\$part\\b.mp3")
{ printf '[Section]\r\nBGM\x8b\xe6\x95\xaa= 2\r\nBGM\xd8\xcb\xdf\xb0\xc4= 0\r\nBGM\xcc\xa7\xb2\xd9='
  cp932 "$jwin\\$part\\$part\\a.mp3"; printf '\r\n'; } >"$jdir/Nocteva.ini"
expect_ge "the file chosen under code page 932 has more than 266 bytes" 267 \
  "$(printf '%s' "$chosen" | wc -c)"
if LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8 start_dialog "$jdir"; then
  dialog_origin
  press_at $((PANEL_X + FILE_BUTTON_X + 20)) $((PANEL_Y + FILE_BUTTON_Y + 10)) 1
  if choose_file b period m p 3; then
    wait_foreground "$DIALOG_TITLE"
    press_at $((CLIENT_X + SET_X + 38)) $((CLIENT_Y + BUTTON_Y + 12)) 1
    if wait_gone "$DIALOG_PID" 10; then
      pass "932: 設定 saves the long path and closes the dialog"
    else
      fail "932: 設定 saves the long path and closes the dialog" \
        "box: $(kv text "$(probe msgbox Nocteva)")"
      wine_stop "$DIALOG_PID"
    fi
    expect_eq "932: Nocteva.ini holds the chosen file's whole path" \
      "$(expected_ini 2 0 "$chosen")" "$(ini_bytes "$jdir/Nocteva.ini")"
  fi
else
  fail "932: the dialog opens"
fi
e2e_finish
