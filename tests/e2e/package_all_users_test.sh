#!/usr/bin/env bash
# The install for all users (/S /AllUsers), in a fresh private prefix where
# another screensaver, switched off, was chosen before. As Wine's
# administrator it asks for no rights and puts Nocteva.scr and Nocteva.dll,
# byte for byte as built, into the system's folder for 32-bit programs
# (System32 of 32-bit Windows; with the argument win64, SysWOW64 of 64-bit
# Windows, and nothing into its System32), the uninstaller alone into the
# programs folder, the list-of-programs entry into the machine's registry
# (as a 32-bit program writes it), the shortcut into the Start menu of all
# users, and nothing of the current user's install; it makes Nocteva the
# screensaver and remembers the one it replaced. The installed Nocteva.scr
# /s runs; a save in its settings dialog writes Nocteva.ini beside it (Wine
# redirects nothing; Windows would keep it in the user's VirtualStore). The
# silent uninstall removes all of it but the settings and gives the
# previous screensaver back as it was.
# Without the argument win64 also without administrator rights (a token
# whose Administrators group is for deny only, as UAC gives an
# administrator's programs): the installer asks for them by starting itself
# again with the verb runas and returns that copy's exit code (0, and 2
# while the installed screensaver runs), and the uninstaller (started as it
# starts itself, a copy run for the folder) does the same. And the
# uninstall as a person runs it, with settings in the system's folder and
# in the user's VirtualStore: Return on its page, Y to the question whether
# to delete the settings, Return to close; both settings files are gone,
# with the VirtualStore folders made for them.
# Usage: package_all_users_test.sh SETUP_EXE VERSION PUBLISHER URL NOCTEVA_SCR NOCTEVA_DLL WINDOW_PROBE_EXE [win64]
set -uo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/package_lib.sh"
source "$(dirname "$0")/dialog_lib.sh"
SETUP=$1
VERSION=$2
PUBLISHER=$3
URL=$4
HOST=$5
RENDERER=$6
PROBE=$7
ARCH=${8:-win32}

PREVIOUS_SAVER='C:\windows\system32\ssmystify.scr'
if [ "$ARCH" = win64 ]; then
  WINDOWS="64-bit Windows"
  SYSTEM='C:\windows\syswow64'
  NATIVE_SYSTEM='C:\windows\system32'
  PROGRAMS='C:\Program Files (x86)'
  MACHINE_KEY=$PACKAGE_MACHINE_UNINSTALL_KEY_WOW64
else
  WINDOWS="32-bit Windows"
  SYSTEM='C:\windows\system32'
  NATIVE_SYSTEM=
  PROGRAMS='C:\Program Files'
  MACHINE_KEY=$PACKAGE_MACHINE_UNINSTALL_KEY
fi
UNINSTALLER_DIR="$PROGRAMS\\Nocteva"

# What the list of programs shows as the size: whole KB of each file.
estimated_size() {
  local kb=0 f
  for f in "$@"; do
    kb=$((kb + $(stat -c %s "$f") / 1024))
  done
  printf '0x%x\n' "$kb"
}

DELETE_SETTINGS="Also delete your Nocteva settings (Nocteva.ini)?"
CLOSE_BUTTON="&Close"

# The Windows process id of the uninstaller's copy (Un.exe), empty when
# none runs.
uninstall_copy_pid() {
  probe processes | tr -d '\r' | sed -n 's/^process=\([0-9]*\) [Uu]n\.exe$/\1/p' | head -n1
}

# The X id of the uninstaller's window, once it is visible (its caption is
# "Nocteva Uninstall" and what the page adds to it).
uninstaller_xid() {
  local deadline xid
  deadline=$(($(date +%s%N) + $1 * 1000000000))
  while [ "$(date +%s%N)" -lt "$deadline" ]; do
    xid=$(xdotool search --onlyvisible --name '^Nocteva Uninstall' 2>/dev/null | head -n1)
    [ -n "$xid" ] && { echo "$xid"; return 0; }
    sleep 0.2
  done
  return 1
}

