#!/usr/bin/env bash
# dpkg-query's formats and the daemon's backslashes are literal text here.
# shellcheck disable=SC2016,SC1003
# The Debian package in a clean Debian 12 system (tools/debian12-chroot.sh,
# made the first time), installed, used and removed as a user would, in a
# layer of this test's own over that system, so that every run starts from
# the same clean one:
# - apt-get install ./PACKAGE.deb succeeds and pulls in exactly what its
#   Depends names with their own dependencies (what apt, asked beforehand
#   to install just the packages Depends names, would install), nothing
#   more, and leaves no package half-installed;
# - the installed program draws the net on an Xvfb (of the host, through
#   the shared /tmp) and ends by SIGTERM within five seconds, killed by that
#   signal as a hack must be;
# - with xscreensaver and man-db installed beside it: the XScreenSaver
#   daemon, given a ~/.xscreensaver with the README's line for it, runs
#   nocteva from /usr/libexec/xscreensaver by itself (the user's PATH does
#   not hold that folder), nocteva draws on the daemon's window, and the
#   daemon's log says that it exited normally with SIGTERM when the daemon
#   ended it; `man --warnings 6 nocteva` shows the page and warns nothing;
# - apt-get remove --purge leaves no file or folder of the package (as
#   dpkg -L listed it before) that no other package holds, and no file
#   anywhere named for it.
# Prints how long making the system and each step took.
# Usage: deb_clean_system_test.sh PACKAGE.deb
set -uo pipefail
# shellcheck source=../x11/lib.sh
source "$(dirname "$0")/../x11/lib.sh"
DEB=$(realpath "$1")
PACKAGE=nocteva-xscreensaver
PROGRAM=/usr/libexec/xscreensaver/nocteva
NOBODY=65534
chroot_script="$WINE_ENV_ROOT/tools/debian12-chroot.sh"
build=${NOCTEVA_BUILD_ROOT:-$WINE_ENV_ROOT/build}
NET='r == 0 && b > 0 && ((2 * g - b <= 4 && b - 2 * g <= 4) || (b == 255 && g >= 120))'

# step NAME: starts timing a step; the previous one's time is printed.
step_name='' step_start=0
step() {
  [ -n "$step_name" ] && echo "       ($step_name: $((SECONDS - step_start)) s)"
  step_name=$1 step_start=$SECONDS
}

step "making the clean system"
if ! bash "$chroot_script" make; then
  echo "FAIL - the clean Debian 12 system could not be made (build/logs/debian12-chroot.log)"
  exit 1
fi

x11_begin
mkdir -p "$build/debian12-layers"
layer=$(mktemp -d "$build/debian12-layers/layer.XXXXXX")
x11_cleanup_dir "$layer"
wine_env_track_dir "$layer"
# Kept with the test's other logs when it fails.
logs="$WINE_ENV_TMP/logs/clean"
mkdir -p "$logs"

# clean NAME CMD ARG...: CMD in the clean system with this test's layer,
# its output in $logs/NAME.out and .err; CMD's exit code, also in
# CLEAN_EXIT_CODE.
clean() {
  local name=$1
  shift
  CLEAN_EXIT_CODE=0
  bash "$chroot_script" run "$layer" "$@" >"$logs/$name.out" 2>"$logs/$name.err" ||
    CLEAN_EXIT_CODE=$?
  return "$CLEAN_EXIT_CODE"
}

# clean_said NAME: what a failed command said, for the failure's lines.
clean_said() {
  echo "exit code $CLEAN_EXIT_CODE; the end of its output:"
  tail -n 6 "$logs/$1.out"
  tail -n 6 "$logs/$1.err"
}

# --- install -------------------------------------------------------------------------
step "installing the package"
clean before dpkg-query -W -f '${Package}\n'
sort -o "$logs/before.out" "$logs/before.out"
# The first of each group of alternatives, as apt takes it.
depends=$(dpkg-deb --field "$DEB" Depends | tr ',' '\n' | sed 's/|.*//; s/(.*)//; s/ //g')
# shellcheck disable=SC2086  # one package name a word
clean simulated apt-get --simulate install --no-install-recommends $depends
# New packages only ("Inst NAME (VERSION ...)"); an upgrade of one the
# system has reads "Inst NAME [OLD] (NEW ...)".
expected=$( (sed -n 's/^Inst \([^ ]*\) (.*/\1/p' "$logs/simulated.out"; echo "$PACKAGE") | sort)
if clean install apt-get install -y --no-install-recommends "$DEB"; then
  pass "apt-get install ./$(basename "$DEB") succeeds"
