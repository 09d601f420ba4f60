#!/usr/bin/env bash
# Audio-CD music in a screensaver run of the real Nocteva.scr, against the
# tests' simulated CD drive (an MCI driver DLL registered as "cdaudio" in the
# prefix), so that the host's commands pass through Wine's own MCI command
# parser. The drive logs every message with its state; Wine's MCI trace shows
# the command strings as the host sent them.
#   repeat 0: the disc plays and starts again after its end
#   repeat 2: track 2 plays nearly all the time
#   repeat 9: beyond the disc: silence while polling goes on
#   no disc, no drive: polling ends at the first poll, silently
# In every case the device is opened and set to tmsf first and, while polling
# ran to the end, stopped and closed last; the run ends cleanly on Escape.
# Usage: music_cd_test.sh NOCTEVA_SCR NOCTEVA_DLL WINDOW_PROBE_EXE SIMULATED_CD_DLL
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
source "$here/music_lib.sh"
source "$here/../win32/music/simulated_cd_prefix.sh"
HOST=$1
RENDERER=$2
PROBE=$3
DRIVER=$4
RUN_SECONDS=8

# The commands of a log ("<ms> <mode> <track> | <command>"), one a line.
log_commands() { [ -f "$1" ] || return 0; sed -n 's/^[0-9]* [a-z-]* [0-9]* | //p' "$1"; }
# Lines of the log whose command starts with $2 (a fixed string).
log_count() { log_commands "$1" | grep -c -F -e "$2" || true; }
# Polls (current-track queries) that found the drive in state $2 ("playing 2").
polls_in_state() { grep -c -E "^[0-9]+ $2 \\| status current track" "$1" || true; }
e2e_begin
_wine_env_tmp
if ! sim_cd_install "$DRIVER"; then
  fail "the simulated CD drive is registered as cdaudio"
  e2e_finish
fi

first="open cdaudio|0;set cdaudio time format tmsf|0"
queries="status cdaudio current track|512;status cdaudio mode|255;status cdaudio number of tracks|512"
last="stop cdaudio|0;close cdaudio|0"
# name | tracks (ms) | repeat | expectation | every command the host sends
cases=(
  "disc|1500,1000,1500|0|disc|$first;$queries;play cdaudio|512;$last"
  "track 2|1500,2000,1500|2|track|$first;$queries;status cdaudio position track 2|512;play cdaudio from 02:00:00:00|512;$last"
  "track 9 of 3|1500,2000,1500|9|silent|$first;$queries;status cdaudio position track 9|512;play cdaudio from Error:282|512;$last"
  "no disc|none|0|nodisc|$first;status cdaudio current track|512"
  "no drive|-|0|nodrive|$first;status cdaudio current track|512"
)

