# shellcheck shell=bash
# The steps that the chroots kept in the build tree share, sourced by their
# scripts (tools/wine10-chroot.sh, tools/debian12-chroot.sh): making one with
# debootstrap from the Debian mirror of the host's own apt sources, and
# running a command in it with the host's /proc, /sys, /dev, /tmp, the source
# tree and the build tree bind-mounted at their own paths.
#
# The bind mounts are made in a private mount namespace (unshare): the host
# never sees them, and they go with the namespace's last process whatever
# ends it, SIGKILL included. A trap unmounts them first on an ordinary exit
# or TERM/INT, once the command in the chroot has ended; that command gets
# TERM when the script ends, however it ends. So a chroot folder that is
# removed while nothing runs in it holds no mount, and `rm -rf build` never
# reaches through to /dev or the source tree.
#
# The script that sources this sets, before calling anything:
#   chroot_name      its name in messages ("wine10-chroot")
#   chroot_script    its own path: the namespace runs it again as
#                    `bash SCRIPT --inside ...`, which calls chroot_inside
#   chroot_pass      the names of the host's variables a command inside gets
#                    when they are set (besides PATH, HOME, TERM, LANG,
#                    NOCTEVA_BUILD_ROOT and DEBIAN_FRONTEND)
#   root, build      the source and the build tree
#
#   chroot_say TEXT...            a line on stderr, named for the chroot
#   chroot_host_mirror            the Debian mirror URL of the host's apt
#                                 (NOCTEVA_DEBIAN_MIRROR when set)
#   chroot_debootstrap DIR SUITE LOG  a minimal system of SUITE in DIR
#                                 (debootstrap --variant=minbase), unless
#                                 DIR already holds one made to the end; a
#                                 half-made one is made again
#   chroot_in_namespace ARG...    `bash chroot_script --inside ARG...` as root
#                                 in a new mount namespace; it gets TERM when
#                                 unshare ends, however it ends
#   chroot_inside DIR CMD ARG...  (in that namespace) bind-mounts the host's
#                                 folders into DIR and runs CMD there, from
#                                 the current folder; exits with CMD's code.
#                                 Mounts already made below DIR (before the
#                                 call) are undone with them

chroot_say() { echo "$chroot_name: $*" >&2; }

chroot_sudo=()
[ "$(id -u)" -eq 0 ] || chroot_sudo=(sudo)

# The first source of origin Debian whose release is not a security or
# updates one.
chroot_host_mirror() {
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

chroot_debootstrap() {
  local dir=$1 suite=$2 log=$3 mirror
  if [ -x "$dir/usr/bin/apt-get" ] && [ -f "$dir/.nocteva-debootstrap" ]; then
    return 0
  fi
  mirror=$(chroot_host_mirror)
  if [ -z "$mirror" ]; then
    chroot_say "no Debian mirror in the host's apt sources (set NOCTEVA_DEBIAN_MIRROR)"
    return 1
  fi
  chroot_say "making a Debian $suite chroot in $dir from $mirror (once; a few minutes)"
  "${chroot_sudo[@]}" rm -rf --one-file-system "$dir"
  if ! "${chroot_sudo[@]}" debootstrap --arch="$(dpkg --print-architecture)" --variant=minbase \
      "$suite" "$dir" "$mirror" >>"$log" 2>&1; then
    chroot_say "debootstrap failed: $(tail -n 5 "$log")"
    return 1
  fi
  touch "$dir/.nocteva-debootstrap"
}

# _chroot_mounts_make DIR: the bind mounts of a run inside DIR (in this
# namespace).
_chroot_mounts_make() {
  local dir=$1 path
  mount -t proc proc "$dir/proc" &&
    mount --rbind /sys "$dir/sys" &&
    mount --rbind /dev "$dir/dev" || return 1
  # /tmp holds the X servers' sockets and lock files and the tests'
  # temporary folders: one /tmp for the host and the chroot keeps display
  # numbers and folders apart, and lets a program inside use a display
  # outside.
  mount --bind /tmp "$dir/tmp" || return 1
  for path in "$root" "$build"; do
    mkdir -p "$dir$path" && mount --bind "$path" "$dir$path" || return 1
  done
  # The host's name servers for apt.
  cp -L /etc/resolv.conf "$dir/etc/resolv.conf" 2>/dev/null
  return 0
}

# chroot_mounts_undo DIR: every mount at or below DIR, deepest first.
chroot_mounts_undo() {
  local dir=$1 m
  for m in $(awk -v d="$dir" '$2 == d || index($2, d "/") == 1 { print $2 }' /proc/self/mounts | sort -r); do
    umount -l "$m" 2>/dev/null
  done
}

chroot_inside() {
  local dir=$1 pid='' code=0 name env_args=()
  shift
  # shellcheck disable=SC2064  # the folder is fixed here
  trap "chroot_mounts_undo '$dir'" EXIT
  # shellcheck disable=SC2064
  trap "[ -n \"\$pid\" ] && kill -TERM \"\$pid\" 2>/dev/null && wait \"\$pid\"
        chroot_mounts_undo '$dir'; trap - EXIT; exit 143" TERM INT
  mount --make-rprivate / || exit 1
  _chroot_mounts_make "$dir" || { chroot_say "the bind mounts could not be made"; exit 1; }
  for name in "${chroot_pass[@]}"; do
    [ -n "${!name:-}" ] && env_args+=("$name=${!name}")
  done
  # In the background, so that a signal reaches the trap at once.
  env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    HOME="${HOME:-/root}" TERM="${TERM:-dumb}" LANG=C.UTF-8 \
    "${env_args[@]}" NOCTEVA_BUILD_ROOT="$build" \
    DEBIAN_FRONTEND=noninteractive \
    chroot "$dir" setpriv --pdeathsig TERM -- \
    /bin/sh -c 'cd "$1" && shift && exec "$@"' _ "$PWD" "$@" &
  pid=$!
  wait "$pid" || code=$?
  exit "$code"
}

chroot_in_namespace() {
  "${chroot_sudo[@]}" unshare --mount --propagation private --fork --kill-child=TERM \
    bash "$chroot_script" --inside "$@"
}
