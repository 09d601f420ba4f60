#!/usr/bin/env bash
# A silent install (/S) by the real installer, each case in a fresh private
# prefix: Nocteva.scr and Nocteva.dll in the install folder byte for byte as
# built, the uninstaller beside them, the list-of-programs entry (with the
# build's publisher and web address) and the screensaver selection read
# back with reg query, the Start-menu shortcut to Nocteva.scr /c with its
# description, named in the system's language ("Nocteva settings", and
# "Nocteva の設定" under code page 932) and no shortcut of the other
# language's name; the installed Nocteva.scr /s runs and ends on Escape; a
# silent uninstall then leaves none of it. The install is the current
# user's whether /CurrentUser is given or not: nothing in the machine's
# registry; it remembers that no screensaver was chosen before, and the
# uninstall, finding Nocteva still chosen, turns the screensaver off
# (ScreenSaveActive 0). Once in the default folder under an English locale
# (with /CurrentUser and without), once in a folder whose path holds a blank
# and Japanese characters (a user named "山田 太郎", under the Japanese
# locale).
# The uninstaller's icon is nocteva.ico, image for image, and the list of
# programs and the shortcut show Nocteva.scr's, which is the same.
# Usage: package_install_test.sh SETUP_EXE VERSION PUBLISHER URL NOCTEVA_SCR NOCTEVA_DLL WINDOW_PROBE_EXE
#          NOCTEVA_ICO PE_RESOURCES_EXE
set -uo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/package_lib.sh"
SETUP=$1
VERSION=$2
PUBLISHER=$3
URL=$4
HOST=$5
RENDERER=$6
PROBE=$7
ICO=$8
READER=$9

ENGLISH_SHORTCUT="Nocteva settings"
JAPANESE_SHORTCUT="Nocteva の設定"
# name | install folder given with /D= (- for the default) | LANG | ANSI code
# page | the shortcut's name | its description | the other language's name |
# further arguments (- for none)
cases=(
  "default folder|-|C.UTF-8|1252|$ENGLISH_SHORTCUT|Choose the background music of the Nocteva screensaver|$JAPANESE_SHORTCUT|-"
  "default folder, /CurrentUser|-|C.UTF-8|1252|$ENGLISH_SHORTCUT|Choose the background music of the Nocteva screensaver|$JAPANESE_SHORTCUT|/CurrentUser"
  "folder of user 山田 太郎|C:\\users\\山田 太郎\\AppData\\Local\\Programs\\Nocteva|ja_JP.UTF-8|932|$JAPANESE_SHORTCUT|Nocteva スクリーンセーバーの BGM を選びます|$ENGLISH_SHORTCUT|-"
)

# What the list of programs shows as the size: whole KB of each file.
estimated_size() {
  local kb=0 f
  for f in "$@"; do
    kb=$((kb + $(stat -c %s "$f") / 1024))
  done
  printf '0x%x\n' "$kb"
}

