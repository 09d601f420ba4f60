# shellcheck shell=bash
# The session records (part of tools/wine-env.sh, which sources it): every
# shell of the environment writes what it acquires, line by line, into its
# record build/sessions/PID-STARTTIME, so that what a shell killed without
# its trap left behind (a test that ctest killed at its timeout; what Wine
# started from a Windows program, which is no child of the script) is ended
# by the next one. The lines, and what a reap does with them, are described
# in tools/session_reaper.py, which reads them; this file only writes them,
# and without a fork, since it runs for every program the harness starts.
#
#   wine_env_track_dir DIR          remove DIR when this shell dies unclean
#   wine_env_track_mount DIR        unmount DIR when this shell dies unclean
#   wine_env_track_server PID PREFIX  the wineserver PID of PREFIX: cleanup ends
#                                   it (as wine_env_track), a reap first ends
#                                   the prefix's programs
#   wine_env_reap                   finish the records of dead shells (at each
#                                   session start and test run)
#   wine_env_prefix_procs PREFIX    the pids of the Wine processes (Wine's own
#                                   programs: loader, preloader, server) whose
#                                   environment says WINEPREFIX=PREFIX, other
#                                   than this shell and its callers

_wine_env_record_file=
_wine_env_held_prefix=
_wine_env_reaped=0
_wine_env_start=

# Sets _wine_env_start to the start time of PID (clock ticks after boot);
# 0 while PID is a live process, 1 when it is gone or a zombie.
_wine_env_proc_start() {
  local stat fields
  _wine_env_start=
  { read -r stat <"/proc/$1/stat"; } 2>/dev/null || return 1
  # After the command name in parentheses: state, ppid, ..., start time (22nd).
  read -r -a fields <<<"${stat##*) }"
  _wine_env_start=${fields[19]:-}
  [ "${fields[0]:-Z}" != Z ] && [ -n "$_wine_env_start" ]
}

_wine_env_record() {
  local dir="$WINE_ENV_BUILD/sessions"
  if [ -z "$_wine_env_record_file" ]; then
    _wine_env_proc_start $$ || return 0
    [ -d "$dir" ] || mkdir -p "$dir" 2>/dev/null || return 0
    _wine_env_record_file="$dir/$$-$_wine_env_start"
  fi
  printf '%s\n' "$*" >>"$_wine_env_record_file" 2>/dev/null
  return 0
}

# Nothing to record for a process that has already ended; never a failure,
# so that callers under set -e go on.
_wine_env_record_pid() {
  _wine_env_proc_start "$1" && _wine_env_record pid "$1" "$_wine_env_start"
  return 0
}

wine_env_track_dir() { _wine_env_record dir "$1"; }
wine_env_track_mount() { _wine_env_record mount "$1"; }

wine_env_track_server() {
  _wine_env_track "$1"
  _wine_env_proc_start "$1" && _wine_env_record server "$1" "$_wine_env_start" "$2"
  return 0
}

_wine_env_reaper() {
  python3 "$WINE_ENV_ROOT/tools/session_reaper.py" "$@" </dev/null 8>&- 9>&-
}

# Called at the end of cleanup: the record goes once nothing it names is left.
_wine_env_record_close() {
  [ -n "$_wine_env_record_file" ] && [ -f "$_wine_env_record_file" ] || return 0
  _wine_env_reaper close "$_wine_env_record_file" || true
}

# Best effort (a process may be gone already), also for a caller under
# set -e. The prefix whose lock this shell holds is no live session's.
wine_env_reap() {
  _wine_env_reaped=1
  [ -d "$WINE_ENV_BUILD/sessions" ] || return 0
  _wine_env_reaper reap "$WINE_ENV_BUILD" "$_wine_env_held_prefix" || true
  return 0
}

wine_env_prefix_procs() { _wine_env_reaper prefix-procs "$1"; }
