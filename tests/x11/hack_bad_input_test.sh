#!/usr/bin/env bash
# nocteva refuses what it cannot use with one clear line on stderr (and the
# usage line after a bad command line), exit code 1, on its own and at once,
# and leaves no window behind: an unknown option, a missing or bad value, no
# display, a window id that is not a window, and a display without GLX.
# Usage: hack_bad_input_test.sh NOCTEVA
set -uo pipefail
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
HACK=$1

x11_begin
glx_display=$DISPLAY
colormap=$(xdpyinfo | sed -n 's/^ *default colormap: *//p' | head -n1)
x11_begin -extension GLX
bare_display=$DISPLAY
bare_root=$(xwininfo -root | sed -n 's/^xwininfo: Window id: \(0x[0-9a-f]*\).*/\1/p')
export DISPLAY=$glx_display

# expect_refusal DESC DISPLAY XSCREENSAVER_WINDOW MESSAGE USAGE? -- ARG...
expect_refusal() {
  local desc=$1 display=$2 xss=$3 message=$4 usage=$5 env_args=()
  shift 6
  [ "$display" = unset ] && env_args+=(-u DISPLAY) || env_args+=("DISPLAY=$display")
  [ -n "$xss" ] && env_args+=("XSCREENSAVER_WINDOW=$xss")
  hack_start env "${env_args[@]}" "$HACK" "$@"
  if ! hack_ended "$HACK_PID" 10; then
    fail "$desc: ends on its own" "still running after 10 s"
    wine_stop "$HACK_PID"
    return
  fi
  expect_eq "$desc: exit code" 1 "$WINE_EXIT_CODE"
  expect_eq "$desc: message" "$message" "$(sed -n 1p "$HACK_STDERR")"
  if [ "$usage" = usage ]; then
    expect_eq "$desc: usage line" "$HACK_USAGE" "$(sed -n 2p "$HACK_STDERR")"
    expect_eq "$desc: nothing more on stderr" 2 "$(wc -l <"$HACK_STDERR")"
  else
    expect_eq "$desc: nothing more on stderr" 1 "$(wc -l <"$HACK_STDERR")"
  fi
  expect_eq "$desc: nothing on stdout" 0 "$(wc -c <"$HACK_STDOUT")"
}

# desc | display | XSCREENSAVER_WINDOW | message | usage? | arguments
expect_refusal "unknown option" "$glx_display" "" \
  'nocteva: unknown option "--bogus"' usage -- --root --bogus
expect_refusal "option with one dash, unknown" "$glx_display" "" \
  'nocteva: unknown option "-install"' usage -- -install
expect_refusal "missing delay" "$glx_display" "" \
  'nocteva: --delay needs a value' usage -- --fps --delay
expect_refusal "negative delay" "$glx_display" "" \
  'nocteva: bad delay "-5" (microseconds from 0 to 10000000)' usage -- -delay -5
expect_refusal "window id that is no number" "$glx_display" "" \
  'nocteva: bad window id "main" (decimal or 0x hexadecimal)' usage -- --window-id main
expect_refusal "daemon's window that is no number" "$glx_display" "12x" \
  'nocteva: bad XSCREENSAVER_WINDOW "12x" (decimal or 0x hexadecimal)' usage -- --root
expect_refusal "no DISPLAY" unset "" \
  'nocteva: cannot open display "" (DISPLAY is not set)' no --
expect_refusal "a display nobody serves" ":1999" "" \
  'nocteva: cannot open display ":1999"' no --
expect_refusal "-display naming a display nobody serves" "$glx_display" "" \
  'nocteva: cannot open display ":1999"' no -- -display :1999 --root
expect_refusal "missing display" "$glx_display" "" \
  'nocteva: --display needs a value' usage -- --root --display
expect_refusal "window id of a colormap" "$glx_display" "" \
  "nocteva: $colormap is not a window" no -- --window-id "$colormap"
expect_refusal "daemon's window id of a colormap" "$glx_display" "$((colormap))" \
  "nocteva: $colormap is not a window" no -- --root
expect_refusal "own window on a display without GLX" "$bare_display" "" \
  'nocteva: no GLX visual: the display has no GLX extension' no --
expect_refusal "root window on a display without GLX" "$bare_display" "" \
  "nocteva: no GLX visual for window $bare_root: the display has no GLX extension" no -- -root

for display in "$glx_display" "$bare_display"; do
  if [ -z "$(DISPLAY=$display xdotool search --name '^Nocteva$' 2>/dev/null)" ]; then
    pass "no window titled Nocteva is left on $display"
  else
    fail "no window titled Nocteva is left on $display"
  fi
done
hack_finish
