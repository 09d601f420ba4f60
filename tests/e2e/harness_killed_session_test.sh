#!/usr/bin/env bash
# The harness after a session killed as ctest kills a test at its timeout:
# SIGKILL of the script's process group, or of the script alone, so that no
# trap runs. A session of its own on a private build tree (a prefix, a
# window in it, an installer-style prefix copy with a window) is killed; what
# it left is seen to be there; the next session start on that tree must end
# every Wine process of both prefixes, its wineserver and Xvfb, remove the X
# lock file, the prefix copy, its temporary folder and its record. Then a
# reap over hand-made records: what a live shell recorded, a process whose
# pid now belongs to another start, and a folder outside the environment's
# own places are left alone.
# Usage: harness_killed_session_test.sh WINDOW_PROBE_EXE
#        harness_killed_session_test.sh --session WINDOW_PROBE_EXE INFO_FILE
#          (the session to be killed: runs on NOCTEVA_BUILD_ROOT, writes what
#          it started to INFO_FILE, then waits to be killed)
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)

if [ "${1:-}" = --session ]; then
  unset NOCTEVA_WINE_SESSION WINEPREFIX WINE_ENV_USE_DISPLAY
  source "$here/lib.sh"
  source "$here/package_lib.sh"
  PROBE=$2
  info=$3
  e2e_begin
  probe_window "Killed Session" || exit 1
  # shellcheck disable=SC2119  # the default locale
  prefix_begin || exit 1
  dir=$(wine_folder "$PROBE")
  wine_start "$dir" "$(basename "$PROBE")" window "Killed Copy"
  x_wait_window "Killed Copy" 15 >/dev/null || exit 1
  # After the command name: state, parent, process group.
  read -r _ _ pgid _ <<<"$(sed 's/^.*) //' "/proc/$$/stat")"
  {
    echo "pid=$$"
    echo "pgid=$pgid"
    echo "display=${DISPLAY#:}"
    echo "xvfb=$XVFB_PID"
    echo "server=$_wine_env_server_pid"
    echo "copy_server=$_package_server_pid"
    echo "prefix=$_package_saved_prefix"
    echo "copy=$WINEPREFIX"
    echo "tmp=$WINE_ENV_TMP"
  } >"$info.part"
  mv "$info.part" "$info"
  while :; do sleep 0.2; done
fi

source "$here/lib.sh"
source "$here/package_lib.sh"
PROBE=$1
e2e_begin

root="$WINE_ENV_BUILD/killed-session-test/$$"
wine_env_track_dir "$root"
rm -rf "$root"
mkdir -p "$root"

# The private tree starts with both prefixes ready, from the installer
# tests' pristine prefix (no wineboot): its own pristine prefix as hard links
# (only ever copied from), its session's prefix as a copy (Wine runs in it).
if ! pristine=$(_package_pristine) ||
   ! cp -al "$pristine" "$root/package-prefix" ||
   ! cp -a "$pristine" "$root/wineprefix"; then
  fail "the private build tree's prefixes are made"
  e2e_finish
fi
rm -f "$root/wineprefix/.nocteva-package-ready"
echo "$WINE_ENV_PREFIX_VERSION" >"$root/wineprefix/.nocteva-ready"

