# shellcheck shell=bash
# The Wine environment the Windows programs are tested and run in. Source it;
# it defines functions and sets nothing until one is called.
#
# A session is: a private Wine prefix in the build tree (build/wineprefix,
# 32-bit, initialised once and reused), a private Xvfb on a free display, and
# one persistent wineserver. The first script that calls wine_session_start
# owns the session and stops all of it in wine_env_cleanup; a script started
# inside a session (WINEPREFIX and DISPLAY already exported, as tools/test.sh
# does for ctest) joins it and stops only the programs it started itself.
#
# A two-monitor session (wine_monitors_session_start) is a session of its own,
# whatever session the caller is in: its own prefix (build/wineprefix-monitors),
# its own wineserver, and as display a private Xorg with the dummy video
# driver and two monitors, which Wine reads through RandR; they refuse the
# renderer's 1024x768 mode, as Xvfb does.
#
# A full-screen session (wine_fullscreen_session_start) is also a session of
# its own: its own prefix (build/wineprefix-fullscreen) and wineserver, and as
# display the same kind of Xorg, whose monitors take the renderer's 1024x768
# mode (Xvfb offers one mode only).
#
# Every process started here is recorded by pid and ended by that pid, and
# none of them inherits the two lock descriptors (8: build tree, 9: prefix). Wine
# programs never write into a pipe: their output goes to files (the first
# program of a session starts Wine's helper processes, which inherit its
# stdout and stderr and would hold a pipe open forever).
#
# Functions (return 0 on success unless stated otherwise):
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
#   xvfb_start [ARG...]      private Xvfb (1280x1024x24, more Xvfb ARGs) on a free display;
#                            exports DISPLAY, sets XVFB_PID
#   xorg_start OUTPUT...     a private Xorg with the dummy video driver on a free
#                            display, one output (DUMMY0, DUMMY1, ...) for each
#                            OUTPUT, side by side from (0,0) in that order, the
#                            first the primary. OUTPUT is the output's modes,
#                            joined by commas (1280x1024, 1152x864 or 1024x768),
#                            the first the one it starts in; its monitor's rates
#                            are those of its modes, so it takes no mode of
#                            other rates (1280x1024 alone refuses 1024x768).
#                            Exports DISPLAY, sets XORG_PID
#   x_monitors               "NAME WxH+X+Y" of each monitor X shows, in its order
#   x_wait_monitors WANT SECONDS  0 once x_monitors prints WANT (its lines joined
#                            by "; "); 1 on timeout, printing the last answer
#   xlogo_start GEOM         a white xlogo window WxH+X+Y, something for a window to
#                            hide; 0 once the screen shows it white; sets XLOGO_PID
#   wineserver_start         persistent wineserver for WINEPREFIX, pid recorded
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
#   x_wait_window TITLE SECONDS  print the X id of the visible window titled exactly
#                            TITLE once there is one; 1 on timeout
#   x_window_gone TITLE SECONDS  0 once no visible window has that title
#   x_press_key XID KEY...   focus the X window, then tap the keys (XTEST): press
#                            and release a few milliseconds apart
#   x_hold_key XID KEY       focus the X window, then press KEY as a person does:
#                            down, about 100 ms, up
#   x_click X Y [BUTTON]     move the pointer to screen point X,Y and click
#   x_screenshot FILE        PNG of the whole screen
#   img_histogram FILE [GEOM]  "count r g b" per colour of FILE (cropped to GEOM,
#                            WxH+X+Y), 8 bits per channel
#   img_count FILE GEOM COND   number of pixels whose r, g, b (0-255) satisfy the
#                            awk condition COND, e.g. 'r == 0 && g == 0 && b == 0'
#   img_pixel FILE X Y       "r g b" of one pixel
#   img_pixels FILE GEOM     "x y r g b" of every pixel of FILE's GEOM (WxH+X+Y),
#                            x and y counted from GEOM's corner
#   img_bbox FILE GEOM COND  "X Y W H" of the smallest rectangle that holds
#                            every pixel of FILE's GEOM whose r, g, b satisfy
#                            the awk condition COND, in FILE's coordinates;
#                            empty when there is none
#   img_diff_count A B [GEOM]  number of pixels that differ between two screenshots
#   wine_major               the major version of this system's Wine (8 for
#                            Debian 12's, 10 for Debian 13's), for the checks
#                            that hold for one implementation only
#   wine_env_mount_tmpfs DIR SIZE  mount a tmpfs of SIZE (mount's size=, as 1m) at DIR
#                            (made); it is unmounted at cleanup, by a watcher as soon as
#                            this shell is gone (also when it was killed), and by the
#                            next reap should both miss it
#   build_lock               hold the build tree's lock (fd 8) until this shell ends,
#                            so that two test or run commands never build at once
#   wine_audio_home DIR CAPTURE  make DIR a HOME whose sound device plays in real
#                            time (a sound server's sink paced by the clock) and records what is
#                            heard into the raw file CAPTURE (16-bit mono, 22050 Hz,
#                            silence left out); sets WINE_AUDIO_HOME=DIR (call it
#                            directly, not inside $(...): the server is this shell's)
#   wine_env_reap, wine_env_track_dir, wine_env_track_server  (session-records.sh)
#                            what a shell killed without its trap left behind
#                            (its record in build/sessions) is ended at the
#                            next session start or test run

