#!/usr/bin/env bash
# The installer at a display scaling (DPI dots per inch, in a session whose
# display is scaled to it), under the Japanese and the English display
# language, through every page of an install by hand: Welcome, users,
# folder, components, progress, Finish. On each page every text of its
# controls fits its control in the control's own font (window_probe fit);
# the Welcome and Finish pages show the net drawn for the smallest scaling
# that fills their picture's control, pixel for pixel (a window Windows
# stretched would not show it so). Under Wine 10, which answers as the
# manifest says (Wine 8 reports every program aware), the installer is
# aware of the scaling system-wide and its window has the session's dpi.
# Each language in a private prefix of its own, under its locale.
# Usage: package_scaling_test.sh SETUP_EXE WINDOW_PROBE_EXE DPI PICTURE_100 PICTURE_150 PICTURE_200
set -uo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/package_lib.sh"
SETUP=$1
PROBE=$2
DPI=$3
shift 3
PICTURES=("$@")

# language | locale | caption of the first page | the Welcome page's title |
# the pages' titles after it, one Return each: users, folder, components,
# progress, Finish
cases=(
  "Japanese|ja_JP.UTF-8|Nocteva セットアップ|Nocteva セットアップへようこそ|ユーザーの選択|インストール先の選択|構成要素の選択|インストールの完了|Nocteva セットアップの完了"
  "English|C.UTF-8|Nocteva Setup|Welcome to Nocteva Setup|Choose Users|Choose Install Location|Choose Components|Installation Complete|Completing Nocteva Setup"
)

# walk NAME LOCALE CAPTION WELCOME TITLE...: the pages one after the other.
walk() {
  local name=$1 locale=$2 caption=$3 welcome=$4 info hwnd xid title shot
  shift 4
  wine_start "$(dirname "$SETUP")" "$(basename "$SETUP")"
  setup_pid=$WINE_PID
  if ! xid=$(x_wait_window "$caption" 30) || ! info=$(probe_wait_found "$caption" 10); then
    fail "$name: the installer's window '$caption' comes up"
    return 1
  fi
  hwnd=$(kv hwnd "$info")
  wait_setup_text "$hwnd" "$welcome" 10 || fail "$name: the Welcome page comes first"
  info=$(probe find "hwnd=$hwnd")
  local dpi
  dpi=$(probe dpi "hwnd=$hwnd" | tr -d '\r')
  echo "       $name at $DPI dpi: window $(kv width "$info")x$(kv height "$info")," \
    "awareness $(kv awareness "$dpi"), window dpi $(kv window_dpi "$dpi")"
  if [ "$(wine_major)" -ge 10 ]; then
    expect_eq "$name: the installer is aware of the scaling system-wide" 1 "$(kv awareness "$dpi")"
    expect_eq "$name: its window has the session's $DPI dpi" "$DPI" "$(kv window_dpi "$dpi")"
  else
    skip "$name: the installer's awareness of the scaling" "it reports every program aware"
  fi
  shot="$WINE_ENV_TMP/$name-welcome.png"
  x_screenshot "$shot"
  expect_side_picture "$hwnd" "$name, Welcome" "$shot" "${PICTURES[@]}"
  expect_page_fits "$hwnd" "$name, Welcome"
  wait_foreground "$caption" || fail "$name: the installer is in the foreground"
  for title in "$@"; do
    x_hold_key "$xid" Return || fail "$name: xdotool could focus the installer"
    if ! wait_setup_text "$hwnd" "$title" 30; then
      fail "$name: Return leads to the page '$title'" \
        "$(setup_children "$hwnd" | grep ' visible=1 ' | sed 's/.* title=//')"
      return 1
    fi
    expect_page_fits "$hwnd" "$name, $title"
  done
  shot="$WINE_ENV_TMP/$name-finish.png"
  x_screenshot "$shot"
  expect_side_picture "$hwnd" "$name, $title" "$shot" "${PICTURES[@]}"
  x_hold_key "$xid" Return || fail "$name: xdotool could focus the installer"
  if wine_wait "$setup_pid" 30; then
    expect_eq "$name: Finish ends the installer with exit code 0" 0 "$WINE_EXIT_CODE"
  else
    fail "$name: Finish ends the installer" "still running"
  fi
}

e2e_begin_scaled "$DPI"
trap 'prefix_end; wine_env_cleanup' EXIT
PACKAGE_DPI=$DPI
for row in "${cases[@]}"; do
  IFS='|' read -r name locale caption welcome titles <<<"$row"
  IFS='|' read -ra pages <<<"$titles"
  if ! prefix_begin "$locale"; then
    fail "$name: a fresh private prefix at $DPI dpi"
    prefix_end
    continue
  fi
  setup_pid=
  walk "$name" "$locale" "$caption" "$welcome" "${pages[@]}"
  prefix_end
  if [ -n "$setup_pid" ]; then
    wine_wait "$setup_pid" 10 || wine_stop "$setup_pid"
  fi
done
e2e_finish
