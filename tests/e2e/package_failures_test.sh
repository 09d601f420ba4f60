#!/usr/bin/env bash
# A silent install (/S) that cannot be done: on a disk too small for it (a
# tmpfs the test mounts, with 200 KB, 452 KB or one page less than the
# installer needs free), into a folder whose path is too long (248 and 260
# characters: the folder may have 247), and with a folder in the place of
# the uninstaller, so that the install fails after it has written the
# programs. Each time the installer ends with its exit code for that (4 no
# room, 3 the path too long, 5 a file it could not write), and leaves no
# file and no folder it made, no uninstall entry, no shortcut, nothing under
# HKCU\Software\Nocteva, and the screensaver setting as it was. Then, on the
# small disk with just the room it needs, in a folder of 247 characters, it
# installs: exit code 0, the programs byte for byte, the uninstaller beside
# them, its entry and the screensaver chosen.
# By hand (English), the folder page refuses the same folders: on the disk
# with 200 KB free its Next button is disabled (NSIS's page compares the
# space the installer says it needs, the reserve included, with the space
# free), and for the folder of 248 characters Next shows the message that
# says why, and the page stays.
# The cases share one private prefix: a refused install changes nothing in
# it (which is what they check), and the install comes last.
# Usage: package_failures_test.sh SETUP_EXE NOCTEVA_SCR NOCTEVA_DLL RESERVE_KB WINDOW_PROBE_EXE
set -uo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/package_lib.sh"
SETUP=$1
HOST=$2
RENDERER=$3
RESERVE_KB=$4
PROBE=$5

PREVIOUS_SAVER='C:\windows\system32\ssmystify.scr'
# What the installer wants free: each program rounded up to whole KB, and
# its reserve; a tmpfs gives room in pages of 4 KB.
kb() { echo $((($(stat -c %s "$1") + 1023) / 1024)); }
NEED_KB=$(($(kb "$HOST") + $(kb "$RENDERER") + RESERVE_KB))
SHORT_KB=$(((NEED_KB - 1) / 4 * 4))
ENOUGH_KB=$(((NEED_KB + 3) / 4 * 4))

# name | where: disk KB (on the tmpfs, KB free) or folder N (a folder whose
# Windows path has N characters) or in-the-way (a folder in the place of
# uninstall.exe) | the exit code
cases=(
  "a disk with 200 KB free|disk 200|4"
  "a disk with 452 KB free|disk 452|4"
  "a disk one page short of the $NEED_KB KB needed|disk $SHORT_KB|4"
  "a folder of 248 characters|folder 248|3"
  "a folder of 260 characters|folder 260|3"
  "a folder in the place of uninstall.exe|in-the-way|5"
)

# The Windows path of a Unix folder.
win_path() { wine_exec winepath -w "$1" 2>/dev/null | tr -d '\r'; }

# long_folder BASE N: the Unix path of a folder under BASE whose Windows
# path has N characters (parts of up to 100 characters).
long_folder() {
  local dir=$1 n=$2 part len
  len=$(win_path "$dir" | wc -m)
  len=$((len - 1))
  while [ $((n - len)) -gt 101 ]; do
    part=$(printf '%*s' 100 '' | tr ' ' d)
    dir="$dir/$part"
    len=$((len + 101))
  done
  part=$(printf '%*s' $((n - len - 1)) '' | tr ' ' n)
  echo "$dir/$part"
}

free_kb() { df --output=avail -B1024 "$disk" | tail -n1 | tr -d ' '; }

# set_free KB: a fill file leaves KB free on the tmpfs.
set_free() {
  rm -f "$disk/fill"
  local total
  total=$(df --output=size -B1024 "$disk" | tail -n1 | tr -d ' ')
  fallocate -l $(((total - $1) * 1024)) "$disk/fill"
}

# Absence is only believed where reg query reads the key above the list of
# programs (a fresh prefix has no Uninstall key at all).
no_uninstall_entry() {
  reg_key_exists 'HKCU\Software\Microsoft\Windows\CurrentVersion' &&
    ! reg_key_exists "$PACKAGE_UNINSTALL_KEY"
}

