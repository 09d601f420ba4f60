#!/usr/bin/env bash
# Runs music_winmm_test.exe under Wine twice: with a HOME whose sound device
# (a sound server's sink, played in real time) records what Wine plays,
# and with a plain HOME (no wave device). Makes the test sounds with sox and lame in a folder whose
# path has spaces, and registers the simulated CD drive for the run.
#   music_winmm_test.sh TEST_EXE SIMULATED_CD_DLL
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../../../tools/wine-env.sh
source "$here/../../../tools/wine-env.sh"
# shellcheck source=simulated_cd_prefix.sh
source "$here/simulated_cd_prefix.sh"
# shellcheck source=../../e2e/music_lib.sh
source "$here/../../e2e/music_lib.sh"

test_exe=$1
driver=$2
wine_session_start || exit 1
_wine_env_tmp

music="$WINE_ENV_TMP/music files"
mkdir -p "$music"
# A 441 Hz square wave of 0.4 s (22050 Hz, 16 bit, mono) and a sine of 1 s.
sox -q -n -r 22050 -c 1 -b 16 "$music/short beep.wav" synth 0.4 square 441 vol 0.3 || exit 1
sox -q -n -r 22050 -c 1 -b 16 "$music/tune.wav" synth 1.0 sine 660 vol 0.3 || exit 1
lame --quiet -b 64 "$music/tune.wav" "$music/short tune.mp3" || exit 1

capture="$WINE_ENV_TMP/capture.raw"
wine_audio_home "$WINE_ENV_TMP/audio home" "$capture" || { echo "the test HOME's sound device did not start"; exit 1; }
home=$WINE_AUDIO_HOME
mkdir -p "$WINE_ENV_TMP/silent home"

sim_cd_install "$driver" || { echo "the simulated CD drive could not be registered"; exit 1; }
code=0
cd "$(dirname "$test_exe")" || exit 1
export NOCTEVA_MUSIC_DIR NOCTEVA_CAPTURE
NOCTEVA_MUSIC_DIR=$(windows_path "$music")
NOCTEVA_CAPTURE=$(windows_path "$capture")
HOME=$home wine_exec "$test_exe" --gtest_filter=-NoWaveDevice.*:Mp3Playback.* || code=1

# The MP3 cases with Wine's trace of the media commands, and a bound: Wine
# 10's MP3 player (mciqtz32 over GStreamer) now and then never returns from a
# stop or a close, its trace ending inside the command. Such a run is Wine's
# fault and is skipped there by name; anywhere else a run that does not end
# fails.
HOME=$home WINEDEBUG=trace+mci wine_start "$PWD" "$test_exe" --gtest_filter=Mp3Playback.*
mp3_pid=$WINE_PID
mp3_seconds=120
if wine_wait "$mp3_pid" "$mp3_seconds"; then
  cat "$WINE_STDOUT"
  [ "$WINE_EXIT_CODE" = 0 ] || { grep -v ':trace:mci:' "$WINE_STDERR" >&2; code=1; }
else
  wine_stop "$mp3_pid"
  cat "$WINE_STDOUT"
  hung=$(mci_command_in_progress "$WINE_STDERR")
  if [ "$(wine_major)" -ge 10 ] && [ -n "$hung" ]; then
    echo "skip - the MP3 cases (skipped under Wine $(wine_major): its MP3 player hung inside \"$hung\")"
  else
    echo "FAIL - the MP3 cases did not end within $mp3_seconds s${hung:+ (inside \"$hung\")}"
    code=1
  fi
fi
HOME="$WINE_ENV_TMP/silent home" wine_exec "$test_exe" --gtest_filter=NoWaveDevice.* || code=1
sim_cd_uninstall || { echo "Wine's CD driver could not be put back"; code=1; }
wine_env_cleanup
trap - EXIT
exit "$code"
