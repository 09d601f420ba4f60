#!/usr/bin/env bash
# The host renamed, under the Japanese code page 932 (LANG and LC_ALL
# ja_JP.UTF-8): as "表示.scr", whose first character's second byte in code
# page 932 (95 5C) is that of "\", it still finds Nocteva.dll in its own
# folder, so /s runs the renderer and shows no missing-renderer message. The
# probe, started the same way, shows that the Wine programs run under code
# page 932, so the case cannot pass under a code page that holds no
# double-byte characters.
# Usage: host_renamed_test.sh NOCTEVA_SCR NOCTEVA_DLL WINDOW_PROBE_EXE
set -uo pipefail
source "$(dirname "$0")/lib.sh"
HOST=$1
RENDERER=$2
PROBE=$3

export LANG=ja_JP.UTF-8
export LC_ALL=ja_JP.UTF-8
RENAMED="表示.scr"

e2e_begin
expect_eq "the Wine programs run under code page 932" 932 \
  "$(kv acp "$(probe codepage)")"
if ! host_markers_absent; then
  fail "no marker window is left from before"
  e2e_finish
fi

dir=$(host_folder "$HOST" "$RENDERER")
mv -- "$dir/Nocteva.scr" "$dir/$RENAMED"
wine_start "$dir" "$RENAMED" /s
HOST_PID=$WINE_PID
if RENDERER_XID=$(x_wait_window "$RENDERER_TITLE" 20); then
  pass "$RENAMED /s shows the renderer's window NoctevaVC"
else
  info=$(probe msgbox Nocteva)
  fail "$RENAMED /s shows the renderer's window NoctevaVC" \
    "message box: found=$(kv found "$info") $(kv text "$info")"
  wine_stop "$HOST_PID"
  e2e_finish
fi
check "the renamed host's run form is loaded" probe_wait_found "$RUN_FORM_TITLE" 5
check "the renamed host runs beside the renderer" wine_alive "$HOST_PID"

if wait_foreground "$RENDERER_TITLE"; then
  x_hold_key "$RENDERER_XID" Escape || fail "xdotool could focus the renderer"
  expect_host_ends_after_escape "$RENAMED"
else
  fail "the renderer's window is in the foreground"
  abandon_run
fi
e2e_finish