# The state a refused install must leave as it found it.
setting_state() {
  echo "SCRNSAVE.EXE=$(reg_value "$PACKAGE_DESKTOP_KEY" SCRNSAVE.EXE)" \
    "ScreenSaveActive=$(reg_value "$PACKAGE_DESKTOP_KEY" ScreenSaveActive)"
}

package_begin
disk="$WINE_ENV_TMP/small-disk"
if ! wine_env_mount_tmpfs "$disk" 1m; then
  fail "a 1 MB tmpfs is mounted for the test"
  e2e_finish
fi
if ! prefix_begin C.UTF-8; then
  fail "a fresh private prefix"
  e2e_finish
fi
wine_exec reg add "$PACKAGE_DESKTOP_KEY" /v SCRNSAVE.EXE /d "$PREVIOUS_SAVER" /f >/dev/null 2>&1
wine_exec reg add "$PACKAGE_DESKTOP_KEY" /v ScreenSaveActive /d 0 /f >/dev/null 2>&1
before=$(setting_state)
expect_eq "the screensaver chosen before" "SCRNSAVE.EXE=$PREVIOUS_SAVER ScreenSaveActive=0" "$before"
shortcut=$(start_menu_shortcut)
long="$WINE_ENV_TMP/long"
mkdir -p "$long"

for row in "${cases[@]}"; do
  IFS='|' read -r name where code <<<"$row"
  read -r kind amount <<<"$where"
  case $kind in
    disk)
      set_free "$amount"
      expect_eq "$name: the disk has $amount KB free" "$amount" "$(free_kb)"
      base=$disk
      dir="$disk/Nocteva"
      ;;
    folder)
      base=$long
      dir=$(long_folder "$long" "$amount")
      ;;
    in-the-way)
      base="$WINE_ENV_TMP/in-the-way"
      dir="$base/Nocteva"
      mkdir -p "$dir/uninstall.exe"
      ;;
  esac
  listing=$(cd "$base" && find . | sort)
  win=$(win_path "$(dirname "$dir")")\\$(basename "$dir")
  [ "$kind" = folder ] &&
    expect_eq "$name: its Windows path has $amount characters" "$amount" "${#win}"
  run_setup "$SETUP" /S "/D=$win"
  expect_eq "$name: the installer's exit code is $code" "$code" "$SETUP_EXIT_CODE"
  expect_eq "$name: it leaves no file and no folder" "$listing" "$(cd "$base" && find . | sort)"
  check "$name: no uninstall entry" no_uninstall_entry
  check "$name: no shortcut" test ! -e "$shortcut"
  check "$name: nothing under HKCU\\Software\\Nocteva" reg_key_absent "$PACKAGE_NOCTEVA_KEY"
  expect_eq "$name: the screensaver setting is unchanged" "$before" "$(setting_state)"
done

# folder_page NAME WINPATH: the installer by hand with /D=WINPATH, from its
# Welcome page to the folder page; the installer's window's handle in
# FOLDER_PAGE_HWND and X id in FOLDER_PAGE_XID.
folder_page() {
  local name=$1 info
  wine_start "$(dirname "$SETUP")" "$(basename "$SETUP")" "/D=$2"
  FOLDER_PAGE_PID=$WINE_PID
  if ! FOLDER_PAGE_XID=$(x_wait_window "Nocteva Setup" 30) ||
     ! info=$(probe_wait_found "Nocteva Setup" 10); then
    fail "$name: the installer's window comes up"
    return 1
  fi
  FOLDER_PAGE_HWND=$(kv hwnd "$info")
  wait_setup_text "$FOLDER_PAGE_HWND" "Welcome to Nocteva Setup" 10 &&
    wait_foreground "Nocteva Setup" || { fail "$name: the Welcome page in front"; return 1; }
  local title
  for title in "Choose Users" "Choose Install Location"; do
    x_hold_key "$FOLDER_PAGE_XID" Return || fail "$name: xdotool could focus the installer"
    if ! wait_setup_text "$FOLDER_PAGE_HWND" "$title" 30; then
      fail "$name: Return leads to the page '$title'"
      return 1
    fi
  done
  pass "$name: the folder page comes"
}

disabled() { [ $(($(field style "$1") & 0x08000000)) -ne 0 ] && echo 1 || echo 0; }

