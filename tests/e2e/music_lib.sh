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
#   wait_first_pass FILE SECONDS  0 once FILE shows a tune heard to its
#                              end and then begun again, and prints the bytes
#                              of sound up to that end: the tune (see
#                              tune_wav) is quiet but for its loud close, so
#                              the close followed by quiet sound is the end
#                              of one pass and the start of the next
#   tune_wav FILE MS           write FILE, a 16-bit 22050 Hz mono sine of MS
#                              milliseconds whose last 500 are loud
#   mci_trace_commands FILE    the media command strings Wine's MCI received,
#                              from the WINEDEBUG=trace+mci output in FILE,
#                              one "command|answer length" a line; Wine's own
#                              nested "open <device> wait" are left out
#   distinct                   stdin's lines, sorted and unique, joined by ";"
#   mci_command_in_progress FILE  the media command string the program is
#                              inside when the trace+mci output in FILE ends
#                              before its answer; empty when it ends answered
#   mci_trace_answers FILE     from the WINEDEBUG=+timestamp,trace+mci output
#                              in FILE, each media command string with the
#                              time it was sent (Wine's tick count in
#                              milliseconds) and its answer text, one
#                              "ms|command|answer" a line
#   mp3_first_end FILE         "MS GAP OTHER STATUS NEXT": the milliseconds
#                              from the first "play MP3Play" to the first
#                              status query of MP3Play not answered
#                              "playing", the milliseconds from the status
#                              query before it (or from the play when there
#                              is none) to it, how many commands other than
#                              that status query were sent between the two,
#                              that answer, and the two commands after it
#                              joined by ";" (empty when there is no such
#                              query)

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

tune_wav() {
  local dir
  dir=$(dirname "$1")
  sox -q -n -r 22050 -c 1 -b 16 "$dir/tune body.wav" synth "$(printf %d.%03d $((($2 - 500) / 1000)) $((($2 - 500) % 1000)))" sine 660 vol 0.3 &&
    sox -q -n -r 22050 -c 1 -b 16 "$dir/tune close.wav" synth 0.5 sine 660 vol 0.9 &&
    sox -q "$dir/tune body.wav" "$dir/tune close.wav" "$1" &&
    rm -f "$dir/tune body.wav" "$dir/tune close.wav"
}

# The capture holds the non-zero samples only, in the order they were heard,
# so how long the sound system took to pass them on does not matter. In
# blocks of 256 samples the quiet body peaks near 9800 and the close near
# 29500; 20 quiet blocks in a row after the close are the next pass, not
# the decoder's last few samples of the close.
wait_first_pass() {
  local file=$1 deadline bytes
  deadline=$(($(date +%s%N) + $2 * 1000000000))
  # shellcheck disable=SC2016  # perl's own variables
  until bytes=$(perl -e '
      open(my $in, "<", $ARGV[0]) or exit 1;
      binmode $in;
      local $/;
      my $data = <$in> // "";
      my @s = unpack("s<*", substr($data, 0, length($data) & ~1));
      my ($end, $quiet) = (0, 0);
      for (my $i = 0; $i + 256 <= @s; $i += 256) {
        my $peak = 0;
        for my $v (@s[$i .. $i + 255]) { $peak = abs $v if abs $v > $peak }
        if ($peak > 19000) { ($end, $quiet) = ($i + 256, 0) }
        elsif ($end && $peak > 6000 && $peak < 14000) {
          if (++$quiet == 20) { print 2 * $end; exit 0 }
        } else { $quiet = 0 }
      }
      exit 1' "$file"); do
    [ "$(date +%s%N)" -lt "$deadline" ] || return 1
    sleep 0.2
  done
  echo "$bytes"
}

mci_trace_commands() {
  sed -n 's/.*trace:mci:mciSendStringW (L"\(.*\)", [0-9A-Fa-f]*, \([0-9]*\), [0-9A-Fa-f]*)$/\1|\2/p' "$1" |
    sed 's/\\"/"/g; s/\\\\/\\/g' | grep -v -E '^open [^|]* wait\|'
}

distinct() { LC_ALL=C sort -u | paste -sd';'; }

mci_command_in_progress() {
  grep 'trace:mci:' "$1" | awk '
    /mciSendStringW \(L"/ { command = $0; open = 1 }
    /mciSendStringW => / { open = 0 }
    END { if (open) print command }' |
    sed -n 's/.*mciSendStringW (L"\(.*\)", [0-9A-Fa-f]*, [0-9]*, [0-9A-Fa-f]*)$/\1/p'
}

# Trace lines look like
#   3328.054:0024:trace:mci:mciSendStringW (L"status MP3Play mode", 013602E8, 30, 00000000)
#   3328.055:0024:trace:mci:mciSendStringW => 2/ 0 (L"playing")
# (Wine 10 writes a "=> 1/" line before the last one); Wine's own nested
# commands come and are answered between a command and its answer.
mci_trace_answers() {
  sed 's/\\"/"/g; s/\\\\/\\/g' "$1" | awk '
    /trace:mci:mciSendStringW \(L"/ {
      split($0, t, ":"); ms = int(t[1] * 1000 + 0.5)
      line = $0; sub(/^.*mciSendStringW \(L"/, "", line); sub(/", [0-9A-Fa-f]*, [0-9]*, [0-9A-Fa-f]*\)\r?$/, "", line)
      n++; when[n] = ms; command[n] = line; next
    }
    /trace:mci:mciSendStringW => 2\// && n > 0 {
      answer = $0
      if (answer ~ /\(L"/) { sub(/^.*\(L"/, "", answer); sub(/"\)\r?$/, "", answer) } else answer = ""
      print when[n] "|" command[n] "|" answer; n--
    }'
}

mp3_first_end() {
  mci_trace_answers "$1" | awk -F'|' '
    $2 ~ /^play MP3Play/ && start == "" { start = $1; last = $1; next }
    start == "" { next }
    found { next_commands = next_commands (count++ ? ";" : "") $2; if (count == 2) exit; next }
    $2 == "status MP3Play mode" && $3 != "playing" { found = 1; ms = $1 - start; gap = $1 - last; answer = $3; next }
    $2 == "status MP3Play mode" { last = $1; next }
    { other++ }
    END { if (found) print ms, gap, other + 0, (answer == "" ? "(none)" : answer), next_commands }'
}
