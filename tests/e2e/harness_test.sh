#!/usr/bin/env bash
# The harness itself, against window_probe.exe's own test window whose
# behaviour is known: finding windows by exact title, keys, clicks, the
# cursor report, window counts, the code page and display language report,
# screenshots and their statistics, exit codes, timeouts, cleanup by the
# trap, the test HOME that records sound, and the two-monitor session a
# script can own inside this one.
# Usage: harness_test.sh WINDOW_PROBE_EXE
set -uo pipefail
source "$(dirname "$0")/lib.sh"
PROBE=$1

e2e_begin
shot_dir="$WINE_ENV_TMP/shots"
mkdir -p "$shot_dir"

# --- the session --------------------------------------------------------------
check "the session's display answers" xdpyinfo
screen=$(probe screen)
expect_eq "Windows sees a 1280-pixel-wide screen" 1280 "$(kv cx "$screen")"
expect_eq "Windows sees a 1024-pixel-high screen" 1024 "$(kv cy "$screen")"
# The code page report that the code page 932 tests rely on follows the
# locale a program is started under.
expect_eq "a program started under C.UTF-8 runs under code page 1252" 1252 \
  "$(LANG=C.UTF-8 LC_ALL=C.UTF-8 probe codepage | sed -n 's/^acp=//p')"
expect_eq "a program started under ja_JP.UTF-8 runs under code page 932" 932 \
  "$(LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8 probe codepage | sed -n 's/^acp=//p')"
# The display language that the language tests rely on follows LC_MESSAGES
# (or LANG), apart from the code page, which follows LC_CTYPE; en_US.UTF-8,
# which the test machines do not generate, gives English as C.UTF-8 does.
# (LC_MESSAGES=C.UTF-8 under LANG=ja_JP.UTF-8 leaves it Japanese; plain C
# makes it English.) LANG, LC_MESSAGES (- for none), display language, code
# page:
for language in "C.UTF-8 - 0x0409 1252" "en_US.UTF-8 - 0x0409 1252" "ja_JP.UTF-8 - 0x0411 932" \
  "C.UTF-8 ja_JP.UTF-8 0x0411 1252" "ja_JP.UTF-8 C 0x0409 932"; do
  read -r lang messages ui acp <<<"$language"
  report=$(
    export LANG=$lang
    unset LC_ALL LC_MESSAGES
    [ "$messages" = - ] || export LC_MESSAGES=$messages
    probe codepage
  )
  expect_eq "LANG=$lang LC_MESSAGES=$messages: display language $ui, code page $acp" \
    "$ui $acp" "$(kv ui_language "$report") $(kv acp "$report")"
done
monitors=$(probe monitors | tr -d '\r')
expect_eq "Windows sees one monitor, the primary, of the screen's size" \
  "monitor=0 left=0 top=0 right=1280 bottom=1024 primary=1 count=1" \
  "$(echo "$monitors" | grep '^monitor=\|^count=' | tr '\n' ' ' | sed 's/ $//')"

# --- the detector of a wineserver caught in a loop ------------------------------
# A server that waits for requests is not taken for one caught in a loop.
if wineserver_spinning; then
  fail "the session's idle wineserver is not spinning"
else
  pass "the session's idle wineserver is not spinning"
