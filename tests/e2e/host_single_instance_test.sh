#!/usr/bin/env bash
# One host at a time: while a screensaver run ("Velmora_Main") or a settings
# dialog ("<Nocteva>") exists, a second Nocteva.scr started in any mode ends
# at once and leaves the first alone. The settings dialog is the real one of
# a first host started with /c, and also window_probe's test window titled
# "<Nocteva>" standing in for it.
# Usage: host_single_instance_test.sh NOCTEVA_SCR NOCTEVA_DLL WINDOW_PROBE_EXE
set -uo pipefail
source "$(dirname "$0")/lib.sh"
HOST=$1
RENDERER=$2
PROBE=$3

PANE_HOST="Pane Host"
WM_CLOSE=0x10

window_count() { kv count "$(probe count "$1")"; }

# What a second start shows that it should not: a run form or a settings
# dialog beside those there before (RUN_FORMS, DIALOGS), a preview in the
# pane, a message box.
second_start_windows() {
  [ "$(window_count "$RUN_FORM_TITLE")" -gt "$RUN_FORMS" ] && echo "a second run form"
  [ "$(window_count "$DIALOG_TITLE")" -gt "$DIALOGS" ] && echo "a second settings dialog"
  [ -n "$(preview_child "$PANE_HOST" "$PANE")" ] && echo "a preview in the pane"
  [ "$(kv found "$(probe msgbox Nocteva)")" = 1 ] && echo "a message box"
  return 0
}

# Starts a second host with each argument text in turn, from a folder with
# the renderer and, for the modes that look for it, from one without (a start
# that got past the check would show the missing-renderer message there).
# Each must end by itself, show nothing while it runs and leave no renderer
# of its own.
second_starts() {
  local what=$1 renderers=$2 row folder args dir
  RUN_FORMS=$(window_count "$RUN_FORM_TITLE")
  DIALOGS=$(window_count "$DIALOG_TITLE")
  for row in "with|/s" "with|/c" "with|/p $PANE" "with|" \
             "without|/s" "without|/c" "without|"; do
    IFS='|' read -r folder args <<<"$row"
    local label="${args:-empty argument text}, $folder the renderer"
    if [ "$folder" = with ]; then
      dir=$(host_folder "$HOST" "$RENDERER")
    else
      dir=$(host_folder "$HOST")
    fi
    # shellcheck disable=SC2086  # the argument text is words
    start_host "$dir" $args
    if watch_while_running "$HOST_PID" 10 second_start_windows; then
      pass "$what: a second start ($label) ends by itself"
      expect_eq "$what: a second start ($label) ends with code 0" 0 "$WINE_EXIT_CODE"
    else
      fail "$what: a second start ($label) ends by itself" "still running"
      wine_stop "$HOST_PID"
    fi
    expect_eq "$what: while the second start ($label) ran it showed nothing" "" \
      "$SEEN_WHILE_RUNNING"
    # A renderer once started outlives the host that started it.
    [ "$folder" = with ] &&
      expect_eq "$what: after the second start ($label) the renderer processes are as before" \
        "$renderers" "$(renderer_processes)"
  done
}

e2e_begin
if ! probe_window "$PANE_HOST" --pane 152 112 || [ -z "$PANE_HWND" ]; then
  fail "the probe's pane window opens"
  e2e_finish
fi
PANE=$PANE_HWND

# --- a screensaver run is going on --------------------------------------------
dir=$(host_folder "$HOST" "$RENDERER")
start_host "$dir" /s
first=$HOST_PID
if RENDERER_XID=$(x_wait_window "$RENDERER_TITLE" 20) &&
   probe_wait_found "$RUN_FORM_TITLE" 5 >/dev/null; then
  pass "the first host's run is going on"
  run_form_before=$(kv hwnd "$(probe find "$RUN_FORM_TITLE")")
  second_starts "during a run" 1
  check "the first host still runs" wine_alive "$first"
  expect_eq "its run form is the same window" "$run_form_before" \
    "$(kv hwnd "$(probe find "$RUN_FORM_TITLE")")"
  expect_eq "its renderer still runs" 1 "$(kv found "$(renderer_info)")"
  # End the first run as the user would.
  if wait_foreground "$RENDERER_TITLE"; then
    x_hold_key "$RENDERER_XID" Escape
  else
    probe send "$RENDERER_TITLE" "$WM_CLOSE" 0 0 >/dev/null
  fi
  if wine_wait "$first" 3; then
    pass "the first run still ends on Escape"
  else
    fail "the first run still ends on Escape" "still running"
    wine_stop "$first"
  fi
else
  fail "the first host's run is going on" "$(cat "$HOST_STDERR")"
  wine_stop "$first"
fi

# --- the settings dialog of a first host is open --------------------------------
dir=$(host_folder "$HOST" "$RENDERER")
start_host "$dir" /c
first=$HOST_PID
if probe_wait_found "$DIALOG_TITLE" 20 >/dev/null; then
  pass "the first host's settings dialog is open"
  second_starts "while its dialog is open" 0
  check "the first host still runs" wine_alive "$first"
  probe post "$DIALOG_TITLE" "$WM_CLOSE" 0 0 >/dev/null
  if wine_wait "$first" 10; then
    pass "the first host ends when its dialog is closed"
  else
    fail "the first host ends when its dialog is closed" "still running"
    wine_stop "$first"
  fi
else
  fail "the first host's settings dialog is open" "$(cat "$HOST_STDERR")"
  wine_stop "$first"
fi

# --- a window titled <Nocteva> from elsewhere ------------------------------------
if probe_window "$DIALOG_TITLE"; then
  dialog_pid=$PROBE_WINDOW_PID
  second_starts "while a stand-in <Nocteva> is open" 0
  check "the dialog stand-in is left alone" wine_alive "$dialog_pid"
  probe post "$DIALOG_TITLE" "$WM_CLOSE" 0 0 >/dev/null
  wine_wait "$dialog_pid" 5 || wine_stop "$dialog_pid"
else
  fail "the <Nocteva> stand-in window opens"
fi
probe post "$PANE_HOST" "$WM_CLOSE" 0 0 >/dev/null
e2e_finish
