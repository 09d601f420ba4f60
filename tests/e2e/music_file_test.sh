#!/usr/bin/env bash
# Background music from a file in a screensaver run of the real Nocteva.scr:
# with Nocteva.ini set to kind 2 and a WAV, then an MP3 (the file in a
# folder whose path has spaces, beside a host folder whose path has spaces
# too), the music is heard while the renderer runs, an MP3 is reported
# playing for its whole length and heard to its end, then heard again from
# the start, and the music stops within about a second of the Escape that
# ends the run. A WAV whose path has 258 characters, and one in folders of
# Japanese letters whose path has over 300 bytes under code page 932, read
# whole from the settings file, are heard as well. The test HOME's sound device plays in real time, as a sound
# card does, and the MP3's loud close tells a track cut short from one
# played to its end. A kind-2 file of another kind and a file that does not open
# leave the run silent (a missing file
# is dropped when the settings are read). Wine's MCI trace shows every media command the host
# sends, with its answer length.
# Usage: music_file_test.sh NOCTEVA_SCR NOCTEVA_DLL WINDOW_PROBE_EXE
set -uo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/music_lib.sh"
HOST=$1
RENDERER=$2
PROBE=$3

# 0 once the host's MCI trace shows a restart of the MP3 from 0.
wait_for_restart() {
  local deadline
  deadline=$(($(date +%s%N) + $2 * 1000000000))
  until grep -q -F 'mciSendStringW (L"play MP3Play from 0"' "$1"; do
    [ "$(date +%s%N)" -lt "$deadline" ] || return 1
    sleep 0.1
  done
}

e2e_begin
_wine_env_tmp
music="$WINE_ENV_TMP/my music files"
mkdir -p "$music"
sox -q -n -r 22050 -c 1 -b 16 "$music/night rain.wav" synth 0.5 square 441 vol 0.3 || exit 1
# The MP3's length: longer than the two seconds after which a device that
# takes sound faster than real time ends it under Wine 10.
TUNE_MS=4000
tune_wav "$music/tune.wav" "$TUNE_MS" || exit 1
lame --quiet -b 64 "$music/tune.wav" "$music/night walk.mp3" || exit 1
cp "$music/night walk.mp3" "$music/upper case.Mp3"
cp "$music/night rain.wav" "$music/not music.mid"
echo "not a tune" >"$music/broken.mp3"
# A WAV whose whole path has 258 characters, more than the 255 bytes a
# value once could hold.
music_win=$(windows_path "$music")
long_wav="$(printf '%*s' $((258 - ${#music_win} - 5)) '' | tr ' ' n).wav"
cp "$music/night rain.wav" "$music/$long_wav"
# And one in two folders of Japanese letters, its path over 300 bytes in
# code page 932, under which the host of its row runs.
jp_part="$(printf '夜想曲%.0s' $(seq 23))夜"
jp_wav="$jp_part/$jp_part.wav"
mkdir -p "$music/$jp_part" && cp "$music/night rain.wav" "$music/$jp_wav"

# The MP3 commands: "<open>" stands for the open of the case's file.
opened="<open>|0;play MP3Play|0"
repeat="status MP3Play mode|30;stop MP3Play|0;play MP3Play from 0|0"
closed="stop MP3Play|0;close MP3Play|0"
# name | file | heard | every media command the host sends (none for a WAV)
cases=(
  "WAV|night rain.wav|1|"
  "a WAV whose path has 258 characters|$long_wav|1|"
  "a WAV in Japanese folders under code page 932|$jp_wav|1|"
  "MP3|night walk.mp3|1|$opened;$repeat;$closed"
  "MP3 named .Mp3|upper case.Mp3|1|$opened;$repeat;$closed"
  "a file of another kind|not music.mid|0|"
  "an MP3 that does not open|broken.mp3|0|<open>|0;$repeat;$closed"
  "an MP3 that is not there (dropped when the settings are read)|gone.mp3|0|"
)

