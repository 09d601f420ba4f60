# shellcheck shell=bash
# What a test or run command holds beside its programs (part of
# tools/wine-env.sh, which sources it): the build tree's lock, a HOME with a
# sound device of its own, a tmpfs.
#
#   build_lock               hold the build tree's lock (fd 8) until this shell ends,
#                            so that two test or run commands never build at once
#   wine_audio_home DIR CAPTURE  make DIR a HOME whose sound device plays in real
#                            time (a sound server's sink paced by the clock) and records what is
#                            heard into the raw file CAPTURE (16-bit mono, 22050 Hz,
#                            silence left out); sets WINE_AUDIO_HOME=DIR (call it
#                            directly, not inside $(...): the server is this shell's)
#   wine_env_mount_tmpfs DIR SIZE  mount a tmpfs of SIZE (mount's size=, as 1m) at DIR
#                            (made); it is unmounted at cleanup, by a watcher as soon as
#                            this shell is gone (also when it was killed), and by the
#                            next reap should both miss it

_wine_env_audio_pids=()
_wine_env_mounts=()

build_lock() {
  mkdir -p "$WINE_ENV_BUILD"
  exec 8>"$WINE_ENV_BUILD/.build.lock"
  if ! flock -n 8; then
    _wine_env_say "waiting for another test or run command on $WINE_ENV_BUILD"
    flock -w 1800 8 || { _wine_env_say "the build tree stayed locked"; return 1; }
  fi
}

wine_env_mount_tmpfs() {
  local dir=$1
  mkdir -p "$dir" && mount -t tmpfs -o "size=$2,mode=0755" tmpfs "$dir" || return 1
  _wine_env_mounts+=("$dir")
  wine_env_track_mount "$dir"
  # Outside this shell's process group, so that a SIGKILL of the test's
  # group spares it; it ends once this shell (this very process, by its
  # start time) is gone and the mount with it.
  _wine_env_proc_start $$
  setsid bash -c '
    while [ "$(sed "s/.*) //" "/proc/$1/stat" 2>/dev/null | cut -d" " -f20)" = "$2" ] &&
          mountpoint -q "$3"; do
      sleep 1
    done
    mountpoint -q "$3" && { umount "$3" 2>/dev/null || umount -l "$3"; }
  ' _ $$ "$_wine_env_start" "$dir" </dev/null >/dev/null 2>&1 8>&- 9>&- &
  return 0
}

# Unmounts DIR if something is mounted there; lazily when it is still busy
# (a program that ends later keeps only its open files).
_wine_env_unmount() {
  mountpoint -q "$1" 2>/dev/null || return 0
  umount "$1" 2>/dev/null || umount -l "$1" 2>/dev/null
  return 0
}

# The sound device of a test HOME: a PulseAudio server of its own whose sink
# plays in real time by the system clock, as a sound card does (Wine 10
# takes the play position of a track from the device, so a device that
# takes everything at once would end every track early), and writes what it
# plays into a pipe; a recorder keeps the sound from it and drops the
# silence the sink writes while nothing plays, so the capture grows only
# while something is heard and stops growing when it stops. (A null sink's
# monitor loses the first moments of every sound when the sink takes the
# new sound in.)
wine_audio_home() {
  local dir=$1 capture=$2 run sock deadline p
  _wine_env_tmp
  # One device at a time: the one this shell made before goes.
  for p in "${_wine_env_audio_pids[@]}"; do
    _wine_env_kill_pid "$p"
    _wine_env_untrack "$p"
  done
  _wine_env_audio_pids=()
  _wine_env_audio_seq=$((${_wine_env_audio_seq:-0} + 1))
  # The socket's path has no blank (client.conf reads a value to its end).
  run="$WINE_ENV_TMP/pulse-$_wine_env_audio_seq"
  sock="$run/native"
  mkdir -p "$run" "$dir/.config/pulse" || return 1
  mkfifo "$run/sink" || return 1
  : >"$capture"
  # 16-bit samples, written as they come; a zero sample is silence.
  # shellcheck disable=SC2016  # perl's own variables
  perl -e '
    my ($sink, $capture) = @ARGV;
    $SIG{TERM} = sub { exit 0 };
    open(my $in, "<", $sink) or die "$sink: $!";
    open(my $out, ">>", $capture) or die "$capture: $!";
    binmode $in;
    binmode $out;
    my $rest = "";
    while (sysread($in, my $block, 4096)) {
      $rest .= $block;
      my $n = length($rest) & ~1;
      my $sound = pack("s<*", grep { $_ } unpack("s<*", substr($rest, 0, $n)));
      $rest = substr($rest, $n);
      syswrite($out, $sound) if length $sound;
    }' "$run/sink" "$capture" </dev/null 2>"$run/recorder.log" 8>&- 9>&- &
  _wine_env_audio_pids+=("$!")
  _wine_env_track "$!"
  printf '%s\n' \
    "load-module module-pipe-sink sink_name=nocteva file=$run/sink format=s16le rate=22050 channels=1 use_system_clock_for_timing=yes" \
    "set-default-sink nocteva" \
    "load-module module-native-protocol-unix socket=$sock auth-anonymous=1" >"$run/server.pa"
  HOME=$run XDG_RUNTIME_DIR=$run pulseaudio -n -F "$run/server.pa" --daemonize=no \
    --exit-idle-time=-1 --use-pid-file=no --realtime=no --high-priority=no \
    --disable-shm=yes --log-target=stderr </dev/null >"$run/server.log" 2>&1 8>&- 9>&- &
  _wine_env_audio_pids+=("$!")
  _wine_env_track "$!"
  deadline=$(($(date +%s%N) + 10000000000))
  until PULSE_SERVER=unix:$sock timeout 5 pactl info </dev/null >/dev/null 2>&1 8>&- 9>&-; do
    if [ "$(date +%s%N)" -ge "$deadline" ]; then
      _wine_env_say "the sound server did not start: $(tail -n 3 "$run/server.log")"
      return 1
    fi
    sleep 0.1
  done
  printf 'default-server = unix:%s\nautospawn = no\n' "$sock" >"$dir/.config/pulse/client.conf"
  # shellcheck disable=SC2034  # read by the caller
  WINE_AUDIO_HOME=$dir
}
