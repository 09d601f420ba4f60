#!/usr/bin/env bash
# Runs one Windows program under Wine: wine-run.sh PROGRAM ARG...
# The cross build's CMAKE_CROSSCOMPILING_EMULATOR, so ctest runs each Windows
# test program through it. Inside a session its caller exported it only runs
# the program; otherwise (under tools/test.sh, or by hand) it brings up a
# private session of its own for this one program and ends it afterwards;
# with NOCTEVA_WINE_DPI=DPI, a session whose display is scaled to DPI dots
# per inch (wine_scaled_session_start), for a test of the scaling.
# The program's output goes to files first and is printed when it ends (a
# Wine program must not write into ctest's pipe); the exit code is the
# program's.
set -uo pipefail
# shellcheck source=wine-env.sh
source "$(dirname "${BASH_SOURCE[0]}")/wine-env.sh"

if [ "$#" -lt 1 ]; then
  echo "usage: wine-run.sh PROGRAM [ARG...]" >&2
  exit 2
fi

if [ -n "${NOCTEVA_WINE_DPI:-}" ]; then
  wine_scaled_session_start "$NOCTEVA_WINE_DPI" || exit 1
else
  wine_session_start || exit 1
fi
code=0
wine_exec "$@" || code=$?
wine_env_cleanup
trap - EXIT
exit "$code"
