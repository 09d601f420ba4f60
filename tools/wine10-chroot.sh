#!/usr/bin/env bash
# The second Windows tier's system: a Debian 13 chroot with its Wine 10, kept
# in the build tree (build/wine10-chroot), in which the Windows test programs
# and end-to-end scripts that were built on the host run unchanged.
#
#   wine10-chroot.sh make          make the chroot, or bring it up to date
#                                  (debootstrap from the mirror of the host's
#                                  own apt sources, then the packages below
#                                  by name); does nothing when its stamp says
#                                  it is current
#   wine10-chroot.sh run CMD ARG...  run CMD inside it, with /proc, /sys,
#                                  /dev, /dev/pts, /tmp, the source tree and
#                                  the build tree bind-mounted at their own
#                                  paths; exits with CMD's exit code
#
# The bind mounts are made in a private mount namespace (unshare): the host
# never sees them, and they go with the namespace's last process whatever
# ends it, SIGKILL included. A trap unmounts them first on an ordinary exit
# or TERM/INT, once the command in the chroot has ended; that command gets
# TERM when the script ends, however it ends. So a chroot folder that is removed while nothing runs in it
# holds no mount, and `rm -rf build` never reaches through to /dev or the
# source tree.
#
# Environment: NOCTEVA_BUILD_ROOT (the build tree, default build/ in the
# source tree); NOCTEVA_DEBIAN_MIRROR (a Debian mirror URL, default the one
# of the host's apt sources).
set -uo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${NOCTEVA_BUILD_ROOT:-$root/build}
chroot_dir="$build/wine10-chroot"
suite=trixie

# What the Windows tier needs inside, as tools/install-deps.sh names it on
# the host: Wine with its 32-bit half (and its 64-bit one, for the install on
# 64-bit Windows), 32-bit Mesa and GStreamer, the X
# servers and X tools of the harness (Xvfb; Xorg with the dummy driver for
# the two-monitor and full-screen displays, with 32-bit XRandR), the sound
# server of the music tests, the sound tools, the Japanese font and locale,
# ctest to run the tests the host's CMake registered, the cross objdump of
# the deliverables' file check and Python for their manifest check. The
# chroot takes no recommended packages, so the X libraries that Wine
# recommends are named: without 32-bit XInput2 (libxi6:i386) Wine 10 cannot
# clip the cursor to a full-screen window, and a program whose full-screen
# window is in front spins in its message loop as Wine asks for the clip
# again and again.
packages=(
  wine wine32:i386 wine64
  libgl1:i386 libgl1-mesa-dri:i386 libglx-mesa0:i386
  gstreamer1.0-plugins-base:i386 gstreamer1.0-plugins-good:i386
  xvfb xdotool x11-utils x11-xserver-utils imagemagick x11-apps
  xserver-xorg-core xserver-xorg-video-dummy libxrandr2:i386 libxinerama1:i386
  libxi6:i386 libxcursor1:i386 libxfixes3:i386 libxrender1:i386 libxcomposite1:i386
  libxxf86vm1:i386
  pulseaudio pulseaudio-utils libpulse0:i386
  sox lame fonts-ipafont-gothic locales
  cmake procps psmisc binutils-mingw-w64-i686 python3
)
# Bumped when the steps below change, so that an older chroot is redone.
stamp_version="nocteva-wine10-chroot 1 $suite ${packages[*]}"

say() { echo "wine10-chroot: $*" >&2; }

sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)

# The Debian mirror the host's apt takes its packages from: the first
# source of origin Debian whose release is not a security or updates one.
host_mirror() {
  if [ -n "${NOCTEVA_DEBIAN_MIRROR:-}" ]; then
    echo "$NOCTEVA_DEBIAN_MIRROR"
    return
  fi
  apt-cache policy 2>/dev/null | awk '
    /^ *[0-9]+ (https?|file):/ { url = $2; suite = $3; next }
    /release .*o=Debian,/ && url != "" && suite !~ /-(security|updates|backports)/ &&
      url !~ /security/ { print url; exit }
    { url = "" }'
}

# mounts_make DIR: the bind mounts of a run inside DIR (in this namespace).
mounts_make() {
  local dir=$1 path
  mount -t proc proc "$dir/proc" &&
    mount --rbind /sys "$dir/sys" &&
    mount --rbind /dev "$dir/dev" || return 1
  # /tmp holds the X servers' sockets and lock files, the harness's
  # temporary folders and Wine's server folders: one /tmp for both Wines
  # keeps display numbers and folders apart.
  mount --bind /tmp "$dir/tmp" || return 1
  for path in "$root" "$build"; do
    mkdir -p "$dir$path" && mount --bind "$path" "$dir$path" || return 1
  done
  # The host's name servers for apt.
  cp -L /etc/resolv.conf "$dir/etc/resolv.conf" 2>/dev/null
  return 0
}