# The handle of the message box of the uninstaller that asks TEXT, once it
# is shown (the uninstaller's own window has the same caption and class).
wait_question() {
  local deadline line hwnd
  deadline=$(($(date +%s%N) + $2 * 1000000000))
  while [ "$(date +%s%N)" -lt "$deadline" ]; do
    while IFS= read -r line; do
      hwnd=$(field window "$line")
      [ "$(kv text "$(probe msgbox "hwnd=$hwnd")")" = "$1" ] &&
        [ "$(kv visible "$(probe msgbox "hwnd=$hwnd")")" = 1 ] && { echo "$hwnd"; return 0; }
    done < <(probe windows "$(uninstall_copy_pid)" | tr -d '\r' | grep '^window=.* class=#32770 ')
    sleep 0.2
  done
  return 1
}

# The X id of the uninstaller's message box, once X shows it: a visible
# window with the uninstaller's caption other than its own window MAIN.
question_xid() {
  local main=$1 deadline xid
  deadline=$(($(date +%s%N) + $2 * 1000000000))
  while [ "$(date +%s%N)" -lt "$deadline" ]; do
    xid=$(xdotool search --onlyvisible --name '^Nocteva Uninstall' 2>/dev/null | grep -vx "$main" | head -n1)
    [ -n "$xid" ] && { echo "$xid"; return 0; }
    sleep 0.2
  done
  return 1
}

# KEY is missing where reg query reads the current user's
# Software\Microsoft\Windows\CurrentVersion (a fresh prefix has no
# Uninstall key under it).
user_key_missing() {
  reg_key_exists 'HKCU\Software\Microsoft\Windows\CurrentVersion' && ! reg_key_exists "$1"
}

# A press on 音楽CD, then on 設定, in the open settings dialog.
save_audio_cd() {
  dialog_origin || return 1
  press_at $((PANEL_X + LABEL_X + 12)) $((PANEL_Y + MARK_Y_CD + 6)) 1
  wait_count_ge 16 3 mark_blue "$WINE_ENV_TMP/cd.png" "$MARK_Y_CD" >/dev/null || return 1
  press_at $((CLIENT_X + SET_X + 38)) $((CLIENT_Y + BUTTON_Y + 12)) 1
}

package_begin
if ! prefix_begin C.UTF-8 "$ARCH"; then
  fail "$WINDOWS: a fresh private prefix"
  e2e_finish
fi
wine_exec reg add "$PACKAGE_DESKTOP_KEY" /v SCRNSAVE.EXE /d "$PREVIOUS_SAVER" /f >/dev/null 2>&1
wine_exec reg add "$PACKAGE_DESKTOP_KEY" /v ScreenSaveActive /d 0 /f >/dev/null 2>&1

trace="$WINE_ENV_TMP/logs/setup-trace.log"
run_traced "$trace" "$(dirname "$SETUP")" "$(basename "$SETUP")" /S /AllUsers
expect_eq "$WINDOWS: the silent install for all users succeeds" 0 "$TRACED_EXIT_CODE"
expect_eq "$WINDOWS: with administrator rights it asks for none (no runas)" "" \
  "$(runas_requests "$trace")"

sys=$(unix_path "$SYSTEM")
check "$WINDOWS: Nocteva.scr in $SYSTEM is the build's, byte for byte" cmp -- "$HOST" "$sys/Nocteva.scr"
check "$WINDOWS: Nocteva.dll in $SYSTEM is the build's, byte for byte" cmp -- "$RENDERER" "$sys/Nocteva.dll"
if [ -n "$NATIVE_SYSTEM" ]; then
  # Not through winepath, a 32-bit program, which the 64-bit system shows
  # SysWOW64 under that name.
  native="$WINEPREFIX/drive_c/windows/system32"
  check "$WINDOWS: nothing of Nocteva in $NATIVE_SYSTEM, the 64-bit programs' folder" \
    test ! -e "$native/Nocteva.scr" -a ! -e "$native/Nocteva.dll"
fi
pf=$(unix_path "$UNINSTALLER_DIR")
expect_eq "$WINDOWS: the uninstaller alone in '$UNINSTALLER_DIR'" uninstall.exe \
  "$(ls -- "$pf" 2>/dev/null | tr '\n' ' ' | sed 's/ $//')"
