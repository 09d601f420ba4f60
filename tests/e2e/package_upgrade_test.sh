#!/usr/bin/env bash
# The installer over an earlier install, in a fresh private prefix. The
# earlier install went to a folder of the user's choice and has settings
# (Nocteva.ini) and an older renderer: a silent install without /D= goes to
# that same folder, replaces the programs, keeps Nocteva.ini byte for byte
# and updates the version in the list of programs. While the installed
# screensaver runs, a silent install refuses (exit code 2) and changes
# nothing; once the screensaver has ended, the same install succeeds, and
# the shortcut an earlier install made under the Japanese locale ("Nocteva
# の設定") gives way to this one's English "Nocteva settings".
# The screensaver setting that each install replaces is remembered for the
# uninstall: the one chosen before the first install (switched off) stays
# remembered through an upgrade over the Nocteva that is still chosen (not
# Nocteva itself); an install over another screensaver chosen since
# remembers that one instead, and an upgrade after it keeps it; the
# uninstall gives it back.
# Usage: package_upgrade_test.sh SETUP_EXE VERSION NOCTEVA_SCR NOCTEVA_DLL WINDOW_PROBE_EXE
set -uo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/package_lib.sh"
SETUP=$1
VERSION=$2
HOST=$3
RENDERER=$4
PROBE=$5

WIN='C:\Nocteva screensaver'
OLD_VERSION=0.9.0
OTHER_SAVER='C:\windows\system32\ssstars.scr'
PREVIOUS_SAVER='C:\windows\system32\ssmystify.scr'

# Settings as the host writes them: code page 932 key bytes, CRLF lines.
write_settings() {
  printf '[Section]\r\nBGM\x8B\xE6\x95\xAA=1\r\nBGM\xCC\xA7\xB2\xD9=C:\\Music\\night.mp3\r\n' >"$1"
}

package_begin
if ! prefix_begin C.UTF-8; then
  fail "a fresh private prefix"
  e2e_finish
fi
# remembered_is NAME SAVER ACTIVE: what the current user's install remembers.
remembered_is() {
  expect_eq "$1" "$2 $3" "$(reg_value "$PACKAGE_REMEMBERED_CURRENT_USER" SCRNSAVE.EXE) $(reg_value "$PACKAGE_REMEMBERED_CURRENT_USER" ScreenSaveActive)"
}

settings=$(wine_folder)/Nocteva.ini
write_settings "$settings"
wine_exec reg add "$PACKAGE_DESKTOP_KEY" /v SCRNSAVE.EXE /d "$PREVIOUS_SAVER" /f >/dev/null 2>&1
wine_exec reg add "$PACKAGE_DESKTOP_KEY" /v ScreenSaveActive /d 0 /f >/dev/null 2>&1
read -ra pieces <<<"/D=$WIN"
run_setup "$SETUP" /S "${pieces[@]}"
expect_eq "first install into '$WIN' succeeds" 0 "$SETUP_EXIT_CODE"
dir=$(unix_path "$WIN")
remembered_is "the first install remembers the screensaver it replaced, switched off" \
  "$PREVIOUS_SAVER" 0
run_setup "$SETUP" /S
expect_eq "an upgrade while Nocteva is the screensaver succeeds" 0 "$SETUP_EXIT_CODE"
remembered_is "that upgrade keeps the first remembered screensaver" "$PREVIOUS_SAVER" 0
cp -- "$settings" "$dir/Nocteva.ini"
# What an earlier version left: another renderer, its version in the list.
printf 'an earlier Nocteva.dll\r\n' >"$dir/Nocteva.dll"
wine_exec reg add "$PACKAGE_UNINSTALL_KEY" /v DisplayVersion /d "$OLD_VERSION" /f >/dev/null 2>&1
expect_eq "the earlier version is in the list" "$OLD_VERSION" \
  "$(reg_value "$PACKAGE_UNINSTALL_KEY" DisplayVersion)"