# mounts_undo DIR: every mount below DIR, deepest first.
mounts_undo() {
  local dir=$1 m
  for m in $(awk -v d="$dir" '$2 == d || index($2, d "/") == 1 { print $2 }' /proc/self/mounts | sort -r); do
    umount -l "$m" 2>/dev/null
  done
}

# inside CMD ARG...: run CMD in the chroot, in this private mount namespace
# (this script's step in it, see in_namespace). CMD gets TERM when this
# shell ends, however it ends (its parent-death signal), and TERM or INT
# here is passed on to it and waited for before the mounts go.
inside() {
  local pid='' code=0
  trap 'mounts_undo "$chroot_dir"' EXIT
  trap '[ -n "$pid" ] && kill -TERM "$pid" 2>/dev/null && wait "$pid"
        mounts_undo "$chroot_dir"; trap - EXIT; exit 143' TERM INT
  mount --make-rprivate / || exit 1
  mounts_make "$chroot_dir" || { say "the bind mounts could not be made"; exit 1; }
  # In the background, so that a signal reaches the trap at once.
  env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    HOME="${HOME:-/root}" TERM="${TERM:-dumb}" LANG=C.UTF-8 \
    ${CI:+CI=$CI} ${TMPDIR:+TMPDIR=$TMPDIR} NOCTEVA_BUILD_ROOT="$build" \
    ${NOCTEVA_WINEDEBUG:+NOCTEVA_WINEDEBUG=$NOCTEVA_WINEDEBUG} \
    ${NOCTEVA_MUSIC_REPORT:+NOCTEVA_MUSIC_REPORT=$NOCTEVA_MUSIC_REPORT} \
    DEBIAN_FRONTEND=noninteractive \
    chroot "$chroot_dir" setpriv --pdeathsig TERM -- \
    /bin/sh -c 'cd "$1" && shift && exec "$@"' _ "$PWD" "$@" &
  pid=$!
  wait "$pid" || code=$?
  exit "$code"
}

# in_namespace CMD ARG...: this script's "inside" step, as root, in a new
# mount namespace; that step gets TERM when unshare ends, however it ends.
in_namespace() {
  "${sudo_cmd[@]}" unshare --mount --propagation private --fork --kill-child=TERM \
    bash "$root/tools/wine10-chroot.sh" --inside "$@"
}

make_chroot() {
  local stamp="$chroot_dir/.nocteva-chroot" mirror log
  if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$stamp_version" ]; then
    return 0
  fi
  mkdir -p "$build/logs"
  log="$build/logs/wine10-chroot.log"
  : >"$log"
  if [ ! -x "$chroot_dir/usr/bin/apt-get" ] || [ ! -f "$chroot_dir/.nocteva-debootstrap" ]; then
    mirror=$(host_mirror)
    if [ -z "$mirror" ]; then
      say "no Debian mirror in the host's apt sources (set NOCTEVA_DEBIAN_MIRROR)"
      return 1
    fi
    say "making a Debian 13 ($suite) chroot in $chroot_dir from $mirror (once; a few minutes)"
    # A half-made one from a run that was stopped is made again.
    "${sudo_cmd[@]}" rm -rf --one-file-system "$chroot_dir"
    if ! "${sudo_cmd[@]}" debootstrap --arch=amd64 --variant=minbase "$suite" \
        "$chroot_dir" "$mirror" >>"$log" 2>&1; then
      say "debootstrap failed: $(tail -n 5 "$log")"
      return 1
    fi
    touch "$chroot_dir/.nocteva-debootstrap"
  fi
  say "installing the chroot's packages (once)"
  # shellcheck disable=SC2016  # expanded inside the chroot
  if ! in_namespace /bin/sh -c '
      set -e
      dpkg --print-foreign-architectures | grep -qx i386 || dpkg --add-architecture i386
      apt-get update -qq
      apt-get install -y -qq --no-install-recommends "$@" >/dev/null
      apt-get clean
      locale -a 2>/dev/null | grep -qix "ja_JP\.utf-\?8" || localedef -i ja_JP -f UTF-8 ja_JP.UTF-8
    ' _ "${packages[@]}" >>"$log" 2>&1; then
    say "installing the chroot's packages failed: $(tail -n 5 "$log")"
    return 1
  fi
  echo "$stamp_version" >"$stamp"
}

case ${1:-} in
  make)
    make_chroot
    ;;
  run)
    shift
    [ "$#" -gt 0 ] || { echo "usage: wine10-chroot.sh run CMD [ARG...]" >&2; exit 2; }
    if [ ! -f "$chroot_dir/.nocteva-chroot" ]; then
      say "no chroot in $chroot_dir: run 'wine10-chroot.sh make' first"
      exit 1
    fi
    in_namespace "$@"
    ;;
  --inside)
    shift
    inside "$@"
    ;;
  *)
    echo "usage: wine10-chroot.sh make | run CMD [ARG...]" >&2
    exit 2
    ;;
esac
