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
# The bind mounts live in a private mount namespace and go with it, however
# it ends (tools/chroot-env.sh, which this script shares with
# tools/debian12-chroot.sh).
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

chroot_name=wine10-chroot
chroot_script="$root/tools/wine10-chroot.sh"
# What the harness inside reads from the host's environment.
chroot_pass=(CI TMPDIR NOCTEVA_WINEDEBUG NOCTEVA_MUSIC_REPORT)
# shellcheck source=chroot-env.sh
source "$root/tools/chroot-env.sh"

make_chroot() {
  local stamp="$chroot_dir/.nocteva-chroot" log
  if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$stamp_version" ]; then
    return 0
  fi
  mkdir -p "$build/logs"
  log="$build/logs/wine10-chroot.log"
  : >"$log"
  chroot_debootstrap "$chroot_dir" "$suite" "$log" || return 1
  chroot_say "installing the chroot's packages (once)"
  # shellcheck disable=SC2016  # expanded inside the chroot
  if ! chroot_in_namespace "$chroot_dir" /bin/sh -c '
      set -e
      dpkg --print-foreign-architectures | grep -qx i386 || dpkg --add-architecture i386
      apt-get update -qq
      apt-get install -y -qq --no-install-recommends "$@" >/dev/null
      apt-get clean
      locale -a 2>/dev/null | grep -qix "ja_JP\.utf-\?8" || localedef -i ja_JP -f UTF-8 ja_JP.UTF-8
    ' _ "${packages[@]}" >>"$log" 2>&1; then
    chroot_say "installing the chroot's packages failed: $(tail -n 5 "$log")"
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
      chroot_say "no chroot in $chroot_dir: run 'wine10-chroot.sh make' first"
      exit 1
    fi
    chroot_in_namespace "$chroot_dir" "$@"
    ;;
  --inside)
    shift
    chroot_inside "$@"
    ;;
  *)
    echo "usage: wine10-chroot.sh make | run CMD [ARG...]" >&2
    exit 2
    ;;
esac