fi
# Stand-ins for a server, each asked about in place of the session's: a loop
# in user time and one in kernel time (1 MB reads of /dev/zero: the kernel
# clears the buffer) are spinning; one that burns 10 ms of CPU of every 20,
# half a CPU whatever the machine's load (a loaded one gives it less, never
# more), is not. What each burnt while the detector looked (its user and
# system time, read from /proc around the call) is measured too, so that a
# stand-in is known to be what it stands for. A loaded machine may give a
# loop less than a whole CPU for a second, so a loop is asked up to three
# times; the half CPU up to three times until once it had at least 35 %
# (so that a bar as low as 30 % would have taken it), and never seen spinning.
burn_user() { exec bash -c 'while :; do :; done'; }
burn_kernel() { exec dd if=/dev/zero of=/dev/null bs=1M 2>/dev/null; }
burn_half() {
  exec python3 -c '
import sys, time
open(sys.argv[1], "w").close()
while True:
    start = time.monotonic()
    until = time.thread_time() + 0.010
    while time.thread_time() < until:
        pass
    time.sleep(max(0.0, start + 0.020 - time.monotonic()))
' "$1"
}
# cpu_times PID: "USER SYSTEM NANOSECONDS", its times in clock ticks and the clock.
cpu_times() {
  local fields
  fields=$(sed 's/^.*) //' "/proc/$1/stat" 2>/dev/null) || return 1
  # shellcheck disable=SC2086  # the fields are words
  set -- $fields
  echo "${12} ${13} $(date +%s%N)"
}
# ask_stand_in: wineserver_spinning about $stand_in; sets spinning (1 or 0),
# user and system (hundredths of a CPU over the call).
ask_stand_in() {
  local before after hz
  hz=$(getconf CLK_TCK)
  before=$(cpu_times "$stand_in")
  spinning=0
  _wine_env_server_pid=$stand_in wineserver_spinning && spinning=1
  after=$(cpu_times "$stand_in")
  read -r user system <<<"$(echo "$before $after" | awk -v hz="$hz" '
    { ns = $6 - $3; printf "%d %d\n", ($4 - $1) * 1e11 / hz / ns, ($5 - $2) * 1e11 / hz / ns }')"
}
# name | burner | 1 when it must be seen spinning
stand_ins=(
  "a loop in user time|burn_user|1"
  "a loop in kernel time|burn_kernel|1"
  "half a CPU|burn_half|0"
)
for row in "${stand_ins[@]}"; do
  IFS='|' read -r name burner want <<<"$row"
  ready="$WINE_ENV_TMP/$burner.ready"
  "$burner" "$ready" &
  stand_in=$!
  # A run cut short leaves it to the session's cleanup.
  wine_env_track "$stand_in"
  if [ "$burner" = burn_half ]; then
    for _ in $(seq 100); do [ -e "$ready" ] && break; sleep 0.05; done
  fi
  seen=
  for try in 1 2 3; do
    ask_stand_in
    seen+="${seen:+, }user $user % and system $system % of a CPU: $([ "$spinning" = 1 ] && echo spinning || echo not spinning)"
    if [ "$want" = 1 ]; then
      [ "$spinning" = 1 ] && break
    else
      [ "$spinning" = 1 ] || [ $((user + system)) -ge 35 ] && break
    fi
  done
  kill "$stand_in"
  wait "$stand_in" 2>/dev/null
  wine_env_untrack "$stand_in"
  case $burner in
    burn_kernel)
      # Its kernel time is what the detector must count.
      if [ "$system" -ge $(((user + system) * 9 / 10)) ] && [ "$user" -lt 80 ]; then
        pass "the kernel-time loop burns system time ($seen)"
      else
        fail "the kernel-time loop burns system time" "$seen"
      fi ;;
    burn_half)
      if [ $((user + system)) -ge 35 ] && [ $((user + system)) -le 60 ]; then
        pass "the half-CPU stand-in burns about half a CPU ($seen)"
      else
        fail "the half-CPU stand-in burns about half a CPU, at least 35 % once in three tries" "$seen"
      fi ;;
  esac
  if [ "$spinning" = "$want" ]; then
    pass "$name is $([ "$want" = 1 ] || echo "not ")spinning ($seen)"
  else
    fail "$name is $([ "$want" = 1 ] || echo "not ")spinning" "$seen"
  fi
done

# --- a window found by its exact title, started under a .dll name ------------
# The renderer is a program named .dll; Wine must run such a file as a program
# from a folder whose path has a space.
dir=$(wine_folder "$PROBE")
mv "$dir/$(basename "$PROBE")" "$dir/Probe Program.dll"
case "$dir" in *" "*) pass "program folders have a space in their path" ;;
  *) fail "program folders have a space in their path" "got '$dir'" ;; esac
wine_start "$dir" "Probe Program.dll" window "Probe Window" --color 204080 \
  --pos 200 150 --size 400 300
pid=$WINE_PID
out=$WINE_STDOUT
if xid=$(x_wait_window "Probe Window" 15); then
  pass "a program named .dll opens its window"
else
  fail "a program named .dll opens its window" "$(cat "$WINE_STDERR")"
fi
if x_wait_window "Probe" 1 >/dev/null; then
  fail "x_wait_window does not take a longer title for the one asked" "found 'Probe'"