WINE_ENV_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
WINE_ENV_BUILD=${NOCTEVA_BUILD_ROOT:-$WINE_ENV_ROOT/build}
# shellcheck source=session-records.sh
source "$WINE_ENV_ROOT/tools/session-records.sh"

# Bumped when the prefix set-up below changes, so old prefixes are redone.
WINE_ENV_PREFIX_VERSION="nocteva-prefix 1 win32 managed=N"

_wine_env_pids=()
_wine_env_audio_pids=()
_wine_env_mounts=()
_wine_env_owner=0
_wine_env_xvfb_pid=
_wine_env_xorg_pid=
_wine_env_server_pid=
_wine_env_seq=0
WINE_ENV_TMP=${WINE_ENV_TMP:-}

_wine_env_say() { echo "wine-env: $*" >&2; }

wine_env_vars() {
  export WINEPREFIX=${WINEPREFIX:-$WINE_ENV_BUILD/wineprefix}
  export WINEARCH=win32
  export WINEDEBUG=${NOCTEVA_WINEDEBUG:--all}
  # No Mono or Gecko installer dialog in a fresh prefix.
  export WINEDLLOVERRIDES="mscoree,mshtml="
}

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

xvfb_start() {
  _wine_env_tmp
  [ "${_wine_env_reaped:-0}" = 1 ] || wine_env_reap
  local n pid log ready
  for n in $(seq 90 199); do
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
    log="$WINE_ENV_TMP/logs/xvfb-$n.log"
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp -noreset "$@" \
      </dev/null >"$log" 2>&1 8>&- 9>&- &
    pid=$!
    _wine_env_record_pid "$pid"
    ready=0
    for _ in $(seq 200); do
      _wine_env_running "$pid" || break
      # The display must answer and be this Xvfb's: another one that started
      # on the same number a moment earlier holds the lock (its pid in the
      # lock file), and this one is about to give up.
      if DISPLAY=":$n" xdpyinfo >/dev/null 2>&1 &&
         [ "$(tr -d ' \n' <"/tmp/.X$n-lock" 2>/dev/null)" = "$pid" ]; then
        ready=1
        break
      fi
      sleep 0.05
    done
    if [ "$ready" = 1 ]; then
      _wine_env_xvfb_pid=$pid
      XVFB_PID=$pid
      export DISPLAY=":$n"
      return 0
    fi
    # Lost a race for this number (or Xvfb failed): try the next one.
    _wine_env_kill_pid "$pid"
  done
  _wine_env_say "no Xvfb display could be started"
  return 1
}

