#!/usr/bin/env bash
# Nocteva.scr and Nocteva.dll in folders whose renderer path (and settings
# path, as long) has 259, 260, 261 and 300 characters. At 259 /s runs the
# renderer (Escape ends both) and /c opens the dialog, whose 設定 saves
# Nocteva.ini there. Beyond, the platform's start of a program and its
# profile functions cannot take the path: /s and /c say so in a box
# captioned "Nocteva" with the words "ﾌｫﾙﾀﾞのﾊﾟｽが長すぎます！" and the
# folder's path, an OK button only and no icon, as the missing-renderer box
# is; never the missing-renderer words, never an end without a word; the
# host ends once it is confirmed. The words are the user's language's: the
# runs above are a Japanese user's (LC_MESSAGES ja_JP.UTF-8); at 300 an
# English user (C) is told "The folder's path is too long." too.
# With a fourth argument cp932 the same under code page 932 (LANG and LC_ALL
# ja_JP.UTF-8) in folders of Japanese characters, two bytes each there:
# renderer paths of 220 characters (150 Japanese ones and more, over 300
# bytes), 259 (a folder of 247 characters) and 260 (248). The limit is in
# characters whatever the code page; never the missing-renderer words.
# Usage: host_long_path_test.sh NOCTEVA_SCR NOCTEVA_DLL WINDOW_PROBE_EXE [cp932]
set -uo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/dialog_lib.sh"
HOST=$1
RENDERER=$2
PROBE=$3
codepage=1252
lengths="259 260 261 300"
# The folder names' letter, and the most of them a name holds (an ext4 name
# takes 255 bytes; a Japanese letter has three in UTF-8).
letter=d
segment=100
if [ "${4:-}" = cp932 ]; then
  export LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8
  codepage=932
  lengths="220 259 260"
  letter=夜
  segment=80
fi

declare -A TOO_LONG=([ja]='ﾌｫﾙﾀﾞのﾊﾟｽが長すぎます！' [en]="The folder's path is too long.")
CAPTION=Nocteva

