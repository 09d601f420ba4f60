#!/usr/bin/env bash
# The installer as a person runs it, each case in a fresh private prefix
# under its locale: the Welcome page comes first, with Nocteva's own side
# picture (the net: mostly black, dim blue lines, no red anywhere, unlike
# the stock picture); Return leads to the users page, where the install
# just for the user is chosen and the one for everyone is not, then through
# the folder and components pages and the install; the Finish page offers
# to open the settings with a box that starts clear; a click ticks it, a
# click on Finish ends the installer and the installed Nocteva.scr /c opens
# the settings dialog. A click on the choice for everyone instead leads
# past the folder page, which has nothing to choose then, and installs into
# the system's folder. Started without administrator rights (as Windows
# starts an administrator's programs, window_probe limited), the installer
# asks for them on Next after that choice by starting itself again with
# runas and hides its window; the copy's window begins at the components
# page with its Back button disabled, installs, and once Finish ends it
# the installer ends too, with its exit code. The pages are read through
# window_probe's child
# texts, in English under an English locale and in Japanese under the
# Japanese one. On every page each text fits its control in the control's
# own font (window_probe fit; the Japanese Install button did not), and the
# Welcome and Finish pages show the net drawn for 100 %, pixel for pixel.
# Usage: package_pages_test.sh SETUP_EXE WINDOW_PROBE_EXE PICTURE_100 PICTURE_150 PICTURE_200
set -uo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/package_lib.sh"
SETUP=$1
PROBE=$2
shift 2
PICTURES=("$@")

ENGLISH_USERS="Choose Users|Install just for me|Install for anyone using this computer"
JAPANESE_USERS="ユーザーの選択|自分にのみインストール|このコンピューターを使用する全員にインストール"
# name | locale | first caption | welcome | folder | components | installed |
# finish | the settings offer | Finish button | users page | its choice
# just for me | its choice for everyone | the choice clicked (me, all)
cases=(
  "English|C.UTF-8|Nocteva Setup|Welcome to Nocteva Setup|Choose Install Location|Choose Components|Installation Complete|Completing Nocteva Setup|Open Nocteva's settings (background music)|&Finish|$ENGLISH_USERS|me"
  "Japanese|ja_JP.UTF-8|Nocteva セットアップ|Nocteva セットアップへようこそ|インストール先の選択|構成要素の選択|インストールの完了|Nocteva セットアップの完了|Nocteva の設定 (BGM) を開く|完了(&F)|$JAPANESE_USERS|me"
  "English, for anyone|C.UTF-8|Nocteva Setup|Welcome to Nocteva Setup|Choose Install Location|Choose Components|Installation Complete|Completing Nocteva Setup|Open Nocteva's settings (background music)|&Finish|$ENGLISH_USERS|all"
)
# The net's lines: no red, blue about twice the green.
NET_BLUE='r <= 10 && b >= 25 && b >= 1.5 * g'
BLACK='r == 0 && g == 0 && b == 0'
SOME_RED='r > 10'

# next_page HWND XID NAME TEXT: Return held on the installer's window, then
# the page titled TEXT within 30 s.
next_page() {
  if ! x_hold_key "$2" Return; then
    fail "$3: xdotool could focus the installer"
    return 1
  fi
  if wait_setup_text "$1" "$4" 30; then
    pass "$3: Return leads to the page '$4'"
    expect_page_fits "$1" "$3, $4"
  else
    fail "$3: Return leads to the page '$4'" "$(setup_children "$1" | grep ' visible=1 ' | sed 's/.* title=//')"
    return 1
  fi
}

# users_choice HWND NAME TEXT: the users page's choice TEXT as a person
# makes it, a click, then the choice ticked.
users_choice() {
  local line deadline
  if ! line=$(setup_line "$1" "$3"); then
    fail "$2: the users page offers '$3'"
    return 1
  fi
  press_line "$line" || fail "$2: xdotool could click '$3'"
  deadline=$(($(date +%s%N) + 5000000000))
  until [ "$(field checked "$(setup_line "$1" "$3")")" = 1 ]; do
    [ "$(date +%s%N)" -lt "$deadline" ] || break
    sleep 0.1
  done
  expect_eq "$2: a click chooses '$3'" 1 "$(field checked "$(setup_line "$1" "$3")")"
}

