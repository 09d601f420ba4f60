# shellcheck shell=bash
# Shared by the end-to-end scripts of the hack nocteva: the assertions of
# tests/e2e/lib.sh and the process tracking of tools/wine-env.sh (no Wine is
# started), a private Xvfb, and a few helpers.
#
#   x11_begin [XVFB_ARG...]   private Xvfb (ended by the cleanup); DISPLAY set
#   x11_cleanup_dir DIR       have the cleanup remove DIR (made by root or not)
#   hack_start PROG ARG...    start PROG in the background (env: as exported);
#                             HACK_PID, HACK_STDOUT, HACK_STDERR
#   hack_ended PID SECONDS    0 once PID has ended within SECONDS, exit code
#                             in WINE_EXIT_CODE; 1 while it still runs
#   test_window W H           a W x H window held by x11_test_window at (0, 0);
#                             TEST_WINDOW_ID, TEST_WINDOW_PID
#   window_lit ID SECONDS     0 once window ID shows a pixel with blue in it
#   window_shot ID FILE       PNG of what window ID shows
#   descendants PID           the processes below PID, one per line, deepest last
#   descendant_named PID NAME the first of them whose command is NAME (empty
#                             when there is none)
#   daemon_window PID         the window the daemon gave hack PID (its
#                             XSCREENSAVER_WINDOW)
#   hack_finish               removes the cleanup dirs, prints the tally, exits
#   HACK_USAGE                the hack's usage line

# shellcheck source=../e2e/lib.sh
source "$(cd "$(dirname "${BASH_SOURCE[0]}")/../e2e" && pwd)/lib.sh"

# shellcheck disable=SC2034  # used by the scripts that source this file
HACK_USAGE='usage: nocteva [--window | --window-id ID | --root] [--display NAME] [--delay MICROSECONDS] [--fps] [--help]'

_x11_dirs=()

_x11_cleanup() {
  wine_env_cleanup
  local d
  for d in "${_x11_dirs[@]}"; do
    rm -rf -- "$d"
  done
  _x11_dirs=()
}

# shellcheck disable=SC2120  # the Xvfb arguments are optional
x11_begin() {
  trap '_x11_cleanup' EXIT
  trap '_x11_cleanup; trap - EXIT; exit 130' INT
  trap '_x11_cleanup; trap - EXIT; exit 143' TERM
  if ! xvfb_start "$@"; then
    echo "FAIL - no private Xvfb could be started"
    exit 1
  fi
  wine_env_track "$XVFB_PID"
}

x11_cleanup_dir() { _x11_dirs+=("$1"); }

hack_start() {
  wine_env_log_stem hack
  HACK_STDOUT="$WINE_LOG_STEM.stdout"
  HACK_STDERR="$WINE_LOG_STEM.stderr"
  "$@" </dev/null >"$HACK_STDOUT" 2>"$HACK_STDERR" 8>&- 9>&- &
  HACK_PID=$!
  wine_env_track "$HACK_PID"
}

hack_ended() { wine_wait "$1" "$2"; }

test_window() {
  local out
  wine_env_log_stem window
  out="$WINE_LOG_STEM.stdout"
  "$TEST_WINDOW" create "$1" "$2" </dev/null >"$out" 2>&1 8>&- 9>&- &
  TEST_WINDOW_PID=$!
  wine_env_track "$TEST_WINDOW_PID"
  TEST_WINDOW_ID=
  for _ in $(seq 200); do
    TEST_WINDOW_ID=$(grep -m1 '^0x' "$out")
    [ -n "$TEST_WINDOW_ID" ] && return 0
    wine_alive "$TEST_WINDOW_PID" || break
    sleep 0.05
  done
  echo "       x11_test_window gave no window: $(cat "$out")"
  return 1
}

window_shot() {
  import -silent -window "$1" "png:$2"
}

window_lit() {
  local id=$1 deadline shot="$WINE_ENV_TMP/lit-$1.png"
  deadline=$(($(date +%s%N) + $2 * 1000000000))
  while :; do
    if window_shot "$id" "$shot" 2>/dev/null &&
       [ "$(img_count "$shot" "" 'b > 0 && r == 0')" -gt 0 ]; then
      return 0
    fi
    [ "$(date +%s%N)" -lt "$deadline" ] || return 1
    sleep 0.05
  done
}

descendants() {
  local child
  for child in $(ps -o pid= --ppid "$1"); do
    echo "$child"
    descendants "$child"
  done
}

descendant_named() {
  local p
  for p in $(descendants "$1"); do
    [ "$(ps -o comm= -p "$p")" = "$2" ] && { echo "$p"; return; }
  done
}

daemon_window() {
  tr '\0' '\n' <"/proc/$1/environ" | sed -n 's/^XSCREENSAVER_WINDOW=//p'
}

# expect_select_ends PID DAEMON_LOG: runs the first program again
# (xscreensaver-command -select 1), on which the daemon ends the nocteva of
# PID with SIGTERM, reaps it and logs how it ended: a hack that ends by that
# signal "exited normally with SIGTERM"; one that exits with a status, even
# 0, "exited abnormally". Waits up to 10 s for that line and checks it.
expect_select_ends() {
  local pid=$1 log=$2 ended= _
  xscreensaver-command -select 1 >/dev/null 2>&1
  for _ in $(seq 200); do
    ended=$(grep -m1 "child pid $pid (nocteva) " "$log")
    [ -n "$ended" ] && break
    sleep 0.05
  done
  echo "       the daemon's log: ${ended:-(no line about pid $pid)}"
  expect_eq "-select 1: the daemon logs that nocteva exited normally with SIGTERM" \
    "child pid $pid (nocteva) exited normally with SIGTERM" \
    "$(echo "$ended" | sed -n 's/^.*: \(child pid .*\)$/\1/p')"
}

hack_finish() {
  local d
  for d in "${_x11_dirs[@]}"; do
    rm -rf -- "$d"
  done
  _x11_dirs=()
  e2e_finish
}
