# shellcheck shell=bash
# The X side of a test (part of tools/wine-env.sh, which sources it): windows
# found by title, keys and clicks as XTEST sends them, the screen's picture.
#
#   x_wait_window TITLE SECONDS  print the X id of the visible window titled exactly
#                            TITLE once there is one; 1 on timeout
#   x_window_gone TITLE SECONDS  0 once no visible window has that title
#   x_press_key XID KEY...   focus the X window, then tap the keys (XTEST): press
#                            and release a few milliseconds apart
#   x_hold_key XID KEY       focus the X window, then press KEY as a person does:
#                            down, about 100 ms, up
#   x_click X Y [BUTTON]     move the pointer to screen point X,Y and click
#   x_screenshot FILE        PNG of the whole screen
#   img_pixel FILE X Y       "r g b" of one pixel (the tests' other image
#                            statistics are in tests/e2e/image.sh)

_wine_env_title_regex() {
  # shellcheck disable=SC2016  # the $ is a literal in the sed expression
  printf '^%s$' "$(printf '%s' "$1" | sed 's/[][\\.*^$(){}?+|]/\\&/g')"
}

x_wait_window() {
  local regex ids deadline
  regex=$(_wine_env_title_regex "$1")
  deadline=$(($(date +%s%N) + ${2:-10} * 1000000000))
  while :; do
    ids=$(xdotool search --onlyvisible --name "$regex" 2>/dev/null)
    if [ -n "$ids" ]; then
      echo "$ids" | head -n1
      return 0
    fi
    [ "$(date +%s%N)" -lt "$deadline" ] || return 1
    sleep 0.05
  done
}

x_window_gone() {
  local regex deadline
  regex=$(_wine_env_title_regex "$1")
  deadline=$(($(date +%s%N) + ${2:-10} * 1000000000))
  while [ -n "$(xdotool search --onlyvisible --name "$regex" 2>/dev/null)" ]; do
    [ "$(date +%s%N)" -lt "$deadline" ] || return 1
    sleep 0.05
  done
}

x_press_key() {
  local xid=$1
  shift
  timeout 5 xdotool windowfocus --sync "$xid" >/dev/null 2>&1 || return 1
  xdotool key "$@"
}

x_hold_key() {
  timeout 5 xdotool windowfocus --sync "$1" >/dev/null 2>&1 || return 1
  xdotool keydown "$2" && sleep 0.1 && xdotool keyup "$2"
}

x_click() {
  local at
  at=$(xdotool getmouselocation --shell 2>/dev/null | sed -n 's/^[XY]=//p' | tr '\n' ' ')
  if [ "$at" = "$1 $2 " ]; then
    # Already there: mousemove --sync would wait about 15 s for a move that
    # never comes.
    xdotool click "${3:-1}"
  else
    xdotool mousemove --sync "$1" "$2" click "${3:-1}"
  fi
}

x_screenshot() {
  import -silent -window root "png:$1"
}

img_pixel() {
  convert "$1" -alpha off -depth 8 -format '%[fx:int(255*p{'"$2,$3"'}.r+0.5)] %[fx:int(255*p{'"$2,$3"'}.g+0.5)] %[fx:int(255*p{'"$2,$3"'}.b+0.5)]\n' info:
}