# pages_case NAME CAPTION WELCOME FOLDER COMPONENTS INSTALLED FINISH OFFER
# FINISH_BUTTON USERS JUST_ME ALL_USERS WHO: one run through the pages;
# returns early where the next step cannot be taken.
pages_case() {
  local name=$1 caption=$2 welcome=$3 folder=$4 components=$5 installed=$6
  local finish=$7 offer=$8 finish_button=$9 users=${10} just_me=${11} all_users=${12}
  local who=${13} info hwnd xid geom shot area line
  wine_start "$(dirname "$SETUP")" "$(basename "$SETUP")"
  setup_pid=$WINE_PID
  if ! xid=$(x_wait_window "$caption" 30) || ! info=$(probe_wait_found "$caption" 10); then
    fail "$name: the installer's window '$caption' comes up" \
      "visible windows: $(xdotool search --onlyvisible --name . getwindowname %@ 2>/dev/null | tr '\n' ';')"
    return 1
  fi
  pass "$name: the installer's window '$caption' comes up"
  hwnd=$(kv hwnd "$info")
  info=$(probe find "hwnd=$hwnd")
  echo "       $name: window $(kv width "$info")x$(kv height "$info")," \
    "dpi $(kv window_dpi "$(probe dpi "hwnd=$hwnd")")"

  if wait_setup_text "$hwnd" "$welcome" 10; then
    pass "$name: the first page is the Welcome page '$welcome'"
  else
    fail "$name: the first page is the Welcome page '$welcome'" \
      "$(setup_children "$hwnd" | grep ' visible=1 ' | sed 's/.* title=//')"
    return 1
  fi
  if setup_line "$hwnd" "$folder" >/dev/null; then
    fail "$name: the folder page is not shown yet" "'$folder' is visible"
  else
    pass "$name: the folder page is not shown yet"
  fi

  if geom=$(setup_picture_geom "$hwnd"); then
    pass "$name: the Welcome page shows a picture ($geom)"
    shot="$WINE_ENV_TMP/welcome-$name.png"
    x_screenshot "$shot"
    IFS='x+' read -r w h _ _ <<<"$geom"
    area=$((w * h))
    expect_ge "$name: the picture is mostly black, as the net's background" \
      $((area * 6 / 10)) "$(img_count "$shot" "$geom" "$BLACK")"
    expect_ge "$name: the picture holds the net's dim blue lines" \
      $((area / 20)) "$(img_count "$shot" "$geom" "$NET_BLUE")"
    expect_eq "$name: no pixel of the picture has red in it" 0 \
      "$(img_count "$shot" "$geom" "$SOME_RED")"
    expect_side_picture "$hwnd" "$name, Welcome" "$shot" "${PICTURES[@]}"
  else
    fail "$name: the Welcome page shows a picture" "no visible bitmap control"
  fi
  expect_page_fits "$hwnd" "$name, Welcome"

  wait_foreground "$caption" || fail "$name: the installer is in the foreground"
  next_page "$hwnd" "$xid" "$name" "$users" || return 1
  expect_eq "$name: '$just_me' is chosen at first" 1 "$(field checked "$(setup_line "$hwnd" "$just_me")")"
  expect_eq "$name: '$all_users' is not" 0 "$(field checked "$(setup_line "$hwnd" "$all_users")")"
  if [ "$who" = all ]; then
    users_choice "$hwnd" "$name" "$all_users"
    wait_foreground "$caption" || fail "$name: the installer is in the foreground"
  else
    next_page "$hwnd" "$xid" "$name" "$folder" || return 1
  fi
  next_page "$hwnd" "$xid" "$name" "$components" || return 1
  next_page "$hwnd" "$xid" "$name" "$installed" || return 1
  next_page "$hwnd" "$xid" "$name" "$finish" || return 1

  if ! line=$(setup_line "$hwnd" "$offer"); then
    fail "$name: the Finish page offers '$offer'" \
      "$(setup_children "$hwnd" | grep ' visible=1 ' | sed 's/.* title=//')"
    return 1
  fi
  pass "$name: the Finish page offers '$offer'"
  shot="$WINE_ENV_TMP/finish-$name.png"
  x_screenshot "$shot"
  expect_side_picture "$hwnd" "$name, Finish" "$shot" "${PICTURES[@]}"
  expect_eq "$name: the offer is a check box" Button "$(field class "$line")"
  expect_eq "$name: its box starts clear" 0 "$(field checked "$line")"
  press_line "$line" || fail "$name: xdotool could click the box"
  local deadline=$(($(date +%s%N) + 5000000000))
  until [ "$(field checked "$(setup_line "$hwnd" "$offer")")" = 1 ]; do
    [ "$(date +%s%N)" -lt "$deadline" ] || break
    sleep 0.1
  done
  expect_eq "$name: a click ticks the box" 1 "$(field checked "$(setup_line "$hwnd" "$offer")")"

  if ! line=$(setup_line "$hwnd" "$finish_button"); then
    fail "$name: the Finish page has the button '$finish_button'"
    return 1
  fi
  press_line "$line" || fail "$name: xdotool could click Finish"
  if wine_wait "$setup_pid" 30; then
    pass "$name: Finish ends the installer"
    expect_eq "$name: its exit code is 0" 0 "$WINE_EXIT_CODE"
  else
    fail "$name: Finish ends the installer" "still running"
  fi
  if info=$(probe_wait_found "$DIALOG_TITLE" 30); then
    pass "$name: the settings dialog $DIALOG_TITLE opens"
    expect_eq "$name: its window is Nocteva.scr's" "Nocteva.scr" \
      "$(probe processes | tr -d '\r' | sed -n "s/^process=$(kv pid "$info") //p")"
    # Closed as its close box would close it; ending the prefix ends it anyway.
    probe post "$DIALOG_TITLE" 0x10 0 0 >/dev/null
    check "$name: the settings dialog closes" probe_wait_gone "$DIALOG_TITLE" 10
  else
    fail "$name: the settings dialog $DIALOG_TITLE opens"
  fi
  if [ "$who" = all ]; then
    check "$name: Nocteva.scr is in the system's folder" \
      test -f "$(unix_path 'C:\windows\system32')/Nocteva.scr"
    check "$name: the install is the machine's" reg_key_exists "$PACKAGE_MACHINE_UNINSTALL_KEY"
  else
    check "$name: the install is the user's" reg_key_exists "$PACKAGE_UNINSTALL_KEY"
  fi
}

