#!/usr/bin/env bash
# nocteva under the real XScreenSaver daemon (Debian's xscreensaver 6) on a
# private Xvfb. The daemon launches no hacks as root, so it runs as nobody
# (uid 65534) with a test-only HOME whose .xscreensaver lists one program,
# "nocteva --root", as the daemon's own program lines do. The Xvfb has no
# authorisation, so any local user may connect to it.
# - xscreensaver-command -activate: a nocteva process of the daemon's runs
#   on the daemon's window (XSCREENSAVER_WINDOW), and the screen shows the
#   net's colours;
# - -select 1 (the same program again): the daemon ends that nocteva with
#   SIGTERM, and as it ends by that signal the daemon logs that it "exited
#   normally with SIGTERM"; a new one starts;
# - -deactivate: it ends (waited for up to five seconds: a loaded machine
#   can take more than one or two), and the daemon has no process left
#   under it; ending the daemon leaves nothing.
# The nocteva it runs is the one "cmake --install" puts under a prefix, with
# its description for the daemon's settings beside it.
# Usage: hack_daemon_test.sh NATIVE_BUILD_DIR
set -uo pipefail
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
BUILD=$1
NOBODY=65534

BLACK='r == 0 && g == 0 && b == 0'
NET='r == 0 && b > 0 && ((2 * g - b <= 4 && b - 2 * g <= 4) || (b == 255 && g >= 120))'
BRIGHT="($NET) && b >= 153"

x11_begin
home=$(mktemp -d /tmp/nocteva-hack-home.XXXXXX)
x11_cleanup_dir "$home"
prefix="$home/prefix"
hack_dir="$prefix/libexec/xscreensaver"
config="$prefix/share/xscreensaver/config/nocteva.xml"
check "cmake --install puts nocteva under the prefix" \
  cmake --install "$BUILD" --prefix "$prefix"
check "the hack is in the prefix's XScreenSaver hack folder" test -x "$hack_dir/nocteva"
# The daemon's settings window reads its name, the delay slider and the fps
# check box from it.
xml_value() { xmllint --xpath "string($1)" "$config" 2>&1; }
expect_eq "nocteva.xml names the hack" "nocteva Nocteva --root" \
  "$(xml_value /screensaver/@name) $(xml_value /screensaver/@_label) $(xml_value /screensaver/command/@arg)"
expect_eq "nocteva.xml has the delay slider, default 20000 microseconds" \
  "slider --delay % 0 100000 20000 invert" \
  "$(for a in type arg low high default convert; do xml_value "/screensaver/number[@id='delay']/@$a"; done | tr '\n' ' ' | sed 's/ $//')"
expect_eq "nocteva.xml has the frame-rate check box" "--fps" \
  "$(xml_value "/screensaver/boolean[@id='showfps']/@arg-set")"
cat >"$home/.xscreensaver" <<'XSS'
timeout:	0:30:00
cycle:	0:00:00
lock:	False
fade:	False
unfade:	False
splash:	False
mode:	one
selected:	0
programs:	nocteva --root	\n
XSS
chown -R "$NOBODY:$NOBODY" "$home"
chmod 755 "$home"

# The pid of a nocteva the daemon started; empty when there is none.
daemon_hack() { descendant_named "$daemon" nocteva; }

hack_start setpriv --reuid="$NOBODY" --regid="$NOBODY" --clear-groups \
  env -i HOME="$home" PATH="$hack_dir:/usr/bin:/bin" DISPLAY="$DISPLAY" \
  xscreensaver -no-splash -verbose
daemon=$HACK_PID
daemon_log=$HACK_STDERR
ready=0
for _ in $(seq 200); do
  xscreensaver-command -version >/dev/null 2>&1 && { ready=1; break; }
  wine_alive "$daemon" || break
  sleep 0.05
done
if [ "$ready" != 1 ]; then
  fail "the daemon answers xscreensaver-command" "$(tail -n 5 "$daemon_log")"
  hack_finish
fi
pass "the daemon answers xscreensaver-command"
expect_eq "the daemon runs as nobody" "$NOBODY" "$(ps -o uid= -p "$daemon" | tr -d ' ')"

# --- activate ---------------------------------------------------------------------
xscreensaver-command -activate >/dev/null 2>&1
hack=
for _ in $(seq 200); do
  hack=$(daemon_hack)
  [ -n "$hack" ] && break
  sleep 0.05
done
if [ -z "$hack" ]; then
  fail "-activate: the daemon starts nocteva" "$(tail -n 8 "$daemon_log")"
  hack_finish
