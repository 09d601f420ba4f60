#!/usr/bin/env bash
# The run command: bash tools/run.sh
# Installs what is missing, builds the cross build (build/win32), and runs the
# screensaver under Wine from one fresh folder holding Nocteva.scr (when it has
# been built) and Nocteva.dll: "Nocteva.scr /s", or the renderer alone.
#   With a DISPLAY that answers: on that display until the screensaver ends
#   (Escape).
#   Without one: on a private Xvfb for about 5 seconds, then a screenshot,
#   build/screenshot.png, whose path is printed; then everything is stopped.
# bash tools/run.sh --monitors: the same on a private display with two
# monitors (1280x1024 and, to its right, 1152x864, with a white window open
# on the second one) for about 5 seconds, whatever DISPLAY is; screenshot
# build/screenshot-monitors.png.
# bash tools/run.sh --fullscreen: the same on a private Xorg whose monitor
# (1280x1024) takes the renderer's 1024x768 mode, so the net runs full screen
# as on Windows, for about 5 seconds, whatever DISPLAY is; screenshot
# build/screenshot-fullscreen.png (the whole 1024x768 screen).
# bash tools/run.sh --settings: "Nocteva.scr /c", the settings dialog, the
# same way: on the display until the dialog is closed, or on a private Xvfb
# until it is up and a screenshot of it, build/screenshot-settings.png.
# bash tools/run.sh --native: the same for the Linux XScreenSaver hack
# nocteva of the native build (build/native, or $NOCTEVA_BUILD_ROOT/native)
# in a window of its own: on the current display until Escape or the close
# button, or on a private Xvfb for about 5 seconds and a screenshot of its
# window, build/screenshot-linux.png.
set -uo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root" || exit 1
# shellcheck source=wine-env.sh
source "$root/tools/wine-env.sh"

# The settings dialog on the private Xvfb: Nocteva.scr /c from DIR until
# the dialog "<Nocteva>" is up, then a screenshot of it.
shot_settings() {
  local pid xid shot="$build/screenshot-settings.png" code
  # The pointer in the corner, off the buttons, which light up under it.
  xdotool mousemove --sync 2 2
  wine_start "$1" Nocteva.scr /c
  pid=$WINE_PID
  echo "run: Nocteva.scr /c on $where"
  if ! xid=$(x_wait_window "<Nocteva>" 30); then
    echo "run: the settings dialog did not open" >&2
    if ! wine_alive "$pid"; then
      wine_wait "$pid" 0
      echo "run: Nocteva.scr /c ended with exit code $WINE_EXIT_CODE" >&2
    fi
    sed 's/^/  | /' "$WINE_STDOUT" "$WINE_STDERR" | head -n 20 >&2
    wine_env_cleanup
    return 1
  fi
  # Until the dialog has drawn itself.
  sleep 2
  code=0
  import -silent -window "$xid" "png:$shot" || code=1
  wine_stop "$pid"
  wine_env_cleanup
  if [ "$code" -eq 0 ]; then
    echo "run: screenshot saved to $shot"
    echo "$shot"
  fi
  return "$code"
}

# The native hack, when asked for; the Windows run below is untouched by it.
run_native() {
  local native="$WINE_ENV_BUILD/native" shot="$WINE_ENV_BUILD/screenshot-linux.png"
  local log="$WINE_ENV_BUILD/logs/run-native-build.log" pid xid code
  bash "$root/tools/install-deps.sh" || return 1
  build_lock || return 1
  mkdir -p "$WINE_ENV_BUILD/logs"
  echo "run: building $native"
  if ! { cmake -S "$root" -B "$native" && cmake --build "$native" -j"$(nproc)" --target nocteva; } \
      >"$log" 2>&1; then
    tail -n 40 "$log"
    echo "run: the build failed (full log: $log)" >&2
    return 1
  fi
  if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
    echo "run: nocteva on $DISPLAY; press Escape or close its window to end it"
    "$native/bin/nocteva" 8>&-
    return $?
  fi
  trap 'wine_env_cleanup' EXIT
  # shellcheck disable=SC2119  # a plain Xvfb, no extra arguments
  xvfb_start || return 1
  wine_env_track "$XVFB_PID"
  "$native/bin/nocteva" </dev/null 8>&- &
  pid=$!
  wine_env_track "$pid"
  echo "run: nocteva on a private Xvfb ($DISPLAY) for 5 seconds"
  if ! xid=$(x_wait_window Nocteva 10); then
    echo "run: nocteva opened no window" >&2
    return 1
  fi
  sleep 5
  code=0
  import -silent -window "$xid" "png:$shot" || code=1
  if wine_alive "$pid"; then
    wine_stop "$pid"
  else
    echo "run: nocteva ended early" >&2
    code=1
  fi
  wine_env_cleanup
  if [ "$code" -eq 0 ]; then
    echo "run: screenshot saved to $shot"
    echo "$shot"
  fi
  return "$code"
}