n=0
for row in "${cases[@]}"; do
  IFS='|' read -r name file heard _ <<<"$row"
  sent=${row#*|*|*|}
  n=$((n + 1))
  if ! host_markers_absent; then
    fail "$name: no marker window is left from before"
    continue
  fi
  capture="$WINE_ENV_TMP/capture $n.raw"
  if ! wine_audio_home "$WINE_ENV_TMP/audio home $n" "$capture"; then
    fail "$name: the test HOME's sound device starts"
    continue
  fi
  home=$WINE_AUDIO_HOME
  dir=$(host_folder "$HOST" "$RENDERER")
  path=$(windows_path "$music/$file")
  if [ "$file" = "$jp_wav" ]; then
    music_ini "$dir" 2 3 "$(printf '%s' "$path" | iconv -f UTF-8 -t CP932)"
    expect_ge "$name: its path has more than 300 bytes there" 301 \
      "$(printf '%s' "$path" | iconv -f UTF-8 -t CP932 | wc -c)"
    HOME=$home LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8 WINEDEBUG=+timestamp,trace+mci \
      start_host "$dir" /s
  else
    music_ini "$dir" 2 3 "$path"
    HOME=$home WINEDEBUG=+timestamp,trace+mci start_host "$dir" /s
  fi
  if ! RENDERER_XID=$(x_wait_window "$RENDERER_TITLE" 20); then
    fail "$name: the renderer's window appears" "$(head -5 "$HOST_STDERR")"
    wine_stop "$HOST_PID"
    continue
  fi
  if [ "$heard" = 1 ]; then
    # A second of 16-bit sound is some 40000 non-zero bytes in any format.
    if wait_capture_sound "$capture" 40000 15; then
      pass "$name: the music is heard while the renderer runs"
    else
      fail "$name: the music is heard while the renderer runs" \
        "$(capture_sound "$capture") non-zero bytes captured"
    fi
    expect_eq "$name: the renderer is still there" 1 "$(kv found "$(renderer_info)")"
    case "$file" in
      *.mp3 | *.Mp3)
        # The next tick of the host's one-second timer after the tune's end
        # starts it again.
        if wait_for_restart "$HOST_STDERR" $((TUNE_MS / 1000 + 10)); then
          pass "$name: the ended MP3 is started again from 0"
          # Heard before it begins again: the tune to its close, once. A whole
          # pass is some 44100 non-zero bytes a second (16-bit, 22050 Hz).
          # A sound server whose client runs late drops what comes after its
          # time, as a sound card plays silence, so on a loaded machine part
          # of the pass is missing: at least half of it is asked for. A pass
          # cut short and begun again would be counted with the next one.
          if before=$(wait_first_pass "$capture" 10); then
            expect_ge "$name: it is heard to its end before it begins again ($before bytes)" \
              $((TUNE_MS / 2 * 441 / 10)) "$before"
            expect_le "$name: it is heard once, not cut short and begun again" \
              $((TUNE_MS * 441 / 10 * 11 / 10)) "$before"
          else
            fail "$name: it is heard to its end before it begins again" \
              "$(capture_sound "$capture") bytes heard, no close followed by the tune's start"
            before=$(capture_sound "$capture")
          fi
          read -r end_ms end_gap end_other end_answer end_next <<<"$(mp3_first_end "$HOST_STDERR")"
          expect_ge "$name: it is reported playing for its length ($TUNE_MS ms, less half a second): ${end_ms:-no end} ms" \
            $((TUNE_MS - 500)) "${end_ms:-0}"
          expect_eq "$name: while it plays, the host only asks how it plays" 0 "${end_other:-no end}"
          # The host asks once a second, so it finds the end within a second
          # of the last "playing". How long the tune takes to play out is the
          # sound system's: on a loaded machine it ends later than its length.
          expect_le "$name: its end is found within a second and a half of the last answer \"playing\": ${end_gap:-no end} ms" \
            1500 "${end_gap:-999999}"
          expect_eq "$name: the host answers the end by a stop and a start from 0" \
            "stopped stop MP3Play;play MP3Play from 0" "$end_answer $end_next"
          if wait_capture_sound "$capture" $((before + 40000)) 10; then
            pass "$name: it is heard again"
          else
            fail "$name: it is heard again" "$(capture_sound "$capture") after $before"
          fi
        else
          fail "$name: the ended MP3 is started again from 0"
        fi
        ;;
    esac
  else
    # The run goes on as long as a heard one takes to be heard, silently.
    sleep 3
    expect_eq "$name: nothing is heard" 0 "$(capture_sound "$capture")"
  fi
  if ! wine_alive "$HOST_PID"; then
    fail "$name: the host runs beside the renderer"
    continue
  fi
  if ! wait_foreground "$RENDERER_TITLE"; then
    fail "$name: the renderer's window is in the foreground"
    abandon_run
    continue
  fi
  x_hold_key "$RENDERER_XID" Escape || fail "$name: xdotool could focus the renderer"
  # Wine 10's MP3 player now and then never returns from a stop or a close
  # (its trace ends inside the command): that run's end is Wine's, so its
  # two checks are skipped there; anywhere else the host must end.
  hung=
  if wine_wait "$HOST_PID" 5; then
    pass "$name: the host ends after the Escape"
    expect_eq "$name: the host's exit code is 0" 0 "$WINE_EXIT_CODE"
  elif [ "$(wine_major)" -ge 10 ] && hung=$(mci_command_in_progress "$HOST_STDERR") &&
       [ -n "$hung" ]; then
    skip "$name: the host ends after the Escape" "its MP3 player hung inside \"$hung\""
    wine_stop "$HOST_PID"
  else
    fail "$name: the host ends after the Escape" "still running 5 s after it"
    wine_stop "$HOST_PID"
  fi
  if wait_capture_settles "$capture" 2; then
    stopped=$(capture_sound "$capture")
    sleep 1
    expect_eq "$name: no music after the run" "$stopped" "$(capture_sound "$capture")"
  else
    fail "$name: the music stops within about a second of the end"
  fi
  check "$name: no renderer process is left" wait_no_renderer
  trace=$(mci_trace_commands "$HOST_STDERR")
  want=${sent//<open>/open \"$path\" type MPEGVideo Alias MP3Play}
  if [ -n "$hung" ]; then
    skip "$name: the media commands the host sends" "the trace ends inside \"$hung\""
  else
    expect_eq "$name: the media commands the host sends, with their answer lengths" \
      "$(tr ';' '\n' <<<"$want" | grep . | distinct)" "$(printf '%s\n' "$trace" | grep . | distinct)"
  fi
  if [ -n "${NOCTEVA_MUSIC_REPORT:-}" ]; then
    { echo "== $name: Wine's MCI trace (command|answer length)"
      printf '%s\n' "$trace" | LC_ALL=C sort | uniq -c; } >>"$NOCTEVA_MUSIC_REPORT"
  fi
done
e2e_finish
