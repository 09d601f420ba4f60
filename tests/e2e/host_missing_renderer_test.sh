#!/usr/bin/env bash
# Nocteva.scr alone in its folder, without Nocteva.dll: /c and /s show the
# missing-renderer message (read back from the box: its text, caption and
# only button) and end once it is confirmed; /p HWND previews all the same.
# The message is in the user's display language: Japanese for a Japanese
# user (LC_MESSAGES ja_JP.UTF-8), English for another (C), under code
# page 1252 both.
# Usage: host_missing_renderer_test.sh NOCTEVA_SCR WINDOW_PROBE_EXE
set -uo pipefail
source "$(dirname "$0")/lib.sh"
HOST=$1
PROBE=$2

declare -A MESSAGE=([ja]="Nocteva.dll が同じﾌｫﾙﾀﾞに見つかりません！"
  [en]="Nocteva.dll was not found in the same folder.")
declare -A MESSAGES=([ja]=ja_JP.UTF-8 [en]=C)
CAPTION=Nocteva

e2e_begin
for case in "ja /c" "ja /s" "en /c"; do
  read -r language args <<<"$case"
  export LC_MESSAGES=${MESSAGES[$language]}
  dir=$(host_folder "$HOST")
  start_host "$dir" "$args"
  if ! box=$(probe_wait_msgbox "$CAPTION" 20); then
    fail "$language $args: a message box captioned $CAPTION appears" "$(cat "$HOST_STDERR")"
    wine_stop "$HOST_PID"
    continue
  fi
  pass "$language $args: a message box captioned $CAPTION appears"
  expect_eq "$language $args: its text is the missing-renderer message" "${MESSAGE[$language]}" \
    "$(kv text "$box")"
  expect_eq "$language $args: its caption" "$CAPTION" "$(kv caption "$box")"
  expect_eq "$language $args: it has an OK button only" OK "$(kv buttons "$box")"
  expect_eq "$language $args: no run form exists" 0 "$(kv found "$(probe find "$RUN_FORM_TITLE")")"
  expect_eq "$language $args: no settings dialog exists" 0 "$(kv found "$(probe find "$DIALOG_TITLE")")"
  if wine_wait "$HOST_PID" 1; then
    fail "$language $args: the host waits for the message to be confirmed" "it ended"
    continue
  fi
  pass "$language $args: the host waits for the message to be confirmed"
  # Confirm as a person does: Enter once the box has the focus.
  if ! xid=$(x_wait_window "$CAPTION" 5) || ! wait_foreground "$CAPTION"; then
    fail "$language $args: the message box is in the foreground"
    wine_stop "$HOST_PID"
    continue
  fi
  x_hold_key "$xid" Return || fail "$language $args: xdotool could focus the box"
  if wine_wait "$HOST_PID" 5; then
    pass "$language $args: the host ends once the message is confirmed"
    expect_eq "$language $args: exit code 0" 0 "$WINE_EXIT_CODE"
  else
    fail "$language $args: the host ends once the message is confirmed" "still running"
    wine_stop "$HOST_PID"
  fi
done

# The preview reads nothing and looks for no renderer.
if probe_window "Pane Host" --pane 152 112 && [ -n "$PANE_HWND" ]; then
  dir=$(host_folder "$HOST")
  start_host "$dir" /p "$PANE_HWND"
  deadline=$(($(date +%s) + 20))
  child=
  while [ -z "$child" ] && [ "$(date +%s)" -lt "$deadline" ]; do
    child=$(preview_child "Pane Host" "$PANE_HWND")
    [ -n "$child" ] || sleep 0.1
  done
  if [ -n "$child" ]; then
    pass "/p HWND without the renderer: the preview form appears in the pane"
  else
    fail "/p HWND without the renderer: the preview form appears in the pane"
  fi
  expect_eq "/p HWND without the renderer: no message box" 0 "$(kv found "$(probe msgbox "$CAPTION")")"
  probe post "Pane Host" 0x10 0 0 >/dev/null
  if wine_wait "$HOST_PID" 5; then
    pass "/p HWND without the renderer: the host ends with the pane"
  else
    fail "/p HWND without the renderer: the host ends with the pane" "still running"
    wine_stop "$HOST_PID"
  fi
  wine_wait "$PROBE_WINDOW_PID" 5 || wine_stop "$PROBE_WINDOW_PID"
else
  fail "/p HWND without the renderer: the probe's pane window opens"
fi
e2e_finish
