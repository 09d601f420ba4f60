# shellcheck shell=bash
# Shared by the installer's end-to-end scripts: a fresh private Wine prefix
# per case (never the session's prefix, never the user's), the installer and
# uninstaller run silently in it, and what they leave behind read back from
# Windows (registry, folders) and from Unix (files).
#
#   package_begin              e2e_begin, plus a trap that also ends the
#                              private prefix of a case that was cut short
#   prefix_begin [LOCALE [win64]]  a fresh copy of the pristine prefix (made
#                              once under the build root, Managed=N) with its own
#                              wineserver; exports WINEPREFIX to it (and LANG
#                              and LC_ALL when LOCALE is given) until prefix_end.
#                              With win64 a 64-bit prefix (64-bit Windows, with
#                              SysWOW64), made afresh for the case (about 25 s;
#                              1.3 GB, not kept). With PACKAGE_DPI set, the
#                              copy's display scaling (LogPixels of HKCU\Control
#                              Panel\Desktop) is PACKAGE_DPI dots per inch before
#                              its first program starts (for a session whose
#                              display is scaled to it, e2e_begin_scaled)
#   prefix_end                 ends every process of the private prefix, its
#                              server, removes the copy and returns to the
#                              session's prefix and LANG
#   win_cmd_echo TEXT          what cmd /c echo TEXT prints (expands %VARS%)
#   unix_path WINPATH          the Unix path of a Windows path of the prefix
#   reg_value KEY NAME         the data of registry value NAME under KEY
#                              (UTF-8); fails when the value is absent
#   reg_type KEY NAME          its type (REG_SZ, REG_DWORD, ...)
#   reg_key_exists KEY         0 when the key exists
#   reg_key_absent KEY         0 when the parent key exists and KEY does not
#   reg_value_absent KEY NAME  0 when KEY exists without a value NAME
#   run_setup SETUP ARG...     runs the installer and waits; exit code in
#                              SETUP_EXIT_CODE
#   run_uninstaller DIR        runs DIR/uninstall.exe /S and waits for the
#                              copy it runs from %TEMP% (Un.exe) to end
#   run_limited LOG DIR PROG ARG...  runs DIR/PROG ARG... as Windows runs an
#                              administrator's program before it has asked for
#                              the rights UAC holds back (window_probe limited),
#                              with Wine's trace of shell starts in LOG; exit
#                              code in LIMITED_EXIT_CODE
#   run_traced LOG DIR PROG ARG...   DIR/PROG ARG... with that trace, as Wine
#                              runs it (with administrator rights); exit code
#                              in TRACED_EXIT_CODE
#   runas_requests LOG         "FILE|PARAMETERS" of each ShellExecute with the
#                              verb runas (a request for administrator rights)
#                              in such a trace, FILE's backslashes single
#   wait_uninstall_copies      0 once no uninstaller copy (Un.exe) runs (60 s)
#   start_menu_shortcut [NAME] Unix path of the Start-menu shortcut NAME.lnk
#                              (default "Nocteva settings")
#   all_users_shortcut [NAME]  the same in the Start menu of all users
#   lnk_has_ansi LNK TEXT      0 when the shell link holds TEXT in the ANSI code
#                              page, NUL-ended (its target's local path)
#   lnk_has_counted LNK TEXT   0 when it holds TEXT as a counted UTF-16 string
#                              (arguments, folder, icon); Wine counts the NUL
#   run_installed DIR NAME     Nocteva.scr /s from DIR: the renderer's window
#                              comes, Escape held as a person holds it, both
#                              programs end (checks under NAME)
#
# The installer's pages, read through window_probe by the window's handle
# (its caption changes from page to page):
#   setup_children HWND        the probe's child lines of the installer's
#                              window (the text of a line break in a title
#                              continues on the next line)
#   setup_line HWND TEXT       the child line of the visible child titled TEXT;
#                              fails when there is none
#   wait_setup_text HWND TEXT SECONDS  0 once a visible child is titled TEXT
#   setup_picture_geom HWND    WxH+X+Y of the page's visible bitmap control
#   press_line LINE            the pointer to the middle of that child, a
#                              moment's rest, the left button down about
#                              100 ms, up
#   expect_page_fits HWND NAME every text of the page's visible controls fits
#                              its control (window_probe fit): one check,
#                              failing with the texts that do not fit
#   expect_side_picture HWND NAME SHOT PICTURE...  the page's picture control
#                              shows, in the screenshot SHOT (taken again
#                              into that file until it does, 5 s), the first of the
#                              PICTUREs (smallest first) that fills it, at its
#                              own size, centred and cut to the control, pixel
#                              for pixel (nothing stretched)

