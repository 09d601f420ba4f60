# shellcheck shell=bash
# Shared by the music end-to-end scripts: the settings file of a music run,
# sounds made at test time, and what the ALSA capture holds.
#
#   music_ini DIR KIND REPEAT FILE  write DIR/Nocteva.ini as the profile
#                              functions write it: section [Section], the
#                              keys "BGM区分", "BGMﾘﾋﾟｰﾄ", "BGMﾌｧｲﾙ" in code
#                              page 932, CRLF lines
#   windows_path PATH          the Z: path Wine gives a Unix path
#   capture_sound FILE         non-zero bytes in the raw capture FILE (silence
#                              is written as zero bytes in any sample format)
#   wait_capture_sound FILE MIN SECONDS  0 once FILE holds at least MIN
#                              non-zero bytes
#   wait_capture_settles FILE SECONDS    0 once the sound in FILE stops
#                              growing (two readings 500 ms apart are equal)
#   mci_trace_commands FILE    the media command strings Wine's MCI received,
#                              from the WINEDEBUG=trace+mci output in FILE,
#                              one "command|answer length" a line; Wine's own
#                              nested "open <device> wait" are left out
#   distinct                   stdin's lines, sorted and unique, joined by ";"

music_ini() {
  local dir=$1 kind=$2 repeat=$3 file=$4
  printf '[Section]\r\nBGM\x8B\xE6\x95\xAA=%s\r\nBGM\xD8\xCB\xDF\xB0\xC4=%s\r\nBGM\xCC\xA7\xB2\xD9=%s\r\n' \
    "$kind" "$repeat" "$file" >"$dir/Nocteva.ini"
}

windows_path() { printf 'Z:%s' "${1//\//\\}"; }

capture_sound() {
  if [ -f "$1" ]; then tr -d '\000' <"$1" | wc -c; else echo 0; fi
}

wait_capture_sound() {
  local file=$1 min=$2 deadline
  deadline=$(($(date +%s%N) + $3 * 1000000000))
  while [ "$(capture_sound "$file")" -lt "$min" ]; do
    [ "$(date +%s%N)" -lt "$deadline" ] || return 1
    sleep 0.1
  done
}

wait_capture_settles() {
  local file=$1 deadline last=-1 now
  deadline=$(($(date +%s%N) + $2 * 1000000000))
  while :; do
    now=$(capture_sound "$file")
    [ "$now" = "$last" ] && return 0
    [ "$(date +%s%N)" -lt "$deadline" ] || return 1
    last=$now
    sleep 0.5
  done
}

mci_trace_commands() {
  sed -n 's/.*trace:mci:mciSendStringW (L"\(.*\)", [0-9A-Fa-f]*, \([0-9]*\), [0-9A-Fa-f]*)$/\1|\2/p' "$1" |
    sed 's/\\"/"/g; s/\\\\/\\/g' | grep -v -E '^open [^|]* wait\|'
}

distinct() { LC_ALL=C sort -u | paste -sd';'; }
