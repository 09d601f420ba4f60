#!/usr/bin/env bash
# The renderer of "Nocteva.scr /s" killed (SIGKILL of its process) while it
# runs full screen on the private Xorg that takes the 1024x768 mode: the
# host ends as after an Escape, with exit code 0, and no picture of the
# renderer is left on the white desktop. The renderer gets no say, so the
# display mode is what the platform leaves; the script reports it (Wine 8
# leaves 1024x768 where Windows resets the mode itself) and resets it.
# Usage: fullscreen_killed_test.sh NOCTEVA_SCR NOCTEVA_DLL WINDOW_PROBE_EXE
set -uo pipefail
source "$(dirname "$0")/lib.sh"
HOST=$1
RENDERER=$2
PROBE=$3

DESKTOP_MODE="DUMMY0 1280x1024+0+0"
NET_MODE="DUMMY0 1024x768+0+0"
WHITE='r == 255 && g == 255 && b == 255'

# Waits until the whole screen, whatever its size, is the white desktop.
wait_screen_white() {
  local shot="$shots/after.png" size deadline=$(($(date +%s%N) + 5000000000))
  while :; do
    x_screenshot "$shot"
    size=$(convert "$shot" -format '%w %h' info:)
    read -r w h <<<"$size"
    [ "$(img_count "$shot" "${w}x${h}+0+0" "$WHITE")" = $((w * h)) ] && return 0
    [ "$(date +%s%N)" -lt "$deadline" ] || return 1
    sleep 0.1
  done
}

e2e_begin_fullscreen
shots="$WINE_ENV_TMP/shots"
mkdir -p "$shots"
xsetroot -solid white
if ! got=$(x_wait_monitors "$DESKTOP_MODE" 5); then
  fail "X shows one monitor of 1280x1024" "it shows '$got'"
  e2e_finish
fi

start_host "$(host_folder "$HOST" "$RENDERER")" /s
if ! x_wait_window "$RENDERER_TITLE" 20 >/dev/null || ! wait_foreground "$RENDERER_TITLE"; then
  fail "the renderer's window appears, in the foreground" "$(cat "$HOST_STDERR")"
  wine_stop "$HOST_PID"
  e2e_finish
fi
if got=$(x_wait_monitors "$NET_MODE" 5); then
  pass "the renderer runs full screen, the monitor at 1024x768"
else
  fail "the renderer runs full screen, the monitor at 1024x768" "X shows '$got'"
fi
check "the host runs beside it" wine_alive "$HOST_PID"
mapfile -t pids < <(renderer_unix_pids)
if [ "${#pids[@]}" != 1 ]; then
  fail "one Unix process runs the renderer" "found ${#pids[@]}: ${pids[*]}"
  abandon_run
  e2e_finish
fi
pass "one Unix process runs the renderer (${pids[0]})"

kill -KILL "${pids[0]}"
if wine_wait "$HOST_PID" 5; then
  pass "the host ends after its renderer was killed"
  expect_eq "the host's exit code is 0" 0 "$WINE_EXIT_CODE"
else
  fail "the host ends after its renderer was killed" "still running"
  wine_stop "$HOST_PID"
fi
check "the renderer's window is gone" x_window_gone "$RENDERER_TITLE" 5
check "no renderer process is left" wait_no_renderer
check "no picture of the renderer is left: the screen is the white desktop" wait_screen_white

# What the platform leaves of the mode, for the record; then back to the
# registry's mode, as the next program would need.
echo "       after the kill X shows '$(x_monitors | paste -sd';')', Windows reports '$(windows_modes)'"
expect_eq "the harness's reset of the mode succeeds" 0 "$(kv result "$(probe reset-mode)")"
if got=$(x_wait_monitors "$DESKTOP_MODE" 5); then
  pass "after the reset X shows the monitor at 1280x1024"
else
  fail "after the reset X shows the monitor at 1280x1024" "it shows '$got'"
fi
e2e_finish