PACKAGE_UNINSTALL_KEY='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Nocteva'
# The machine's uninstall key as a 32-bit program writes it (on 64-bit
# Windows under Wow6432Node).
PACKAGE_MACHINE_UNINSTALL_KEY='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Nocteva'
PACKAGE_MACHINE_UNINSTALL_KEY_WOW64='HKLM\Software\Wow6432Node\Microsoft\Windows\CurrentVersion\Uninstall\Nocteva'
PACKAGE_DESKTOP_KEY='HKCU\Control Panel\Desktop'
# What each install remembers of the screensaver setting it replaced.
PACKAGE_REMEMBERED_CURRENT_USER='HKCU\Software\Nocteva\Setup\CurrentUser'
PACKAGE_REMEMBERED_ALL_USERS='HKCU\Software\Nocteva\Setup\AllUsers'
PACKAGE_NOCTEVA_KEY='HKCU\Software\Nocteva'
_package_prefix=
_package_server_pid=
_package_saved_prefix=
_package_saved_lang=
_package_saved_lc_all=
_package_seq=0

package_begin() {
  e2e_begin
  trap 'prefix_end; wine_env_cleanup' EXIT
  trap 'prefix_end; wine_env_cleanup; trap - EXIT; exit 130' INT
  trap 'prefix_end; wine_env_cleanup; trap - EXIT; exit 143' TERM
}

# A new prefix DIR of architecture ARCH (win32, win64) with Managed=N,
# complete once the server that wineboot started has saved the registry.
_package_make_prefix() {
  local dir=$1 arch=$2 log=$3
  mkdir -p "$dir"
  if ! (export WINEPREFIX=$dir WINEARCH=$arch
        wine wineboot -i &&
        wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f &&
        timeout 120 wineserver -w) </dev/null >"$log" 2>&1 7>&- 8>&- 9>&- ||
     ! grep -qx '"Managed"="N"' "$dir/user.reg"; then
    _wine_env_say "the prefix $dir failed: $(tail -5 "$log")"
    return 1
  fi
}

# The pristine prefix: wineboot -i once per build root (about 15 s), then
# only copied. A stamp written after the server has saved the registry
# marks it complete; a lock keeps two scripts from making it at once.
_package_pristine() {
  local pristine="$WINE_ENV_BUILD/package-prefix"
  local stamp="$pristine/.nocteva-package-ready"
  exec 7>"$pristine.lock"
  flock -w 300 7 || { exec 7>&-; return 1; }
  if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$WINE_ENV_PREFIX_VERSION" ]; then
    exec 7>&-
    echo "$pristine"
    return 0
  fi
  _wine_env_say "making the installer tests' pristine prefix $pristine (once)"
  rm -rf "$pristine"
  if ! _package_make_prefix "$pristine" win32 "$WINE_ENV_TMP/logs/package-prefix.log"; then
    exec 7>&-
    return 1
  fi
  echo "$WINE_ENV_PREFIX_VERSION" >"$stamp"
  exec 7>&-
  echo "$pristine"
}

prefix_begin() {
  local pristine
  _wine_env_tmp
  pristine=$(_package_pristine) || return 1
  _package_seq=$((_package_seq + 1))
  _package_saved_prefix=$WINEPREFIX
  _package_saved_lang=${LANG-}
  _package_saved_lc_all=${LC_ALL-}
  _package_prefix="$WINE_ENV_BUILD/package-prefixes/$$-$_package_seq"
  rm -rf "$_package_prefix"
  mkdir -p "$(dirname "$_package_prefix")"
  wine_env_track_dir "$_package_prefix"
  export WINEPREFIX=$_package_prefix
  if [ "${2:-}" = win64 ]; then
    export WINEARCH=win64
    _package_make_prefix "$_package_prefix" win64 \
      "$WINE_ENV_TMP/logs/package-prefix-win64-$_package_seq.log" || return 1
  else
    cp -a "$pristine" "$_package_prefix" || return 1
    rm -f "$_package_prefix/.nocteva-package-ready"
    if [ -n "${PACKAGE_DPI:-}" ]; then
      # After the section's line and its time stamp.
      sed -i "/^\[Control Panel\\\\\\\\Desktop\] /{n;a \"LogPixels\"=dword:$(printf %08x "$PACKAGE_DPI")
}" "$_package_prefix/user.reg" || return 1
    fi
  fi
  if [ -n "${1:-}" ]; then
    export LANG=$1
    export LC_ALL=$1
  fi
  # No menu entries in the Unix user's desktop for the Start-menu shortcut.
  export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
  wineserver -f -p </dev/null >"$WINE_ENV_TMP/logs/package-server-$_package_seq.log" 2>&1 7>&- 8>&- 9>&- &
  _package_server_pid=$!
  wine_env_track_server "$_package_server_pid" "$_package_prefix"
  # The prefix is ready once a first program of it has run (it also
  # brings up the prefix's own helper processes).
  wine_exec cmd /c exit >/dev/null 2>&1
}

