#!/usr/bin/env bash
# nocteva's command line as every X program and XScreenSaver hack takes it:
# - --help and -help print the usage line and the help on stdout, nothing on
#   stderr, and exit 0 at once, without a display;
# - -display NAME and --display NAME open that display, not DISPLAY's (here
#   a display without GLX, where the hack could not draw), also with DISPLAY
#   unset: on its root window with -root, in a window of its own with -window
#   (which wins over a -root before it).
# Usage: hack_command_line_test.sh NOCTEVA
set -uo pipefail
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
HACK=$1

x11_begin -extension GLX
bare_display=$DISPLAY
x11_begin
glx_display=$DISPLAY
glx_root=$(xwininfo -root | sed -n 's/^xwininfo: Window id: \(0x[0-9a-f]*\).*/\1/p')

# --- --help ----------------------------------------------------------------------
for help in --help -help; do
  hack_start env -u DISPLAY "$HACK" "$help"
  if ! hack_ended "$HACK_PID" 5; then
    fail "$help: ends on its own" "still running after 5 s"
    wine_stop "$HACK_PID"
    continue
  fi
  expect_eq "$help: exit code 0" 0 "$WINE_EXIT_CODE"
  expect_eq "$help: the usage line first on stdout" "$HACK_USAGE" "$(sed -n 1p "$HACK_STDOUT")"
  expect_eq "$help: a line of help for each option" \
    "--window --window-id --root --display --delay --fps --help" \
    "$(sed -n 's/^  \(--[a-z-]*\).*/\1/p' "$HACK_STDOUT" | tr '\n' ' ' | sed 's/ $//')"
  expect_eq "$help: nothing on stderr" "" "$(cat "$HACK_STDERR")"
done

# --- -display and -window ----------------------------------------------------------
# On glx_display, not on DISPLAY: a window of its own, by default and with
# -window after -root (the root window stays black), then the root window.
# DISPLAY | arguments
for run in "unset --display $glx_display" "bare -display $glx_display -root -window"; do
  read -r display_env args <<<"$run"
  # shellcheck disable=SC2206  # the arguments are words
  args=($args)
  desc="DISPLAY $display_env, ${args[*]}"
  [ "$display_env" = bare ] && env_args=("DISPLAY=$bare_display") || env_args=(-u DISPLAY)
  hack_start env "${env_args[@]}" "$HACK" "${args[@]}"
  if xid=$(x_wait_window Nocteva 10); then
    pass "$desc: a window titled Nocteva opens on $glx_display"
    check "$desc: the net shows in it" window_lit "$xid" 10
    x_screenshot "$WINE_ENV_TMP/screen.png"
    expect_eq "$desc: the root window outside it stays black" 0 \
      "$(img_count "$WINE_ENV_TMP/screen.png" 256x256+1024+768 '!(r == 0 && g == 0 && b == 0)')"
  else
    fail "$desc: a window titled Nocteva opens on $glx_display" "$(cat "$HACK_STDERR")"
  fi
  check "$desc: none opens on $bare_display" \
    test -z "$(DISPLAY=$bare_display xdotool search --name '^Nocteva$' 2>/dev/null)"
  wine_stop "$HACK_PID"
  expect_eq "$desc: nothing on stderr" "" "$(cat "$HACK_STDERR")"
done

hack_start env "DISPLAY=$bare_display" "$HACK" -display "$glx_display" -root
if window_lit "$glx_root" 10; then
  pass "DISPLAY bare, -display $glx_display -root: the net shows on its root window"
else
  fail "DISPLAY bare, -display $glx_display -root: the net shows on its root window" \
    "$(cat "$HACK_STDERR")"
fi
check "-display $glx_display -root: it still runs" wine_alive "$HACK_PID"
wine_stop "$HACK_PID"
hack_finish
