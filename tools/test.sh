#!/usr/bin/env bash
# The test command: bash tools/test.sh
# Installs what is missing, builds the native build (build/native) and the
# cross build (build/win32), runs the native tests, then the cross build's
# tests under Wine, one at a time because they share one prefix, each in a
# private session of its own (Xvfb, wineserver): a test that leaves Wine or
# its display stuck takes no later test with it. Prints a line per tier and, last,
# "N passed, N failed" over all tiers; a build that fails counts as a failed
# test. Exits non-zero on any failure.
#
# bash tools/test.sh --wine10 (or NOCTEVA_WINE10=1) runs the cross build's
# tests a second time, under Debian 13's Wine 10 in a chroot that
# tools/wine10-chroot.sh makes in the build tree (once, a few minutes and
# about 2 GB): the same programs, built once, on the host.
#
# --only REGEX runs only the tests whose names match (ctest -R), in every
# tier; --repeat N runs each of them up to N times, stopping at its first
# failure (ctest --repeat until-fail:N). Both are for working on a few
# tests; CI runs everything once.
set -uo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root" || exit 1
wine10=${NOCTEVA_WINE10:-0}
# What narrows the run, passed on to every ctest and into the chroot.
selection=()
usage() {
  echo "usage: tools/test.sh [--wine10] [--only REGEX] [--repeat N]" >&2
  exit 2
}
while [ "$#" -gt 0 ]; do
  case $1 in
    --wine10) wine10=1 ;;
    --only)
      [ "$#" -ge 2 ] || usage
      selection+=(--only "$2")
      shift
      ;;
    --repeat)
      [ "$#" -ge 2 ] && [[ $2 =~ ^[1-9][0-9]*$ ]] || usage
      selection+=(--repeat "$2")
      shift
      ;;
    --windows-tests-here)
      # Inside the chroot: the cross build's tests in a session of this
      # system's Wine, the results in build/logs/NAME-junit.xml; the caller
      # counts them.
      [ "$#" -ge 2 ] || usage
      NOCTEVA_WINE_TIER=$2
      export NOCTEVA_WINE_TIER
      shift
      ;;
    *) usage ;;
  esac
  shift
done
# The same selection as ctest's arguments.
ctest_selection=()
set -- "${selection[@]}"
while [ "$#" -gt 0 ]; do
  case $1 in
    --only) ctest_selection+=(-R "$2") ;;
    --repeat) ctest_selection+=(--repeat "until-fail:$2") ;;
  esac
  shift 2
done
# shellcheck source=wine-env.sh
source "$root/tools/wine-env.sh"

# The tests check the unsigned packages; the signing test signs its own.
unset NOCTEVA_SIGN_CERT NOCTEVA_SIGN_KEY NOCTEVA_SIGN_TIMESTAMP_URL

jobs=$(nproc)
build=${NOCTEVA_BUILD_ROOT:-$root/build}
logs="$build/logs"
total_passed=0
total_failed=0
tier_lines=()

# tier NAME PASSED FAILED [NOTE]
tier() {
  total_passed=$((total_passed + $2))
  total_failed=$((total_failed + $3))
  tier_lines+=("$(printf '%-8s %s passed, %s failed%s' "$1:" "$2" "$3" "${4:+ ($4)}")")
}

finish() {
  echo
  echo "== results"
  local line
  for line in "${tier_lines[@]}"; do
    echo "$line"
  done
  echo "$total_passed passed, $total_failed failed"
  [ "$total_failed" -eq 0 ]
  exit $?
}

# Counts the tests in a ctest JUnit file: passed, failed and skipped. A test
# that did not run counts as failed (missing program) unless it asked to be
# skipped; disabled tests count nowhere.
count_junit() {
  awk '
    /<testcase / {
      status = ""; message = ""
      if (match($0, /status="[a-z]*"/)) status = substr($0, RSTART + 8, RLENGTH - 9)
    }
    /<skipped message="/ {
      if (match($0, /message="[^"]*"/)) message = substr($0, RSTART + 9, RLENGTH - 10)
    }
    /<\/testcase>/ {
      if (status == "run") passed++
      else if (status == "fail") failed++
      else if (status == "notrun" && message ~ /^SKIP_/) skipped++
      else if (status == "notrun") failed++
      status = ""
    }
    END { printf "%d %d %d\n", passed, failed, skipped }
  ' "$1"
}