else
  fail "apt-get install ./$(basename "$DEB") succeeds" "$(clean_said install)"
fi
expect_eq "apt says no warning or error" "" "$(grep -E '^(W|E):' "$logs/install.err")"
clean after dpkg-query -W -f '${Package}\n'
pulled=$(sort "$logs/after.out" | comm -13 "$logs/before.out" -)
echo "       apt installed: $(echo "$pulled" | tr '\n' ' ')"
expect_ge "Depends brings dependencies of its own to the clean system" 10 "$(echo "$expected" | wc -l)"
expect_eq "apt installed the package and exactly what Depends names, with their dependencies" \
  "$expected" "$pulled"
clean audit dpkg --audit
expect_eq "no package is left half-installed (dpkg --audit)" "" "$(cat "$logs/audit.out")"
clean files dpkg -L "$PACKAGE"
for f in "$PROGRAM" /usr/share/xscreensaver/config/nocteva.xml /usr/share/man/man6/nocteva.6.gz \
    /usr/share/applications/screensavers/nocteva.desktop; do
  grep -qx "$f" "$logs/files.out" || fail "dpkg -L lists $f" "$(cat "$logs/files.out")"
done

# --- the installed program on its own --------------------------------------------------
step "running the installed program"
hack_start bash "$chroot_script" run "$layer" "$PROGRAM" --root
wrapper=$HACK_PID
hack=
for _ in $(seq 200); do
  hack=$(descendant_named "$wrapper" nocteva)
  [ -n "$hack" ] && break
  wine_alive "$wrapper" || break
  sleep 0.05
done
root_window=$(xwininfo -root | sed -n 's/^xwininfo: Window id: \(0x[0-9a-f]*\).*/\1/p')
if [ -n "$hack" ] && window_lit "$root_window" 20; then
  pass "the installed nocteva draws on the root window"
  window_shot "$root_window" "$logs/root.png"
  expect_ge "at least 1% of the screen are the net's line pixels" $((1280 * 1024 / 100)) \
    "$(img_count "$logs/root.png" "" "$NET")"
  kill -TERM "$hack"
  if hack_ended "$wrapper" 5; then
    expect_eq "SIGTERM ends it, killed by that signal (128 + 15)" 143 "$WINE_EXIT_CODE"
  else
    fail "SIGTERM ends it within five seconds"
  fi
else
  fail "the installed nocteva draws on the root window" "$(tail -n 5 "$HACK_STDERR")"
fi
wine_stop "$wrapper"

# --- beside xscreensaver and man-db ----------------------------------------------------
step "installing xscreensaver and man-db"
if ! clean tools apt-get install -y --no-install-recommends xscreensaver man-db; then
  fail "xscreensaver and man-db install beside it" "$(clean_said tools)"
fi

step "the manual page"
# As a user reads it (root's man would keep a formatted copy in man-db's
# cache).
clean man setpriv --reuid="$NOBODY" --regid="$NOBODY" --clear-groups \
  env -i HOME=/ PATH=/usr/bin:/bin MANWIDTH=80 man --warnings 6 nocteva
expect_eq "man --warnings 6 nocteva warns nothing" "" "$(cat "$logs/man.err")"
expect_eq "it shows the page nocteva(6)" "NOCTEVA(6)" "$(head -n 1 "$logs/man.out" | awk '{ print $1 }')"
sed -n '1,8p' "$logs/man.out" | sed 's/^/       | /'

step "the XScreenSaver daemon"
# The line for ~/.xscreensaver, as the README gives it.
line=$(sed -n '/^## On Linux/,/^## /{s/^    \(nocteva .*\\n\\\)$/\1/p}' "$WINE_ENV_ROOT/README.md" | head -n 1)
expect_eq "the README gives the line for ~/.xscreensaver" 'nocteva --root \n\' "$line"
home=$(mktemp -d /tmp/nocteva-clean-home.XXXXXX)
x11_cleanup_dir "$home"
printf '%s\n' 'timeout:	0:30:00' 'lock:	False' 'fade:	False' 'unfade:	False' 'splash:	False' \
  'mode:	one' 'selected:	0' 'programs:	\' "	$line" '' >"$home/.xscreensaver"
