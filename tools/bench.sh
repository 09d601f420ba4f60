#!/usr/bin/env bash
# Benchmark of the renderer's frame loop: builds the cross build and runs
# bench/renderer_bench.exe under Wine on a private Xvfb (or on $DISPLAY when
# NOCTEVA_BENCH_ON_DISPLAY=1). Prints frames per second of the real loop
# against a clear-and-swap loop, and the heap allocations of 1000 frames.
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