# The earlier renderer cannot run; the installed host with the built
# renderer stands in for the running screensaver of that install. What the
# refused install must not touch is marked first: no shortcut, another
# screensaver selected.
cp -- "$RENDERER" "$dir/Nocteva.dll"
lnk=$(start_menu_shortcut)
rm -f -- "$lnk"
wine_exec reg add "$PACKAGE_DESKTOP_KEY" /v SCRNSAVE.EXE /d "$OTHER_SAVER" /f >/dev/null 2>&1
start_host "$dir" /s
if RENDERER_XID=$(x_wait_window "$RENDERER_TITLE" 30); then
  pass "the installed screensaver runs"
  run_setup "$SETUP" /S
  expect_eq "while it runs, the silent install stops with exit code 2" 2 "$SETUP_EXIT_CODE"
  expect_eq "while it runs, the listed version stays the earlier one" "$OLD_VERSION" \
    "$(reg_value "$PACKAGE_UNINSTALL_KEY" DisplayVersion)"
  expect_eq "while it runs, the selected screensaver stays" "$OTHER_SAVER" \
    "$(reg_value "$PACKAGE_DESKTOP_KEY" SCRNSAVE.EXE)"
  check "while it runs, no shortcut is made" test ! -e "$lnk"
  check "while it runs, the settings stay" cmp -- "$settings" "$dir/Nocteva.ini"
  check "the refused install leaves the screensaver running" wine_alive "$HOST_PID"
  # The run ends as a person ends it, then the install is retried.
  if wait_foreground "$RENDERER_TITLE" && x_hold_key "$RENDERER_XID" Escape &&
     wine_wait "$HOST_PID" 10; then
    pass "Escape ends the screensaver"
  else
    fail "Escape ends the screensaver"
    wine_stop "$HOST_PID"
  fi
else
  fail "the installed screensaver runs" "$(cat "$HOST_STDERR")"
  wine_stop "$HOST_PID"
fi

printf 'an earlier Nocteva.dll\r\n' >"$dir/Nocteva.dll"
japanese_lnk=$(start_menu_shortcut "Nocteva の設定")
printf 'an earlier shortcut\r\n' >"$japanese_lnk"
run_setup "$SETUP" /S
expect_eq "the upgrade succeeds" 0 "$SETUP_EXIT_CODE"
check "Nocteva.scr in '$WIN' is the build's" cmp -- "$HOST" "$dir/Nocteva.scr"
check "Nocteva.dll in '$WIN' is the build's again" cmp -- "$RENDERER" "$dir/Nocteva.dll"
check "Nocteva.ini is kept byte for byte" cmp -- "$settings" "$dir/Nocteva.ini"
expect_eq "the listed version is the new one" "$VERSION" \
  "$(reg_value "$PACKAGE_UNINSTALL_KEY" DisplayVersion)"
expect_eq "the listed folder is still '$WIN'" "$WIN" \
  "$(reg_value "$PACKAGE_UNINSTALL_KEY" InstallLocation)"
expect_eq "the screensaver is the copy in '$WIN'" "$WIN\\Nocteva.scr" \
  "$(reg_value "$PACKAGE_DESKTOP_KEY" SCRNSAVE.EXE)"
check "the shortcut is made again" test -f "$lnk"
check "the Japanese-named shortcut of the earlier install is gone" test ! -e "$japanese_lnk"
default=$(unix_path "$(win_cmd_echo '%LOCALAPPDATA%')\\Programs\\Nocteva")
check "nothing went to the default folder" test ! -e "$default"
remembered_is "the install over $OTHER_SAVER, chosen since, remembers that one" "$OTHER_SAVER" 1
run_setup "$SETUP" /S
expect_eq "another upgrade succeeds" 0 "$SETUP_EXIT_CODE"
remembered_is "it keeps what was remembered, not Nocteva itself" "$OTHER_SAVER" 1
if run_uninstaller "$dir"; then
  pass "the silent uninstall ends"
else
  fail "the silent uninstall ends" "its copy still runs after 60 s"
fi
expect_eq "the uninstall gives back $OTHER_SAVER, switched on" "$OTHER_SAVER 1" \
  "$(reg_value "$PACKAGE_DESKTOP_KEY" SCRNSAVE.EXE) $(reg_value "$PACKAGE_DESKTOP_KEY" ScreenSaveActive)"
prefix_end
e2e_finish