else
  pass "x_wait_window does not take a longer title for the one asked"
fi
if x_wait_window "Probe Windo." 1 >/dev/null; then
  fail "x_wait_window takes the title literally, not as a pattern" "found 'Probe Windo.'"
else
  pass "x_wait_window takes the title literally, not as a pattern"
fi
expect_eq "FindWindowA does not find a title prefix" 0 "$(kv found "$(probe find Probe)")"
expect_eq "the probe counts one window of that title" 1 "$(kv count "$(probe count "Probe Window")")"
expect_eq "the count takes the whole title, case and all" "0 0" \
  "$(kv count "$(probe count Probe)") $(kv count "$(probe count "probe window")")"

info=$(probe find "Probe Window")
expect_eq "the probe finds the window" 1 "$(kv found "$info")"
expect_eq "the probe reports its class" ProbeWindow "$(kv class "$info")"
expect_eq "the probe reports its outer left edge" 200 "$(kv left "$info")"
expect_eq "the probe reports its outer width" 400 "$(kv width "$info")"
expect_eq "the probe reports WS_OVERLAPPEDWINDOW|WS_VISIBLE" 0x14cf0000 "$(kv style "$info")"
expect_eq "the probe reports the window as visible" 1 "$(kv visible "$info")"
windows=$(process_windows "$(kv pid "$info")")
expect_eq "the probe lists the window among its process's windows" \
  "class=ProbeWindow left=200 top=150 right=600 bottom=450 visible=1" \
  "$(echo "$windows" | grep ' title=Probe Window$' | cut -d' ' -f2-7)"
expect_eq "the list holds no window of another process" "" \
  "$(probe windows 999999 | tr -d '\r' | grep '^window=')"

# --- screenshots ------------------------------------------------------------
if wait_foreground "Probe Window"; then
  pass "the started window becomes the foreground window"
else
  fail "the started window becomes the foreground window"
fi
geom=$(printf '%sx%s+%s+%s' "$(kv client_width "$info")" "$(kv client_height "$info")" \
  "$(kv client_left "$info")" "$(kv client_top "$info")")
area=$(($(kv client_width "$info") * $(kv client_height "$info")))
x_screenshot "$shot_dir/window.png"
expect_eq "every client pixel has the window's colour (0x20,0x40,0x80)" "$area" \
  "$(img_count "$shot_dir/window.png" "$geom" 'r == 32 && g == 64 && b == 128')"
cx=$(($(kv client_left "$info") + 10))
cy=$(($(kv client_top "$info") + 10))
expect_eq "img_pixel reads one client pixel" "32 64 128" "$(img_pixel "$shot_dir/window.png" "$cx" "$cy")"
expect_eq "img_pixel reads the black desktop beside the window" "0 0 0" \
  "$(img_pixel "$shot_dir/window.png" 150 100)"
colours=$(img_histogram "$shot_dir/window.png" "$geom" | wc -l)
expect_eq "the client area's histogram has one colour" 1 "$colours"
expect_eq "a screenshot does not differ from itself" 0 \
  "$(img_diff_count "$shot_dir/window.png" "$shot_dir/window.png" "$geom")"

# --- a click, then keys -------------------------------------------------------
x_click $(($(kv client_left "$info") + 37)) $(($(kv client_top "$info") + 21))
sleep 0.3
if grep -qx 'click=37,21' "$out"; then
  pass "a click lands at the client point asked for"
else
  fail "a click lands at the client point asked for" "program saw: $(grep click "$out")"
fi

x_hold_key "$xid" space
sleep 0.3
if grep -qx 'key=0x20' "$out"; then
  pass "a key press reaches the focused window"
else
  fail "a key press reaches the focused window" "program saw: $(grep key "$out")"
fi
if wine_wait "$pid" 1; then
  fail "wine_wait reports a program that runs on as running" "it ended ($WINE_EXIT_CODE)"
else
  pass "wine_wait reports a program that runs on as running"
fi

x_hold_key "$xid" Escape
if wine_wait "$pid" 2; then
  pass "Escape ends the test window"
  expect_eq "wine_wait gives the exit code 0" 0 "$WINE_EXIT_CODE"
else
  fail "Escape ends the test window" "still running"
  wine_stop "$pid"