prefix_end() {
  [ -n "$_package_prefix" ] || return 0
  # Every program of the private prefix first, then its server.
  WINEPREFIX=$_package_prefix wineserver_stop "$_package_server_pid" 10
  _package_server_pid=
  rm -rf "$_package_prefix"
  rmdir "$(dirname "$_package_prefix")" 2>/dev/null
  _package_prefix=
  export WINEPREFIX=$_package_saved_prefix
  if [ -n "$_package_saved_lang" ]; then export LANG=$_package_saved_lang; else unset LANG; fi
  if [ -n "$_package_saved_lc_all" ]; then export LC_ALL=$_package_saved_lc_all; else unset LC_ALL; fi
  wine_env_vars
}

# Wine's console programs write to a file in the OEM code page of the
# prefix's locale: 932 under ja_JP, an ASCII superset otherwise.
_package_oem_to_utf8() {
  case "${LANG:-}" in
    ja_JP*) iconv -f CP932 -t UTF-8 ;;
    *) cat ;;
  esac
}

_package_utf8_to_ansi() {
  case "${LANG:-}" in
    ja_JP*) iconv -f UTF-8 -t CP932 ;;
    *) iconv -f UTF-8 -t CP1252 ;;
  esac
}

win_cmd_echo() {
  wine_exec cmd /c echo "$1" 2>/dev/null | _package_oem_to_utf8 | tr -d '\r'
}

unix_path() {
  wine_exec winepath -u "$1" 2>/dev/null | tr -d '\r'
}

# A value line of reg query: four blanks, name, four blanks, type, four
# blanks, data.
_package_reg_line() {
  local out
  out=$(wine_exec reg query "$1" /v "$2" 2>/dev/null | _package_oem_to_utf8 | tr -d '\r') || return 1
  printf '%s\n' "$out" | awk -v name="$2" '
    { line = $0; sub(/^    /, "", line) }
    substr(line, 1, length(name) + 4) == name "    " { print substr(line, length(name) + 5); found = 1; exit }
    END { exit !found }'
}

reg_value() {
  local line
  line=$(_package_reg_line "$1" "$2") || return 1
  printf '%s\n' "${line#*    }"
}

reg_type() {
  local line
  line=$(_package_reg_line "$1" "$2") || return 1
  printf '%s\n' "${line%%    *}"
}

reg_key_exists() {
  wine_exec reg query "$1" >/dev/null 2>&1
}

# Absence is only believed where reg query can read the parent key.
reg_key_absent() {
  reg_key_exists "${1%\\*}" && ! reg_key_exists "$1"
}

reg_value_absent() {
  reg_key_exists "$1" && ! _package_reg_line "$1" "$2" >/dev/null
}

run_setup() {
  local setup=$1
  shift
  SETUP_EXIT_CODE=0
  (cd "$(dirname "$setup")" && wine_exec "$(basename "$setup")" "$@") >/dev/null 2>&1 ||
    SETUP_EXIT_CODE=$?
}

# The uninstaller copies itself to %TEMP% (as Un.exe; older NSIS: Au_.exe,
# Un_A.exe), starts the copy and ends at once; the copy does the work. Its
# end is the uninstall's end.
_package_au_running() {
  probe processes | tr -d '\r' | grep -qiE '^process=[0-9]* (un|au_|un_[a-z])\.exe$'
}

