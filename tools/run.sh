#!/usr/bin/env bash
# The run command: bash tools/run.sh
# Installs what is missing, builds the cross build (build/win32), and runs the
# screensaver under Wine from one fresh folder holding Nocteva.scr (when it has
# been built) and Nocteva.dll: "Nocteva.scr /s", or the renderer alone.
#   With a DISPLAY that answers: on that display until the screensaver ends
#   (Escape).
#   Without one: on a private Xvfb for about 5 seconds, then a screenshot,
#   build/screenshot.png, whose path is printed; then everything is stopped.
set -uo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root" || exit 1
# shellcheck source=wine-env.sh
source "$root/tools/wine-env.sh"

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

if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  WINE_ENV_USE_DISPLAY=1 wine_session_start || exit 1
  dir=$(wine_folder "${files[@]}") || exit 1
  wine_start "$dir" "${program[@]}"
  pid=$WINE_PID
  echo "run: ${program[*]} on $DISPLAY; press Escape to end it"
  # As long as it takes: the screensaver ends when the user ends it.
  until wine_wait "$pid" 3600; do :; done
  echo "run: ended with exit code $WINE_EXIT_CODE"
  code=$WINE_EXIT_CODE
  wine_env_cleanup
  exit "$code"
fi

wine_session_start || exit 1
dir=$(wine_folder "${files[@]}") || exit 1
wine_start "$dir" "${program[@]}"
pid=$WINE_PID
echo "run: ${program[*]} on a private Xvfb ($DISPLAY) for 5 seconds"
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