fi
pass "-activate: the daemon starts nocteva"
# Every process of the daemon's, to see at the end that none is left.
started="$daemon $(descendants "$daemon" | tr '\n' ' ')"
expect_eq "it runs as nobody" "$NOBODY" "$(ps -o uid= -p "$hack" | tr -d ' ')"
expect_eq "its command line is the program line" "nocteva --root" "$(ps -o args= -p "$hack")"
window=$(daemon_window "$hack")
if [ -n "$window" ] && info=$(xwininfo -id "$window" 2>/dev/null); then
  pass "it is given the daemon's window ($window)"
  expect_eq "the daemon's window is viewable" IsViewable \
    "$(echo "$info" | sed -n 's/^ *Map State: //p')"
  geom="$(echo "$info" | sed -n 's/^ *Width: //p')x$(echo "$info" | sed -n 's/^ *Height: //p')"
  geom="$geom+$(echo "$info" | sed -n 's/^ *Absolute upper-left X: *//p')"
  geom="$geom+$(echo "$info" | sed -n 's/^ *Absolute upper-left Y: *//p')"
else
  fail "it is given the daemon's window" "XSCREENSAVER_WINDOW='$window'"
  geom=1280x1024+0+0
fi

shot="$WINE_ENV_TMP/daemon.png"
if window_lit "$window" 10; then
  x_screenshot "$shot"
  size=${geom%%+*}
  area=$(( ${size%x*} * ${size#*x} ))
  black=$(img_count "$shot" "$geom" "$BLACK")
  net=$(img_count "$shot" "$geom" "($NET) && !($BRIGHT)")
  bright=$(img_count "$shot" "$geom" "$BRIGHT")
  other=$(img_count "$shot" "$geom" "!($BLACK) && !($NET)")
  echo "       daemon's window $geom: black $black, line $net, crossing $bright, other $other"
  expect_ge "the screen is at least half pure black" $((area / 2)) "$black"
  expect_ge "at least 1% are dim blue line pixels (red 0, blue = 2 x green)" $((area / 100)) "$net"
  expect_ge "some line pixels are brighter, where lines cross" 20 "$bright"
  expect_eq "no pixel has any other colour" 0 "$other"
else
  fail "the net shows on the daemon's window" "$(tail -n 8 "$daemon_log")"
fi

# --- the next hack: the daemon ends this one with SIGTERM --------------------------
# Running the first program again, the daemon ends the nocteva it runs.
first=$hack
expect_select_ends "$first" "$daemon_log"
hack=
for _ in $(seq 200); do
  hack=$(daemon_hack)
  [ -n "$hack" ] && [ "$hack" != "$first" ] && break
  hack=
  sleep 0.05
done
if [ -n "$hack" ]; then
  pass "-select 1: the daemon starts nocteva again"
  started="$started $hack"
  second_window=$(daemon_window "$hack")
  check "the second nocteva draws on the daemon's window ($second_window)" \
    window_lit "$second_window" 10
else
  fail "-select 1: the daemon starts nocteva again" "$(tail -n 8 "$daemon_log")"
  hack=$first
fi

# --- deactivate ---------------------------------------------------------------------
xscreensaver-command -deactivate >/dev/null 2>&1
gone=0
deadline=$(($(date +%s%N) + 5000000000))
while :; do
  if [ ! -d "/proc/$hack" ] || [ "$(ps -o comm= -p "$hack")" != nocteva ]; then
    gone=1
    break
  fi
  [ "$(date +%s%N)" -lt "$deadline" ] || break
  sleep 0.02
done
if [ "$gone" = 1 ]; then
  pass "-deactivate: nocteva ends"
else
  fail "-deactivate: nocteva ends" "$(tail -n 8 "$daemon_log")"
fi
left=""
for _ in $(seq 100); do
  left=$(descendants "$daemon")
  [ -z "$left" ] && break
  sleep 0.05
done
expect_eq "the daemon has no process left under it" "" "$left"
check "the daemon still runs" wine_alive "$daemon"

# --- the daemon ends, and leaves nothing ---------------------------------------------
kill -TERM "$daemon"
if hack_ended "$daemon" 10; then
  pass "the daemon ends on SIGTERM"
else
  fail "the daemon ends on SIGTERM"
fi
left=""
for p in $started; do
  [ -d "/proc/$p" ] && [ "$(ps -o uid= -p "$p" | tr -d ' ')" = "$NOBODY" ] && left="$left $p"
done
expect_eq "none of the daemon's processes ($started) is left" "" "$left"
hack_finish