wait_uninstall_copies() {
  local deadline
  deadline=$(($(date +%s%N) + 60000000000))
  while _package_au_running; do
    [ "$(date +%s%N)" -lt "$deadline" ] || return 1
    sleep 0.2
  done
}

run_uninstaller() {
  local dir=$1
  UNINSTALL_EXIT_CODE=0
  (cd "$dir" && wine_exec uninstall.exe /S) >/dev/null 2>&1 || UNINSTALL_EXIT_CODE=$?
  wait_uninstall_copies
}

# Wine's trace channel "exec" logs each ShellExecute with its verb, file and
# parameters.
run_limited() {
  local log=$1 dir=$2 prog=$3 win
  shift 3
  win=$(wine_exec winepath -w "$dir/$prog" 2>/dev/null | tr -d '\r')
  LIMITED_EXIT_CODE=0
  (cd "$dir" && WINEDEBUG=trace+exec wine_exec "$PROBE" limited "$win" "$@") \
    >/dev/null 2>"$log" || LIMITED_EXIT_CODE=$?
}

run_traced() {
  local log=$1 dir=$2 prog=$3
  shift 3
  TRACED_EXIT_CODE=0
  (cd "$dir" && WINEDEBUG=trace+exec wine_exec "$prog" "$@") >/dev/null 2>"$log" ||
    TRACED_EXIT_CODE=$?
}

runas_requests() {
  grep -a 'trace:exec:SHELL_execute .*verb=L"runas"' "$1" |
    sed -n 's/.* file=L"\([^"]*\)" parm=L"\([^"]*\)" .*/\1|\2/p' | sed 's/\\\\/\\/g'
}

# Bytes as " xx xx ...", so that a match starts at a byte.
_package_hex() { od -An -v -tx1 | tr -s ' \n' '  ' | sed 's/ *$//'; }

lnk_has_ansi() {
  local want
  want=$(printf '%s' "$2" | _package_utf8_to_ansi | _package_hex)
  [[ "$(_package_hex <"$1") " == *"$want 00 "* ]]
}

lnk_has_counted() {
  local n text count
  n=$(printf '%s' "$2" | wc -m)
  text=$(printf '%s' "$2" | iconv -f UTF-8 -t UTF-16LE | _package_hex)
  for count in "$n" "$((n + 1))"; do
    [[ "$(_package_hex <"$1") " == *"$(printf ' %02x %02x' $((count & 255)) $((count >> 8)))$text "* ]] &&
      return 0
  done
  return 1
}

start_menu_shortcut() {
  local programs
  programs=$(win_cmd_echo '%APPDATA%')'\Microsoft\Windows\Start Menu\Programs'
  printf '%s/%s.lnk\n' "$(unix_path "$programs")" "${1:-Nocteva settings}"
}

all_users_shortcut() {
  local programs
  programs=$(win_cmd_echo '%ProgramData%')'\Microsoft\Windows\Start Menu\Programs'
  printf '%s/%s.lnk\n' "$(unix_path "$programs")" "${1:-Nocteva settings}"
}

setup_children() {
  probe children "hwnd=$1" | tr -d '\r'
}

setup_line() {
  local hwnd=$1 text=$2 line
  while IFS= read -r line; do
    case "$line" in
      "child="*" visible=1 "*"title=$text")
        printf '%s\n' "$line"
        return 0
        ;;
    esac
  done < <(setup_children "$hwnd")
  return 1
}

wait_setup_text() {
  local deadline
  deadline=$(($(date +%s%N) + $3 * 1000000000))
  until setup_line "$1" "$2" >/dev/null; do
    [ "$(date +%s%N)" -lt "$deadline" ] || return 1
    sleep 0.1
  done
}

# A static control showing a bitmap has the style SS_BITMAP (0x0E) in its
# low five bits.
setup_picture_geom() {
  local line style
  while IFS= read -r line; do
    case "$line" in "child="*" class=Static "*" visible=1 "*) ;; *) continue ;; esac
    style=$(field style "$line")
    if [ $((style & 0x1f)) -eq 14 ]; then
      line_geom "$line"
      return 0
    fi
  done < <(setup_children "$1")
  return 1
}

press_line() {
  press_at $((($(field left "$1") + $(field right "$1")) / 2)) \
    $((($(field top "$1") + $(field bottom "$1")) / 2))
}

