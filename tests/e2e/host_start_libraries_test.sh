#!/usr/bin/env bash
# The libraries the host's own process loads, as Wine's loader reports them
# (WINEDEBUG=+pid,+loaddll). A screensaver run without music, from its start
# to its end after Escape, loads none of those of the settings dialog, the
# preview's still and the music (comdlg32, shell32, msimg32, ole32, oleaut32,
# winmm): Nocteva.scr loads them at their first use. The settings dialog does
# use some: COM (ole32) before it opens, msimg32 as it paints its buttons.
# Usage: host_start_libraries_test.sh NOCTEVA_SCR NOCTEVA_DLL WINDOW_PROBE_EXE
set -uo pipefail
source "$(dirname "$0")/lib.sh"
HOST=$1
RENDERER=$2
PROBE=$3

LATE_LIBRARIES="comdlg32.dll shell32.dll msimg32.dll ole32.dll oleaut32.dll winmm.dll"

# host_libraries TRACE: the DLLs the process that loaded Nocteva.scr loaded,
# lower case, one a line. The renderer, a child, writes to the same trace.
host_libraries() {
  local pid
  pid=$(sed -n 's/^\([0-9a-f]*\):.*trace:loaddll:.*Nocteva\.scr" at .*/\1/p' "$1" | head -n1)
  [ -n "$pid" ] || return 0
  sed -n "s/^$pid:[0-9a-f]*:trace:loaddll:.* Loaded L\"\\([^\"]*\\)\" at .*/\\1/p" "$1" |
    sed 's/.*\\//' | tr '[:upper:]' '[:lower:]' | sort -u
}

loaded() { host_libraries "$1" | grep -qx "$2"; }

wait_loaded() {
  local trace=$1 dll=$2 deadline
  deadline=$(($(date +%s%N) + ${3:-5} * 1000000000))
  until loaded "$trace" "$dll"; do
    [ "$(date +%s%N)" -lt "$deadline" ] || return 1
    sleep 0.1
  done
}

e2e_begin

# --- /s without music (no settings file: no music) ---
dir=$(host_folder "$HOST" "$RENDERER")
WINEDEBUG=+pid,+loaddll start_host "$dir" /s
if RENDERER_XID=$(x_wait_window "$RENDERER_TITLE" 20) && wait_foreground "$RENDERER_TITLE"; then
  pass "/s: the renderer's window is up and in front"
  x_hold_key "$RENDERER_XID" Escape || fail "/s: xdotool could focus the renderer"
  expect_host_ends_after_escape "/s"
else
  fail "/s: the renderer's window is up and in front" "$(head -c 2000 "$HOST_STDERR")"
  abandon_run
fi
trace=$HOST_STDERR
if loaded "$trace" user32.dll; then
  pass "/s: the trace shows the host's own libraries (user32.dll)"
else
  fail "/s: the trace shows the host's own libraries (user32.dll)" "$(host_libraries "$trace" | tr '\n' ' ')"
fi
for dll in $LATE_LIBRARIES; do
  if loaded "$trace" "$dll"; then
    fail "/s without music: the host never loads $dll" "$(host_libraries "$trace" | tr '\n' ' ')"
  else
    pass "/s without music: the host never loads $dll"
  fi
done

# --- /c: the dialog ---
dir=$(host_folder "$HOST" "$RENDERER")
WINEDEBUG=+pid,+loaddll start_host "$dir" /c
if x_wait_window "$DIALOG_TITLE" 30 >/dev/null; then
  pass "/c: the settings dialog is up"
  check "/c: the host has loaded ole32.dll (COM, joined before the dialog opens)" \
    loaded "$HOST_STDERR" ole32.dll
  check "/c: the host loads msimg32.dll (the buttons' gradients)" \
    wait_loaded "$HOST_STDERR" msimg32.dll 5
else
  fail "/c: the settings dialog is up" "$(head -c 2000 "$HOST_STDERR")"
fi
wine_stop "$HOST_PID"
e2e_finish
