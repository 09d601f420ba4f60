#!/usr/bin/env bash
# Runs one Windows program under Wine: wine-run.sh PROGRAM ARG...
# The cross build's CMAKE_CROSSCOMPILING_EMULATOR, so ctest runs each Windows
# test program through it. Inside a session its caller exported it only runs
# the program; otherwise (under tools/test.sh, or by hand) it brings up a
# private session of its own for this one program and ends it afterwards.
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

wine_session_start || exit 1
code=0
wine_exec "$@" || code=$?
wine_env_cleanup
trap - EXIT
exit "$code"
