#!/usr/bin/env bash
# The installer's pages follow the system's language, with no language
# dialog: started without /S in a fresh private prefix, its window comes up
# with the English caption under an English locale and with the Japanese one
# under the Japanese locale.
# Usage: package_language_test.sh SETUP_EXE WINDOW_PROBE_EXE
set -uo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/package_lib.sh"
SETUP=$1
PROBE=$2

# name | locale | caption of the installer's window on its first page, the Welcome page
cases=(
  "English system|C.UTF-8|Nocteva Setup"
  "Japanese system|ja_JP.UTF-8|Nocteva セットアップ"
)

package_begin
for row in "${cases[@]}"; do
  IFS='|' read -r name locale caption <<<"$row"
  if ! prefix_begin "$locale"; then
    fail "$name: a fresh private prefix"
    prefix_end
    continue
  fi
  wine_start "$(dirname "$SETUP")" "$(basename "$SETUP")"
  setup_pid=$WINE_PID
  if x_wait_window "$caption" 30 >/dev/null; then
    pass "$name: the installer's window is captioned '$caption'"
  else
    names=$(xdotool search --onlyvisible --name . getwindowname %@ 2>/dev/null | tr '\n' ';')
    fail "$name: the installer's window is captioned '$caption'" "visible windows: $names"
  fi
  check "$name: the installer waits on its page" wine_alive "$setup_pid"
  # The page is left open; ending the prefix ends the installer with it.
  prefix_end
  wine_wait "$setup_pid" 10 || wine_stop "$setup_pid"
done
e2e_finish
