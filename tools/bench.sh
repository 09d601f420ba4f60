#!/usr/bin/env bash
# Benchmarks. Builds the cross build, prints the sizes of Nocteva.scr and
# Nocteva.dll as shipped (bytes, and their largest sections), and runs under
# Wine on a private Xvfb (or on $DISPLAY when NOCTEVA_BENCH_ON_DISPLAY=1):
# - bench/renderer_bench.exe: frames per second of the renderer's real loop
#   against a clear-and-swap loop, and the heap allocations of 1000 frames;
# - the start time: from starting Nocteva.scr /s to the renderer's visible
#   window, against the floor of bench/start_floor_launcher.exe, which starts
#   start_floor_window.exe, which shows a 1024 x 768 OpenGL window; the two
#   alternate, NOCTEVA_BENCH_START_RUNS times each (default 9) after one
#   warm-up each, and the figure is the ratio of the medians, with each
#   median and the spread (fastest to slowest run). Take it on a quiet
#   machine: the load average is printed beside it.
# Then, on the same display and in a window of the same size, the Linux hack
# nocteva of the native build ($NOCTEVA_BUILD_ROOT/native, else build/native):
# frames per second of its loop with --delay 0, and the share of one CPU
# that the real program takes with its default delay over 10 s.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

# shellcheck source=tools/wine-env.sh
source tools/wine-env.sh

bash tools/install-deps.sh
build_lock
cmake -S . -B build/win32 -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" >/dev/null
cmake --build build/win32 -j"$(nproc)" --target renderer_bench nocteva_host \
  nocteva_renderer start_floor_launcher start_floor_window window_probe >/dev/null

# --- the programs' sizes ----------------------------------------------------------
echo "sizes as shipped (bytes; the largest sections in KB):"
for program in build/win32/bin/Nocteva.scr build/win32/bin/Nocteva.dll; do
  sections=$(i686-w64-mingw32-objdump -h "$program" | awk '
    $2 ~ /^\./ && $3 ~ /^[0-9a-f]+$/ { size = 0
      for (i = 1; i <= length($3); i++) size = size * 16 + index("0123456789abcdef", substr($3, i, 1)) - 1
      name = $2 == ".eh_fram" ? ".eh_frame" : $2
      if (size >= 4096) printf "%s %.0f, ", name, size / 1024 }')
  printf '  %-12s %7d  (%s)\n' "$(basename "$program")" "$(stat -c %s "$program")" "${sections%, }"
done

export WINE_ENV_USE_DISPLAY=${NOCTEVA_BENCH_ON_DISPLAY:-0}
wine_session_start
folder=$(wine_folder build/win32/bench/renderer_bench.exe)
(cd "$folder" && wine_exec renderer_bench.exe)

# --- the start time -----------------------------------------------------------
probe=$root/build/win32/tests/e2e/window_probe.exe
floor=$(wine_folder build/win32/bench/start_floor_launcher.exe build/win32/bench/start_floor_window.exe)
# No settings file beside the host: a run without music.
host=$(wine_folder build/win32/bin/Nocteva.scr build/win32/bin/Nocteva.dll)

# start_ms DIR TITLE PROGRAM ARG...: milliseconds from starting PROGRAM to a
# visible window titled TITLE; then closes that window and waits for PROGRAM.
start_ms() {
  local dir=$1 title=$2 regex started shown deadline pid
  shift 2
  regex="^$title\$"
  started=$(date +%s%N)
  deadline=$((started + 30000000000))
  wine_start "$dir" "$@"
  pid=$WINE_PID
  until xdotool search --onlyvisible --name "$regex" >/dev/null 2>&1; do
    if [ "$(date +%s%N)" -gt "$deadline" ]; then
      echo "bench: $1 showed no window $title" >&2
      return 1
    fi
  done
  shown=$(date +%s%N)
  (cd "$dir" && wine_exec "$probe" send "$title" 0x10 0 0 >/dev/null 2>&1)
  if ! wine_wait "$pid" 10; then
    echo "bench: $1 did not end after its window was closed" >&2
    return 1
  fi
  x_window_gone "$title" 5
  echo $(((shown - started) / 1000000))
}

median() { tr ' ' '\n' | grep . | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
spread() { tr ' ' '\n' | grep . | sort -n | awk 'NR == 1 { lo = $1 } { hi = $1 } END { print lo "-" hi }'; }

runs=${NOCTEVA_BENCH_START_RUNS:-9}
start_ms "$floor" NoctevaFloor start_floor_launcher.exe >/dev/null
start_ms "$host" NoctevaVC Nocteva.scr /s >/dev/null
floor_ms=()
host_ms=()
for _ in $(seq "$runs"); do
  floor_ms+=("$(start_ms "$floor" NoctevaFloor start_floor_launcher.exe)")
  host_ms+=("$(start_ms "$host" NoctevaVC Nocteva.scr /s)")
done
floor_median=$(echo "${floor_ms[*]}" | median)
host_median=$(echo "${host_ms[*]}" | median)
echo "start to a visible window, $runs runs each (ms): load average $(cut -d' ' -f1-3 /proc/loadavg)"
echo "  floor (launcher + GL window): ${floor_ms[*]}  median $floor_median, spread $(echo "${floor_ms[*]}" | spread)"
echo "  Nocteva.scr /s:               ${host_ms[*]}  median $host_median, spread $(echo "${host_ms[*]}" | spread)"
awk -v h="$host_median" -v f="$floor_median" \
  'BEGIN { printf "  Nocteva.scr /s against the floor: %.2f x (ratio of medians)\n", h / f }'

# --- the Linux hack nocteva, on the same display ---------------------------------
native="$WINE_ENV_BUILD/native"
cmake -S . -B "$native" >/dev/null
cmake --build "$native" -j"$(nproc)" --target nocteva nocteva_hack_bench >/dev/null
"$native/bench/nocteva_hack_bench"

"$native/bin/nocteva" </dev/null 8>&- 9>&- &
hack=$!
wine_env_track "$hack"
if ! x_wait_window Nocteva 10 >/dev/null; then
  echo "bench: nocteva opened no window" >&2
  exit 1
fi
clock_ticks=$(getconf CLK_TCK)
# Fields 14 and 15 of /proc/PID/stat: user and system time in clock ticks.
cpu_ticks() { sed 's/^.*) //' "/proc/$hack/stat" | awk '{ print $12 + $13 }'; }
ticks_before=$(cpu_ticks)
start=$(date +%s%N)
sleep 10
ticks_after=$(cpu_ticks)
wall=$(( $(date +%s%N) - start ))
wine_stop "$hack"
awk -v t=$((ticks_after - ticks_before)) -v hz="$clock_ticks" -v ns="$wall" \
  'BEGIN { printf "nocteva (default --delay 20000) CPU share over %.1f s: %.1f%% of one CPU\n", ns / 1e9, 100 * t / hz / (ns / 1e9) }'
