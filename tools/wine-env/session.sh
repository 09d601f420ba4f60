# shellcheck shell=bash
# The Wine session (part of tools/wine-env.sh, which sources it): its
# environment, its prefix, its persistent wineserver, the owner's set-up
# of a session on each kind of display, and the cleanup that ends it.
#
#   wine_env_vars            export WINEPREFIX, WINEARCH, WINEDEBUG, WINEDLLOVERRIDES
#   wine_session_start       own a new session or join the exported one; installs the
#                            trap; the owner exports NOCTEVA_WINE_SESSION=1
#   wine_env_cleanup         end every process this shell started; if it owns the
#                            session also wineserver and its X servers (the trap calls it)
#   wine_monitors_session_start  own a session on a display with two monitors:
#                            Windows sees 1280x1024 at (0,0), the primary, and
#                            1152x864 at (1280,0); the virtual screen is 2432x1024;
#                            neither takes 1024x768
#   wine_fullscreen_session_start [HEADS]  own a session on a private Xorg of HEADS
#                            (1 or 2) monitors of 1280x1024 side by side, each of
#                            which also takes 1024x768
#   wine_scaled_session_start DPI  own a session whose display is scaled to DPI dots per
#                            inch (120 is 125 %, 144 is 150 %): its own prefix
#                            (build/wineprefix-scaled) with HKCU\Control Panel\Desktop
#                            LogPixels = DPI, the system's scaling every Wine program
#                            reads as it starts, on an Xvfb whose screen reports DPI (Wine 10
#                            takes a monitor's scaling from there)
#   wine_prefix_init [NAME=DATA...]  (wineserver running) create and configure the prefix unless its stamp
#                            says done; NAME=DATA are further values of the prefix's
#                            HKCU\Software\Wine\X11 Driver (Managed=N always)
#   wineserver_start         persistent wineserver for WINEPREFIX, pid recorded
#   wineserver_stop PID [SECONDS]  end every Wine program of WINEPREFIX
#                            (wineserver -k), wait up to SECONDS (5) for its
#                            server PID to end, else end it by pid
#   wineserver_spinning      (the owner) 0 when the session's wineserver used
#                            nearly a whole CPU over the last second: a server
#                            caught in a loop, which answers no program (seen
#                            under Wine 10)
#   wineserver_restart       (the owner) end every Wine program of the session
#                            and its wineserver, and start a new server, for a
#                            test that goes on after its server stopped answering
#   wine_major               the major version of this system's Wine (8 for
#                            Debian 12's, 10 for Debian 13's), for the checks
#                            that hold for one implementation only

# Bumped when the prefix set-up below changes, so old prefixes are redone.
WINE_ENV_PREFIX_VERSION="nocteva-prefix 1 win32 managed=N"

_wine_env_owner=0
_wine_env_server_pid=

wine_env_vars() {
  export WINEPREFIX=${WINEPREFIX:-$WINE_ENV_BUILD/wineprefix}
  export WINEARCH=win32
  export WINEDEBUG=${NOCTEVA_WINEDEBUG:--all}
  # No Mono or Gecko installer dialog in a fresh prefix.
  export WINEDLLOVERRIDES="mscoree,mshtml="
}

wineserver_start() {
  _wine_env_tmp
  mkdir -p "$WINEPREFIX"
  # -f: stay in the foreground, so $! is the server; -p: persist between
  # programs instead of starting again for each one.
  wineserver -f -p </dev/null >"$WINE_ENV_TMP/logs/wineserver.log" 2>&1 8>&- 9>&- &
  _wine_env_server_pid=$!
  _wine_env_proc_start "$_wine_env_server_pid" &&
    _wine_env_record server "$_wine_env_server_pid" "$_wine_env_start" "$WINEPREFIX"
  sleep 0.2
  if ! _wine_env_running "$_wine_env_server_pid"; then
    _wine_env_say "wineserver did not start: $(cat "$WINE_ENV_TMP/logs/wineserver.log")"
    wait "$_wine_env_server_pid" 2>/dev/null
    _wine_env_server_pid=
    return 1
  fi
}

wineserver_stop() {
  local pid=$1 deadline
  wineserver -k </dev/null >/dev/null 2>&1 7>&- 8>&- 9>&-
  [ -n "$pid" ] || return 0
  deadline=$(($(date +%s%N) + ${2:-5} * 1000000000))
  while _wine_env_running "$pid" && [ "$(date +%s%N)" -lt "$deadline" ]; do
    sleep 0.05
  done
  wine_stop "$pid"
}