check "$WINDOWS: nothing in the current user's default folder" \
  test ! -e "$(unix_path "$(win_cmd_echo '%LOCALAPPDATA%')\\Programs\\Nocteva")"

size=$(estimated_size "$sys/Nocteva.scr" "$sys/Nocteva.dll" "$pf/uninstall.exe")
# key | value | type | data
values=(
  "$MACHINE_KEY|DisplayName|REG_SZ|Nocteva"
  "$MACHINE_KEY|DisplayVersion|REG_SZ|$VERSION"
  "$MACHINE_KEY|DisplayIcon|REG_SZ|$SYSTEM\\Nocteva.scr,0"
  "$MACHINE_KEY|Publisher|REG_SZ|$PUBLISHER"
  "$MACHINE_KEY|URLInfoAbout|REG_SZ|$URL"
  "$MACHINE_KEY|InstallLocation|REG_SZ|$UNINSTALLER_DIR"
  "$MACHINE_KEY|UninstallString|REG_SZ|\"$UNINSTALLER_DIR\\uninstall.exe\""
  "$MACHINE_KEY|QuietUninstallString|REG_SZ|\"$UNINSTALLER_DIR\\uninstall.exe\" /S"
  "$MACHINE_KEY|EstimatedSize|REG_DWORD|$size"
  "$MACHINE_KEY|NoModify|REG_DWORD|0x1"
  "$MACHINE_KEY|NoRepair|REG_DWORD|0x1"
  "$PACKAGE_DESKTOP_KEY|SCRNSAVE.EXE|REG_SZ|$SYSTEM\\Nocteva.scr"
  "$PACKAGE_DESKTOP_KEY|ScreenSaveActive|REG_SZ|1"
  "$PACKAGE_REMEMBERED_ALL_USERS|SCRNSAVE.EXE|REG_SZ|$PREVIOUS_SAVER"
  "$PACKAGE_REMEMBERED_ALL_USERS|ScreenSaveActive|REG_SZ|0"
)
for value in "${values[@]}"; do
  IFS='|' read -r key vname vtype vdata <<<"$value"
  expect_eq "$WINDOWS: ${key%%\\*}\\...\\${key##*\\} $vname is $vtype '$vdata'" "$vtype $vdata" \
    "$(reg_type "$key" "$vname") $(reg_value "$key" "$vname")"
done
check "$WINDOWS: no uninstall key of the current user's install" user_key_missing "$PACKAGE_UNINSTALL_KEY"
check "$WINDOWS: nothing remembered for a current user's install" \
  reg_key_absent "$PACKAGE_REMEMBERED_CURRENT_USER"

lnk=$(all_users_shortcut)
if [ -f "$lnk" ]; then
  pass "$WINDOWS: the shortcut \"Nocteva settings\" is in the Start menu of all users"
  check "$WINDOWS: the shortcut's target is $SYSTEM\\Nocteva.scr" lnk_has_ansi "$lnk" "$SYSTEM\\Nocteva.scr"
  check "$WINDOWS: the shortcut's argument is /c" lnk_has_counted "$lnk" /c
  check "$WINDOWS: the shortcut starts in $SYSTEM" lnk_has_counted "$lnk" "$SYSTEM"
else
  fail "$WINDOWS: the shortcut \"Nocteva settings\" is in the Start menu of all users" \
    "that Start menu holds: $(ls -- "$(dirname "$lnk")" 2>&1 | tr '\n' ';')"
fi
check "$WINDOWS: no shortcut in the current user's Start menu" test ! -e "$(start_menu_shortcut)"

run_installed "$sys" "$WINDOWS"

if start_dialog "$sys"; then
  pass "$WINDOWS: the installed Nocteva.scr /c opens its settings dialog"
  if save_audio_cd && wait_gone "$DIALOG_PID" 10; then
    pass "$WINDOWS: 音楽CD and 設定 save the settings and close the dialog"
  else
    fail "$WINDOWS: 音楽CD and 設定 save the settings and close the dialog"
    wine_stop "$DIALOG_PID"
  fi
else
  fail "$WINDOWS: the installed Nocteva.scr /c opens its settings dialog"
