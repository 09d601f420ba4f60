#!/usr/bin/env bash
# The silent uninstall (uninstall.exe /S), each case in a fresh private
# prefix after a silent install and with settings in Nocteva.ini: no
# program, shortcut or uninstaller is left, the uninstall key is gone,
# Nocteva.ini is kept byte for byte (a silent uninstall never asks to delete
# it), and the screensaver setting is given back only while it still names
# this copy of Nocteva (in the long or the short form of its path): the
# screensaver chosen before the install, with ScreenSaveActive as it was,
# or, when there was none, no SCRNSAVE.EXE and ScreenSaveActive 0. A
# screensaver the user chose since stays selected. Nothing the install
# remembered is left. The shortcut goes under either language's name: an
# install under the Japanese locale named it "Nocteva の設定".
# Usage: package_uninstall_test.sh SETUP_EXE NOCTEVA_SCR WINDOW_PROBE_EXE
set -uo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/package_lib.sh"
SETUP=$1
HOST=$2
PROBE=$3

WIN='C:\Program files of mine\Nocteva'
OTHER_SAVER='C:\windows\system32\ssstars.scr'
PREVIOUS_SAVER='C:\windows\system32\ssmystify.scr'

# name | SCRNSAVE.EXE and ScreenSaveActive before the install ("-": none) |
# SCRNSAVE.EXE before the uninstall (installed: as the installer set it;
# short: the short form of that path) | SCRNSAVE.EXE and ScreenSaveActive
# after ("-": no SCRNSAVE.EXE)
cases=(
  "none before, SCRNSAVE.EXE as the installer set it|- -|installed|- 0"
  "none before, SCRNSAVE.EXE in the short form of the path|- -|short|- 0"
  "another screensaver before, switched off|$PREVIOUS_SAVER 0|installed|$PREVIOUS_SAVER 0"
  "another screensaver before, on, and the short form|$PREVIOUS_SAVER 1|short|$PREVIOUS_SAVER 1"
  "another screensaver chosen since|$PREVIOUS_SAVER 0|$OTHER_SAVER|$OTHER_SAVER 1"
)

# The short (8.3) form of a Windows path, from cmd's %~s; through a batch
# file, since Wine would escape the quotes of a command-line argument.
short_path() {
  local bat
  bat=$(wine_folder)/short.bat
  printf '@for %%%%I in ("%s") do @echo %%%%~sI\r\n' "$1" >"$bat"
  (cd "$(dirname "$bat")" && wine_exec cmd /c short.bat 2>/dev/null) | tr -d '\r'
}

package_begin
for row in "${cases[@]}"; do
  IFS='|' read -r name previous before after <<<"$row"
  read -r previous_saver previous_active <<<"$previous"
  read -r after_saver after_active <<<"$after"
  if ! prefix_begin C.UTF-8; then
    fail "$name: a fresh private prefix"
    prefix_end
    continue
  fi
  if [ "$previous_saver" != - ]; then
    wine_exec reg add "$PACKAGE_DESKTOP_KEY" /v SCRNSAVE.EXE /d "$previous_saver" /f >/dev/null 2>&1
    wine_exec reg add "$PACKAGE_DESKTOP_KEY" /v ScreenSaveActive /d "$previous_active" /f >/dev/null 2>&1
  fi
  read -ra pieces <<<"/D=$WIN"
  run_setup "$SETUP" /S "${pieces[@]}"
  expect_eq "$name: the silent install succeeds" 0 "$SETUP_EXIT_CODE"
  dir=$(unix_path "$WIN")
  lnk=$(start_menu_shortcut)
  check "$name: the install left Nocteva.scr" cmp -- "$HOST" "$dir/Nocteva.scr"
  check "$name: the install left the shortcut" test -f "$lnk"
  japanese_lnk=$(start_menu_shortcut "Nocteva の設定")
  cp -- "$lnk" "$japanese_lnk"
  printf '[Section]\r\nBGM\x8B\xE6\x95\xAA=0\r\n' >"$dir/Nocteva.ini"
  kept=$(wine_folder)/kept.ini
  cp -- "$dir/Nocteva.ini" "$kept"
  case "$before" in
    installed) ;;
    short)
      short=$(short_path "$WIN\\Nocteva.scr")
      if [ -z "$short" ] || [ "$short" = "$WIN\\Nocteva.scr" ]; then
        fail "$name: Wine gives a short form of the path" "got '$short'"
      fi
      wine_exec reg add "$PACKAGE_DESKTOP_KEY" /v SCRNSAVE.EXE /d "$short" /f >/dev/null 2>&1 ;;
    *)
      wine_exec reg add "$PACKAGE_DESKTOP_KEY" /v SCRNSAVE.EXE /d "$before" /f >/dev/null 2>&1 ;;
  esac

  if run_uninstaller "$dir"; then
    pass "$name: the silent uninstall ends"
  else
    fail "$name: the silent uninstall ends" "its copy still runs after 60 s"
  fi
  expect_eq "$name: the uninstaller's exit code is 0" 0 "$UNINSTALL_EXIT_CODE"
  expect_eq "$name: only Nocteva.ini is left in the folder" Nocteva.ini \
    "$(ls -- "$dir" 2>/dev/null | tr '\n' ' ' | sed 's/ $//')"
  check "$name: Nocteva.ini is kept byte for byte" cmp -- "$kept" "$dir/Nocteva.ini"
  check "$name: the shortcut is gone" test ! -e "$lnk"
  check "$name: the Japanese-named shortcut is gone" test ! -e "$japanese_lnk"
  check "$name: the uninstall key is gone" reg_key_absent "$PACKAGE_UNINSTALL_KEY"
  if [ "$after_saver" = - ]; then
    check "$name: SCRNSAVE.EXE is reset" reg_value_absent "$PACKAGE_DESKTOP_KEY" SCRNSAVE.EXE
  else
    expect_eq "$name: SCRNSAVE.EXE is $after_saver" "$after_saver" \
      "$(reg_value "$PACKAGE_DESKTOP_KEY" SCRNSAVE.EXE)"
  fi
  expect_eq "$name: ScreenSaveActive is $after_active" "$after_active" \
    "$(reg_value "$PACKAGE_DESKTOP_KEY" ScreenSaveActive)"
  check "$name: nothing of Nocteva is left in the user's registry" \
    reg_key_absent "$PACKAGE_NOCTEVA_KEY"
  prefix_end
done
e2e_finish