# Live processes (not zombies) whose environment says WINEPREFIX=PREFIX.
prefix_procs() {
  local file pid state
  while IFS= read -r file; do
    pid=${file#/proc/}
    pid=${pid%/environ}
    state=$(sed 's/^.*) //' "/proc/$pid/stat" 2>/dev/null | cut -c1)
    [ -n "$state" ] && [ "$state" != Z ] && echo "$pid"
  done < <(grep -lxzF "WINEPREFIX=$1" /proc/[0-9]*/environ 2>/dev/null)
}

running() { wine_alive "$1"; }

# The holder of /tmp/.XN-lock, empty when there is none.
lock_holder() {
  tr -d ' \n' <"/tmp/.X$1-lock" 2>/dev/null
}

# killed_case NAME HOW: HOW is "group" or "script".
killed_case() {
  local name=$1 how=$2 info="$root/$1.info" pid deadline
  local script display xvfb server copy_server prefix copy tmp pgid left next_log holder
  # In a process group of its own, as ctest starts a test.
  NOCTEVA_BUILD_ROOT=$root setsid -w bash "$here/harness_killed_session_test.sh" \
    --session "$PROBE" "$info" </dev/null >"$root/$name.log" 2>&1 8>&- 9>&- &
  pid=$!
  wine_env_track "$pid"
  deadline=$(($(date +%s) + 90))
  while [ ! -f "$info" ] && running "$pid" && [ "$(date +%s)" -lt "$deadline" ]; do
    sleep 0.1
  done
  if [ ! -f "$info" ]; then
    fail "$name: the session to be killed comes up" "$(tail -n 20 "$root/$name.log")"
    wine_stop "$pid"
    return
  fi
  pass "$name: the session to be killed comes up"
  script=$(kv pid "$(cat "$info")")
  pgid=$(kv pgid "$(cat "$info")")
  display=$(kv display "$(cat "$info")")
  xvfb=$(kv xvfb "$(cat "$info")")
  server=$(kv server "$(cat "$info")")
  copy_server=$(kv copy_server "$(cat "$info")")
  prefix=$(kv prefix "$(cat "$info")")
  copy=$(kv copy "$(cat "$info")")
  tmp=$(kv tmp "$(cat "$info")")
  expect_eq "$name: the session runs on the private tree's prefix" "$root/wineprefix" "$prefix"

  if [ "$how" = group ]; then
    # Never this test's own group (nor a bad number).
    if ! [[ "$pgid" =~ ^[0-9]+$ ]] || [ "$pgid" -le 1 ] || [ "$pgid" != "$script" ]; then
      fail "$name: the session leads a process group of its own" "pgid '$pgid', pid '$script'"
      kill -KILL "$script"
      wait "$pid" 2>/dev/null
      return
    fi
    kill -KILL -- "-$pgid"
  else
    kill -KILL "$script"
  fi
  wait "$pid" 2>/dev/null
  wine_env_untrack "$pid"

  # What the kill left (else the checks below could not fail).
  expect_ge "$name: Wine processes of the session's prefix run on after the kill" 1 \
    "$(prefix_procs "$prefix" | wc -l)"
  expect_ge "$name: Wine processes of the prefix copy run on after the kill" 1 \
    "$(prefix_procs "$copy" | wc -l)"
  if [ "$how" = group ]; then
    if ! running "$xvfb" && [ "$(lock_holder "$display")" = "$xvfb" ]; then
      pass "$name: the killed Xvfb left its lock file /tmp/.X$display-lock"
    else
      fail "$name: the killed Xvfb left its lock file /tmp/.X$display-lock" \
        "Xvfb $xvfb running: $(running "$xvfb" && echo yes || echo no), lock: '$(lock_holder "$display")'"
    fi
  else
    check "$name: Xvfb runs on after the kill" running "$xvfb"
    check "$name: the session's wineserver runs on after the kill" running "$server"
  fi
  check "$name: the prefix copy is left" test -d "$copy"
  check "$name: the temporary folder is left" test -d "$tmp"
  expect_ge "$name: the dead session's record is left" 1 \
    "$(find "$root/sessions" -name "$script-*" | wc -l)"

  # The next session start on that tree.
  next_log="$root/$name-next.log"
  if NOCTEVA_BUILD_ROOT=$root bash -c '
       unset NOCTEVA_WINE_SESSION WINEPREFIX WINE_ENV_USE_DISPLAY
       source "$1"
       wine_session_start || exit 1
       wine_env_cleanup' _ "$WINE_ENV_ROOT/tools/wine-env.sh" \
       </dev/null >"$next_log" 2>&1 8>&- 9>&-; then
    pass "$name: the next session starts and ends"
  else
    fail "$name: the next session starts and ends" "$(tail -n 20 "$next_log")"
  fi

  left=$(prefix_procs "$prefix" | tr '\n' ' ')
  expect_eq "$name: no Wine process of the session's prefix is left" "" "$left"
  left=$(prefix_procs "$copy" | tr '\n' ' ')
  expect_eq "$name: no Wine process of the prefix copy is left" "" "$left"
  local row what p
  for row in "Xvfb|$xvfb" "the session's wineserver|$server" "the copy's wineserver|$copy_server"; do
    IFS='|' read -r what p <<<"$row"
    if running "$p"; then
      fail "$name: $what is ended" "pid $p runs: $(tr '\0' ' ' <"/proc/$p/cmdline")"
    else
      pass "$name: $what is ended"
    fi
  done
  if [ "$(lock_holder "$display")" = "$xvfb" ]; then
    fail "$name: the dead Xvfb's lock file is removed" "/tmp/.X$display-lock names $xvfb"
  else
    pass "$name: the dead Xvfb's lock file is removed"
  fi
  holder=$(lock_holder "$display")
  if [ ! -e "/tmp/.X11-unix/X$display" ] ||
     { [ -n "$holder" ] && [ "$holder" != "$xvfb" ] && running "$holder"; }; then
    pass "$name: its X socket is removed (or belongs to a new server)"
  else
    fail "$name: its X socket is removed (or belongs to a new server)" "/tmp/.X11-unix/X$display"
  fi
  check "$name: the prefix copy is removed" test ! -e "$copy"
  check "$name: so is the emptied folder of prefix copies" test ! -e "${copy%/*}"
  check "$name: the temporary folder is removed" test ! -e "$tmp"
  check "$name: the session's own prefix is kept" test -f "$prefix/.nocteva-ready"
  expect_eq "$name: no record is left" "" "$(ls "$root/sessions")"
}

killed_case group_killed group
killed_case script_killed script

# --- a reap leaves alone what is no dead shell's ----------------------------
sessions="$root/sessions"
mkdir -p "$sessions"
# A process of this shell (SLEEPER) for a hand-made record to name.
sleeper() {
  sleep 60 8>&- 9>&- &
  SLEEPER=$!
  wine_env_track "$SLEEPER"
}
sleeper
kept_sleep=$SLEEPER
sleeper
reaped_sleep=$SLEEPER
sleeper
live_sleep=$SLEEPER
sleeper
nested_sleep=$SLEEPER
start_of() { sed 's/^.*) //' "/proc/$1/stat" | awk '{ print $20 }'; }
outside=$(mktemp -d "${TMPDIR:-/tmp}/nocteva-reap-outside.XXXXXX")
mkdir -p "$root/inside/folder" "$root/inside/beside" "$root/live inside" "$root/nested/sessions"
# A dead shell of a build tree inside the folder to be removed (as this
# test's own private tree is): it is reaped before the folder goes.
echo "pid $nested_sleep $(start_of "$nested_sleep")" >"$root/nested/sessions/$$-2"
# This shell's pid with another start time: a dead shell whose pid is reused.
dead_record="$sessions/$$-1"
{
  echo "pid $kept_sleep 1"
  echo "pid $reaped_sleep $(start_of "$reaped_sleep")"
  echo "dir $outside"
  echo "dir $root/inside/folder"
  echo "dir $root/nested"
} >"$dead_record"
live_record="$sessions/$$-$(start_of $$)"
{
  echo "pid $live_sleep $(start_of "$live_sleep")"
  echo "dir $root/live inside"
} >"$live_record"
# Under set -e, as bench.sh runs: the folder left beside the removed one
# makes the reap's tidying of their parent fail, which must not end it.
reaped=$(NOCTEVA_BUILD_ROOT=$root bash -c 'set -euo pipefail; source "$1"; wine_env_reap; echo reaped' _ \
  "$WINE_ENV_ROOT/tools/wine-env.sh" </dev/null 2>/dev/null 8>&- 9>&-)
expect_eq "reap: under set -e it runs to its end" reaped "$reaped"
check "reap: a recorded pid now of another start is not ended" running "$kept_sleep"
if wine_wait "$reaped_sleep" 5; then
  pass "reap: a dead shell's recorded process is ended"
else
  fail "reap: a dead shell's recorded process is ended" "pid $reaped_sleep runs"
fi
check "reap: a folder outside the build tree and the temporary folders is kept" test -d "$outside"
check "reap: a dead shell's folder in the build tree is removed" test ! -e "$root/inside/folder"
check "reap: a folder beside it is kept" test -d "$root/inside/beside"
if wine_wait "$nested_sleep" 5; then
  pass "reap: a build tree in a removed folder has its dead shells reaped first"
else
  fail "reap: a build tree in a removed folder has its dead shells reaped first" "pid $nested_sleep runs"
fi
check "reap: that build tree is removed" test ! -e "$root/nested"
check "reap: the dead shell's record is removed" test ! -e "$dead_record"
check "reap: a live shell's process is not ended" running "$live_sleep"
check "reap: a live shell's folder is kept" test -d "$root/live inside"
check "reap: a live shell's record is kept" test -f "$live_record"
rm -rf "$outside"
for p in "$kept_sleep" "$reaped_sleep" "$live_sleep" "$nested_sleep"; do
  wine_stop "$p"
done

# Whatever a failed reap left of the private tree's sessions ends here.
leftover=$(grep -lxzF "NOCTEVA_BUILD_ROOT=$root" /proc/[0-9]*/environ 2>/dev/null |
  sed 's,^/proc/,,; s,/environ$,,' | grep -vx -e "$$" -e "$BASHPID")
for p in $leftover; do
  kill -KILL "$p" 2>/dev/null
done
rm -rf "$root"
rmdir "$WINE_ENV_BUILD/killed-session-test" 2>/dev/null
e2e_finish