package_begin
for row in "${cases[@]}"; do
  IFS='|' read -r name folder lang codepage shortcut description other_shortcut more <<<"$row"
  if ! prefix_begin "$lang"; then
    fail "$name: a fresh private prefix"
    prefix_end
    continue
  fi
  expect_eq "$name: Windows's ANSI code page is $codepage" "$codepage" \
    "$(kv acp "$(probe codepage)")"
  args=(/S)
  [ "$more" = - ] || args+=("$more")
  if [ "$folder" = - ]; then
    win=$(win_cmd_echo '%LOCALAPPDATA%')'\Programs\Nocteva'
  else
    win=$folder
    # /D= must stand last and unquoted; Wine quotes an argument that holds a
    # blank, so the path goes in pieces split at its blanks.
    read -ra pieces <<<"/D=$win"
    args+=("${pieces[@]}")
  fi
  run_setup "$SETUP" "${args[@]}"
  expect_eq "$name: the silent install succeeds" 0 "$SETUP_EXIT_CODE"
  dir=$(unix_path "$win")
  check "$name: Nocteva.scr is the build's, byte for byte" cmp -- "$HOST" "$dir/Nocteva.scr"
  check "$name: Nocteva.dll is the build's, byte for byte" cmp -- "$RENDERER" "$dir/Nocteva.dll"
  check "$name: the uninstaller lies beside them" test -f "$dir/uninstall.exe"
  expect_eq "$name: nothing else is in the folder" "Nocteva.dll Nocteva.scr uninstall.exe" \
    "$(ls -- "$dir" 2>/dev/null | sort | tr '\n' ' ' | sed 's/ $//')"

  size=$(estimated_size "$dir/Nocteva.scr" "$dir/Nocteva.dll" "$dir/uninstall.exe")
  # key | value | type | data
  values=(
    "$PACKAGE_UNINSTALL_KEY|DisplayName|REG_SZ|Nocteva"
    "$PACKAGE_UNINSTALL_KEY|DisplayVersion|REG_SZ|$VERSION"
    "$PACKAGE_UNINSTALL_KEY|DisplayIcon|REG_SZ|$win\\Nocteva.scr,0"
    "$PACKAGE_UNINSTALL_KEY|Publisher|REG_SZ|$PUBLISHER"
    "$PACKAGE_UNINSTALL_KEY|URLInfoAbout|REG_SZ|$URL"
    "$PACKAGE_UNINSTALL_KEY|InstallLocation|REG_SZ|$win"
    "$PACKAGE_UNINSTALL_KEY|UninstallString|REG_SZ|\"$win\\uninstall.exe\""
    "$PACKAGE_UNINSTALL_KEY|QuietUninstallString|REG_SZ|\"$win\\uninstall.exe\" /S"
    "$PACKAGE_UNINSTALL_KEY|EstimatedSize|REG_DWORD|$size"
    "$PACKAGE_UNINSTALL_KEY|NoModify|REG_DWORD|0x1"
    "$PACKAGE_UNINSTALL_KEY|NoRepair|REG_DWORD|0x1"
    "$PACKAGE_DESKTOP_KEY|SCRNSAVE.EXE|REG_SZ|$win\\Nocteva.scr"
    "$PACKAGE_DESKTOP_KEY|ScreenSaveActive|REG_SZ|1"
    "$PACKAGE_REMEMBERED_CURRENT_USER|Version|REG_SZ|$VERSION"
  )
  for value in "${values[@]}"; do
    IFS='|' read -r key vname vtype vdata <<<"$value"
    expect_eq "$name: $vname is $vtype '$vdata'" "$vtype $vdata" \
      "$(reg_type "$key" "$vname") $(reg_value "$key" "$vname")"
  done
  check "$name: no screensaver chosen before is remembered" \
    reg_value_absent "$PACKAGE_REMEMBERED_CURRENT_USER" SCRNSAVE.EXE
  check "$name: nothing is in the machine's uninstall key" \
    reg_key_absent "$PACKAGE_MACHINE_UNINSTALL_KEY"

  lnk=$(start_menu_shortcut "$shortcut")
  if [ -f "$lnk" ]; then
    pass "$name: the Start-menu shortcut \"$shortcut\" exists"
    check "$name: the shortcut's target is the installed Nocteva.scr" \
      lnk_has_ansi "$lnk" "$win\\Nocteva.scr"
    check "$name: the shortcut's argument is /c" lnk_has_counted "$lnk" /c
    check "$name: the shortcut starts in the install folder" lnk_has_counted "$lnk" "$win"
    check "$name: the shortcut's description is '$description'" \
      lnk_has_counted "$lnk" "$description"
    check "$name: the shortcut's icon is the installed Nocteva.scr's" \
      lnk_has_counted "$lnk" "$win\\Nocteva.scr"
  else
    fail "$name: the Start-menu shortcut \"$shortcut\" exists" \
      "the Start menu holds: $(ls -- "$(dirname "$lnk")" 2>&1 | tr '\n' ';')"
  fi
  check "$name: there is no shortcut \"$other_shortcut\"" \
    test ! -e "$(start_menu_shortcut "$other_shortcut")"

  reader=$(wine_folder "$READER" "$ICO")
  expect_eq "$name: the uninstaller's icon holds exactly the images of nocteva.ico" same=1 \
    "$( (cd "$reader" && wine_exec "$(basename "$READER")" icon "$win\\uninstall.exe" \
      "$(wine_exec winepath -w "$reader/$(basename "$ICO")" | tr -d '\r')") 2>/dev/null |
      tr -d '\r' | grep '^same=')"

  run_installed "$dir" "$name"

  if run_uninstaller "$dir"; then
    pass "$name: the silent uninstall ends"
  else
    fail "$name: the silent uninstall ends" "its copy still runs after 60 s"
  fi
  expect_eq "$name: the uninstaller's exit code is 0" 0 "$UNINSTALL_EXIT_CODE"
  check "$name: the install folder is gone" test ! -e "$dir"
  check "$name: the shortcut is gone" test ! -e "$lnk"
  check "$name: the uninstall key is gone" reg_key_absent "$PACKAGE_UNINSTALL_KEY"
  check "$name: SCRNSAVE.EXE, which named this copy, is reset" \
    reg_value_absent "$PACKAGE_DESKTOP_KEY" SCRNSAVE.EXE
  expect_eq "$name: with none chosen before, ScreenSaveActive is 0" 0 \
    "$(reg_value "$PACKAGE_DESKTOP_KEY" ScreenSaveActive)"
  check "$name: nothing of Nocteva is left in the user's registry" \
    reg_key_absent "$PACKAGE_NOCTEVA_KEY"
  prefix_end
done
e2e_finish