# long_folder LENGTH: a folder holding both programs whose Windows path
# joined with "\Nocteva.dll" has LENGTH characters; sets LONG_DIR (Unix)
# and LONG_WIN (its Windows path).
long_folder() {
  local want=$(($1 - 12)) base win dir room seg name
  base=$(wine_folder) || return 1
  win=$(cd "$base" && wine_exec winepath -w "$base" 2>/dev/null | tr -d '\r')
  [ -n "$win" ] || return 1
  dir=$base
  while [ "${#win}" -lt "$want" ]; do
    room=$((want - ${#win} - 1))
    seg=$((room > segment ? segment : room))
    # Never leave one character to go: a folder needs a "\" and a name.
    [ $((room - seg)) -eq 1 ] && seg=$((seg - 1))
    name=$(printf "$letter%.0s" $(seq "$seg"))
    dir="$dir/$name"
    win="$win\\$name"
  done
  mkdir -p "$dir" && cp -- "$HOST" "$dir/Nocteva.scr" && cp -- "$RENDERER" "$dir/Nocteva.dll" ||
    return 1
  LONG_DIR=$dir
  LONG_WIN=$win
}

# The /s run beside a renderer path that fits: the net, then Escape.
expect_run() {
  local name=$1
  start_host "$LONG_DIR" /s
  if ! RENDERER_XID=$(x_wait_window "$RENDERER_TITLE" 20); then
    fail "$name: the renderer's window NoctevaVC appears" \
      "box: $(kv text "$(probe msgbox "$CAPTION")")"
    wine_stop "$HOST_PID"
    return
  fi
  pass "$name: the renderer's window NoctevaVC appears"
  if ! wait_foreground "$RENDERER_TITLE"; then
    fail "$name: the renderer's window is in the foreground"
    abandon_run
    return
  fi
  x_hold_key "$RENDERER_XID" Escape || fail "$name: xdotool could focus the renderer"
  check "$name: Escape takes the renderer's window away" x_window_gone "$RENDERER_TITLE" 2
  expect_host_ends_after_escape "$name"
}

# The /c dialog beside a settings path that fits: 設定 saves the file there.
expect_save() {
  local name=$1
  if ! start_dialog "$LONG_DIR"; then
    fail "$name: the dialog opens" "box: $(kv text "$(probe msgbox "$CAPTION")")"
    wine_stop "$DIALOG_PID"
    return
  fi
  pass "$name: the dialog opens"
  dialog_origin
  press_at $((CLIENT_X + SET_X + 38)) $((CLIENT_Y + BUTTON_Y + 12)) 1
  if wait_gone "$DIALOG_PID" 10; then
    pass "$name: 設定 saves and closes the dialog"
  else
    fail "$name: 設定 saves and closes the dialog" \
      "box: $(kv text "$(probe msgbox "$CAPTION")")"
    wine_stop "$DIALOG_PID"
  fi
  expect_eq "$name: Nocteva.ini holds the three keys" "$(expected_ini 0 0 '')" \
    "$(ini_bytes "$LONG_DIR/Nocteva.ini" 2>/dev/null)"
  expect_eq "$name: no copy is left beside it" 0 "$(find "$LONG_DIR" -name 'Nocteva.new' | wc -l)"
}

# The box that says the path is too long in LANGUAGE (ja unless given),
# then the end once confirmed.
expect_too_long() {
  local name=$1 args=$2 language=${3:-ja} box xid
  [ "$language" = en ] && export LC_MESSAGES=C
  start_host "$LONG_DIR" "$args"
  export LC_MESSAGES=ja_JP.UTF-8
  if ! box=$(probe_wait_msgbox "$CAPTION" 20); then
    fail "$name: a message box captioned $CAPTION appears" \
      "$(wine_alive "$HOST_PID" && echo "the host runs on without one" || echo "the host ended without one")"
    wine_stop "$HOST_PID"
    return
  fi
  pass "$name: a message box captioned $CAPTION appears"
  expect_eq "$name: it says the folder's path is too long and names the folder" \
    "${TOO_LONG[$language]}\\n$LONG_WIN" "$(kv text "$box")"
  expect_eq "$name: it has an OK button only and no icon" "OK 0x00000000" \
    "$(kv buttons "$box") $(kv icon "$box")"
  expect_eq "$name: no run form, dialog or renderer" "0 0 0" \
    "$(kv found "$(probe find "$RUN_FORM_TITLE")") $(kv found "$(probe find "$DIALOG_TITLE")") $(kv found "$(probe find "$RENDERER_TITLE")")"
  if ! xid=$(x_wait_window "$CAPTION" 5) || ! wait_foreground "$CAPTION"; then
    fail "$name: the message box is in the foreground"
    wine_stop "$HOST_PID"
    return
  fi
  x_hold_key "$xid" Return || fail "$name: xdotool could focus the box"
  if wine_wait "$HOST_PID" 5; then
    pass "$name: the host ends once the message is confirmed"
    expect_eq "$name: exit code 0" 0 "$WINE_EXIT_CODE"
  else
    fail "$name: the host ends once the message is confirmed" "still running"
    wine_stop "$HOST_PID"
  fi
}

e2e_begin
expect_eq "the programs run under code page $codepage" "$codepage" "$(kv acp "$(probe codepage)")"
for length in $lengths; do
  if ! long_folder "$length"; then
    fail "$length: a folder whose renderer path has $length characters"
    continue
  fi
  expect_eq "$length: the renderer path's length" "$length" "$((${#LONG_WIN} + 12))"
  if [ "$codepage" = 932 ]; then
    japanese=$(printf '%s' "$LONG_WIN" | tr -d '\000-\177' | wc -m)
    expect_ge "$length: the folder has 150 Japanese characters or more" 150 "$japanese"
  fi
  if [ "$length" -le 259 ]; then
    expect_run "$length /s"
    expect_save "$length /c"
  else
    expect_too_long "$length /s" /s
    expect_too_long "$length /c" /c
    [ "$length" = 300 ] && expect_too_long "$length /c, in English" /c en
  fi
done
e2e_finish