chown -R "$NOBODY:$NOBODY" "$home"
chmod 755 "$home"
hack_start bash "$chroot_script" run "$layer" setpriv --reuid="$NOBODY" --regid="$NOBODY" \
  --clear-groups env -i HOME="$home" PATH=/usr/local/bin:/usr/bin:/bin DISPLAY="$DISPLAY" \
  xscreensaver -no-splash -verbose
wrapper=$HACK_PID
daemon_log=$HACK_STDERR
daemon=
for _ in $(seq 400); do
  daemon=$(descendant_named "$wrapper" xscreensaver)
  [ -n "$daemon" ] && xscreensaver-command -version >/dev/null 2>&1 && break
  wine_alive "$wrapper" || break
  sleep 0.05
done
if [ -z "$daemon" ] || ! xscreensaver-command -version >/dev/null 2>&1; then
  fail "the daemon answers xscreensaver-command" "$(tail -n 5 "$daemon_log")"
else
  pass "the daemon answers xscreensaver-command"
  xscreensaver-command -activate >/dev/null 2>&1
  hack=
  for _ in $(seq 200); do
    hack=$(descendant_named "$daemon" nocteva)
    [ -n "$hack" ] && break
    sleep 0.05
  done
  if [ -n "$hack" ]; then
    pass "-activate: the daemon runs nocteva"
    expect_eq "its command line is the README's" "nocteva --root" "$(ps -o args= -p "$hack")"
    expect_eq "it is the installed program" "$layer/root$PROGRAM" "$(readlink "/proc/$hack/exe")"
    expect_eq "the daemon's own PATH holds no hack folder" "" \
      "$(tr '\0' '\n' <"/proc/$daemon/environ" | sed -n 's/^PATH=.*xscreensaver.*/&/p')"
    window=$(daemon_window "$hack")
    check "it draws on the daemon's window ($window)" window_lit "$window" 20
    # Running the program again, the daemon ends this one with SIGTERM
    # and logs how it ended.
    expect_select_ends "$hack" "$daemon_log"
    xscreensaver-command -deactivate >/dev/null 2>&1
  else
    fail "-activate: the daemon runs nocteva" "$(tail -n 8 "$daemon_log")"
  fi
  kill -TERM "$daemon"
  hack_ended "$wrapper" 10 || fail "the daemon ends on SIGTERM"
fi
wine_stop "$wrapper"

# --- remove ----------------------------------------------------------------------------
step "removing the package"
clean listed dpkg -L "$PACKAGE"
expect_ge "dpkg -L lists the package's files and folders" 20 "$(wc -l <"$logs/listed.out")"
if clean remove apt-get remove --purge -y "$PACKAGE"; then
  pass "apt-get remove --purge $PACKAGE succeeds"
else
  fail "apt-get remove --purge $PACKAGE succeeds" "$(clean_said remove)"
fi
clean status dpkg-query -W -f '${db:Status-Abbrev}' "$PACKAGE"
expect_eq "dpkg knows the package no more" "" "$(cat "$logs/status.out")"
# What is still there of the list (read from the shared /tmp: a command in
# the clean system reads no standard input): folders that another package
# holds may stay, and the root ("/.") always does.
clean left sh -c 'while read -r p; do
    if [ "$p" = /. ]; then
      continue
    elif [ -d "$p" ] && [ ! -L "$p" ]; then
      dpkg-query --search "$p" >/dev/null 2>&1 || echo "$p"
    elif [ -e "$p" ] || [ -L "$p" ]; then
      echo "$p"
    fi
  done <"$1"' _ "$logs/listed.out"
expect_eq "nothing of what dpkg -L listed is left that no other package holds" "" "$(cat "$logs/left.out")"
# A look at the whole system (the host's folders mounted in it and the
# clean system's own marks aside).
clean named find / -xdev -path '/.nocteva-*' -prune -o -name '*nocteva*' -print
named=$(while read -r p; do
  case "$WINE_ENV_ROOT/ $build/" in "$p/"* | *" $p/"*) continue ;; esac
  echo "$p"
done <"$logs/named.out")
expect_eq "no file anywhere in the system is named for it" "" "$named"
step ""
hack_finish