n=0
for row in "${cases[@]}"; do
  IFS="|" read -r name tracks repeat expect _ <<<"$row"
  sent=${row#*|*|*|*|}
  n=$((n + 1))
  if ! host_markers_absent; then
    fail "$name: no marker window is left from before"
    continue
  fi
  log="$WINE_ENV_TMP/cd $n.log"
  dir=$(host_folder "$HOST" "$RENDERER")
  music_ini "$dir" 1 "$repeat" ""
  if [ "$tracks" = - ]; then
    WINEDEBUG=trace+mci NOCTEVA_SIM_CD_LOG=$(windows_path "$log") start_host "$dir" /s
  else
    WINEDEBUG=trace+mci NOCTEVA_SIM_CD_TRACKS=$tracks NOCTEVA_SIM_CD_LOG=$(windows_path "$log") \
      start_host "$dir" /s
  fi
  if ! RENDERER_XID=$(x_wait_window "$RENDERER_TITLE" 20); then
    fail "$name: the renderer's window appears" "$(grep -v trace: "$HOST_STDERR" | head -5)"
    wine_stop "$HOST_PID"
    continue
  fi
  sleep "$RUN_SECONDS"
  if ! wine_alive "$HOST_PID" || ! wait_foreground "$RENDERER_TITLE"; then
    fail "$name: the run goes on with the renderer in the foreground"
    abandon_run
    continue
  fi
  x_hold_key "$RENDERER_XID" Escape || fail "$name: xdotool could focus the renderer"
  expect_host_ends_after_escape "$name"

  trace=$(mci_trace_commands "$HOST_STDERR")
  expect_eq "$name: the commands the host sends, with their answer lengths" \
    "$(tr ';' '\n' <<<"$sent" | distinct)" "$(printf '%s\n' "$trace" | distinct)"
  if [ -n "${NOCTEVA_MUSIC_REPORT:-}" ]; then
    { echo "== $name: Wine's MCI trace (command|answer length)"; printf '%s\n' "$trace" | LC_ALL=C sort | uniq -c
      echo "== $name: the simulated drive's log"; log_commands "$log" 2>/dev/null | LC_ALL=C sort | uniq -c
    } >>"$NOCTEVA_MUSIC_REPORT"
  fi
  commands=$(log_commands "$log" 2>/dev/null)
  polls=$(log_count "$log" "status current track")
  # Polls come every 200 ms: most of the run's seconds are polled.
  min_polls=$((RUN_SECONDS * 5 * 3 / 4))
  if [ "$expect" = nodrive ]; then
    expect_eq "$name: the drive saw no open" "" "$commands"
    expect_eq "$name: the host sent the open, the time format and one poll's query, once each" \
      3 "$(printf '%s\n' "$trace" | grep -c .)"
    continue
  fi
  expect_eq "$name: the device is opened first" "open" "$(printf '%s\n' "$commands" | sed -n 1p)"
  expect_eq "$name: then set to tmsf" "set time format tmsf" "$(printf '%s\n' "$commands" | sed -n 2p)"
  case "$expect" in
    nodisc)
      expect_eq "$name: one poll, and no stop or close after it ended polling" \
        "open|set time format tmsf|status current track -> not ready" \
        "$(printf '%s\n' "$commands" | paste -sd'|')"
      continue
      ;;
  esac
  expect_eq "$name: stopped second last" "stop" "$(printf '%s\n' "$commands" | tail -n2 | head -n1)"
  expect_eq "$name: closed last" "close" "$(printf '%s\n' "$commands" | tail -n1)"
  expect_ge "$name: polling went on to the end ($polls polls)" "$min_polls" "$polls"
  case "$expect" in
    disc)
      # 4 s of disc in the 8 s run: it played to its end and again.
      expect_ge "$name: the disc was started again after its end" 2 "$(log_count "$log" "play")"
      expect_eq "$name: only plain plays" 0 "$(log_count "$log" "play from")"
      playing=$(grep -c -E '^[0-9]+ playing [0-9]+ \| status current track' "$log")
      expect_ge "$name: the disc plays nearly all the time ($playing of $polls polls)" \
        $((polls * 3 / 4)) "$playing"
      ;;
    track)
      on=$(polls_in_state "$log" "playing 2")
      expect_ge "$name: track 2 plays nearly all the time ($on of $polls polls)" \
        $((polls * 3 / 4)) "$on"
      expect_ge "$name: track 2 was started again after its ends" 3 \
        "$(log_count "$log" "play from 02:00:00:00")"
      ;;
    silent)
      expect_eq "$name: nothing ever played" 0 "$(grep -c -E '^[0-9]+ playing ' "$log")"
      expect_eq "$name: no play reached the drive" 0 "$(log_count "$log" "play")"
      rejected=$(printf '%s\n' "$trace" | grep -c -x -F "play cdaudio from Error:282|512")
      expect_ge "$name: each poll sent the play built from the error marker" \
        "$min_polls" "$rejected"
      ;;
  esac
done
if sim_cd_uninstall; then
  pass "Wine's CD driver is registered again"
else
  fail "Wine's CD driver is registered again"
fi
e2e_finish
