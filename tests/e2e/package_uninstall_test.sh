#!/usr/bin/env bash
# The silent uninstall (uninstall.exe /S), each case in a fresh private
# prefix after a silent install and with settings in Nocteva.ini: no
# program, shortcut or uninstaller is left, the uninstall key is gone,
# Nocteva.ini is kept byte for byte (a silent uninstall never asks to delete
# it), and SCRNSAVE.EXE is reset only while it still names this copy of
# Nocteva (in the long or the short form of its path); a screensaver the user
# chose since stays selected. The shortcut goes under either language's
# name: an install under the Japanese locale named it "Nocteva の設定".
# Usage: package_uninstall_test.sh SETUP_EXE NOCTEVA_SCR WINDOW_PROBE_EXE
set -uo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/package_lib.sh"
SETUP=$1
HOST=$2
PROBE=$3

WIN='C:\Program files of mine\Nocteva'
OTHER_SAVER='C:\windows\system32\ssstars.scr'

# name | SCRNSAVE.EXE before the uninstall (installed: as the installer set
# it; short: the short form of that path) | after ("-": reset)
cases=(
  "SCRNSAVE.EXE as the installer set it|installed|-"
  "SCRNSAVE.EXE in the short form of the path|short|-"
  "SCRNSAVE.EXE naming another screensaver|$OTHER_SAVER|$OTHER_SAVER"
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
  IFS='|' read -r name before after <<<"$row"
  if ! prefix_begin C.UTF-8; then
    fail "$name: a fresh private prefix"
    prefix_end
    continue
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
  if [ "$after" = - ]; then
    check "$name: SCRNSAVE.EXE is reset" reg_value_absent "$PACKAGE_DESKTOP_KEY" SCRNSAVE.EXE
  else
    expect_eq "$name: SCRNSAVE.EXE is left alone" "$after" \
      "$(reg_value "$PACKAGE_DESKTOP_KEY" SCRNSAVE.EXE)"
  fi
  prefix_end
done
e2e_finish
