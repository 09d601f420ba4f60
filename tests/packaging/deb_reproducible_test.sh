#!/usr/bin/env bash
# Two more builds of the Debian package from the inputs the native build
# made it from give the same bytes as that build: the first in a plain
# folder, the second with copies of everything it reads (the program, the
# description, the source date and the packaging folder itself) made under
# umask 077 with other modes and older dates, in another folder (under
# /var/tmp, with blanks in its path), under umask 077 and in another time
# zone and locale. (tools/check-reproducible.sh builds the whole commit
# twice, the program itself included.) And a build with a source date a
# year ahead dates every entry at it.
# Usage: deb_reproducible_test.sh DEB BUILD_DEB_SH SOURCE_DATE_FILE VERSION HOMEPAGE \
#          PUBLISHER MAINTAINER PROGRAM XML
set -uo pipefail
# shellcheck source=../e2e/lib.sh
source "$(dirname "$0")/../e2e/lib.sh"
DEB=$1 SCRIPT=$2
shift 2
date_file=$1 version=$2 homepage=$3 publisher=$4 maintainer=$5 program=$6 xml=$7

first=$(mktemp -d "${TMPDIR:-/tmp}/nocteva-deb.XXXXXX")
other_root=/var/tmp
[ -d "$other_root" ] && [ -w "$other_root" ] || other_root=${TMPDIR:-/tmp}
second=$(mktemp -d "$other_root/another place for a Nocteva package.XXXXXX")
# Removed at the end, or by the next session's reap should this one be
# killed.
wine_env_track_dir "$first"
wine_env_track_dir "$second"
finish() {
  rm -rf -- "$first" "$second"
  e2e_finish
}
trap 'rm -rf -- "$first" "$second"; wine_env_cleanup' EXIT

# build NAME DIR SCRIPT PROGRAM XML DATE_FILE UMASK TZ LANG
build() {
  local name=$1 dir=$2 script=$3 prog=$4 desc=$5 date=$6 mask=$7 tz=$8 lang=$9
  if (umask "$mask" && cd "$dir" && env TZ="$tz" LANG="$lang" LC_ALL="$lang" \
        bash "$script" "$dir/out/package.deb" "$dir/package tree" "$date" "$version" "$homepage" \
        "$publisher" "$maintainer" "$prog" "$desc") >"$dir/build.log" 2>&1; then
    pass "$name builds"
  else
    fail "$name builds" "$(tail -n 5 "$dir/build.log")"
  fi
}

build "the first build" "$first" "$SCRIPT" "$program" "$xml" "$date_file" 022 UTC C.UTF-8

# The second reads copies: made under umask 077, dated long before the
# source date.
inputs="$second/inputs copied"
(umask 077 && mkdir -p "$inputs" && cp -r -- "$(dirname "$SCRIPT")" "$inputs/debian" &&
  cp -- "$program" "$inputs/nocteva" && cp -- "$xml" "$inputs/nocteva.xml" &&
  cp -- "$date_file" "$inputs/source date.txt" && chmod 700 "$inputs/nocteva.xml" &&
  find "$inputs" -exec touch --date=2001-02-03T04:05:06Z {} +) ||
  fail "the second build's inputs are copied"
build "the second build" "$second" "$inputs/debian/$(basename "$SCRIPT")" "$inputs/nocteva" \
  "$inputs/nocteva.xml" "$inputs/source date.txt" 077 Asia/Tokyo ja_JP.UTF-8

# A source date later than the clock (a build machine whose clock is behind)
# still dates every entry, which dpkg-deb's clamping alone would leave at
# the time it was written.
third="$first/later"
mkdir -p "$third"
later=$(($(date +%s) + 400 * 86400))
echo "$later" >"$third/source date.txt"
build "a build with a source date a year ahead" "$third" "$SCRIPT" "$program" "$xml" \
  "$third/source date.txt" 022 UTC C.UTF-8
want=$(date -u -d "@$later" '+%Y-%m-%d %H:%M:%S')
dates=$( (dpkg-deb --fsys-tarfile "$third/out/package.deb"; dpkg-deb --ctrl-tarfile "$third/out/package.deb") |
  TZ=UTC tar --list --verbose --full-time --ignore-zeros 2>/dev/null | awk '{ print $4 " " $5 }' | sort -u)
expect_eq "it dates every entry at that source date" "$want" "$dates"

for pair in "the first build|$first/out/package.deb" "the second build|$second/out/package.deb"; do
  name=${pair%%|*} built=${pair#*|}
  if difference=$(cmp -- "$DEB" "$built" 2>&1); then
    pass "$name gives the same bytes as the native build's package"
  else
    fail "$name gives the same bytes as the native build's package" "$difference" \
      "$(diff <(dpkg-deb -I "$DEB"; dpkg-deb -c "$DEB") <(dpkg-deb -I "$built"; dpkg-deb -c "$built") | head -n 20)"
  fi
done
echo "       $(sha256sum -- "$DEB" | cut -d' ' -f1)  $(basename "$DEB")"
finish