monitors=0
fullscreen=0
settings=0
case "${1:-}" in
  --native)
    run_native
    exit $?
    ;;
  --monitors) monitors=1 ;;
  --fullscreen) fullscreen=1 ;;
  --settings) settings=1 ;;
  "") ;;
  *)
    echo "usage: bash tools/run.sh [--settings | --monitors | --fullscreen | --native]" >&2
    exit 2
    ;;
esac

build="$root/build"
cross="$build/win32"
screenshot="$build/screenshot.png"

bash "$root/tools/install-deps.sh" || exit 1
build_lock || exit 1
mkdir -p "$build/logs"
log="$build/logs/run-build.log"
echo "run: building $cross"
if ! { cmake -S "$root" -B "$cross" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" &&
       cmake --build "$cross" -j"$(nproc)"; } >"$log" 2>&1; then
  tail -n 40 "$log"
  echo "run: the build failed (full log: $log)" >&2
  exit 1
fi

files=("$cross/bin/Nocteva.dll")
program=(Nocteva.dll)
if [ -f "$cross/bin/Nocteva.scr" ]; then
  files+=("$cross/bin/Nocteva.scr")
  program=(Nocteva.scr /s)
fi
how_to_end="press Escape to end it"
if [ "$settings" = 1 ]; then
  if [ ! -f "$cross/bin/Nocteva.scr" ]; then
    echo "run: $cross/bin/Nocteva.scr was not built" >&2
    exit 1
  fi
  program=(Nocteva.scr /c)
  how_to_end="close the dialog to end it"
fi

if [ "$monitors" = 0 ] && [ "$fullscreen" = 0 ] && [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  WINE_ENV_USE_DISPLAY=1 wine_session_start || exit 1
  dir=$(wine_folder "${files[@]}") || exit 1
  wine_start "$dir" "${program[@]}"
  pid=$WINE_PID
  echo "run: ${program[*]} on $DISPLAY; $how_to_end"
  # As long as it takes: the screensaver ends when the user ends it.
  until wine_wait "$pid" 3600; do :; done
  echo "run: ended with exit code $WINE_EXIT_CODE"
  code=$WINE_EXIT_CODE
  wine_env_cleanup
  exit "$code"
fi

if [ "$monitors" = 1 ]; then
  wine_monitors_session_start || exit 1
  screenshot="$build/screenshot-monitors.png"
  where="a private two-monitor display ($DISPLAY)"
  # Something on the second monitor for the screensaver to hide.
  xlogo_start 600x400+1400+100 || echo "run: the white window did not show" >&2
elif [ "$fullscreen" = 1 ]; then
  wine_fullscreen_session_start || exit 1
  screenshot="$build/screenshot-fullscreen.png"
  where="a private Xorg that takes the full-screen mode ($DISPLAY)"
else
  wine_session_start || exit 1
  where="a private Xvfb ($DISPLAY)"
fi
dir=$(wine_folder "${files[@]}") || exit 1
if [ "$settings" = 1 ]; then
  shot_settings "$dir"
  exit $?
fi
wine_start "$dir" "${program[@]}"
pid=$WINE_PID
echo "run: ${program[*]} on $where for 5 seconds"
sleep 5
if ! wine_alive "$pid"; then
  wine_wait "$pid" 0
  echo "run: ${program[*]} ended early with exit code $WINE_EXIT_CODE" >&2
  sed 's/^/  | /' "$WINE_STDOUT" "$WINE_STDERR" | head -n 20 >&2
  x_screenshot "$screenshot"
  wine_env_cleanup
  exit 1
fi
code=0
x_screenshot "$screenshot" || code=1
wine_stop "$pid"
wine_env_cleanup
if [ "$code" -eq 0 ]; then
  echo "run: screenshot saved to $screenshot"
  echo "$screenshot"
fi
exit "$code"
