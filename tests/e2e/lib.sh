# shellcheck shell=bash
# Shared by the end-to-end scripts: the Wine harness, a few assertions that
# say what failed, and the script's verdict, which ctest sees as the exit
# code (0 when every check passed).
#
#   check DESC CMD...          passes when CMD succeeds
#   expect_eq DESC WANT GOT    string equality
#   expect_ge DESC MIN GOT     integer GOT >= MIN (expect_le, expect_lt alike)
#   kv KEY TEXT                value of KEY in key=value lines
#   probe ARG...               window_probe.exe ARG... (its stdout)
#   start_renderer FILE...     Nocteva.dll (the first FILE, others copied beside
#                              it) started from a fresh folder; RENDERER_PID,
#                              RENDERER_XID, RENDERER_STDOUT; fails with what it saw
#   client_geometry            WxH+X+Y of the renderer's client area on screen
#   e2e_finish                 prints the tally and exits 0 or 1

# shellcheck source=../../tools/wine-env.sh
source "$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/tools/wine-env.sh"

E2E_NAME=$(basename "$0" .sh)
e2e_passed=0
e2e_failed=0
RENDERER_TITLE=NoctevaVC

pass() {
  e2e_passed=$((e2e_passed + 1))
  echo "ok   - $1"
}

fail() {
  e2e_failed=$((e2e_failed + 1))
  echo "FAIL - $1"
  shift
  local line
  for line in "$@"; do
    echo "       $line"
  done
}

check() {
  local desc=$1
  shift
  if "$@" >/dev/null 2>&1; then pass "$desc"; else fail "$desc" "command failed: $*"; fi
}

expect_eq() {
  if [ "$2" = "$3" ]; then pass "$1"; else fail "$1" "expected '$2', got '$3'"; fi
}

_expect_int() {
  local desc=$1 op=$2 bound=$3 got=$4
  if ! [[ "$got" =~ ^-?[0-9]+$ ]]; then
    fail "$desc" "expected a number $op $bound, got '$got'"
  elif { [ "$op" = ge ] && [ "$got" -ge "$bound" ]; } ||
       { [ "$op" = le ] && [ "$got" -le "$bound" ]; } ||
       { [ "$op" = lt ] && [ "$got" -lt "$bound" ]; }; then
    pass "$desc"
  else
    fail "$desc" "expected $op $bound, got $got"
  fi
}
expect_ge() { _expect_int "$1" ge "$2" "$3"; }
expect_le() { _expect_int "$1" le "$2" "$3"; }
expect_lt() { _expect_int "$1" lt "$2" "$3"; }

kv() {
  printf '%s\n' "$2" | sed -n "s/^$1=//p" | head -n1 | tr -d '\r'
}

probe() {
  wine_exec "$PROBE" "$@" 2>/dev/null
}

# Shows what the program left behind, for a failure report.
_show_program_output() {
  local f
  for f in "$@"; do
    [ -s "$f" ] && sed 's/^/       | /' "$f" | head -n 20
  done
  return 0
}

start_renderer() {
  local dir info
  # A window of that title from elsewhere would answer for this start.
  info=$(renderer_info)
  if [ "$(kv found "$info")" = 1 ]; then
    echo "       a window titled $RENDERER_TITLE is open before the start (pid $(kv pid "$info"))"
    return 1
  fi
  dir=$(wine_folder "$@") || return 1
  wine_start "$dir" "$(basename "$1")"
  RENDERER_PID=$WINE_PID
  RENDERER_STDOUT=$WINE_STDOUT
  RENDERER_STDERR=$WINE_STDERR
  if RENDERER_XID=$(x_wait_window "$RENDERER_TITLE" 20); then
    return 0
  fi
  echo "       no visible window titled $RENDERER_TITLE within 20 s"
  if wine_alive "$RENDERER_PID"; then
    # A set-up error shows its text in a message box captioned ERROR.
    info=$(probe find ERROR)
    [ "$(kv found "$info")" = 1 ] && echo "       a window titled ERROR is open (set-up error message box)"
  else
    wine_wait "$RENDERER_PID" 0
    echo "       the program ended with exit code $WINE_EXIT_CODE"
  fi
  _show_program_output "$RENDERER_STDOUT" "$RENDERER_STDERR"
  return 1
}

# The renderer's window as Windows reports it; empty when it is gone.
renderer_info() {
  probe find "$RENDERER_TITLE"
}

client_geometry() {
  local info
  info=$(renderer_info)
  [ "$(kv found "$info")" = 1 ] || return 1
  printf '%sx%s+%s+%s\n' "$(kv client_width "$info")" "$(kv client_height "$info")" \
    "$(kv client_left "$info")" "$(kv client_top "$info")"
}

# Waits until Windows reports the window as the foreground window, so that a
# key pressed next goes to it (Wine may still move the focus after a map).
wait_foreground() {
  local title=$1 info
  for _ in $(seq 20); do
    info=$(probe find "$title")
    [ "$(kv foreground "$info")" = 1 ] && return 0
    sleep 0.1
  done
  return 1
}

e2e_finish() {
  echo "$E2E_NAME: $e2e_passed passed, $e2e_failed failed"
  wine_env_cleanup
  trap - EXIT
  [ "$e2e_failed" -eq 0 ] && [ "$e2e_passed" -gt 0 ]
  exit $?
}

# Every script starts in (or joins) a Wine session.
e2e_begin() {
  if ! wine_session_start; then
    echo "FAIL - the Wine session could not be started"
    exit 1
  fi
}
