#!/usr/bin/env bash
# run_with_xvfb.sh PROGRAM ARG...: runs a test program on a private Xvfb
# (started and ended here) and exits with the program's exit code.
set -uo pipefail
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
x11_begin
code=0
"$@" 8>&- 9>&- &
pid=$!
wine_env_track "$pid"
wait "$pid" || code=$?
wine_env_untrack "$pid"
exit "$code"