fi
check "the window is gone from X" x_window_gone "Probe Window" 2
x_screenshot "$shot_dir/after.png"
expect_eq "the screenshot after shows only the black desktop there" "$area" \
  "$(img_diff_count "$shot_dir/window.png" "$shot_dir/after.png" "$geom")"

# --- exit codes and the cursor show count, one window per case ----------------
# title | options | expected cursor showing flag | expected exit code
cases=(
  "Cursor Shown|--exit-code 7|1|7"
  "Cursor Hidden|--hide-cursor --exit-code 0|0|0"
)
for row in "${cases[@]}"; do
  IFS='|' read -r title options showing code <<<"$row"
  dir=$(wine_folder "$PROBE")
  # shellcheck disable=SC2086  # options is a list of words
  wine_start "$dir" "$(basename "$PROBE")" window "$title" $options
  pid=$WINE_PID
  if ! xid=$(x_wait_window "$title" 15) || ! wait_foreground "$title"; then
    fail "$title: window up and in the foreground"
    wine_stop "$pid"
    continue
  fi
  # Wine reports the show count of the foreground window's thread.
  cursor=$(probe cursor)
  expect_eq "$title: GetCursorInfo from another process says showing=$showing" \
    "$showing" "$(kv showing "$cursor")"
  x_hold_key "$xid" Escape
  if wine_wait "$pid" 2; then
    expect_eq "$title: exit code $code comes back from Wine" "$code" "$WINE_EXIT_CODE"
  else
    fail "$title: Escape ends it" "still running"
    wine_stop "$pid"
  fi
done

# --- wine_exec's exit codes ------------------------------------------------------
code=0
probe find "No Such Window" >/dev/null || code=$?
expect_eq "wine_exec passes on exit code 1 (window not found)" 1 "$code"
code=0
probe bogus >/dev/null || code=$?
expect_eq "wine_exec passes on exit code 2 (bad command line)" 2 "$code"

# --- the trap ends what a script left running ----------------------------------------
# A script that joins this session and exits without stopping its window.
pid_file="$WINE_ENV_TMP/left-running.pid"
bash -c '
  source "$1"
  wine_session_start || exit 1
  dir=$(wine_folder "$2")
  wine_start "$dir" "$(basename "$2")" window "Left Running"
  echo "$WINE_PID" >"$3"
  x_wait_window "Left Running" 15 >/dev/null
' _ "$WINE_ENV_ROOT/tools/wine-env.sh" "$PROBE" "$pid_file"
left=$(cat "$pid_file" 2>/dev/null)
if [ -n "$left" ] && ! wine_alive "$left"; then
  pass "a joined script's exit ends the program it left running"
else
  fail "a joined script's exit ends the program it left running" "pid '$left' still runs"
  [ -n "$left" ] && kill -KILL "$left" 2>/dev/null
fi
check "its window is gone" x_window_gone "Left Running" 2
check "the joined script left this session's display running" xdpyinfo

# --- a two-monitor session owned inside this one ---------------------------------
# It has a display, prefix and server of its own and ends all of them.
mon_file="$WINE_ENV_TMP/monitors.txt"
bash -c '
  source "$1"
  wine_monitors_session_start || exit 1
  echo "display=$DISPLAY"
  echo "prefix=$WINEPREFIX"
  wine_exec "$2" monitors
' _ "$WINE_ENV_ROOT/tools/wine-env.sh" "$PROBE" >"$mon_file" 2>/dev/null
mon=$(tr -d '\r' <"$mon_file")
expect_eq "the two-monitor session shows Windows two monitors side by side" \
  "monitor=0 left=0 top=0 right=1280 bottom=1024 primary=1 monitor=1 left=1280 top=0 right=2432 bottom=864 primary=0 count=2" \
  "$(echo "$mon" | grep '^monitor=\|^count=' | tr '\n' ' ' | sed 's/ $//')"
mon_display=$(kv display "$mon")
if [ -n "$mon_display" ] && [ "$mon_display" != "$DISPLAY" ] &&
   ! DISPLAY=$mon_display xdpyinfo >/dev/null 2>&1; then
  pass "its display was another one, and it is gone"
else
  fail "its display was another one, and it is gone" "display '$mon_display', this one $DISPLAY"
