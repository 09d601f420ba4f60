#!/usr/bin/env bash
# Installs the Debian packages that building and testing Nocteva need, and only
# those that are missing: the i686 mingw cross compiler, Wine with its 32-bit
# half, 32-bit Mesa for OpenGL under Wine, GStreamer for MP3 playback, Xvfb and
# the X tools the end-to-end tests drive (with Xorg's dummy driver, xrandr,
# 32-bit XRandR and Xinerama, which Wine recommends, and xlogo for their
# two-monitor and full-screen displays),
# the sound server whose clock-paced sink plays the music tests' sound in
# real time, debootstrap for the chroots of the Wine 10 tier and of the
# Debian package's test (tools/wine10-chroot.sh, tools/debian12-chroot.sh),
# the native build and GL packages (with Xft, FreeType and the DejaVu fonts
# for the Linux hack's frame rate), and for the release, NSIS and
# osslsigncode (with openssl, which the signing test makes its certificates
# with), and Debian's tools that build and check the hack's Debian package
# (dpkg-dev: its hardening flags, Depends and control file; lintian;
# desktop-file-validate; man, which renders its manual page).
# It also generates the Japanese locale ja_JP.UTF-8 that Wine needs for code
# page 932. Safe to run again: with everything present it changes nothing.
set -euo pipefail

packages=(
  cmake make g++ git
  googletest libgtest-dev libgmock-dev
  libegl-dev libgl1-mesa-dev libglu1-mesa-dev libgl1-mesa-dri
  g++-mingw-w64-i686 gcc-mingw-w64-i686 mingw-w64-i686-dev
  wine wine32:i386 wine64
  libgl1:i386 libgl1-mesa-dri:i386 libglx-mesa0:i386
  gstreamer1.0-plugins-base:i386 gstreamer1.0-plugins-good:i386
  xvfb xdotool x11-utils imagemagick
  xserver-xorg-core xserver-xorg-video-dummy x11-xserver-utils libxrandr2:i386
  libxinerama1:i386 x11-apps
  pulseaudio pulseaudio-utils libpulse0:i386
  debootstrap
  sox lame fonts-ipafont-gothic
  libx11-dev libgl-dev xscreensaver xscreensaver-gl libxml2-utils
  libxft-dev libfreetype-dev fonts-dejavu-core
  locales
  nsis python3 osslsigncode openssl
  dpkg-dev lintian desktop-file-utils man-db
)

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi

# A name without an architecture matches every installed architecture of a
# multi-arch package, one status line each; any installed one counts.
installed() {
  dpkg-query -W -f='${db:Status-Status}\n' "$1" 2>/dev/null | grep -qx installed
}

# Wine's 32-bit half and 32-bit Mesa come from the i386 architecture; the
# package lists are updated below whenever anything is missing.
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  "${sudo_cmd[@]}" dpkg --add-architecture i386
fi

missing=()
for p in "${packages[@]}"; do
  installed "$p" || missing+=("$p")
done

# Another package manager (apt, dpkg, an unattended upgrade) may hold apt's
# locks. apt waits for the dpkg lock itself (DPkg::Lock::Timeout); the lock
# of the package lists it does not wait for (apt 2.6), so a run that found it
# held is tried again, every 5 s, for as long.
lock_wait=600
apt_get() {
  local err code deadline=$((SECONDS + lock_wait)) told=0
  err=$(mktemp)
  while :; do
    code=0
    "${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout="$lock_wait" "$@" 2>"$err" || code=$?
    if [ "$code" -ne 0 ] && grep -q 'Could not get lock' "$err" &&
       [ "$SECONDS" -lt "$deadline" ]; then
      [ "$told" = 1 ] ||
        echo "install-deps: another package manager holds apt's lock; waiting for it (up to $lock_wait s)" >&2
      told=1
      sleep 5
      continue
    fi
    cat "$err" >&2
    rm -f "$err"
    return "$code"
  done
}

if [ "${#missing[@]}" -gt 0 ]; then
  echo "install-deps: installing ${missing[*]}" >&2
  export DEBIAN_FRONTEND=noninteractive
  if fuser -s /var/lib/dpkg/lock-frontend /var/lib/dpkg/lock /var/lib/apt/lists/lock 2>/dev/null; then
    echo "install-deps: another package manager is using apt; waiting for its lock (up to $lock_wait s)" >&2
  fi
  apt_get update -qq
  apt_get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# The Japanese Unix locale: with LANG=ja_JP.UTF-8 Wine takes code page 932
# from it, and Japanese file names and arguments need it too.
if ! locale -a 2>/dev/null | grep -qix 'ja_JP\.utf-\?8'; then
  echo "install-deps: generating the locale ja_JP.UTF-8" >&2
  "${sudo_cmd[@]}" localedef -i ja_JP -f UTF-8 ja_JP.UTF-8
fi
