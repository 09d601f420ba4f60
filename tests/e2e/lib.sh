# shellcheck shell=bash
# Shared by the end-to-end scripts: the Wine harness, the image statistics
# of screenshots (image.sh), a few assertions that say what failed, and the
# script's verdict, which ctest sees as the exit code (0 when every check
# passed).
#
#   check DESC CMD...          passes when CMD succeeds
#   expect_eq DESC WANT GOT    string equality
#   expect_ge DESC MIN GOT     integer GOT >= MIN (expect_le, expect_lt alike)
#   skip DESC WHY              a check that holds for another implementation of
#                              Windows only: named and counted as skipped, with why
#   e2e_skip WHY               the whole script holds for another implementation
#                              only: says so and ends it as skipped (exit code
#                              77, which CTest reports as a skipped test)
#   kv KEY TEXT                value of KEY in key=value lines
#   probe ARG...               window_probe.exe ARG... (its stdout)
#   start_renderer FILE...     Nocteva.dll (the first FILE, others copied beside
#                              it) started from a fresh folder; RENDERER_PID,
#                              RENDERER_XID, RENDERER_STDOUT; fails with what it saw
#   client_geometry            WxH+X+Y of the renderer's client area on screen
#   e2e_finish [CODE]          prints the tally and exits 0 or 1 (CODE, when
#                              given and nothing failed); a failed
#                              script's screenshots and program output are
#                              kept in build/logs/e2e/SCRIPT_NAME
#
# The screensaver host (Nocteva.scr) and its windows:
#   host_folder SCR [DLL] [FILE...]  fresh folder (path with a space) holding
#                              Nocteva.scr and, when given, the renderer as
#                              Nocteva.dll (whatever the file's own name) and
#                              further files; prints its path
#   start_host DIR ARG...      starts DIR/Nocteva.scr ARG... in the background
#                              (call it directly, not inside $(...)); sets
#                              HOST_PID, HOST_STDOUT, HOST_STDERR. No ARG gives
#                              the empty argument text
#   host_markers_absent        0 when no window titled Velmora_Main, <Nocteva>
#                              or NoctevaVC exists (hidden ones count)
#   probe_wait_found TITLE SECONDS  0 once FindWindowA finds TITLE (hidden
#                              windows count); prints the probe's find report
#   probe_wait_gone TITLE SECONDS   0 once FindWindowA no longer finds TITLE
#   probe_wait_msgbox TITLE SECONDS 0 once a message box titled TITLE is
#                              shown; prints the probe's msgbox report (UTF-8 texts)
#   msgbox_icon_geom REPORT    WxH+X+Y of the icon control of a msgbox report
#                              (empty when the box has no icon control)
#   wait_foreground_title TITLE SECONDS  0 once the foreground window has the
#                              title TITLE (UTF-8, any code page) and a
#                              keyboard focus in its thread
#   watch_while_running PID SECONDS LOOK  waits up to SECONDS for the Wine
#                              program PID to end (exit code in WINE_EXIT_CODE),
#                              calling the function LOOK while it runs; LOOK
#                              prints what it sees that should not be there.
#                              Sets SEEN_WHILE_RUNNING to LOOK's first report
#                              (empty when it saw nothing); 0 once PID ended
#   abandon_run                ends a run the test cannot go on with: the host by
#                              its pid, the renderer by a close request
#   start_saver_run NAME PROGRAM  starts the renderer alone (PROGRAM renderer)
#                              or Nocteva.scr /s (host) and waits for the
#                              renderer's window (RENDERER_XID) in the
#                              foreground; on a failure fails NAME's check,
#                              ends what it started and returns 1
#   abandon_saver_run PROGRAM  ends such a run: abandon_run, or the renderer
#   wait_screen_as FILE [SECONDS]  0 once the whole screen is again what the
#                              screenshot FILE shows (5 s unless told)
#   expect_host_ends_after_escape NAME  the host ends after the Escape,
#                              exit code 0
#   renderer_processes         number of running processes named Nocteva.dll
#   wait_no_renderer [SECONDS] 0 once no process runs Nocteva.dll (5 s unless
#                              told): the host ends when the renderer's window
#                              goes, its process may take a moment longer
#   probe_window TITLE OPTS... starts window_probe's test window (see
#                              window_probe.cpp) and waits until it is up;
#                              sets PROBE_WINDOW_PID, PROBE_WINDOW_STDOUT,
#                              PROBE_WINDOW_XID, and PANE_HWND (decimal) with
#                              --pane
#   expect_pane_host_ends DESC SECONDS  the preview host (HOST_PID) ends
#                              within SECONDS of its pane's going (exit code in
#                              WINE_EXIT_CODE); 0 when it did, 1 when not
#                              (failed, host stopped), 2 when Wine 10's
#                              wineserver fell into a loop instead (skipped by
#                              name; a new server, the host and the probe's
#                              window stopped)
#   preview_child TITLE PANE_HWND  the probe's "child=" line of the window
#                              titled "Preview Window" whose parent is the pane,
#                              from the children of top-level window TITLE;
#                              empty when there is none
#   field NAME LINE            value of NAME=... in one "a=1 b=2" line
#   line_geom LINE             WxH+X+Y of a probe "child=" line's rectangle
#   press_at X Y [BUTTON]      pointer to X,Y, a moment's rest, button down
#                              about 100 ms, up
#
# Several monitors:
#   e2e_begin_monitors         like e2e_begin, but in a session of its own on
#                              the two-monitor display of wine_monitors_session_start
#   e2e_begin_scaled DPI       like e2e_begin, but in a session of its own whose
#                              display is scaled to DPI (wine_scaled_session_start)
#   process_windows PID        the probe's lines of the top-level windows of
#                              Windows process PID, topmost first
#
# Full screen (a private Xorg that takes the 1024x768 mode):
#   e2e_begin_fullscreen [HEADS]  like e2e_begin, but in a session of its own on
#                              the display of wine_fullscreen_session_start HEADS
#   windows_modes              "WxH+X+Y" of each display as Windows reports its
#                              current mode (probe modes), joined by "; "
#   renderer_unix_pids         Unix pids of the processes running Nocteva.dll
#                              in the session's prefix (a renderer the host
#                              started is no child of the script)

