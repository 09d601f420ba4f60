# shellcheck shell=bash
# Records of what each shell of the Wine environment started, so that what a
# shell killed without its trap left behind is ended by the next one. Sourced
# by wine-env.sh; uses its WINE_ENV_BUILD and _wine_env_say.
#
# A test that ctest kills at its timeout gets SIGKILL (the script and the
# processes under it), so its trap never runs; and what Wine starts from a
# Windows program (services.exe and the other helpers, a renderer started by
# the host) is no child of the script at all and runs on without its
# wineserver. So every shell writes what it acquires, line by line, into its
# record build/sessions/PID-STARTTIME (its own pid and start time, so that a
# reused pid is not taken for it):
#   pid PID START            a process, ended by pid while it is still that
#                            process (same start time)
#   server PID START PREFIX  a wineserver of PREFIX
#   dir PATH                 a folder to remove (temporary folder, prefix copy)
#   mount PATH               a file system mounted there (a test's tmpfs), unmounted
#                            before any folder is removed
# Its cleanup removes the record once nothing it names is left.
# wine_env_reap, run at each session start and test run, finishes the records
# whose shell is dead: for each server that still runs, wineserver -k on its
# prefix; the Wine processes still running on that prefix (found by their
# WINEPREFIX) when no live session holds the prefix; every recorded process;
# the /tmp/.X*-lock files (and sockets) that name a recorded X server now
# dead; the folders.
#
#   wine_env_track_dir DIR          remove DIR when this shell dies unclean
#   wine_env_track_mount DIR        unmount DIR when this shell dies unclean
#   wine_env_track_server PID PREFIX  the wineserver PID of PREFIX: cleanup ends
#                                   it (as wine_env_track), a reap first ends
#                                   the prefix's programs
#   wine_env_reap                   finish the records of dead shells

_wine_env_record_file=
_wine_env_held_prefix=
_wine_env_reaped=0
_wine_env_start=

# Sets _wine_env_start to the start time of PID (clock ticks after boot);
# 0 while PID is a live process, 1 when it is gone or a zombie. No fork: it
# runs for every program the harness starts.
_wine_env_proc_start() {
  local stat fields
  _wine_env_start=
  { read -r stat <"/proc/$1/stat"; } 2>/dev/null || return 1
  # After the command name in parentheses: state, ppid, ..., start time (22nd).
  read -r -a fields <<<"${stat##*) }"
  _wine_env_start=${fields[19]:-}
  [ "${fields[0]:-Z}" != Z ] && [ -n "$_wine_env_start" ]
}

# 0 while PID is the live process that started at START.
_wine_env_same_proc() {
  _wine_env_proc_start "$1" && [ "$_wine_env_start" = "$2" ]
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

# Unmounts DIR if something is mounted there; lazily when it is still busy
# (a program that ends later keeps only its open files).
_wine_env_unmount() {
  mountpoint -q "$1" 2>/dev/null || return 0
  umount "$1" 2>/dev/null || umount -l "$1" 2>/dev/null
  return 0
}

wine_env_track_server() {
  _wine_env_track "$1"
  _wine_env_proc_start "$1" && _wine_env_record server "$1" "$_wine_env_start" "$2"
  return 0
}

# 0 when something the record names is still there: a process, a folder.
_wine_env_record_has_leftovers() {
  local kind rest pid start
  while read -r kind rest; do
    case $kind in
      pid | server)
        read -r pid start _ <<<"$rest"
        _wine_env_same_proc "$pid" "$start" && return 0
        ;;
      dir) [ -e "$rest" ] && return 0 ;;
      mount) mountpoint -q "$rest" 2>/dev/null && return 0 ;;
    esac
  done <"$1"
  return 1
}

# Called at the end of cleanup: the record goes once nothing it names is left.
_wine_env_record_close() {
  [ -n "$_wine_env_record_file" ] && [ -f "$_wine_env_record_file" ] || return 0
  _wine_env_record_has_leftovers "$_wine_env_record_file" ||
    rm -f "$_wine_env_record_file"
}