# setup_window_of_copy FIRST_HWND: the handle of the visible installer
# window that is not FIRST_HWND (the copy's, once the first one is hidden).
# After the Welcome page the caption ends in a blank.
setup_window_of_copy() {
  local pid line hwnd
  for pid in $(probe processes | tr -d '\r' | sed -n 's/^process=\([0-9]*\) Nocteva-.*-setup\.exe$/\1/p'); do
    while IFS= read -r line; do
      hwnd=$(field window "$line")
      [ "$((hwnd))" = "$(($1))" ] && continue
      echo "$hwnd"
      return 0
    done < <(probe windows "$pid" | tr -d '\r' | grep '^window=.* visible=1 .*title=Nocteva Setup *$')
  done
  return 1
}

# limited_case NAME: the installer started without administrator rights,
# as Windows starts an administrator's programs (window_probe limited).
limited_case() {
  local name=$1 info hwnd xid copy copy_xid line deadline win_setup
  win_setup=$(wine_exec winepath -w "$SETUP" 2>/dev/null | tr -d '\r')
  WINEDEBUG=trace+exec wine_start "$(dirname "$SETUP")" "$PROBE" limited "$win_setup"
  setup_pid=$WINE_PID
  local trace=$WINE_STDERR out=$WINE_STDOUT
  if ! xid=$(x_wait_window "Nocteva Setup" 30) || ! info=$(probe_wait_found "Nocteva Setup" 10); then
    fail "$name: the installer's window comes up"
    return 1
  fi
  hwnd=$(kv hwnd "$info")
  wait_setup_text "$hwnd" "Welcome to Nocteva Setup" 10 || fail "$name: the Welcome page comes first"
  wait_foreground "Nocteva Setup" || fail "$name: the installer is in the foreground"
  next_page "$hwnd" "$xid" "$name" "Choose Users" || return 1
  users_choice "$hwnd" "$name" "Install for anyone using this computer"
  wait_foreground "Nocteva Setup" || fail "$name: the installer is in the foreground"
  x_hold_key "$xid" Return || fail "$name: xdotool could focus the installer"
  deadline=$(($(date +%s%N) + 30000000000))
  until copy=$(setup_window_of_copy "$hwnd"); do
    if [ "$(date +%s%N)" -ge "$deadline" ]; then
      fail "$name: Next opens the window of a copy of the installer"
      return 1
    fi
    sleep 0.2
  done
  pass "$name: Next opens the window of a copy of the installer"
  expect_eq "$name: the installer asks for the rights, starting itself with runas" \
    "$win_setup|/AllUsers /Elevated" "$(runas_requests "$trace")"
  expect_eq "$name: its own window is hidden meanwhile" 0 "$(kv visible "$(probe find "hwnd=$hwnd")")"
  if wait_setup_text "$copy" "Choose Components" 30; then
    pass "$name: the copy begins at the components page"
  else
    fail "$name: the copy begins at the components page" \
      "$(setup_children "$copy" | grep ' visible=1 ' | sed 's/.* title=//')"
    return 1
  fi
  line=$(setup_line "$copy" "< &Back")
  expect_eq "$name: with no page before it, its Back button is disabled" 1 \
    "$(( ($(field style "$line") & 0x08000000) != 0 ))"
  copy_xid=$(xdotool search --onlyvisible --name '^Nocteva Setup *$' 2>/dev/null | head -n1)
  wait_foreground "$(xdotool getwindowname "$copy_xid" 2>/dev/null)" ||
    fail "$name: the copy is in the foreground"
  next_page "$copy" "$copy_xid" "$name" "Installation Complete" || return 1
  next_page "$copy" "$copy_xid" "$name" "Completing Nocteva Setup" || return 1
  x_hold_key "$copy_xid" Return || fail "$name: xdotool could focus the copy"
  if wine_wait "$setup_pid" 30; then
    pass "$name: Finish ends the copy, and then the installer"
    expect_eq "$name: the installer's exit code is the copy's, 0" "exit_code=0" \
      "$(tr -d '\r' <"$out")"
  else
    fail "$name: Finish ends the copy, and then the installer" "still running"
  fi
  check "$name: Nocteva.scr is in the system's folder" \
    test -f "$(unix_path 'C:\windows\system32')/Nocteva.scr"
  check "$name: the install is the machine's" reg_key_exists "$PACKAGE_MACHINE_UNINSTALL_KEY"
}

package_begin
for row in "${cases[@]}"; do
  IFS='|' read -r name locale caption welcome folder components installed finish offer \
    finish_button users just_me all_users who <<<"$row"
  if ! prefix_begin "$locale"; then
    fail "$name: a fresh private prefix"
    prefix_end
    continue
  fi
  setup_pid=
  pages_case "$name" "$caption" "$welcome" "$folder" "$components" "$installed" \
    "$finish" "$offer" "$finish_button" "$users" "$just_me" "$all_users" "$who"
  prefix_end
  if [ -n "$setup_pid" ]; then
    wine_wait "$setup_pid" 10 || wine_stop "$setup_pid"
  fi
done

name="English, for anyone, without administrator rights"
if prefix_begin C.UTF-8; then
  setup_pid=
  limited_case "$name"
  prefix_end
  if [ -n "$setup_pid" ]; then
    wine_wait "$setup_pid" 10 || wine_stop "$setup_pid"
  fi
else
  fail "$name: a fresh private prefix"
  prefix_end
fi
e2e_finish
