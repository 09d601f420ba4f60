# shellcheck shell=bash
# The X servers of the Wine environment (part of tools/wine-env.sh, which
# sources it): a private Xvfb, or a private Xorg with the dummy video driver
# and one or more monitors, each on a free display and recorded by pid; the
# monitors X shows; a white window to cover.
#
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

# The session owner's X server, ended by wine_env_cleanup.
_wine_env_xvfb_pid=
_wine_env_xorg_pid=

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

