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

windows_path() { printf 'Z:%s' "${1//\//\\}"; }
capture="$WINE_ENV_TMP/capture.raw"
wine_audio_home "$WINE_ENV_TMP/audio home" "$capture" || { echo "the test HOME's sound device did not start"; exit 1; }
home=$WINE_AUDIO_HOME
mkdir -p "$WINE_ENV_TMP/silent home"

sim_cd_install "$driver" || { echo "the simulated CD drive could not be registered"; exit 1; }
code=0
cd "$(dirname "$test_exe")" || exit 1
HOME=$home NOCTEVA_MUSIC_DIR=$(windows_path "$music") NOCTEVA_CAPTURE=$(windows_path "$capture") \
  wine_exec "$test_exe" --gtest_filter=-NoWaveDevice.* || code=1
HOME="$WINE_ENV_TMP/silent home" NOCTEVA_MUSIC_DIR=$(windows_path "$music") \
  wine_exec "$test_exe" --gtest_filter=NoWaveDevice.* || code=1
sim_cd_uninstall || { echo "Wine's CD driver could not be put back"; code=1; }
wine_env_cleanup
trap - EXIT
exit "$code"
