#!/usr/bin/env bash
# A clean Debian 12 system for the Debian package's tests: a minimal
# bookworm chroot kept in the build tree (build/debian12-chroot), which the
# tests never change. They install, run and remove the package in a layer of
# their own over it.
#
#   debian12-chroot.sh make        make it (debootstrap --variant=minbase from
#                                  the mirror of the host's own apt sources,
#                                  and apt's package lists), or do nothing
#                                  when its stamp says it is current; lists
#                                  older than a day are read again
#   debian12-chroot.sh run LAYER CMD ARG...
#                                  run CMD in the system as the folder LAYER
#                                  (made when missing) has it: an overlay
#                                  whose changes all go into LAYER, so runs
#                                  with the same LAYER, one after the other,
#                                  see what the earlier ones did, and the
#                                  system itself stays as it was made.
#                                  /proc, /sys, /dev, /tmp (with the host's X
#                                  displays), the source and the build tree
#                                  are bind-mounted at their own paths, and
#                                  the packages apt downloads are kept in
#                                  build/debian12-apt-archives for the next
#                                  run. CMD gets DISPLAY, CI and TMPDIR from
#                                  the host; exits with CMD's exit code
#
# The mounts live in a private mount namespace and go with it, however it
# ends (tools/chroot-env.sh, which this script shares with
# tools/wine10-chroot.sh); remove LAYER once no run uses it.
#
# Environment: NOCTEVA_BUILD_ROOT (the build tree, default build/ in the
# source tree); NOCTEVA_DEBIAN_MIRROR (a Debian mirror URL, default the one
# of the host's apt sources).
set -uo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${NOCTEVA_BUILD_ROOT:-$root/build}
chroot_dir="$build/debian12-chroot"
archives="$build/debian12-apt-archives"
suite=bookworm
# Bumped when the steps below change, so that an older chroot is redone.
stamp_version="nocteva-debian12-chroot 1 $suite"

chroot_name=debian12-chroot
chroot_script="$root/tools/debian12-chroot.sh"
chroot_pass=(CI TMPDIR DISPLAY)
# shellcheck source=chroot-env.sh
source "$root/tools/chroot-env.sh"

make_chroot() {
  local stamp="$chroot_dir/.nocteva-chroot" lists="$chroot_dir/.nocteva-lists" log
  if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$stamp_version" ] &&
     [ -n "$(find "$lists" -mmin -1440 2>/dev/null)" ]; then
    return 0
  fi
  mkdir -p "$build/logs"
  log="$build/logs/debian12-chroot.log"
  : >"$log"
  local made=0
  if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$stamp_version" ]; then
    made=1
  else
    # Made by other steps, or not to the end: made again from nothing.
    rm -f "$stamp" "$chroot_dir/.nocteva-debootstrap"
    chroot_debootstrap "$chroot_dir" "$suite" "$log" || return 1
  fi
  chroot_say "reading the package lists of $suite"
  if ! chroot_in_namespace "$chroot_dir" /bin/sh -c 'apt-get update -qq && apt-get clean' \
      >>"$log" 2>&1; then
    chroot_say "reading the package lists failed: $(tail -n 5 "$log")"
    # A system made before goes on with the lists it has (apt keeps them
    # whole when it cannot read new ones).
    [ "$made" = 1 ] && chroot_say "going on with the lists of $(date -r "$lists" +%F)"
    [ "$made" = 1 ]
    return
  fi
  touch "$lists"
  echo "$stamp_version" >"$stamp"
}

# inside_layer LAYER CMD ARG...: (in the namespace) the overlay of LAYER
# over the system at LAYER/root, apt's kept downloads in it, and CMD there.
inside_layer() {
  local layer=$1
  shift
  mount --make-rprivate / || exit 1
  mkdir -p "$layer/upper" "$layer/work" "$layer/root" "$archives" || exit 1
  if ! mount -t overlay overlay \
      -o "lowerdir=$chroot_dir,upperdir=$layer/upper,workdir=$layer/work" "$layer/root" ||
     ! mount --bind "$archives" "$layer/root/var/cache/apt/archives"; then
    chroot_say "the layer $layer could not be mounted"
    chroot_mounts_undo "$layer/root"
    exit 1
  fi
  chroot_inside "$layer/root" "$@"
}

case ${1:-} in
  make)
    make_chroot
    ;;
  run)
    shift
    [ "$#" -gt 1 ] || { echo "usage: debian12-chroot.sh run LAYER CMD [ARG...]" >&2; exit 2; }
    if [ ! -f "$chroot_dir/.nocteva-chroot" ]; then
      chroot_say "no chroot in $chroot_dir: run 'debian12-chroot.sh make' first"
      exit 1
    fi
    layer=$(realpath -m -- "$1")
    shift
    chroot_in_namespace --layer "$layer" "$@"
    ;;
  --inside)
    shift
    if [ "${1:-}" = --layer ]; then
      shift
      inside_layer "$@"
    else
      chroot_inside "$@"
    fi
    ;;
  *)
    echo "usage: debian12-chroot.sh make | run LAYER CMD [ARG...]" >&2
    exit 2
    ;;
esac
