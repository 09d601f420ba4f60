#!/usr/bin/env bash
# Nocteva.dll started as a program: its top-level window as Windows sees it.
# Xvfb refuses the 1024x768x16 display mode, so this is the windowed fallback:
# an overlapped window of outer size 1024x768 centred on the screen, with the
# cursor left visible. Around it the one monitor is covered (the cover is
# looked at by renderer_fallback_cover_test.sh). Wine adds hidden windows of
# its own to the process, which differ between Wine versions (a "Default
# IME" window, and under Wine 10 a "Wine IME" one): they are left out.
# Usage: renderer_window_test.sh NOCTEVA_DLL WINDOW_PROBE_EXE
set -uo pipefail
source "$(dirname "$0")/lib.sh"
RENDERER=$1
PROBE=$2

# Window styles the windowed fallback asks for, and two it must not have.
WS_OVERLAPPEDWINDOW=0x00CF0000
WS_CLIPSIBLINGS=0x04000000
WS_CLIPCHILDREN=0x02000000
WS_POPUP=0x80000000
WS_CHILD=0x40000000
WS_EX_APPWINDOW=0x00040000
WS_EX_CLIENTEDGE=0x00000200

e2e_begin
if ! start_renderer "$RENDERER"; then
  fail "the renderer opens a visible window titled NoctevaVC"
  e2e_finish
fi
pass "the renderer opens a visible window titled NoctevaVC (X, exact title)"

info=$(renderer_info)
expect_eq "FindWindowA(NULL, \"NoctevaVC\") finds it" 1 "$(kv found "$info")"
expect_eq "its class is GLWindow" GLWindow "$(kv class "$info")"
expect_eq "its title is exactly NoctevaVC" NoctevaVC "$(kv title "$info")"
expect_eq "it is a top-level window" 1 "$(kv toplevel "$info")"
expect_eq "it is visible" 1 "$(kv visible "$info")"
# FindWindowA compares titles without regard to case; a prefix or a
# trailing blank is another title.
for other in Nocteva "NoctevaVC "; do
  expect_eq "no window is titled '$other'" 0 "$(kv found "$(probe find "$other")")"
done

style=$(kv style "$info")
exstyle=$(kv exstyle "$info")
want=$((WS_OVERLAPPEDWINDOW | WS_CLIPSIBLINGS | WS_CLIPCHILDREN))
if [ -n "$style" ] && [ $((style & want)) -eq "$want" ]; then
  pass "style has WS_OVERLAPPEDWINDOW|WS_CLIPSIBLINGS|WS_CLIPCHILDREN ($style)"
else
  fail "style has WS_OVERLAPPEDWINDOW|WS_CLIPSIBLINGS|WS_CLIPCHILDREN" "style is '$style'"
fi
if [ -n "$style" ] && [ $((style & (WS_POPUP | WS_CHILD))) -eq 0 ]; then
  pass "style has neither WS_POPUP nor WS_CHILD"
else
  fail "style has neither WS_POPUP nor WS_CHILD" "style is '$style'"
fi
want=$((WS_EX_APPWINDOW | WS_EX_CLIENTEDGE))
if [ -n "$exstyle" ] && [ $((exstyle & want)) -eq "$want" ]; then
  pass "exstyle has WS_EX_APPWINDOW|WS_EX_CLIENTEDGE ($exstyle)"
else
  fail "exstyle has WS_EX_APPWINDOW|WS_EX_CLIENTEDGE" "exstyle is '$exstyle'"
fi

expect_eq "Windows sees one monitor" 1 "$(kv count "$(probe monitors)")"
# The cover comes once the window is up.
deadline=$(($(date +%s%N) + 5000000000))
until process_windows "$(kv pid "$info")" | grep -q ' class=NoctevaCover ' ||
  [ "$(date +%s%N)" -gt "$deadline" ]; do
  sleep 0.1
done
windows=$(process_windows "$(kv pid "$info")")
expect_eq "the renderer's process has one window of class GLWindow" 1 \
  "$(echo "$windows" | grep -c ' class=GLWindow ')"
expect_eq "and one cover of the monitor" 1 "$(echo "$windows" | grep -c ' class=NoctevaCover ')"
others=$(echo "$windows" | grep -v ' class=\(GLWindow\|NoctevaCover\) ' | grep -v ' visible=0 ')
expect_eq "it shows no other window" "" "$others"

screen=$(probe screen)
cx=$(kv cx "$screen")
cy=$(kv cy "$screen")
expect_eq "outer width is 1024" 1024 "$(kv width "$info")"
expect_eq "outer height is 768" 768 "$(kv height "$info")"
expect_eq "left edge is SM_CXSCREEN/2 - 512" $((cx / 2 - 512)) "$(kv left "$info")"
expect_eq "top edge is SM_CYSCREEN/2 - 384" $((cy / 2 - 384)) "$(kv top "$info")"

# GetCursorInfo under Wine reports the show count of the foreground
# window's thread, so the renderer must be in the foreground first.
if wait_foreground "$RENDERER_TITLE"; then
  pass "the renderer's window is the foreground window"
  expect_eq "the cursor stays visible (CURSOR_SHOWING)" 1 "$(kv showing "$(probe cursor)")"
else
  fail "the renderer's window is the foreground window" "foreground=$(kv foreground "$(renderer_info)")"
fi

check "the renderer is still running after the checks" wine_alive "$RENDERER_PID"
wine_stop "$RENDERER_PID"
e2e_finish