# shellcheck source=../../tools/wine-env.sh
source "$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/tools/wine-env.sh"
# shellcheck source=image.sh
source "$WINE_ENV_ROOT/tests/e2e/image.sh"

# The test's name (set by CTest, which runs some scripts as two tests), else
# the script's.
E2E_NAME=${E2E_NAME:-$(basename "$0" .sh)}
e2e_passed=0
e2e_failed=0
e2e_skipped=0
RENDERER_TITLE=NoctevaVC
RUN_FORM_TITLE=Velmora_Main
DIALOG_TITLE="<Nocteva>"
PREVIEW_TITLE="Preview Window"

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

skip() {
  e2e_skipped=$((e2e_skipped + 1))
  echo "skip - $1 (skipped under Wine $(wine_major): $2)"
}

e2e_skip() {
  echo "SKIPPED - $E2E_NAME under Wine $(wine_major): $1"
  e2e_finish 77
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

host_folder() {
  local scr=$1 dir f
  shift
  dir=$(wine_folder "$scr") || return 1
  if [ "$#" -gt 0 ]; then
    cp -- "$1" "$dir/Nocteva.dll" || return 1
    shift
  fi
  for f in "$@"; do
    cp -- "$f" "$dir/" || return 1
  done
  [ "$(basename "$scr")" = Nocteva.scr ] || mv -- "$dir/$(basename "$scr")" "$dir/Nocteva.scr"
  echo "$dir"
}

start_host() {
  local dir=$1
  shift
  wine_start "$dir" Nocteva.scr "$@"
  HOST_PID=$WINE_PID
  HOST_STDOUT=$WINE_STDOUT
  HOST_STDERR=$WINE_STDERR
}

host_markers_absent() {
  local title
  for title in "$RUN_FORM_TITLE" "$DIALOG_TITLE" "$RENDERER_TITLE"; do
    [ "$(kv found "$(probe find "$title")")" = 0 ] || return 1
  done
}

# Prints the answer of "probe COMMAND TITLE" once it says found=1 (and,
# given a KEY, KEY=1 as well).
_probe_wait_answer() {
  local command=$1 title=$2 key=${4:-found} deadline info
  deadline=$(($(date +%s%N) + ${3:-10} * 1000000000))
  while :; do
    info=$(probe "$command" "$title")
    if [ "$(kv found "$info")" = 1 ] && [ "$(kv "$key" "$info")" = 1 ]; then
      printf '%s\n' "$info"
      return 0
    fi
    [ "$(date +%s%N)" -lt "$deadline" ] || return 1
    sleep 0.1
  done
}

probe_wait_found() { _probe_wait_answer find "$1" "${2:-10}"; }

probe_wait_gone() {
  local title=$1 deadline
  deadline=$(($(date +%s%N) + ${2:-10} * 1000000000))
  while [ "$(kv found "$(probe find "$title")")" != 0 ]; do
    [ "$(date +%s%N)" -lt "$deadline" ] || return 1
    sleep 0.1
  done
}

# A message box exists before it is shown, with every button of its template
# until it removes the ones it does not use: it is read once it is visible.
probe_wait_msgbox() { _probe_wait_answer msgbox "$1" "${2:-10}" visible; }

msgbox_icon_geom() {
  local l t r b
  l=$(kv icon_left "$1") t=$(kv icon_top "$1") r=$(kv icon_right "$1") b=$(kv icon_bottom "$1")
  [ -n "$l" ] && [ "$r" -gt "$l" ] && [ "$b" -gt "$t" ] || return 0
  echo "$((r - l))x$((b - t))+$l+$t"
}

wait_foreground_title() {
  local title=$1 deadline info
  deadline=$(($(date +%s%N) + ${2:-10} * 1000000000))
  while :; do
    info=$(probe foreground)
    [ "$(kv title "$info")" = "$title" ] && [ -n "$(kv focus "$info")" ] &&
      [ "$(kv focus "$info")" != 0x00000000 ] && return 0
    [ "$(date +%s%N)" -lt "$deadline" ] || return 1
    sleep 0.1
  done
}

# A window a program shows goes when the program ends, so a check for it is
# made while the program still runs: a host that shows what it should not
# also stays, and is looked at again and again until SECONDS have passed.
watch_while_running() {
  local pid=$1 seconds=$2 look=$3 deadline seen
  SEEN_WHILE_RUNNING=
  deadline=$(($(date +%s%N) + seconds * 1000000000))
  while wine_alive "$pid"; do
    seen=$("$look")
    [ -z "$SEEN_WHILE_RUNNING" ] && SEEN_WHILE_RUNNING=$seen
    [ "$(date +%s%N)" -lt "$deadline" ] || return 1
    sleep 0.1
  done
  wine_wait "$pid" 0
}

# Ends a run that cannot go on as the test wanted: the host by its pid, the
# renderer by a close request, and waits for its window to go.
abandon_run() {
  wine_stop "$HOST_PID"
  probe send "$RENDERER_TITLE" 0x10 0 0 >/dev/null
  probe_wait_gone "$RENDERER_TITLE" 5
}

start_saver_run() {
  local name=$1 program=$2
  if [ "$program" = renderer ]; then
    if ! start_renderer "$RENDERER"; then
      fail "$name: the renderer opens its window"
      return 1
    fi
  else
    if ! host_markers_absent; then
      fail "$name: no marker window is left from before"
      return 1
    fi
    start_host "$(host_folder "$HOST" "$RENDERER")" /s
    if ! RENDERER_XID=$(x_wait_window "$RENDERER_TITLE" 20); then
      fail "$name: the renderer's window appears" "$(cat "$HOST_STDERR")"
      wine_stop "$HOST_PID"
      return 1
    fi
  fi
  if ! wait_foreground "$RENDERER_TITLE"; then
    fail "$name: the renderer's window is in the foreground"
    abandon_saver_run "$program"
    return 1
  fi
}

abandon_saver_run() {
  if [ "$1" = host ]; then abandon_run; else wine_stop "$RENDERER_PID"; fi
}

wait_screen_as() {
  local shot="$WINE_ENV_TMP/screen-now.png"
  local deadline=$(($(date +%s%N) + ${2:-5} * 1000000000))
  while :; do
    x_screenshot "$shot"
    [ "$(img_size "$shot")" = "$(img_size "$1")" ] &&
      [ "$(img_diff_count "$1" "$shot")" = 0 ] && return 0
    [ "$(date +%s%N)" -lt "$deadline" ] || return 1
    sleep 0.1
  done
}

# expect_host_ends_after_escape NAME: the host (HOST_PID) ends after the
# Escape that ended its renderer, with exit code 0. Its watch sees the window
# go within half a second and the host then stops its music; under Wine 10 on
# a loaded machine closing an MP3 took over a second, so the bound of five
# seconds only tells an end from none.
expect_host_ends_after_escape() {
  if wine_wait "$HOST_PID" 5; then
    pass "$1: the host ends after the Escape"
    expect_eq "$1: the host's exit code is 0" 0 "$WINE_EXIT_CODE"
  else
    fail "$1: the host ends after the Escape" "still running 5 s after it"
    wine_stop "$HOST_PID"
  fi
}

# Wine 10's wineserver now and then falls into a loop as a window that
# holds another program's child window goes; from then on it answers no
# program, the host's end included, and the script goes on with a new one.
expect_pane_host_ends() {
  if wine_wait "$HOST_PID" "$2"; then
    pass "$1"
    return 0
  fi
  if [ "$(wine_major)" -ge 10 ] && wineserver_spinning; then
    skip "$1" "its wineserver spun at a whole CPU"
    wineserver_restart || fail "a new wineserver starts after one that spun"
    wine_stop "$HOST_PID"
    wine_stop "$PROBE_WINDOW_PID"
    return 2
  fi
  fail "$1" "still running"
  wine_stop "$HOST_PID"
  return 1
}

renderer_processes() {
  probe processes | grep -ci '^process=[0-9]* nocteva\.dll$'
}

wait_no_renderer() {
  local deadline=$(($(date +%s%N) + ${1:-5} * 1000000000))
  until [ "$(renderer_processes)" = 0 ]; do
    [ "$(date +%s%N)" -lt "$deadline" ] || return 1
    sleep 0.1
  done
}

probe_window() {
  local title=$1 dir
  shift
  dir=$(wine_folder "$PROBE") || return 1
  wine_start "$dir" "$(basename "$PROBE")" window "$title" "$@"
  PROBE_WINDOW_PID=$WINE_PID
  PROBE_WINDOW_STDOUT=$WINE_STDOUT
  PANE_HWND=
  PROBE_WINDOW_XID=$(x_wait_window "$title" 15) || return 1
  local deadline=$(($(date +%s%N) + 5000000000))
  until grep -q '^ready=1' "$PROBE_WINDOW_STDOUT"; do
    [ "$(date +%s%N)" -lt "$deadline" ] || return 1
    sleep 0.05
  done
  local pane
  pane=$(sed -n 's/^pane=//p' "$PROBE_WINDOW_STDOUT" | tr -d '\r')
  [ -n "$pane" ] && PANE_HWND=$((pane))
  return 0
}

press_at() {
  local button=${3:-1}
  xdotool mousemove --sync "$1" "$2" || return 1
  sleep 0.15
  xdotool mousedown "$button" && sleep 0.1 && xdotool mouseup "$button"
}

line_geom() {
  local l t r b
  l=$(sed -n 's/.* left=\(-*[0-9]*\) .*/\1/p' <<<"$1")
  t=$(sed -n 's/.* top=\(-*[0-9]*\) .*/\1/p' <<<"$1")
  r=$(sed -n 's/.* right=\(-*[0-9]*\) .*/\1/p' <<<"$1")
  b=$(sed -n 's/.* bottom=\(-*[0-9]*\) .*/\1/p' <<<"$1")
  [ -n "$l" ] && [ -n "$b" ] && echo "$((r - l))x$((b - t))+$l+$t"
}

field() {
  printf '%s\n' "$2" | tr ' ' '\n' | sed -n "s/^$1=//p" | head -n1
}

preview_child() {
  local pane_hex line
  pane_hex=$(printf '0x%08x' "$2")
  probe children "$1" | tr -d '\r' | while IFS= read -r line; do
    case "$line" in
      "child="*" parent=$pane_hex "*"title=$PREVIEW_TITLE") printf '%s\n' "$line" ;;
    esac
  done | head -n1
}