# run_tier NAME BUILD_DIR CTEST_ARGS...
run_tier() {
  local name=$1 dir=$2
  shift 2
  rm -f "$logs/$name-junit.xml"
  echo "== $name tests"
  # A selection that matches none of a tier's tests leaves that tier out.
  if [ "${#selection[@]}" -gt 0 ] &&
     [ -z "$(ctest --test-dir "$dir" -N "${ctest_selection[@]}" 2>/dev/null | grep -E '^ *Test +#')" ]; then
    echo "(no test of this tier matches)"
    return
  fi
  run_counted "$name" ctest --test-dir "$dir" --output-on-failure --no-tests=error \
    --output-junit "$logs/$name-junit.xml" "${ctest_selection[@]}" "$@"
}

# run_counted NAME CMD...: runs CMD, which writes the JUnit file of tier
# NAME, and counts that file.
run_counted() {
  local name=$1 junit="$logs/$1-junit.xml" passed failed skipped
  shift
  # In the background, so that a signal reaches the trap (and its cleanup)
  # at once rather than after the last test.
  "$@" &
  local pid=$!
  wine_env_track "$pid"
  wait "$pid"
  wine_env_untrack "$pid"
  if [ ! -s "$junit" ]; then
    tier "$name" 0 1 "ctest wrote no results"
    return
  fi
  read -r passed failed skipped <<<"$(count_junit "$junit")"
  tier "$name" "$passed" "$failed" "$([ "$skipped" -gt 0 ] && echo "$skipped skipped")"
}

# build_tier NAME BUILD_DIR CMAKE_ARGS...: 0 when configured and built.
build_tier() {
  local name=$1 dir=$2 log="$logs/$1-build.log"
  shift 2
  echo "== $name build ($dir)"
  if cmake -S "$root" -B "$dir" "$@" >"$log" 2>&1 &&
     cmake --build "$dir" -j"$jobs" >>"$log" 2>&1; then
    return 0
  fi
  tail -n 40 "$log"
  echo "(full log: $log)"
  tier "$name" 0 1 "build failed"
  return 1
}

# The Windows tests under this system's Wine. A first session makes the
# prefix ready (once, outside any test's timeout) and ends; then each test
# starts and ends a session of its own on that prefix.
windows_tests() {
  local name=$1 ready=0
  echo "== Wine session ($(wine --version 2>/dev/null))"
  if wine_session_start; then
    echo "prefix $WINEPREFIX"
    ready=1
  fi
  wine_env_cleanup
  if [ "$ready" = 1 ]; then
    run_tier "$name" "$build/win32" -j1 --timeout 300
  else
    tier "$name" 0 1 "the Wine session could not be started"
  fi
}

if [ -n "${NOCTEVA_WINE_TIER:-}" ]; then
  mkdir -p "$logs"
  # The tier's prefixes, session records and the tests' own logs go into a
  # folder of its own in the build tree (build/wine10), apart from the host
  # Wine's; the programs stay where the host built them.
  WINE_ENV_BUILD="$build/$NOCTEVA_WINE_TIER"
  export NOCTEVA_BUILD_ROOT=$WINE_ENV_BUILD
  windows_tests "win32-$NOCTEVA_WINE_TIER"
  finish
fi

# The same tests under Wine 10 in the chroot, which is made (or brought up
# to date) first.
wine10_tests() {
  local name=win32-wine10 start=$SECONDS
  echo "== Wine 10 chroot ($build/wine10-chroot)"
  if ! bash "$root/tools/wine10-chroot.sh" make; then
    tier "$name" 0 1 "the Wine 10 chroot could not be made"
    return
  fi
  echo "(ready after $((SECONDS - start)) s)"
  rm -f "$logs/$name-junit.xml"
  run_counted "$name" bash "$root/tools/wine10-chroot.sh" run \
    bash "$root/tools/test.sh" --windows-tests-here wine10 "${selection[@]}"
}

echo "== dependencies"
if ! bash "$root/tools/install-deps.sh"; then
  tier deps 0 1 "tools/install-deps.sh failed"
  finish
fi
mkdir -p "$logs"
build_lock || { tier lock 0 1 "the build tree stayed locked"; finish; }
# What earlier runs killed without their trap (a ctest timeout) left behind.
wine_env_reap

if build_tier native "$build/native"; then
  run_tier native "$build/native" -j"$jobs" --timeout 300
fi

if build_tier win32 "$build/win32" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake"; then
  tier_start=$SECONDS
  windows_tests win32
  echo "(Wine 8 tier: $((SECONDS - tier_start)) s)"
  if [ "$wine10" = 1 ]; then
    tier_start=$SECONDS
    wine10_tests
    echo "(Wine 10 tier: $((SECONDS - tier_start)) s)"
  fi
fi

finish
