#!/usr/bin/env bash
# Builds the Debian package of the hack nocteva, laid out as Debian's own
# hacks are:
#   /usr/libexec/xscreensaver/nocteva                  the program, stripped
#   /usr/share/xscreensaver/config/nocteva.xml         its settings description
#   /usr/share/man/man6/nocteva.6.gz                   its manual page
#   /usr/share/applications/screensavers/nocteva.desktop  its screen saver entry
#   /usr/share/doc/nocteva-xscreensaver/copyright      machine-readable
#   /usr/share/doc/nocteva-xscreensaver/changelog.Debian.gz
#   /usr/share/lintian/overrides/nocteva-xscreensaver  what lintian need not say
# with Debian's own tools: dpkg-shlibdeps for the Depends of the program's
# libraries, dpkg-gencontrol for the control file from control.in, dpkg-deb
# for the archive. No maintainer scripts: no file needs one.
#
#   build_deb.sh OUT.deb WORK SOURCE_DATE_FILE VERSION HOMEPAGE PUBLISHER \
#     MAINTAINER PROGRAM XML
#
# WORK is a folder of its own for the package's tree (emptied first);
# SOURCE_DATE_FILE holds the source date (seconds since 1970, as
# packaging/source_date.cmake writes it). The same inputs give the same
# bytes whatever the folders, the umask, the clock, the time zone or the
# locale: every entry is owned by root, has a fixed mode and the source
# date, the entries are sorted, compressed files carry no name or time,
# and the archive is compressed on one thread.
set -euo pipefail
if [ "$#" -ne 9 ]; then
  echo "usage: build_deb.sh OUT.deb WORK SOURCE_DATE_FILE VERSION HOMEPAGE PUBLISHER MAINTAINER PROGRAM XML" >&2
  exit 2
fi
out=$(realpath -m -- "$1")
work=$(realpath -m -- "$2")
date_file=$3 version=$4 homepage=$5 publisher=$6 maintainer=$7
program=$(realpath -- "$8")
xml=$(realpath -- "$9")
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
package=nocteva-xscreensaver

epoch=$(tr -d '\n' <"$date_file")
[[ $epoch =~ ^[0-9]+$ ]] || { echo "build_deb.sh: no source date in $date_file" >&2; exit 1; }
export SOURCE_DATE_EPOCH=$epoch LC_ALL=C.UTF-8 TZ=UTC
unset LANG LANGUAGE
umask 022

# fill TEMPLATE: the template with its @NAME@ fields filled in.
fill() {
  local text
  text=$(<"$1")
  text=${text//@VERSION@/"$version"}
  text=${text//@HOMEPAGE@/"$homepage"}
  text=${text//@PUBLISHER@/"$publisher"}
  text=${text//@MAINTAINER@/"$maintainer"}
  text=${text//@YEAR@/"$(date -u -d "@$epoch" +%Y)"}
  printf '%s\n' "$text"
}

# No package is left from an earlier build when a step of this one fails.
rm -f -- "$out" "$out.partial"
rm -rf -- "$work"
mkdir -p -- "$work/debian"
cd "$work"
tree="debian/$package"
doc="$tree/usr/share/doc/$package"
mkdir -p "$tree/DEBIAN" "$tree/usr/libexec/xscreensaver" "$tree/usr/share/xscreensaver/config" \
  "$tree/usr/share/man/man6" "$tree/usr/share/applications/screensavers" "$doc" \
  "$tree/usr/share/lintian/overrides"

fill "$here/control.in" >debian/control
fill "$here/changelog.in" | sed "s/@DATE@/$(date -u -R -d "@$epoch")/" >debian/changelog

# As dh_strip strips a program: no symbols, no compiler notes.
cp -- "$program" "$tree/usr/libexec/xscreensaver/nocteva"
strip --remove-section=.comment --remove-section=.note "$tree/usr/libexec/xscreensaver/nocteva"
cp -- "$xml" "$tree/usr/share/xscreensaver/config/nocteva.xml"
fill "$here/nocteva.6.in" | sed "s/@DATE@/$(date -u -d "@$epoch" +%Y-%m-%d)/" |
  gzip -9n >"$tree/usr/share/man/man6/nocteva.6.gz"
cp -- "$here/nocteva.desktop" "$tree/usr/share/applications/screensavers/nocteva.desktop"
fill "$here/copyright" >"$doc/copyright"
gzip -9n <debian/changelog >"$doc/changelog.Debian.gz"
cp -- "$here/lintian-overrides" "$tree/usr/share/lintian/overrides/$package"

# Any warning of Debian's tools is a fault of the package here.
checked() {
  local err
  err=$("$@" 2>&1 >/dev/null) || { echo "$err" >&2; return 1; }
  if [ -n "$err" ]; then
    echo "$err" >&2
    echo "build_deb.sh: $1 warned; the package is not built" >&2
    return 1
  fi
}
checked dpkg-shlibdeps -T"debian/$package.substvars" "$tree/usr/libexec/xscreensaver/nocteva"
checked dpkg-gencontrol -p"$package" -P"$tree" -T"debian/$package.substvars"

(cd "$tree" && find usr -type f | LC_ALL=C sort | xargs -d '\n' md5sum) >"$tree/DEBIAN/md5sums"
find "$tree" -type d -exec chmod 0755 {} +
find "$tree" -type f -exec chmod 0644 {} +
chmod 0755 "$tree/usr/libexec/xscreensaver/nocteva"
find "$tree" -exec touch --no-dereference --date="@$epoch" {} +

mkdir -p -- "$(dirname "$out")"
dpkg-deb --root-owner-group -Zxz --threads-max=1 --build "$tree" "$out.partial" >/dev/null
mv -- "$out.partial" "$out"
