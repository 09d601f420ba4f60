#!/usr/bin/env bash
# The settings dialog with its programs in a folder on a full disk: a tmpfs
# the test mounts (and unmounts at its end, or, should it be killed, the
# harness's watcher does), filled with a file until no byte is left.
# Each time "設定" shows the failed-save box, the dialog stays open, and
# Nocteva.ini is byte for byte as before (or still missing) with no copy
# beside it:
#   - no Nocteva.ini before; then the space freed and 設定 again: saved;
#   - a 4,095-byte Nocteva.ini of the user's own (LF line ends, comments,
#     another section), なし chosen instead of its 音楽CD, the disk full;
#   - the same with one page (4 KB) free: the copy, two bytes longer for
#     the blanks before its numbers, does not fit and is cut at 4,096
#     bytes; then the space freed and 設定 again: saved, the file byte for
#     byte the user's with the three values changed.
# Usage: dialog_full_disk_test.sh NOCTEVA_SCR NOCTEVA_DLL WINDOW_PROBE_EXE
set -uo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/dialog_lib.sh"
HOST=$1
RENDERER=$2
PROBE=$3

BOX_TITLE=Nocteva
SAVE_FAILED='設定を次のﾌｧｲﾙに保存できませんでした！'
KIND=$'BGM\x8b\xe6\x95\xaa'
REPEAT=$'BGM\xd8\xcb\xdf\xb0\xc4'
FILE=$'BGM\xcc\xa7\xb2\xd9'

e2e_begin
disk="$WINE_ENV_TMP/full disk"
if ! wine_env_mount_tmpfs "$disk" 1m; then
  fail "a 1 MB tmpfs is mounted for the test"
  e2e_finish
fi
pass "a 1 MB tmpfs is mounted for the test"
dir="$disk/Nocteva"
mkdir "$dir" && cp -- "$HOST" "$dir/Nocteva.scr" && cp -- "$RENDERER" "$dir/Nocteva.dll"
win_ini="$(cd "$dir" && wine_exec winepath -w "$dir" 2>/dev/null | tr -d '\r')\\Nocteva.ini"

free_bytes() { df --output=avail -B1 "$disk" | tail -n1 | tr -d ' '; }
fill_disk() {
  rm -f "$disk/fill"
  dd if=/dev/zero of="$disk/fill" bs=4096 2>/dev/null
  expect_eq "the disk is full" 0 "$(free_bytes)"
}
free_page() {
  truncate -s -4096 "$disk/fill"
  expect_eq "one page of the disk is free" 4096 "$(free_bytes)"
}
free_disk() { rm -f "$disk/fill"; }
# The settings file's size and SHA-256 (or "absent"), and the folder's names.
folder_state() {
  if [ -e "$dir/Nocteva.ini" ]; then
    echo "$(stat -c %s "$dir/Nocteva.ini") bytes, $(sha256sum <"$dir/Nocteva.ini" | cut -c1-16)"
  else
    echo absent
  fi
  (cd "$dir" && ls -A | tr '\n' ' ')
}
set_button() { press_at $((CLIENT_X + SET_X + 38)) $((CLIENT_Y + BUTTON_Y + 12)) 1; }

# expect_refused NAME: 設定 shows the failed-save box over the dialog, which
# stays; Enter closes the box; the folder is as it was.
expect_refused() {
  local name=$1 before box
  before=$(folder_state)
  set_button
  if box=$(probe_wait_msgbox "$BOX_TITLE" 10); then
    pass "$name: 設定 shows the failed-save box"
    expect_eq "$name: it names the file" "$SAVE_FAILED\\n$win_ini" "$(kv text "$box")"
    for _ in $(seq 50); do
      [ "$(kv foreground "$(probe msgbox "$BOX_TITLE")")" = 1 ] && break
      sleep 0.1
    done
    hold_keys Return
    check "$name: Enter closes the box" probe_wait_gone "$BOX_TITLE" 10
  else
    fail "$name: 設定 shows the failed-save box" \
      "$(wine_alive "$DIALOG_PID" && echo "the dialog is open, no box" || echo "the dialog closed")"
  fi
  if wine_alive "$DIALOG_PID" && wait_foreground "$DIALOG_TITLE"; then
    pass "$name: the dialog stays open and in front"
  else
    fail "$name: the dialog stays open and in front"
  fi
  expect_eq "$name: Nocteva.ini is as before and no copy lies beside it" "$before" "$(folder_state)"
}

# expect_saved NAME: 設定 closes the dialog without a box.
expect_saved() {
  set_button
  if wait_gone "$DIALOG_PID" 10; then
    pass "$1: 設定 saves and closes the dialog"
  else
    fail "$1: 設定 saves and closes the dialog" "box: $(kv text "$(probe msgbox "$BOX_TITLE")")"
    wine_stop "$DIALOG_PID"
  fi
  expect_eq "$1: no copy lies beside the file" "Nocteva.dll Nocteva.ini Nocteva.scr" \
    "$(cd "$dir" && ls -A | tr '\n' ' ' | sed 's/ $//')"
}

open_dialog() {
  if start_dialog "$dir" && dialog_origin; then
    pass "$1: the dialog opens"
    return 0
  fi
  fail "$1: the dialog opens"
  [ -n "${DIALOG_PID:-}" ] && wine_stop "$DIALOG_PID"
  return 1
}

# 1. No settings file before.
fill_disk
if open_dialog "no file"; then
  expect_refused "no file, the disk full"
  free_disk
  expect_saved "no file, the space freed"
  expect_eq "no file, the space freed: Nocteva.ini holds the three keys" \
    "$(expected_ini 0 0 '')" "$(ini_bytes "$dir/Nocteva.ini")"
fi

# 2. and 3. A file of the user's own, 4,095 bytes, the keys near its top.
rm -f "$dir/Nocteva.ini"
# users_file KIND REPEAT: the user's file with those two values.
users_file() {
  printf '; Nocteva settings, kept by hand\n[Section]\n'
  printf '%s=%s\n%s=%s\n%s=\n' "$KIND" "$1" "$REPEAT" "$2" "$FILE"
  printf 'Volume=7\n\n[Other]\nColour=blue\n'
  for i in $(seq 60); do printf '; note %02d: a line of the user'"'"'s own, kept as it is\n' "$i"; done
  # A last comment that brings the file as it was to 4,095 bytes.
  printf '; %s\n' "$(printf '%*s' 929 '' | tr ' ' x)"
}
users_file 1 3 >"$WINE_ENV_TMP/users.ini"
expect_eq "the user's file has 4,095 bytes" 4095 "$(stat -c %s "$WINE_ENV_TMP/users.ini")"
cp "$WINE_ENV_TMP/users.ini" "$dir/Nocteva.ini"
fill_disk
if open_dialog "the user's file"; then
  # なし: the kind changes from 1 to 0.
  press_at $((PANEL_X + LABEL_X + 12)) $((PANEL_Y + MARK_Y_NONE + 6)) 1
  expect_ge "the user's file: なし is chosen" 16 \
    "$(wait_count_ge 16 3 mark_blue "$WINE_ENV_TMP/none.png" "$MARK_Y_NONE")"
  expect_refused "the user's file, the disk full"
  free_page
  expect_refused "the user's file, one page free"
  free_disk
  expect_saved "the user's file, the space freed"
  # なし, and the track and file the dialog loaded, in the dialog's number
  # forms; every other byte the user's.
  expect_eq "the user's file, saved: byte for byte the user's with the three values" \
    "$(users_file ' 0' ' 3' | sha256sum)" "$(sha256sum <"$dir/Nocteva.ini")"
fi
e2e_finish
