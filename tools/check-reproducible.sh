#!/usr/bin/env bash
# The reproducibility test: bash tools/check-reproducible.sh [COMMIT]
# Builds the release twice from one commit of this repository (default
# HEAD; changes not committed are not in it), each time in a fresh clone
# with bash tools/package.sh, one build after the other, and compares
# Nocteva.scr, Nocteva.dll, Nocteva-<version>.zip,
# Nocteva-<version>-setup.exe, the Linux hack nocteva and its Debian package
# nocteva-xscreensaver_<version>-1_<arch>.deb byte for byte. It fails on the
# first file that differs, with its name and where it differs.
#
# The second build differs from the first in everything the packages must
# not depend on: the clone's folder (another path from its first letters
# on, of another length, with blanks in it; the first under $TMPDIR or /tmp,
# the second under /var/tmp, so that the two sort on either side of the
# system's /usr, as a linker that orders its input files by path shows),
# the clock (it runs later), the umask, the time zone and the locale.
# Neither build has SOURCE_DATE_EPOCH set, so both take the time from the
# commit; the archive's entries must carry that time. Neither is signed
# (the NOCTEVA_SIGN_* variables are not passed on).
#
# Prints each file's size and SHA-256 and, last, "reproducible: ..." or
# "NOT reproducible: ...". Exits 0 only when every file is the same. Run by
# .ci/run after tools/test.sh; it takes about as long as two release builds.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
commit=$(git -C "$root" rev-parse --verify "${1:-HEAD}^{commit}")
if [ -z "${1:-}" ] && [ -n "$(git -C "$root" status --porcelain --untracked-files=no)" ]; then
  echo "check-reproducible: the working tree has changes that are not committed; testing $commit without them" >&2
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/nocteva-reproducible.XXXXXX")
other_root=/var/tmp
[ -d "$other_root" ] && [ -w "$other_root" ] || other_root=${TMPDIR:-/tmp}
other=$(mktemp -d "$other_root/A second place for a Nocteva build.XXXXXX")
# Kept when the check fails, for a look at both builds.
trap 'rm -rf -- "$work" "$other"' EXIT
keep_work() { trap - EXIT; say "the builds are kept in $work and $other"; }
# name | clone folder | umask | TZ | LANG
builds=(
  "first build|$work/a/nocteva|022|UTC|C.UTF-8"
  "second build|$other/in a longer folder/nocteva copy|077|Asia/Tokyo|ja_JP.UTF-8"
)

say() { echo "check-reproducible: $*"; }

build() {
  local name=$1 dir=$2 mask=$3 tz=$4 lang=$5 log
  log="$work/$(echo "$name" | tr ' ' '-').log"
  say "$name: a clone of $commit in '$dir', bash tools/package.sh (umask $mask, TZ=$tz, LANG=$lang)"
  if ! (umask "$mask" &&
        mkdir -p -- "$(dirname "$dir")" &&
        git clone --quiet --no-checkout -- "$root" "$dir" &&
        git -C "$dir" -c advice.detachedHead=false checkout --quiet --detach "$commit" &&
        cd "$dir" &&
        env -u SOURCE_DATE_EPOCH -u NOCTEVA_BUILD_ROOT -u NOCTEVA_SIGN_CERT -u NOCTEVA_SIGN_KEY \
          -u NOCTEVA_SIGN_TIMESTAMP_URL TZ="$tz" LANG="$lang" LC_ALL="$lang" \
          bash tools/package.sh) >"$log" 2>&1; then
    tail -n 30 "$log"
    say "NOT reproducible: the $name failed (log above)"
    keep_work
    exit 1
  fi
}

started=$(date +%s)
for row in "${builds[@]}"; do
  IFS='|' read -r name dir mask tz lang <<<"$row"
  build "$name" "$dir" "$mask" "$tz" "$lang"
done
IFS='|' read -r _ first _ <<<"${builds[0]}"
IFS='|' read -r _ second _ <<<"${builds[1]}"

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$first/build/win32/CMakeCache.txt")
files=(
  "build/win32/bin/Nocteva.scr"
  "build/win32/bin/Nocteva.dll"
  "build/dist/Nocteva-$version.zip"
  "build/dist/Nocteva-$version-setup.exe"
  "build/native/bin/nocteva"
  "build/dist/nocteva-xscreensaver_$version-1_$(dpkg --print-architecture).deb"
)
for f in "${files[@]}"; do
  if [ ! -f "$first/$f" ] || [ ! -f "$second/$f" ]; then
    say "NOT reproducible: $(basename "$f") is missing from a build"
    keep_work
    exit 1
  fi
  if ! difference=$(cmp -- "$first/$f" "$second/$f" 2>&1); then
    say "NOT reproducible: $(basename "$f") differs between the two builds (from ${difference##* differ: } on)"
    keep_work
    exit 1
  fi
  printf '%10s bytes  %s  %s\n' "$(stat -c %s "$first/$f")" \
    "$(sha256sum -- "$first/$f" | cut -d' ' -f1)" "$(basename "$f")"
done

# The archive's entries are dated at the commit (ZIP keeps UTC seconds to 2).
commit_time=$(git -C "$root" log -1 --format=%ct "$commit")
if ! python3 - "$first/build/dist/Nocteva-$version.zip" "$commit_time" <<'EOF'
import sys, time, zipfile
t = time.gmtime(int(sys.argv[2]))
want = (t.tm_year, t.tm_mon, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec - t.tm_sec % 2)
wrong = [(i.filename, i.date_time) for i in zipfile.ZipFile(sys.argv[1]).infolist()
         if i.date_time != want]
for name, date_time in wrong:
    print("check-reproducible: %s in the archive is dated %s, the commit %s" % (name, date_time, want))
sys.exit(1 if wrong else 0)
EOF
then
  say "NOT reproducible: the archive's entries are not dated at the commit"
  keep_work
  exit 1
fi
say "SHA256SUMS of both builds:"
cat -- "$first/build/dist/SHA256SUMS"
say "reproducible: commit $commit, two builds in two folders give the same ${#files[@]} files ($(($(date +%s) - started)) s)"