fi
expect_eq "it had a prefix of its own" "$WINE_ENV_BUILD/wineprefix-monitors" "$(kv prefix "$mon")"
check "this session's display still answers" xdpyinfo
expect_eq "this session's Windows still sees one monitor" 1 "$(kv count "$(probe monitors)")"

# --- the test HOME whose sound device plays in real time and records to a file -----------------------------
expect_eq "without the test HOME there is no wave device" 0 "$(kv devices "$(probe wave)")"
capture="$WINE_ENV_TMP/capture.raw"
wine_audio_home "$WINE_ENV_TMP/audio home" "$capture" || fail "the test HOME's sound device starts"
home=$WINE_AUDIO_HOME
wave=$(HOME=$home probe wave)
expect_ge "with it there is a wave device" 1 "$(kv devices "$wave")"
tone=$(HOME=$home probe tone 400)
expect_eq "a tone plays to the end" 1 "$(kv "done" "$tone")"
# 400 ms of 22050 Hz 16-bit mono is 17640 bytes; the square wave's two levels
# are +8000 and -8000. The device plays in real time, so the recording
# follows the program's last write by as much as it buffers: it is read once
# it has stopped growing. Wine 10 may drop some 60 ms of a short sound.
deadline=$(($(date +%s%N) + 5000000000)) last=-1
while bytes=$(stat -c %s "$capture" 2>/dev/null || echo 0) &&
      { [ "$bytes" = 0 ] || [ "$bytes" != "$last" ]; } && [ "$(date +%s%N)" -lt "$deadline" ]; do
  last=$bytes
  sleep 0.3
done
expect_ge "the capture holds at least three quarters of the tone ($bytes of 17640 bytes)" 13230 "$bytes"
# Wine 8 hands the samples on unchanged; Wine 10 mixes in floating point
# and resamples, which rounds the edges: the tone is its two levels (most
# samples of each half wave within 1 % of it) and its 441 Hz, two sign
# changes a period (within 5 %).
levels=$(od -An -td2 -v "$capture" 2>/dev/null | tr -s ' ' '\n' | grep . | awk '
  { n++
    if ($1 > 0) { np++; if ($1 >= 7920 && $1 <= 8080) hp++ }
    if ($1 < 0) { nn++; if ($1 >= -8080 && $1 <= -7920) hn++ }
    if (n > 1 && ($1 > 0) != (last > 0)) changes++
    last = $1 }
  END { printf "%d %d %d %d %d %d\n", n, np, hp, nn, hn, changes }')
read -r samples positive high negative low changes <<<"$levels"
if [ "${samples:-0}" -gt 0 ] && [ $((high * 2)) -gt "$positive" ] &&
   [ $((low * 2)) -gt "$negative" ]; then
  pass "the capture holds the tone's two levels"
else
  fail "the capture holds the tone's two levels" \
    "of $positive positive samples $high near +8000, of $negative negative $low near -8000"
fi
# 441 Hz: 882 sign changes a second, for the samples captured.
want=$((samples * 882 / 22050))
if [ "${samples:-0}" -gt 0 ] && [ $((changes * 20)) -ge $((want * 19)) ] &&
   [ $((changes * 20)) -le $((want * 21)) ]; then
  pass "the capture holds the tone's 441 Hz ($changes sign changes in $samples samples)"
else
  fail "the capture holds the tone's 441 Hz" "$changes sign changes in $samples samples, want about $want"
fi

# --- the file check of the deliverables rejects a console program --------------
pe_out=$(bash "$(dirname "$0")/pe_check.sh" "$PROBE" 2>&1)
pe_code=$?
expect_eq "pe_check.sh fails for the console program window_probe.exe" 1 "$pe_code"
case "$pe_out" in
  *"FAIL - $(basename "$PROBE"): subsystem is Windows GUI (2)"*)
    pass "pe_check.sh names the subsystem as what is wrong" ;;
  *) fail "pe_check.sh names the subsystem as what is wrong" "$pe_out" ;;
esac
case "$pe_out" in
  *"ok   - $(basename "$PROBE"): imports Windows system DLLs only"*)
    pass "pe_check.sh accepts its system-DLL imports" ;;
  *) fail "pe_check.sh accepts its system-DLL imports" "$pe_out" ;;
esac

e2e_finish