# The temporary folder goes with the cleanup; what a failure needs looked at
# stays in the build tree (a passing run removes an older failure's).
_e2e_keep_failure() {
  local keep="$WINE_ENV_BUILD/logs/e2e/$E2E_NAME"
  rm -rf "$keep"
  [ "$e2e_failed" -gt 0 ] && [ -n "$WINE_ENV_TMP" ] && [ -d "$WINE_ENV_TMP" ] || return 0
  mkdir -p "$keep"
  [ -d "$WINE_ENV_TMP/logs" ] && cp -r "$WINE_ENV_TMP/logs" "$keep/"
  find "$WINE_ENV_TMP" -name '*.png' -exec cp --backup=numbered -t "$keep" {} + 2>/dev/null
  echo "$E2E_NAME: screenshots and program output kept in $keep"
}

e2e_finish() {
  echo "$E2E_NAME: $e2e_passed passed, $e2e_failed failed$(
    [ "$e2e_skipped" -gt 0 ] && echo ", $e2e_skipped skipped")"
  # A failure on a server that answers nobody is the server's to explain.
  if [ "$e2e_failed" -gt 0 ] && wineserver_spinning; then
    echo "note - the session's wineserver was using a whole CPU as the test ended"
  fi
  _e2e_keep_failure
  wine_env_cleanup
  trap - EXIT
  [ -n "${1:-}" ] && [ "$e2e_failed" -eq 0 ] && exit "$1"
  [ "$e2e_failed" -eq 0 ] && [ "$e2e_passed" -gt 0 ]
  exit $?
}