wine_prefix_init() {
  local stamp="$WINEPREFIX/.nocteva-ready" log version asked=$#
  version="$WINE_ENV_PREFIX_VERSION${*:+ $*}"
  # Without a window manager Wine waits about 2 s in DestroyWindow of a
  # managed top-level window; unmanaged windows close at once.
  set -- Managed=N "$@"
  # The registry reaches user.reg when the server saves it (at the latest
  # when it ends), so a prefix whose last session died early is redone.
  if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$version" ] &&
     _wine_env_prefix_has "$@"; then
    return 0
  fi
  _wine_env_tmp
  log="$WINE_ENV_TMP/logs/prefix-init.log"
  _wine_env_say "initialising Wine prefix $WINEPREFIX (once)"
  rm -f "$stamp"
  if ! wine_exec wineboot -i >"$log" 2>&1; then
    _wine_env_say "wineboot -i failed: $(tail -5 "$log")"
    return 1
  fi
  _wine_env_prefix_set "$log" "$@" || return 1
  echo "$version" >"$stamp"
  [ "$asked" -gt 0 ] || return 0
  # The desktop of a fresh prefix came up before the values were set: a
  # new server (and desktop) reads them. The old one saved the registry as
  # it ended, so user.reg shows whether a value was lost (as one set right
  # after wineboot can be); such a value is set once more.
  _wine_env_server_restart || return 1
  if ! _wine_env_prefix_has "$@"; then
    _wine_env_prefix_set "$log" "$@" && _wine_env_server_restart || return 1
    if ! _wine_env_prefix_has "$@"; then
      _wine_env_say "the prefix's X11 Driver values did not keep"
      rm -f "$stamp"
      return 1
    fi
  fi
}

# _wine_env_prefix_set LOG NAME=DATA...: sets the X11 Driver values.
_wine_env_prefix_set() {
  local log=$1 value
  shift
  for value in "$@"; do
    if ! wine_exec reg add 'HKCU\Software\Wine\X11 Driver' /v "${value%%=*}" \
        /d "${value#*=}" /f >>"$log" 2>&1; then
      _wine_env_say "setting $value failed: $(tail -5 "$log")"
      return 1
    fi
  done
}

# 0 when the saved user.reg holds each X11 Driver value NAME=DATA.
_wine_env_prefix_has() {
  local value
  for value in "$@"; do
    grep -qx "\"${value%%=*}\"=\"${value#*=}\"" "$WINEPREFIX/user.reg" 2>/dev/null ||
      return 1
  done
}

# Ends this shell's programs; the owner of the session also ends every Wine
# process of the prefix (wineserver -k), the server, and its X server.
wine_env_cleanup() {
  local p
  for p in "${_wine_env_pids[@]}"; do
    _wine_env_kill_pid "$p"
  done
  _wine_env_pids=()
  _wine_env_audio_pids=()
  if [ "$_wine_env_owner" = 1 ]; then
    if [ -n "$_wine_env_server_pid" ]; then
      wineserver_stop "$_wine_env_server_pid"
      _wine_env_server_pid=
    fi
    if [ -n "$_wine_env_xorg_pid" ]; then
      _wine_env_kill_pid "$_wine_env_xorg_pid"
      _wine_env_xorg_pid=
    fi
    if [ -n "$_wine_env_xvfb_pid" ]; then
      _wine_env_kill_pid "$_wine_env_xvfb_pid"
      _wine_env_xvfb_pid=
    fi
    _wine_env_owner=0
    unset NOCTEVA_WINE_SESSION
    exec 9>&-
    _wine_env_held_prefix=
  fi
  for p in "${_wine_env_mounts[@]}"; do
    _wine_env_unmount "$p"
  done
  _wine_env_mounts=()
  if [ "${_wine_env_own_tmp:-0}" = 1 ] && [ -n "$WINE_ENV_TMP" ]; then
    rm -rf "$WINE_ENV_TMP"
    WINE_ENV_TMP=
    _wine_env_own_tmp=0
  fi
  _wine_env_record_close
}

_wine_env_trap() {
  trap 'wine_env_cleanup' EXIT
  trap 'wine_env_cleanup; trap - EXIT; exit 130' INT
  trap 'wine_env_cleanup; trap - EXIT; exit 143' TERM
}

