#!/usr/bin/env bash
# The full-screen session killed as ctest kills a test at its timeout, the
# script alone (SIGKILL, no trap runs): its Xorg, its wineserver and the Wine
# program on its display run on, out of reach. The next reap on the build
# tree (every session start and test run does one) ends all of them, removes
# the X lock file and socket of the Xorg, the temporary folder and the record.
# Usage: harness_killed_fullscreen_session_test.sh WINDOW_PROBE_EXE
#        harness_killed_fullscreen_session_test.sh --session WINDOW_PROBE_EXE INFO_FILE
#          (the session to be killed: writes what it started to INFO_FILE,
#          then waits to be killed)
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)

if [ "${1:-}" = --session ]; then
  unset NOCTEVA_WINE_SESSION WINEPREFIX
  source "$here/lib.sh"
  PROBE=$2
  info=$3
  e2e_begin_fullscreen
  probe_window "Killed Full Screen" || exit 1
  {
    echo "pid=$$"
    echo "display=${DISPLAY#:}"
    echo "xorg=$XORG_PID"
    echo "server=$_wine_env_server_pid"
    echo "prefix=$WINEPREFIX"
    echo "window=$PROBE_WINDOW_PID"
    echo "tmp=$WINE_ENV_TMP"
    echo "record=$_wine_env_record_file"
  } >"$info.part"
  mv "$info.part" "$info"
  while :; do sleep 0.2; done
fi

source "$here/lib.sh"
PROBE=$1
# No Wine session of its own: the one to be killed takes the full-screen
# prefix, and this script only looks and reaps.
trap 'wine_env_cleanup' EXIT
_wine_env_tmp
info="$WINE_ENV_TMP/session.info"

setsid -w bash "$here/harness_killed_fullscreen_session_test.sh" --session "$PROBE" "$info" \
  </dev/null >"$WINE_ENV_TMP/logs/session.log" 2>&1 8>&- 9>&- &
pid=$!
wine_env_track "$pid"
deadline=$(($(date +%s) + 90))
while [ ! -f "$info" ] && wine_alive "$pid" && [ "$(date +%s)" -lt "$deadline" ]; do
  sleep 0.1
done
if [ ! -f "$info" ]; then
  fail "the full-screen session to be killed comes up" "$(tail -n 20 "$WINE_ENV_TMP/logs/session.log")"
  e2e_finish
fi
pass "the full-screen session to be killed comes up"
v() { kv "$1" "$(cat "$info")"; }
flock_free() { (flock -w 5 5) 5>"$1"; }
display=$(v display)
xorg=$(v xorg)

kill -KILL "$(v pid)"
wait "$pid" 2>/dev/null
wine_env_untrack "$pid"

# What the kill left (else the checks below could not fail).
check "its Xorg runs on after the kill" wine_alive "$xorg"
expect_eq "its Xorg's lock file is there" "$xorg" "$(tr -d ' \n' 2>/dev/null <"/tmp/.X$display-lock")"
check "its wineserver runs on" wine_alive "$(v server)"
check "its Wine program runs on" wine_alive "$(v window)"
check "its record is there" test -f "$(v record)"

# The killed script's last sleep may hold the prefix's lock a moment
# longer; a reap leaves a locked prefix to the session that holds it.
check "the prefix's lock is free once the script is gone" \
  flock_free "$(v prefix).lock"
wine_env_reap

gone() { ! wine_alive "$1"; }
check "the reap ends the Xorg" gone "$xorg"
check "the reap ends the wineserver" gone "$(v server)"
check "the reap ends the Wine program" gone "$(v window)"
expect_eq "no Wine process of the full-screen prefix is left" "" \
  "$(wine_env_prefix_procs "$(v prefix)")"
check "the Xorg's lock file is gone" test ! -e "/tmp/.X$display-lock"
check "the Xorg's socket is gone" test ! -e "/tmp/.X11-unix/X$display"
check "the session's temporary folder is gone" test ! -e "$(v tmp)"
check "the session's record is gone" test ! -e "$(v record)"
e2e_finish