process_windows() {
  probe windows "$1" | tr -d '\r' | grep '^window='
}

# Every script starts in (or joins) a Wine session.
e2e_begin() {
  if ! wine_session_start; then
    echo "FAIL - the Wine session could not be started"
    exit 1
  fi
}

e2e_begin_fullscreen() {
  if ! wine_fullscreen_session_start "${1:-1}"; then
    echo "FAIL - the full-screen Wine session could not be started"
    exit 1
  fi
}

e2e_begin_scaled() {
  if ! wine_scaled_session_start "$1"; then
    echo "FAIL - the Wine session scaled to $1 dpi could not be started"
    exit 1
  fi
}

windows_modes() {
  probe modes | tr -d '\r' |
    sed -n 's/^display=[^ ]* width=\([0-9]*\) height=\([0-9]*\) bits=[0-9]* x=\(-*[0-9]*\) y=\(-*[0-9]*\) .*/\1x\2+\3+\4/p' |
    paste -sd';' | sed 's/;/; /g'
}

renderer_unix_pids() {
  local pid
  for pid in $(wine_env_prefix_procs "$WINEPREFIX"); do
    tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null | grep -qi 'nocteva\.dll' && echo "$pid"
  done
}

e2e_begin_monitors() {
  if ! wine_monitors_session_start; then
    echo "FAIL - the two-monitor Wine session could not be started"
    exit 1
  fi
}
