#!/usr/bin/env bash
# Benchmark of the renderer's frame loop: builds the cross build and runs
# bench/renderer_bench.exe under Wine on a private Xvfb (or on $DISPLAY when
# NOCTEVA_BENCH_ON_DISPLAY=1). Prints frames per second of the real loop
# against a clear-and-swap loop, and the heap allocations of 1000 frames.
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
cmake --build build/win32 -j"$(nproc)" --target renderer_bench >/dev/null

export WINE_ENV_USE_DISPLAY=${NOCTEVA_BENCH_ON_DISPLAY:-0}
wine_session_start
folder=$(wine_folder build/win32/bench/renderer_bench.exe)
cd "$folder"
wine_exec renderer_bench.exe

# --- the Linux hack nocteva, on the same display ---------------------------------
native="$WINE_ENV_BUILD/native"
cd "$root"
cmake -S . -B "$native" >/dev/null
cmake --build "$native" -j"$(nproc)" --target nocteva nocteva_hack_bench >/dev/null
"$native/renderer/nocteva_hack_bench"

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
