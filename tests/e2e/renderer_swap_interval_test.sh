#!/usr/bin/env bash
# One frame per refresh: Nocteva.dll, started as a program under Wine's
# trace of its OpenGL layer (WINEDEBUG=+wgl), asks for a swap interval of 1
# once, after its context is made current and before its first buffer swap,
# and never again while it draws frame after frame. (Wine offers
# WGL_EXT_swap_control; on Xvfb it paces nothing, so this sees the call, not
# its effect. Where the extension is missing the renderer asks nothing:
# win32.renderer_program takes it away.)
# Usage: renderer_swap_interval_test.sh NOCTEVA_DLL WINDOW_PROBE_EXE
set -uo pipefail
source "$(dirname "$0")/lib.sh"
RENDERER=$1
PROBE=$2

e2e_begin
dir=$(wine_folder "$RENDERER")
WINEDEBUG=+wgl wine_start "$dir" "$(basename "$RENDERER")"
RENDERER_PID=$WINE_PID
trace=$WINE_STDERR
if ! x_wait_window "$RENDERER_TITLE" 20 >/dev/null; then
  fail "the renderer opens its window"
  wine_stop "$RENDERER_PID"
  e2e_finish
fi
# Frame after frame: wait for a few swaps in the trace.
swaps() { grep -c 'wglSwapBuffers' "$trace"; }
deadline=$(($(date +%s%N) + 10000000000))
until [ "$(swaps)" -ge 20 ] || [ "$(date +%s%N)" -gt "$deadline" ]; do sleep 0.1; done
expect_ge "the trace shows the renderer swapping frame after frame" 20 "$(swaps)"
probe send "$RENDERER_TITLE" 0x10 0 0 >/dev/null
if wine_wait "$RENDERER_PID" 5; then
  pass "a close request ends the renderer"
else
  fail "a close request ends the renderer"
  wine_stop "$RENDERER_PID"
fi

# Line numbers in the trace: the first current context, the interval asked
# for, the first swap.
first_line() { grep -n -m1 "$1" "$trace" | cut -d: -f1; }
current=$(first_line 'wglMakeCurrent.*returning 1')
interval=$(first_line 'wglSwapIntervalEXT (1)')
first_swap=$(first_line 'wglSwapBuffers')
expect_eq "the swap interval is asked for once, and only 1" "1" \
  "$(grep 'wglSwapIntervalEXT (' "$trace" | sed 's/.*wglSwapIntervalEXT (\([^)]*\)).*/\1/' | sort | uniq -c |
     awk '{ printf "%s%s", sep, ($1 == 1 ? $2 : $1 " times " $2); sep = "," }')"
if [ -n "$current" ] && [ -n "$interval" ] && [ -n "$first_swap" ] &&
   [ "$current" -lt "$interval" ] && [ "$interval" -lt "$first_swap" ]; then
  pass "it is asked for after the context is current and before the first swap"
else
  fail "it is asked for after the context is current and before the first swap" \
    "context current at line '$current', interval at '$interval', first swap at '$first_swap'"
fi
e2e_finish