fi
ini="$sys/Nocteva.ini"
if [ -f "$ini" ]; then
  expect_eq "$WINDOWS: the save lands in $SYSTEM\\Nocteva.ini, the audio CD chosen" \
    "$(expected_ini 1 0 '')" "$(ini_bytes "$ini")"
else
  fail "$WINDOWS: the save lands in $SYSTEM\\Nocteva.ini" "no file there"
fi
check "$WINDOWS: Wine keeps no copy in the user's VirtualStore" \
  test ! -e "$(unix_path "$(win_cmd_echo '%LOCALAPPDATA%')")/VirtualStore"
kept=$(wine_folder "$ini")/Nocteva.ini

if run_uninstaller "$pf"; then
  pass "$WINDOWS: the silent uninstall ends"
else
  fail "$WINDOWS: the silent uninstall ends" "its copy still runs after 60 s"
fi
expect_eq "$WINDOWS: the uninstaller's exit code is 0" 0 "$UNINSTALL_EXIT_CODE"
check "$WINDOWS: Nocteva.scr and Nocteva.dll are gone from $SYSTEM" \
  test ! -e "$sys/Nocteva.scr" -a ! -e "$sys/Nocteva.dll"
check "$WINDOWS: Nocteva.ini stays, byte for byte" cmp -- "$kept" "$ini"
check "$WINDOWS: '$UNINSTALLER_DIR' is gone" test ! -e "$pf"
check "$WINDOWS: the machine's uninstall key is gone" reg_key_absent "$MACHINE_KEY"
check "$WINDOWS: the shortcut is gone" test ! -e "$lnk"
expect_eq "$WINDOWS: SCRNSAVE.EXE is the previous screensaver again" "$PREVIOUS_SAVER" \
  "$(reg_value "$PACKAGE_DESKTOP_KEY" SCRNSAVE.EXE)"
expect_eq "$WINDOWS: ScreenSaveActive is 0 again, as it was" 0 \
  "$(reg_value "$PACKAGE_DESKTOP_KEY" ScreenSaveActive)"
check "$WINDOWS: nothing of Nocteva is left in the user's registry" reg_key_absent "$PACKAGE_NOCTEVA_KEY"
prefix_end