# The message box's caption is the installer's name; its window's, past the
# Welcome page, ends in a blank.
BOX_TITLE="Nocteva Setup"

name="by hand, a disk with 200 KB free"
set_free 200
listing=$(cd "$disk" && find . | sort)
if folder_page "$name" "$(win_path "$disk")\\Nocteva"; then
  expect_eq "$name: Next is disabled" 1 "$(disabled "$(setup_line "$FOLDER_PAGE_HWND" "&Next >")")"
fi
wine_stop "$FOLDER_PAGE_PID"
expect_eq "$name: it leaves no file and no folder" "$listing" "$(cd "$disk" && find . | sort)"

name="by hand, a folder of 248 characters"
dir=$(long_folder "$long" 248)
win=$(win_path "$(dirname "$dir")")\\$(basename "$dir")
listing=$(cd "$long" && find . | sort)
if folder_page "$name" "$win"; then
  expect_eq "$name: Next is enabled" 0 "$(disabled "$(setup_line "$FOLDER_PAGE_HWND" "&Next >")")"
  x_hold_key "$FOLDER_PAGE_XID" Return || fail "$name: xdotool could focus the installer"
  if box=$(probe_wait_msgbox "$BOX_TITLE" 10); then
    pass "$name: Next shows a message"
    expect_eq "$name: it says why, naming the folder" \
      "The folder's path is too long for Nocteva: it has 248 characters, and Nocteva's folder may have at most 247.\\n\\n$win\\n\\nChoose a folder with a shorter path. Nothing was installed." \
      "$(kv text "$box")"
    for _ in $(seq 50); do
      [ "$(kv foreground "$(probe msgbox "$BOX_TITLE")")" = 1 ] && break
      sleep 0.1
    done
    xdotool keydown Return && sleep 0.1 && xdotool keyup Return
    check "$name: Enter closes the message" probe_wait_gone "$BOX_TITLE" 10
    check "$name: the folder page stays" setup_line "$FOLDER_PAGE_HWND" "Choose Install Location"
  else
    fail "$name: Next shows a message" \
      "$(setup_children "$FOLDER_PAGE_HWND" | grep ' visible=1 ' | sed 's/.* title=//')"
  fi
fi
wine_stop "$FOLDER_PAGE_PID"
expect_eq "$name: it leaves no file and no folder" "$listing" "$(cd "$long" && find . | sort)"
check "$name: no uninstall entry" no_uninstall_entry
expect_eq "$name: the screensaver setting is unchanged" "$before" "$(setting_state)"

name="just the room needed, in a folder of 247 characters"
set_free "$ENOUGH_KB"
expect_eq "$name: the disk has $ENOUGH_KB KB free" "$ENOUGH_KB" "$(free_kb)"
dir=$(long_folder "$disk" 247)
win=$(win_path "$(dirname "$dir")")\\$(basename "$dir")
expect_eq "$name: its Windows path has 247 characters" 247 "${#win}"
run_setup "$SETUP" /S "/D=$win"
expect_eq "$name: the installer's exit code is 0" 0 "$SETUP_EXIT_CODE"
check "$name: Nocteva.scr is the build's, byte for byte" cmp -- "$HOST" "$dir/Nocteva.scr"
check "$name: Nocteva.dll is the build's, byte for byte" cmp -- "$RENDERER" "$dir/Nocteva.dll"
check "$name: the uninstaller lies beside them" test -s "$dir/uninstall.exe"
expect_eq "$name: nothing else is in the folder" "Nocteva.dll Nocteva.scr uninstall.exe" \
  "$(ls -- "$dir" 2>/dev/null | sort | tr '\n' ' ' | sed 's/ $//')"
expect_eq "$name: the uninstall entry names the folder" "$win" \
  "$(reg_value "$PACKAGE_UNINSTALL_KEY" InstallLocation)"
expect_eq "$name: Nocteva is the screensaver" "$win\\Nocteva.scr" \
  "$(reg_value "$PACKAGE_DESKTOP_KEY" SCRNSAVE.EXE)"
echo "       the uninstaller has $(stat -c %s "$dir/uninstall.exe" 2>/dev/null) bytes;" \
  "the install left $(free_kb) KB of the $ENOUGH_KB free"
prefix_end
e2e_finish