run_installed() {
  local dir=$1 name=$2
  start_host "$dir" /s
  if ! RENDERER_XID=$(x_wait_window "$RENDERER_TITLE" 30); then
    fail "$name: the installed Nocteva.scr /s opens NoctevaVC" "$(cat "$HOST_STDERR")"
    wine_stop "$HOST_PID"
    return 1
  fi
  pass "$name: the installed Nocteva.scr /s opens NoctevaVC"
  if ! wait_foreground "$RENDERER_TITLE"; then
    fail "$name: the renderer's window is in the foreground"
    wine_stop "$HOST_PID"
    return 1
  fi
  x_hold_key "$RENDERER_XID" Escape || fail "$name: xdotool could focus the renderer"
  check "$name: Escape takes the renderer's window away" x_window_gone "$RENDERER_TITLE" 5
  if wine_wait "$HOST_PID" 5; then
    pass "$name: the installed Nocteva.scr ends after the Escape"
    expect_eq "$name: its exit code is 0" 0 "$WINE_EXIT_CODE"
  else
    fail "$name: the installed Nocteva.scr ends after the Escape" "still running"
    wine_stop "$HOST_PID"
  fi
  check "$name: no renderer process is left" wait_no_renderer
}

expect_page_fits() {
  local hwnd=$1 name=$2 report bad
  report=$(probe fit "hwnd=$hwnd" | tr -d '\r')
  if [ "$(kv measured "$report")" != 1 ] || ! grep -q ' kind=\(label\|button\|check\)' <<<"$report"; then
    fail "$name: every text fits its control" "the controls could not be measured"
    return 1
  fi
  bad=$(grep '^control=.* fits=0 ' <<<"$report" |
    sed 's/^control=[^ ]* class=\([^ ]*\) kind=[^ ]* width=\([^ ]*\) .* room=\([^ ]*\) extent=\([^ ]*\) needed=\([^ ]*\) .* title=/\1 (room \3, text \4 x \5): /')
  if [ -z "$bad" ]; then
    pass "$name: every text fits its control"
  else
    local lines=()
    mapfile -t lines <<<"$bad"
    fail "$name: every text fits its control" "${lines[@]}"
  fi
}

expect_side_picture() {
  local hwnd=$1 name=$2 shot=$3 geom cw ch pw ph picture size
  shift 3
  if ! geom=$(setup_picture_geom "$hwnd"); then
    fail "$name: the page shows its picture" "no visible bitmap control"
    return 1
  fi
  IFS='x+' read -r cw ch _ _ <<<"$geom"
  for picture in "$@"; do
    size=$(img_size "$picture")
    pw=${size%x*} ph=${size#*x}
    [ "$pw" -ge "$cw" ] && [ "$ph" -ge "$ch" ] && break
  done
  if [ "$pw" -lt "$cw" ] || [ "$ph" -lt "$ch" ]; then
    fail "$name: a picture fills the ${cw}x$ch control" "the largest is ${pw}x$ph"
    return 1
  fi
  # Centred as the control centres it: the picture's middle on the
  # control's, each halved on its own (as Wine does) or their difference
  # halved; the fewer differing pixels of the two.
  # The page may still be drawing it: screenshots until it shows (5 s).
  local cut least=-1 n deadline=$(($(date +%s%N) + 5000000000)) c=0
  for cut in "$((pw / 2 - cw / 2))+$((ph / 2 - ch / 2))" "$(((pw - cw) / 2))+$(((ph - ch) / 2))"; do
    c=$((c + 1))
    convert "$picture" -crop "${cw}x${ch}+$cut" +repage "$WINE_ENV_TMP/picture-cut-$c.png"
  done
  while :; do
    convert "$shot" -crop "$geom" +repage "$WINE_ENV_TMP/picture-shown.png"
    for c in 1 2; do
      n=$(img_diff_count "$WINE_ENV_TMP/picture-cut-$c.png" "$WINE_ENV_TMP/picture-shown.png")
      { [ "$least" -lt 0 ] || [ "$n" -lt "$least" ]; } && least=$n
    done
    [ "$least" = 0 ] || [ "$(date +%s%N)" -ge "$deadline" ] && break
    least=-1
    sleep 0.2
    x_screenshot "$shot"
  done
  expect_eq "$name: the ${cw}x$ch picture control shows $(basename "$picture") (${pw}x$ph) unstretched" \
    0 "$least"
}