# The modeline of each mode an output of xorg_start can have (VESA's timings
# at 60 Hz; 1152x864 at the same 64 kHz line rate as 1280x1024).
_wine_env_modeline() {
  case $1 in
    1280x1024) echo '108.00 1280 1328 1440 1688 1024 1025 1028 1066 +hsync +vsync' ;;
    1152x864) echo '94.72 1152 1200 1320 1480 864 867 870 1066 +hsync +vsync' ;;
    1024x768) echo '65.00 1024 1048 1184 1344 768 771 777 806 -hsync -vsync' ;;
    *) return 1 ;;
  esac
}

# _wine_env_xorg_config OUTPUT...: the config of xorg_start's server. Each
# output DUMMYi has a monitor section of its own with its modes as
# modelines and, as its rates, just the range of theirs (half a kHz and half
# a Hz either side): the server offers an output no mode of its own list
# outside them, so an output of 1280x1024 alone refuses 1024x768 (48 kHz),
# and one given 1024x768 takes it.
_wine_env_xorg_config() {
  local i=0 out modes mode line width=0 height=0 w h rates
  cat <<'CONF'
Section "ServerFlags"
  Option "AutoAddDevices" "false"
  Option "AutoEnableDevices" "false"
  Option "DontVTSwitch" "true"
EndSection
Section "Device"
  Identifier "dummy"
  Driver "dummy"
  VideoRam 65536
CONF
  for out in "$@"; do
    echo "  Option \"Monitor-DUMMY$i\" \"monitor$i\""
    i=$((i + 1))
  done
  echo 'EndSection'
  i=0
  for out in "$@"; do
    IFS=, read -r -a modes <<<"$out"
    echo 'Section "Monitor"'
    echo "  Identifier \"monitor$i\""
    for mode in "${modes[@]}"; do
      line=$(_wine_env_modeline "$mode") || {
        _wine_env_say "xorg_start: no modeline for '$mode'"
        return 1
      }
      echo "  Modeline \"$mode\" $line"
    done
    # kHz = clock / htotal, Hz = clock / (htotal * vtotal).
    rates=$(for mode in "${modes[@]}"; do _wine_env_modeline "$mode"; done | awk '
      { h = $1 * 1000 / $5; v = $1 * 1000000 / ($5 * $9)
        if (NR == 1 || h < h0) h0 = h; if (h > h1) h1 = h
        if (NR == 1 || v < v0) v0 = v; if (v > v1) v1 = v }
      END { printf "%.1f - %.1f|%.1f - %.1f\n", h0 - 0.5, h1 + 0.5, v0 - 0.5, v1 + 0.5 }')
    echo "  HorizSync ${rates%|*}"
    echo "  VertRefresh ${rates#*|}"
    echo "  Option \"PreferredMode\" \"${modes[0]}\""
    if [ "$i" = 0 ]; then
      echo '  Option "Primary" "true"'
    else
      echo '  Option "Enable" "true"'
      echo "  Option \"RightOf\" \"monitor$((i - 1))\""
    fi
    echo 'EndSection'
    w=${modes[0]%x*} h=${modes[0]#*x}
    width=$((width + w))
    [ "$h" -gt "$height" ] && height=$h
    i=$((i + 1))
  done
  # The screen holds the outputs side by side in their first modes.
  cat <<CONF
Section "Screen"
  Identifier "screen"
  Device "dummy"
  Monitor "monitor0"
  DefaultDepth 24
  SubSection "Display"
    Depth 24
    Virtual $width $height
  EndSubSection
EndSection
CONF
}

xorg_start() {
  _wine_env_tmp
  [ "${_wine_env_reaped:-0}" = 1 ] || wine_env_reap
  local xorg n pid log conf want='' got out mode x=0 i=0
  if [ "$#" -eq 0 ]; then
    _wine_env_say "xorg_start: no output given"
    return 1
  fi
  # Debian's Xorg (xserver-xorg-core) on PATH, its dummy driver
  # (xserver-xorg-video-dummy) in the server's module folder.
  xorg=$(command -v Xorg) || xorg=/usr/lib/xorg/Xorg
  if [ ! -x "$xorg" ] || [ ! -f /usr/lib/xorg/modules/drivers/dummy_drv.so ]; then
    _wine_env_say "Xorg or its dummy driver is missing (xserver-xorg-core, xserver-xorg-video-dummy)"
    return 1
  fi
  for out in "$@"; do
    mode=${out%%,*}
    want="$want${want:+; }DUMMY$i $mode+$x+0"
    x=$((x + ${mode%x*}))
    i=$((i + 1))
  done
  for n in $(seq 200 399); do
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
    conf="$WINE_ENV_TMP/xorg-$n.conf"
    log="$WINE_ENV_TMP/logs/xorg-$n.log"
    _wine_env_xorg_config "$@" >"$conf" || return 1
    # Config and log in the session's folder, by absolute path, which Xorg
    # takes from root and from an ordinary user alike (it runs as no setuid
    # program here); an empty config folder of its own, so that no
    # xorg.conf.d of the system adds to it. No VT of its own and no input
    # devices: keys and pointer come through XTEST. The root is black.
    mkdir -p "$WINE_ENV_TMP/xorg.conf.d"
    "$xorg" ":$n" -config "$conf" -configdir "$WINE_ENV_TMP/xorg.conf.d" -noreset \
      -nolisten tcp -logfile "$log" -novtswitch -sharevts -br \
      </dev/null >"$log.out" 2>&1 8>&- 9>&- &
    pid=$!
    _wine_env_record_pid "$pid"
    got=
    # Up to 20 s: a loaded machine starts it slowly.
    for _ in $(seq 400); do
      _wine_env_running "$pid" || break
      # As for Xvfb: the display must be this server's (its pid in the
      # lock), with its monitors up.
      if [ "$(tr -d ' \n' 2>/dev/null <"/tmp/.X$n-lock")" = "$pid" ]; then
        got=$(DISPLAY=":$n" x_monitors | paste -sd';' | sed 's/;/; /g')
        [ "$got" = "$want" ] && break
      fi
      sleep 0.05
    done
    if [ "$got" = "$want" ]; then
      _wine_env_xorg_pid=$pid
      XORG_PID=$pid
      export DISPLAY=":$n"
      return 0
    fi
    _wine_env_kill_pid "$pid"
    # Lost a race for this number: try the next one. Anything else would
    # fail on every number.
    grep -q 'Server is already active' "$log.out" "$log" 2>/dev/null && continue
    _wine_env_say "Xorg :$n did not come up with '$want' (it showed '$got'):"
    grep -h '(EE)' "$log" "$log.out" 2>/dev/null | tail -5 >&2
    return 1
  done
  _wine_env_say "no Xorg display could be started"
  return 1
}

# xrandr --listmonitors lines look like " 0: +*DUMMY0 1280/339x1024/271+0+0  DUMMY0".
x_monitors() {
  xrandr --listmonitors 2>/dev/null |
    sed -n 's|^ *[0-9]*: [+*]*[^ ]* \([0-9]*\)/[0-9]*x\([0-9]*\)/[0-9]*\(+[0-9]*+[0-9]*\) *\([^ ]*\)$|\4 \1x\2\3|p'
}

x_wait_monitors() {
  local want=$1 got deadline
  deadline=$(($(date +%s%N) + ${2:-5} * 1000000000))
  while :; do
    got=$(x_monitors | paste -sd';' | sed 's/;/; /g')
    [ "$got" = "$want" ] && return 0
    if [ "$(date +%s%N)" -ge "$deadline" ]; then
      echo "$got"
      return 1
    fi
    sleep 0.05
  done
}

xlogo_start() {
  local geom=$1 x y w h shot deadline
  _wine_env_tmp
  read -r w h x y <<<"$(echo "$geom" | sed 's/^\([0-9]*\)x\([0-9]*\)+\([0-9]*\)+\([0-9]*\)$/\1 \2 \3 \4/')"
  xlogo -geometry "$geom" -bg white -fg white </dev/null >/dev/null 2>&1 8>&- 9>&- &
  XLOGO_PID=$!
  _wine_env_track "$XLOGO_PID"
  shot="$WINE_ENV_TMP/xlogo.png"
  deadline=$(($(date +%s%N) + 10000000000))
  while :; do
    x_screenshot "$shot"
    [ "$(img_pixel "$shot" $((x + w / 2)) $((y + h / 2)))" = "255 255 255" ] && return 0
    [ "$(date +%s%N)" -lt "$deadline" ] || return 1
    sleep 0.1
  done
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
      wineserver -k </dev/null >/dev/null 2>&1 8>&- 9>&-
      for p in $(seq 100); do
        _wine_env_running "$_wine_env_server_pid" || break
        sleep 0.05
      done
      _wine_env_kill_pid "$_wine_env_server_pid"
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
  local i
  wineserver -k </dev/null >/dev/null 2>&1 8>&- 9>&-
  for i in $(seq 100); do
    _wine_env_running "$_wine_env_server_pid" || break
    sleep 0.05
  done
  _wine_env_kill_pid "$_wine_env_server_pid"
  wineserver_start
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
  _wine_env_tmp
  local dir=$1 prog=$2
  shift 2
  _wine_env_seq=$((_wine_env_seq + 1))
  WINE_STDOUT="$WINE_ENV_TMP/logs/$_wine_env_seq.stdout"
  WINE_STDERR="$WINE_ENV_TMP/logs/$_wine_env_seq.stderr"
  (cd "$dir" && exec wine "$prog" "$@") \
    </dev/null >"$WINE_STDOUT" 2>"$WINE_STDERR" 8>&- 9>&- &
  WINE_PID=$!
  _wine_env_track "$WINE_PID"
}

wine_env_mount_tmpfs() {
  local dir=$1
  mkdir -p "$dir" && mount -t tmpfs -o "size=$2,mode=0755" tmpfs "$dir" || return 1
  _wine_env_mounts+=("$dir")
  wine_env_track_mount "$dir"
  # Outside this shell's process group, so that a SIGKILL of the test's
  # group spares it; it ends once this shell (this very process, by its
  # start time) is gone and the mount with it.
  _wine_env_proc_start $$
  setsid bash -c '
    while [ "$(sed "s/.*) //" "/proc/$1/stat" 2>/dev/null | cut -d" " -f20)" = "$2" ] &&
          mountpoint -q "$3"; do
      sleep 1
    done
    mountpoint -q "$3" && { umount "$3" 2>/dev/null || umount -l "$3"; }
  ' _ $$ "$_wine_env_start" "$dir" </dev/null >/dev/null 2>&1 8>&- 9>&- &
  return 0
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

_wine_env_title_regex() {
  # shellcheck disable=SC2016  # the $ is a literal in the sed expression
  printf '^%s$' "$(printf '%s' "$1" | sed 's/[][\\.*^$(){}?+|]/\\&/g')"
}

x_wait_window() {
  local regex ids deadline
  regex=$(_wine_env_title_regex "$1")
  deadline=$(($(date +%s%N) + ${2:-10} * 1000000000))
  while :; do
    ids=$(xdotool search --onlyvisible --name "$regex" 2>/dev/null)
    if [ -n "$ids" ]; then
      echo "$ids" | head -n1
      return 0
    fi
    [ "$(date +%s%N)" -lt "$deadline" ] || return 1
    sleep 0.05
  done
}

x_window_gone() {
  local regex deadline
  regex=$(_wine_env_title_regex "$1")
  deadline=$(($(date +%s%N) + ${2:-10} * 1000000000))
  while [ -n "$(xdotool search --onlyvisible --name "$regex" 2>/dev/null)" ]; do
    [ "$(date +%s%N)" -lt "$deadline" ] || return 1
    sleep 0.05
  done
}

x_press_key() {
  local xid=$1
  shift
  timeout 5 xdotool windowfocus --sync "$xid" >/dev/null 2>&1 || return 1
  xdotool key "$@"
}

x_hold_key() {
  timeout 5 xdotool windowfocus --sync "$1" >/dev/null 2>&1 || return 1
  xdotool keydown "$2" && sleep 0.1 && xdotool keyup "$2"
}

x_click() {
  local at
  at=$(xdotool getmouselocation --shell 2>/dev/null | sed -n 's/^[XY]=//p' | tr '\n' ' ')
  if [ "$at" = "$1 $2 " ]; then
    # Already there: mousemove --sync would wait about 15 s for a move that
    # never comes.
    xdotool click "${3:-1}"
  else
    xdotool mousemove --sync "$1" "$2" click "${3:-1}"
  fi
}

x_screenshot() {
  import -silent -window root "png:$1"
}

# Histogram lines of ImageMagick look like
#   "   1234: (  0, 25, 51) #001933 srgb(0,25,51)".
img_histogram() {
  local file=$1 geom=${2:-}
  local crop=()
  [ -n "$geom" ] && crop=(-crop "$geom" +repage)
  convert "$file" "${crop[@]}" -alpha off -depth 8 -format %c histogram:info:- |
    sed -n 's/^ *\([0-9]*\): *( *\([0-9]*\), *\([0-9]*\), *\([0-9]*\)[,)].*/\1 \2 \3 \4/p'
}

img_count() {
  img_histogram "$1" "$2" |
    awk -v total=0 "{ r = \$2; g = \$3; b = \$4; if ($3) total += \$1 } END { print total }"
}

# Pixel lines of ImageMagick's txt: format look like
#   "12,34: (0,52,102)  #003466  srgb(0,52,102)".
img_pixels() {
  convert "$1" -crop "$2" +repage -alpha off -depth 8 txt:- |
    sed -n 's/^\([0-9]*\),\([0-9]*\): *( *\([0-9]*\), *\([0-9]*\), *\([0-9]*\)[,)].*/\1 \2 \3 \4 \5/p'
}

img_bbox() {
  local file=$1 geom=$2 ox oy
  ox=$(echo "$geom" | cut -d+ -f2)
  oy=$(echo "$geom" | cut -d+ -f3)
  img_pixels "$file" "$geom" |
    awk -v ox="$ox" -v oy="$oy" "{ x = \$1; y = \$2; r = \$3; g = \$4; b = \$5
      if ($3) { if (n++ == 0 || x < x0) x0 = x; if (x > x1) x1 = x
                if (n == 1 || y < y0) y0 = y; if (y > y1) y1 = y } }
      END { if (n) print x0 + ox, y0 + oy, x1 - x0 + 1, y1 - y0 + 1 }"
}

img_pixel() {
  convert "$1" -alpha off -depth 8 -format '%[fx:int(255*p{'"$2,$3"'}.r+0.5)] %[fx:int(255*p{'"$2,$3"'}.g+0.5)] %[fx:int(255*p{'"$2,$3"'}.b+0.5)]\n' info:
}

img_diff_count() {
  local a=$1 b=$2 geom=${3:-}
  local crop=()
  [ -n "$geom" ] && crop=(-crop "$geom" +repage)
  convert \( "$a" "${crop[@]}" \) \( "$b" "${crop[@]}" \) -alpha off \
    -compose difference -composite -separate -evaluate-sequence max \
    -threshold 0 -format '%[fx:int(mean*w*h+0.5)]\n' info:
}

wine_major() {
  if [ -z "${_wine_env_major:-}" ]; then
    _wine_env_major=$(wine --version 2>/dev/null </dev/null 8>&- 9>&- |
      sed -n 's/^wine-\([0-9]*\)\..*/\1/p')
  fi
  echo "${_wine_env_major:-0}"
}

build_lock() {
  mkdir -p "$WINE_ENV_BUILD"
  exec 8>"$WINE_ENV_BUILD/.build.lock"
  if ! flock -n 8; then
    _wine_env_say "waiting for another test or run command on $WINE_ENV_BUILD"
    flock -w 1800 8 || { _wine_env_say "the build tree stayed locked"; return 1; }
  fi
}

# The sound device of a test HOME: a PulseAudio server of its own whose sink
# plays in real time by the system clock, as a sound card does (Wine 10
# takes the play position of a track from the device, so a device that
# takes everything at once would end every track early), and writes what it
# plays into a pipe; a recorder keeps the sound from it and drops the
# silence the sink writes while nothing plays, so the capture grows only
# while something is heard and stops growing when it stops. (A null sink's
# monitor loses the first moments of every sound when the sink takes the
# new sound in.)
wine_audio_home() {
  local dir=$1 capture=$2 run sock deadline p
  _wine_env_tmp
  # One device at a time: the one this shell made before goes.
  for p in "${_wine_env_audio_pids[@]}"; do
    _wine_env_kill_pid "$p"
    _wine_env_untrack "$p"
  done
  _wine_env_audio_pids=()
  _wine_env_audio_seq=$((${_wine_env_audio_seq:-0} + 1))
  # The socket's path has no blank (client.conf reads a value to its end).
  run="$WINE_ENV_TMP/pulse-$_wine_env_audio_seq"
  sock="$run/native"
  mkdir -p "$run" "$dir/.config/pulse" || return 1
  mkfifo "$run/sink" || return 1
  : >"$capture"
  # 16-bit samples, written as they come; a zero sample is silence.
  # shellcheck disable=SC2016  # perl's own variables
  perl -e '
    my ($sink, $capture) = @ARGV;
    $SIG{TERM} = sub { exit 0 };
    open(my $in, "<", $sink) or die "$sink: $!";
    open(my $out, ">>", $capture) or die "$capture: $!";
    binmode $in;
    binmode $out;
    my $rest = "";
    while (sysread($in, my $block, 4096)) {
      $rest .= $block;
      my $n = length($rest) & ~1;
      my $sound = pack("s<*", grep { $_ } unpack("s<*", substr($rest, 0, $n)));
      $rest = substr($rest, $n);
      syswrite($out, $sound) if length $sound;
    }' "$run/sink" "$capture" </dev/null 2>"$run/recorder.log" 8>&- 9>&- &
  _wine_env_audio_pids+=("$!")
  _wine_env_track "$!"
  printf '%s\n' \
    "load-module module-pipe-sink sink_name=nocteva file=$run/sink format=s16le rate=22050 channels=1 use_system_clock_for_timing=yes" \
    "set-default-sink nocteva" \
    "load-module module-native-protocol-unix socket=$sock auth-anonymous=1" >"$run/server.pa"
  HOME=$run XDG_RUNTIME_DIR=$run pulseaudio -n -F "$run/server.pa" --daemonize=no \
    --exit-idle-time=-1 --use-pid-file=no --realtime=no --high-priority=no \
    --disable-shm=yes --log-target=stderr </dev/null >"$run/server.log" 2>&1 8>&- 9>&- &
  _wine_env_audio_pids+=("$!")
  _wine_env_track "$!"
  deadline=$(($(date +%s%N) + 10000000000))
  until PULSE_SERVER=unix:$sock timeout 5 pactl info </dev/null >/dev/null 2>&1 8>&- 9>&-; do
    if [ "$(date +%s%N)" -ge "$deadline" ]; then
      _wine_env_say "the sound server did not start: $(tail -n 3 "$run/server.log")"
      return 1
    fi
    sleep 0.1
  done
  printf 'default-server = unix:%s\nautospawn = no\n' "$sock" >"$dir/.config/pulse/client.conf"
  # shellcheck disable=SC2034  # read by the caller
  WINE_AUDIO_HOME=$dir
}