# 0 when the shell that wrote record file REC is alive.
_wine_env_record_owner_alive() {
  local name=${1##*/}
  _wine_env_same_proc "${name%%-*}" "${name#*-}"
}

# 0 when no live session can be using PREFIX: this shell holds its lock, or
# the lock is free, or it has none (a prefix copy of one script).
_wine_env_prefix_free() {
  [ "$1" = "$_wine_env_held_prefix" ] && return 0
  [ -e "$1.lock" ] || return 0
  (flock -n 5) 5>"$1.lock" 2>/dev/null
}

# Ends the processes PID... (TERM, then KILL after 2 s) unless they are gone.
_wine_env_end_procs() {
  local p left
  [ "$#" -gt 0 ] || return 0
  kill -TERM "$@" 2>/dev/null
  for _ in $(seq 40); do
    left=()
    for p in "$@"; do
      _wine_env_proc_start "$p" && left+=("$p")
    done
    [ "${#left[@]}" -gt 0 ] || return 0
    sleep 0.05
  done
  kill -KILL "${left[@]}" 2>/dev/null
  return 0
}

# The Wine processes (Wine's own programs: loader, preloader, server) whose
# environment says WINEPREFIX=PREFIX, other than this shell and its callers.
_wine_env_prefix_procs() {
  local file pid exe mine=" $$ $BASHPID " p=$$ stat
  while [ "$p" -gt 1 ] && { read -r stat <"/proc/$p/stat"; } 2>/dev/null; do
    stat=${stat##*) }
    read -r _ p _ <<<"$stat"
    mine+="$p "
  done
  while IFS= read -r file; do
    pid=${file#/proc/}
    pid=${pid%/environ}
    [[ "$mine" == *" $pid "* ]] && continue
    exe=$(readlink "/proc/$pid/exe" 2>/dev/null) || continue
    case ${exe##*/} in
      wine* | *-preloader) _wine_env_proc_start "$pid" && echo "$pid" ;;
    esac
  done < <(grep -lxzF "WINEPREFIX=$1" /proc/[0-9]*/environ 2>/dev/null)
}

# Finishes one dead shell's record, unless a prefix of its servers is held
# by a live session (its owner reaps it there).
_wine_env_reap_record() {
  local rec=$1 kind a b c prefixes=() pids=() live=() prefix lock n holder
  while read -r kind a b c; do
    case $kind in
      server)
        prefixes+=("$c")
        pids+=("$a")
        _wine_env_same_proc "$a" "$b" && live+=("$a $c")
        ;;
      pid)
        pids+=("$a")
        ;;
    esac
  done <"$rec"
  for prefix in "${prefixes[@]}"; do
    _wine_env_prefix_free "$prefix" || return 0
  done
  _wine_env_say "ending what the dead session $(basename "$rec") left behind"
  # A server that still runs ends its prefix's programs itself.
  for a in "${live[@]}"; do
    WINEPREFIX=${a#* } timeout 10 wineserver -k </dev/null >/dev/null 2>&1 6>&- 8>&- 9>&-
  done
  # Programs whose server is gone run on, out of its reach; end them by pid.
  for prefix in "${prefixes[@]}"; do
    # shellcheck disable=SC2046  # one pid per word
    _wine_env_end_procs $(_wine_env_prefix_procs "$prefix")
  done
  live=()
  while read -r kind a b c; do
    case $kind in
      pid | server) _wine_env_same_proc "$a" "$b" && live+=("$a") ;;
    esac
  done <"$rec"
  _wine_env_end_procs "${live[@]}"
  # Lock files of its X servers, which a killed server leaves behind.
  for lock in /tmp/.X*-lock; do
    [ -f "$lock" ] || continue
    { read -r holder <"$lock"; } 2>/dev/null || continue
    holder=${holder// /}
    [[ " ${pids[*]} " == *" $holder "* ]] || continue
    _wine_env_proc_start "$holder" && continue
    n=${lock#/tmp/.X}
    n=${n%-lock}
    rm -f "$lock" "/tmp/.X11-unix/X$n"
  done
  while read -r kind a; do
    [ "$kind" = mount ] || continue
    case $a in
      "$WINE_ENV_BUILD"/?* | "${TMPDIR:-/tmp}"/nocteva-wine.?*) _wine_env_unmount "$a" ;;
    esac
  done <"$rec"
  while read -r kind a; do
    [ "$kind" = dir ] || continue
    # Only what this environment makes: folders in the build tree and its
    # temporary folders.
    case $a in
      "$WINE_ENV_BUILD"/?* | "${TMPDIR:-/tmp}"/nocteva-wine.?*)
        # A build tree of its own (a test's): its dead sessions first.
        [ -d "$a/sessions" ] && (WINE_ENV_BUILD=$a _wine_env_held_prefix='' wine_env_reap)
        rm -rf -- "$a"
        # And its folder in the build tree (package-prefixes/), once empty.
        case ${a%/*} in
          "$WINE_ENV_BUILD"/?*) rmdir -- "${a%/*}" 2>/dev/null ;;
        esac
        ;;
    esac
  done <"$rec"
  rm -f "$rec"
}

wine_env_reap() {
  local dir="$WINE_ENV_BUILD/sessions" rec
  _wine_env_reaped=1
  [ -d "$dir" ] || return 0
  (
    # Each step is best effort (a process may be gone already), also for a
    # caller under set -e.
    set +e
    flock -w 120 6 || exit 0
    for rec in "$dir"/*-*; do
      [ -f "$rec" ] || continue
      _wine_env_record_owner_alive "$rec" && continue
      _wine_env_reap_record "$rec"
    done
  ) 6>"$dir/.reap.lock" || true
  return 0
}