if [ "$ARCH" = win32 ]; then
  name="without administrator rights"
  if ! prefix_begin C.UTF-8; then
    fail "$name: a fresh private prefix"
    e2e_finish
  fi
  trace="$WINE_ENV_TMP/logs/limited-setup-trace.log"
  run_limited "$trace" "$(dirname "$SETUP")" "$(basename "$SETUP")" /S /AllUsers
  expect_eq "$name: the install's exit code is that of its copy with the rights, 0" 0 \
    "$LIMITED_EXIT_CODE"
  win_setup=$(wine_exec winepath -w "$SETUP" 2>/dev/null | tr -d '\r')
  expect_eq "$name: the installer asks for them once, starting itself with runas" \
    "$win_setup|/S /AllUsers /Elevated" "$(runas_requests "$trace")"
  sys=$(unix_path "$SYSTEM")
  pf=$(unix_path "$UNINSTALLER_DIR")
  check "$name: Nocteva.scr is installed in $SYSTEM" cmp -- "$HOST" "$sys/Nocteva.scr"
  expect_eq "$name: the machine's uninstall key names '$UNINSTALLER_DIR'" "$UNINSTALLER_DIR" \
    "$(reg_value "$MACHINE_KEY" InstallLocation)"

  # While the installed screensaver runs, the copy stops with exit code 2,
  # and so does the installer that started it.
  start_host "$sys" /s
  if x_wait_window "$RENDERER_TITLE" 30 >/dev/null; then
    run_limited "$trace.2" "$(dirname "$SETUP")" "$(basename "$SETUP")" /S /AllUsers
    expect_eq "$name: while Nocteva runs, the install returns its copy's exit code 2" 2 \
      "$LIMITED_EXIT_CODE"
    expect_eq "$name: that copy was started with runas too" \
      "$win_setup|/S /AllUsers /Elevated" "$(runas_requests "$trace.2")"
  else
    fail "$name: the installed screensaver runs" "$(cat "$HOST_STDERR")"
  fi
  abandon_run

  # The uninstaller runs as a copy outside the folder, for the folder (_?=).
  copy=$(wine_folder "$pf/uninstall.exe")
  trace="$WINE_ENV_TMP/logs/limited-uninstall-trace.log"
  run_limited "$trace" "$copy" uninstall.exe /S "_?=$UNINSTALLER_DIR"
  expect_eq "$name: the uninstall's exit code is that of its copy with the rights, 0" 0 \
    "$LIMITED_EXIT_CODE"
  win_copy=$(wine_exec winepath -w "$copy/uninstall.exe" 2>/dev/null | tr -d '\r')
  expect_eq "$name: the uninstaller asks for them once, starting itself with runas" \
    "$win_copy|/S /Elevated _?=$UNINSTALLER_DIR" "$(runas_requests "$trace")"
  check "$name: Nocteva.scr and Nocteva.dll are gone from $SYSTEM" \
    test ! -e "$sys/Nocteva.scr" -a ! -e "$sys/Nocteva.dll"
  check "$name: the machine's uninstall key is gone" reg_key_absent "$MACHINE_KEY"
  check "$name: '$UNINSTALLER_DIR' is gone" test ! -e "$pf"
  prefix_end

  # The uninstall as a person runs it, with settings in the system's
  # folder and, as Windows keeps a user's own, in the user's VirtualStore.
  name="uninstall by hand"
  if ! prefix_begin C.UTF-8; then
    fail "$name: a fresh private prefix"
    e2e_finish
  fi
  run_setup "$SETUP" /S /AllUsers
  expect_eq "$name: the silent install for all users succeeds" 0 "$SETUP_EXIT_CODE"
  sys=$(unix_path "$SYSTEM")
  pf=$(unix_path "$UNINSTALLER_DIR")
  store="$(unix_path "$(win_cmd_echo '%LOCALAPPDATA%')")/VirtualStore"
  mkdir -p "$store/windows/system32"
  printf '[Section]\r\nBGM\x8B\xE6\x95\xAA=0\r\n' >"$sys/Nocteva.ini"
  printf '[Section]\r\nBGM\x8B\xE6\x95\xAA=1\r\n' >"$store/windows/system32/Nocteva.ini"
  wine_start "$pf" uninstall.exe
  if xid=$(uninstaller_xid 30); then
    pass "$name: the uninstaller's window comes up"
    caption=$(xdotool getwindowname "$xid")
    wait_foreground "$caption" || fail "$name: the uninstaller is in the foreground"
    x_hold_key "$xid" Return || fail "$name: xdotool could focus the uninstaller"
    if box=$(wait_question "$DELETE_SETTINGS" 30); then
      pass "$name: it asks '$DELETE_SETTINGS'"
      # Y goes to the box's own X window: under Wine 10 the X focus may
      # still be on the uninstaller's window when Windows already has the
      # box in front.
      if boxxid=$(question_xid "$xid" 10); then
        x_hold_key "$boxxid" y || fail "$name: xdotool could focus the question"
      else
        fail "$name: X shows the question's window"
      fi
      check "$name: Y answers the question" probe_wait_gone "hwnd=$box" 10
    else
      fail "$name: it asks '$DELETE_SETTINGS'"
    fi
    if wait_setup_text "$(kv hwnd "$(probe find "$caption")")" "$CLOSE_BUTTON" 30; then
      pass "$name: the uninstall completes"
      x_hold_key "$xid" Return || fail "$name: xdotool could focus the uninstaller"
    else
      fail "$name: the uninstall completes"
    fi
    check "$name: the uninstaller ends" wait_uninstall_copies
  else
    fail "$name: the uninstaller's window comes up"
  fi
  check "$name: Nocteva.scr is gone" test ! -e "$sys/Nocteva.scr"
  check "$name: the settings in $SYSTEM are gone" test ! -e "$sys/Nocteva.ini"
  check "$name: the user's own settings in the VirtualStore are gone, folders and all" \
    test ! -e "$store/windows"
  check "$name: the machine's uninstall key is gone" reg_key_absent "$MACHINE_KEY"
  prefix_end
fi
e2e_finish