# Joins the session in the environment when there is one (NOCTEVA_WINE_SESSION,
# WINEPREFIX and a DISPLAY that answers, as the owner exports them), otherwise
# owns a new one on the build tree's prefix: takes the prefix lock, starts
# Xvfb (or, with WINE_ENV_USE_DISPLAY=1, uses the current DISPLAY), starts
# wineserver and initialises the prefix.
wine_session_start() {
  _wine_env_trap
  _wine_env_tmp
  if [ "${NOCTEVA_WINE_SESSION:-}" = 1 ] && [ -n "${WINEPREFIX:-}" ] &&
     [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
    wine_env_vars
    wine_env_reap
    return 0
  fi
  _wine_env_own_session "$WINE_ENV_BUILD/wineprefix" _wine_env_display
}

# Xvfb, or the current DISPLAY with WINE_ENV_USE_DISPLAY=1.
_wine_env_display() {
  if [ "${WINE_ENV_USE_DISPLAY:-0}" = 1 ]; then
    if [ -z "${DISPLAY:-}" ] || ! xdpyinfo >/dev/null 2>&1; then
      _wine_env_say "DISPLAY '${DISPLAY:-}' does not answer"
      return 1
    fi
    return 0
  fi
  xvfb_start
}

# Always owns its session, also inside another one (whose prefix, server and
# display it leaves alone): two monitors need a desktop of their own, and
# Wine's desktop takes its monitors from the display of the session's first
# program.
wine_monitors_session_start() {
  _wine_env_trap
  _wine_env_tmp
  # UseXRandR=Y: the monitors come from RandR (a prefix from before, made
  # for Xinerama, said N). The second monitor's own size, and neither takes
  # the renderer's mode: it takes its windowed path, as on Xvfb.
  _wine_env_xorg_outputs=(1280x1024 1152x864)
  _wine_env_own_session "$WINE_ENV_BUILD/wineprefix-monitors" _wine_env_xorg_display UseXRandR=Y
}

# Always owns its session, as the two-monitor one does: the display-mode
# switch needs a display that takes the mode, and Wine's desktop on it. The
# prefix keeps Wine's default, XRandR, through which 32-bit Wine changes the
# mode (with libxrandr2:i386; without it Wine 8 takes its XVidMode code,
# which aborts every program that lists the display modes).
wine_fullscreen_session_start() {
  _wine_env_trap
  _wine_env_tmp
  _wine_env_xorg_outputs=(1280x1024,1024x768)
  [ "${1:-1}" = 2 ] && _wine_env_xorg_outputs+=(1280x1024,1024x768)
  _wine_env_own_session "$WINE_ENV_BUILD/wineprefix-fullscreen" _wine_env_xorg_display
}

_wine_env_xorg_display() { xorg_start "${_wine_env_xorg_outputs[@]}"; }

# Always owns its session, as the monitors' does: the scaling is the whole
# session's. The prefix serves only such sessions, each of which sets its
# own LogPixels before any program of the test starts.
wine_scaled_session_start() {
  _wine_env_trap
  _wine_env_tmp
  _wine_env_scaled_dpi=$1
  _wine_env_own_session "$WINE_ENV_BUILD/wineprefix-scaled" _wine_env_scaled_display || return 1
  wine_exec reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD \
    /d "$_wine_env_scaled_dpi" /f >/dev/null 2>&1 || return 1
  # Wine 8 reads it as each program starts, Wine 10 partly only as its
  # desktop does: a new server (and desktop) for the programs of the test.
  _wine_env_server_restart
}

_wine_env_scaled_display() { xvfb_start -dpi "$_wine_env_scaled_dpi"; }

# _wine_env_own_session PREFIX START_DISPLAY [NAME=DATA...]: the owner's set-up
# on PREFIX, the display from START_DISPLAY, X11 Driver values NAME=DATA.
_wine_env_own_session() {
  local prefix=$1 start_display=$2
  shift 2
  # Never a prefix from the caller's environment (their own ~/.wine).
  export WINEPREFIX=$prefix
  wine_env_vars
  _wine_env_owner=1
  mkdir -p "$(dirname "$WINEPREFIX")"
  # One session per prefix at a time: two would share (and kill) one server.
  exec 9>"$WINEPREFIX.lock"
  if ! flock -n 9; then
    _wine_env_say "waiting for another Wine session on $WINEPREFIX"
    if ! flock -w 900 9; then
      _wine_env_say "the prefix stayed locked"
      return 1
    fi
  fi
  # Nobody else uses the prefix now: what dead sessions left on it can go.
  _wine_env_held_prefix=$WINEPREFIX
  wine_env_reap
  "$start_display" || return 1
  wineserver_start || return 1
  wine_prefix_init "$@" || return 1
  export NOCTEVA_WINE_SESSION=1
}

_wine_env_server_restart() {
  wineserver_stop "$_wine_env_server_pid"
  wineserver_start
}

wineserver_restart() {
  [ "$_wine_env_owner" = 1 ] && [ -n "$_wine_env_server_pid" ] || return 1
  _wine_env_server_restart
}

# The server's user and system time (fields 14 and 15 of its stat, in clock
# ticks) over one second of the clock.
wineserver_spinning() {
  local pid=$_wine_env_server_pid hz before after
  [ -n "$pid" ] && _wine_env_running "$pid" || return 1
  hz=$(getconf CLK_TCK)
  before=$(_wine_env_cpu_ticks "$pid") || return 1
  sleep 1
  after=$(_wine_env_cpu_ticks "$pid") || return 1
  [ $((after - before)) -ge $((hz * 8 / 10)) ]
}

_wine_env_cpu_ticks() {
  local fields
  fields=$(sed 's/^.*) //' "/proc/$1/stat" 2>/dev/null) || return 1
  # After the command name the state is field 3; utime and stime are 14, 15.
  # shellcheck disable=SC2086  # the fields are words
  set -- $fields
  [ "$#" -ge 13 ] || return 1
  echo $((${12} + ${13}))
}

wine_major() {
  if [ -z "${_wine_env_major:-}" ]; then
    _wine_env_major=$(wine --version 2>/dev/null </dev/null 8>&- 9>&- |
      sed -n 's/^wine-\([0-9]*\)\..*/\1/p')
  fi
  echo "${_wine_env_major:-0}"
}

