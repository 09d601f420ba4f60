# shellcheck shell=bash
# Programs started and stopped by pid (part of tools/wine-env.sh, which
# sources it): the session's temporary folder and its logs, the list of
# processes this shell started (each also written into its session record),
# and the Wine programs themselves. Every program is this shell's child, so
# that it can be waited for and ended by its pid.
#
#   wine_folder FILE...      fresh temporary folder (name with a space) holding copies
#                            of FILEs; prints its path
#   wine_start DIR PROG ARG...  start PROG under Wine in DIR in the background; sets
#                            WINE_PID, WINE_STDOUT, WINE_STDERR (call it directly,
#                            not inside $(...), so the program is this shell's child)
#   wine_wait PID SECONDS    0 when the program ended within SECONDS (exit code in
#                            WINE_EXIT_CODE), 1 when it still runs
#   wine_alive PID           0 while the program runs
#   wine_stop PID            end the program (TERM, then KILL) and reap it
#   wine_env_track PID       have cleanup end PID too (any child of this shell);
#                            wine_env_untrack PID once it has been waited for
#   wine_exec PROG ARG...    run PROG in the current folder, wait, print its stdout
#                            (stderr to stderr), return its exit code
#   wine_env_log_stem [NAME] sets WINE_LOG_STEM to a new path in the session's
#                            log folder (NAME-N, or N without NAME) for a
#                            program's .stdout and .stderr (call it directly,
#                            not inside $(...), so that the next call gives
#                            another one)

_wine_env_pids=()
_wine_env_seq=0
WINE_ENV_TMP=${WINE_ENV_TMP:-}

_wine_env_tmp() {
  if [ -z "$WINE_ENV_TMP" ] || [ ! -d "$WINE_ENV_TMP" ]; then
    WINE_ENV_TMP=$(mktemp -d "${TMPDIR:-/tmp}/nocteva-wine.XXXXXX")
    _wine_env_own_tmp=1
    wine_env_track_dir "$WINE_ENV_TMP"
    mkdir -p "$WINE_ENV_TMP/logs"
  fi
}

# Remembers a started process so that cleanup ends it.
_wine_env_track() {
  _wine_env_pids+=("$1")
  _wine_env_record_pid "$1"
}
wine_env_track() { _wine_env_track "$1"; }
wine_env_untrack() { _wine_env_untrack "$1"; }

_wine_env_untrack() {
  local kept=() p
  for p in "${_wine_env_pids[@]}"; do
    [ "$p" = "$1" ] || kept+=("$p")
  done
  _wine_env_pids=("${kept[@]}")
}

# True while PID is a live process (a zombie counts as ended).
_wine_env_running() {
  local state
  [ -r "/proc/$1/stat" ] || return 1
  state=$(sed 's/^.*) //' "/proc/$1/stat" 2>/dev/null | cut -c1)
  [ -n "$state" ] && [ "$state" != Z ]
}

# The program's own exit status is no failure here: "|| true" keeps a caller
# under set -e (bench.sh) going, and its cleanup too.
_wine_env_kill_pid() {
  local pid=$1 i
  _wine_env_running "$pid" || { wait "$pid" 2>/dev/null || true; return 0; }
  kill -TERM "$pid" 2>/dev/null
  for i in $(seq 40); do
    _wine_env_running "$pid" || break
    sleep 0.05
  done
  _wine_env_running "$pid" && kill -KILL "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null || true
  return 0
}
wine_env_log_stem() {
  _wine_env_tmp
  _wine_env_seq=$((_wine_env_seq + 1))
  WINE_LOG_STEM="$WINE_ENV_TMP/logs/${1:+$1-}$_wine_env_seq"
}

wine_folder() {
  _wine_env_tmp
  local dir f
  # Named by mktemp, not by the counter: wine_folder is called inside $(...),
  # where the counter cannot move on for the next call.
  dir=$(mktemp -d "$WINE_ENV_TMP/run XXXXXX") || return 1
  for f in "$@"; do
    cp -- "$f" "$dir/" || return 1
  done
  echo "$dir"
}

wine_start() {
  local dir=$1 prog=$2
  shift 2
  wine_env_log_stem
  WINE_STDOUT="$WINE_LOG_STEM.stdout"
  WINE_STDERR="$WINE_LOG_STEM.stderr"
  (cd "$dir" && exec wine "$prog" "$@") \
    </dev/null >"$WINE_STDOUT" 2>"$WINE_STDERR" 8>&- 9>&- &
  WINE_PID=$!
  _wine_env_track "$WINE_PID"
}

wine_alive() { _wine_env_running "$1"; }

wine_wait() {
  local pid=$1 seconds=${2:-60} deadline
  # shellcheck disable=SC2034  # read by the caller
  deadline=$(($(date +%s%N) + seconds * 1000000000))
  while _wine_env_running "$pid"; do
    [ "$(date +%s%N)" -lt "$deadline" ] || return 1
    sleep 0.02
  done
  WINE_EXIT_CODE=0
  wait "$pid" 2>/dev/null || WINE_EXIT_CODE=$?
  _wine_env_untrack "$pid"
  return 0
}

wine_stop() {
  _wine_env_kill_pid "$1"
  _wine_env_untrack "$1"
}

wine_exec() {
  local code
  wine_start "$PWD" "$@"
  # wait is interrupted by a trapped signal, so cleanup still ends the program.
  code=0
  wait "$WINE_PID" || code=$?
  _wine_env_untrack "$WINE_PID"
  cat "$WINE_STDOUT"
  cat "$WINE_STDERR" >&2
  return "$code"
}

