# shellcheck shell=bash disable=SC2034  # the sourcing scripts use the constants
# Shared by the settings dialog's end-to-end scripts (dialog_*_test.sh): the
# dialog started by Nocteva.scr /c, where its controls lie on the screen,
# pointer presses and key presses as a person makes them, and the settings
# file's bytes. Sourced after lib.sh; it makes the Wine programs' display
# language Japanese (LC_MESSAGES).
#
#   start_dialog DIR            Nocteva.scr /c in DIR with the pointer parked in
#                               the screen's corner; DIALOG_PID, DIALOG_XID;
#                               waits for the window and for it to be in front
#   dialog_origin               sets CLIENT_X/Y (the form's client area) and
#                               PANEL_X/Y (Pic_C(0)'s) in screen pixels
#   hold_keys KEYSYM...         each key down about 100 ms, then up (the window
#                               with the focus gets them)
#   hold_chord MOD KEYSYM       MOD down, KEYSYM down about 100 ms and up, MOD
#                               up (Shift+Tab, Alt+F4)
#   dialog_children             window_probe's child list of "<Nocteva>"
#   combo_line                  the combo box's edit line of that list
#   line_hwnd LINE              the window handle of a child list line
#   child_at CLASS X Y          the handle of the child of class CLASS whose
#                               rectangle's top-left corner is screen X,Y
#   mark_blue SHOT Y            blue pixels of the mark at panel row Y in a
#                               fresh screenshot SHOT
#   file_label_dark SHOT        dark pixels inside the file label lbl_Fname(0)
#                               in a fresh screenshot SHOT (0: no file shown)
#   count_now SHOT GEOM COND    pixels satisfying COND in GEOM of a fresh
#                               screenshot SHOT
#   row_counts SHOT GEOM COND   "ROW COUNT" per row of GEOM in the picture
#                               SHOT (rows from 0): pixels satisfying COND
#   frame_runs SHOT X Y W H BORDER BAND  the widths of a button face's margin,
#                               border and inner band on each of its sides
#   wait_count_ge MIN SECONDS CMD...  / wait_count_le MAX SECONDS CMD...
#                               polls CMD's number until it reaches the bound
#   wait_gone PID SECONDS       the program ended within SECONDS
#   ground_colour SHOT GEOM     RRGGBB, the mean colour of GEOM (a column of
#                               a text's ground)
#   text_ink_match SHOT GEOM GROUND_X COLOUR INK  whether a text on the
#                               screen is the one window_probe drew (below)
#   ini_bytes FILE              the file as hex bytes, one line
#   expected_ini KIND REPEAT FILE  hex bytes of the settings file a save
#                               makes where there was none, for those values

DIALOG_TITLE='<Nocteva>'
# The dialog's texts are in the user's display language, which Wine takes
# from LC_MESSAGES (the code page from LC_CTYPE, so LANG keeps choosing
# that): the dialog's tests see the Japanese dialog, under code page 1252 or
# 932 as they choose, unless they ask for another language after this.
export LC_MESSAGES=ja_JP.UTF-8
# The filled mark's blue square; dark text; anything but a white ground.
MARK_BLUE='b >= 150 && r <= 120 && g <= 170'
DARK='r + g + b < 300'
NOT_WHITE='r + g + b < 600'
# A button face's outer margin and its frame's border (every look but
# Disable has that border).
FACE_MARGIN='r == 236 && g == 233 && b == 216'
FACE_BORDER='r == 0 && g == 60 && b == 116'
# Places in pixels at 96 dpi (15 twips a pixel), from the dialog's layout.
PANEL_LEFT=12; PANEL_TOP=16               # Pic_C(0) in the form's client area
MARK_X=28                                 # Img_BGM(i) in the panel
MARK_Y_NONE=76; MARK_Y_CD=56; MARK_Y_FILE=96
LABEL_X=44                                # lbl_BGM(i) in the panel
COMBO_X=112; COMBO_Y=52
FILE_BUTTON_X=28; FILE_BUTTON_Y=116
FILE_LABEL_X=72; FILE_LABEL_Y=116; FILE_LABEL_W=373; FILE_LABEL_H=33
SET_X=324; CANCEL_X=404; BUTTON_Y=200; BUTTON_W=77; BUTTON_H=25
URL_X=12; URL_Y=208                       # lbl_URL in the form's client area

start_dialog() {
  local dir=$1 info
  info=$(probe find "$DIALOG_TITLE")
  if [ "$(kv found "$info")" = 1 ]; then
    echo "       a window titled $DIALOG_TITLE is open before the start"
    return 1
  fi
  # A pointer left over a button by an earlier test would light it up.
  xdotool mousemove --sync 2 2
  wine_start "$dir" Nocteva.scr /c
  DIALOG_PID=$WINE_PID
  if ! DIALOG_XID=$(x_wait_window "$DIALOG_TITLE" 30); then
    echo "       no visible window titled $DIALOG_TITLE within 30 s"
    _show_program_output "$WINE_STDOUT" "$WINE_STDERR"
    return 1
  fi
  wait_foreground "$DIALOG_TITLE"
}

dialog_origin() {
  local info
  info=$(probe find "$DIALOG_TITLE")
  [ "$(kv found "$info")" = 1 ] || return 1
  CLIENT_X=$(kv client_left "$info")
  CLIENT_Y=$(kv client_top "$info")
  PANEL_X=$((CLIENT_X + PANEL_LEFT))
  PANEL_Y=$((CLIENT_Y + PANEL_TOP))
}

hold_keys() {
  local key
  for key in "$@"; do
    xdotool keydown "$key" && sleep 0.1 && xdotool keyup "$key" || return 1
    sleep 0.05
  done
}

hold_chord() {
  xdotool keydown "$1" && sleep 0.05 && xdotool keydown "$2" && sleep 0.1 &&
    xdotool keyup "$2" && sleep 0.05 && xdotool keyup "$1"
}

dialog_children() {
  probe children "$DIALOG_TITLE"
}

combo_line() {
  dialog_children | grep ' class=Edit ' | head -n1
}

line_hwnd() {
  sed -n 's/^child=\(0x[0-9a-f]*\) .*/\1/p' <<<"$1"
}

child_at() {
  line_hwnd "$(dialog_children | grep " class=$1 left=$2 top=$3 " | head -n1)"
}

# The style word of a child list line.
line_style() {
  sed -n 's/.* style=\(0x[0-9a-f]*\) .*/\1/p' <<<"$1"
}

# The title of a child list line (it stands last).
line_title() {
  sed -n 's/.* title=//p' <<<"$1" | tr -d '\r'
}

wait_gone() {
  wine_wait "$1" "${2:-10}"
}

ini_bytes() {
  od -An -v -tx1 "$1" | tr -s ' \n' ' ' | sed 's/^ //; s/ $//'
}

# The keys as their code page 932 bytes, in order, the numbers in the
# dialog's form (a blank before one of 0 or more), lines ended by CR LF.
expected_ini() {
  local kind=" $1" repeat=" $2"
  [ "${1#-}" = "$1" ] || kind=$1
  [ "${2#-}" = "$2" ] || repeat=$2
  {
    printf '[Section]\r\n'
    printf 'BGM\x8b\xe6\x95\xaa=%s\r\n' "$kind"
    printf 'BGM\xd8\xcb\xdf\xb0\xc4=%s\r\n' "$repeat"
    printf 'BGM\xcc\xa7\xb2\xd9=%s\r\n' "$3"
  } | od -An -v -tx1 | tr -s ' \n' ' ' | sed 's/^ //; s/ $//'
}

row_counts() {
  img_pixels "$1" "$2" |
    awk "{ y = \$2; r = \$3; g = \$4; b = \$5; if (!(y in n)) n[y] = 0; if ($3) n[y]++ }
         END { for (y in n) print y, n[y] }" | sort -n
}

# Number of pixels in GEOM (WxH+X+Y) of a fresh screenshot SHOT that
# satisfy COND (see img_count).
count_now() {
  x_screenshot "$1" && img_count "$1" "$2" "$3"
}

# Polls COUNT_CMD (a command printing a number) until the number is at
# least MIN (wait_count_ge) or at most MAX (wait_count_le), for up to
# SECONDS; prints the last number.
_wait_count() {
  local op=$1 bound=$2 seconds=$3 n deadline
  shift 3
  deadline=$(($(date +%s%N) + seconds * 1000000000))
  while :; do
    n=$("$@")
    if [[ "$n" =~ ^[0-9]+$ ]] &&
       { { [ "$op" = ge ] && [ "$n" -ge "$bound" ]; } ||
         { [ "$op" = le ] && [ "$n" -le "$bound" ]; }; }; then
      echo "$n"
      return 0
    fi
    [ "$(date +%s%N)" -lt "$deadline" ] || { echo "$n"; return 1; }
    sleep 0.1
  done
}
wait_count_ge() { _wait_count ge "$@"; }
wait_count_le() { _wait_count le "$@"; }

# 1 when a child list line's style has WS_DISABLED, 0 when not, empty when
# the line holds no style.
disabled() {
  local style
  style=$(line_style "$1")
  [ -n "$style" ] && echo $(((style & 0x08000000) != 0))
}

mark_blue() {
  x_screenshot "$1" &&
    img_count "$1" "12x12+$((PANEL_X + MARK_X))+$((PANEL_Y + $2))" "$MARK_BLUE"
}

# text_ink_match SHOT GEOM GROUND_X COLOUR INK: whether the text in GEOM
# (WxH+X+Y) of the screenshot SHOT is the one window_probe drew into INK
# (the output of its text-ink command, drawn in COLOUR on the ground
# ground_colour gives): the pixels the text takes at least a quarter of
# the way from the ground to COLOUR (black or white), in both, the
# screenshot's from the ground of their own row (the pixel of that row in
# column GROUND_X, which no text covers: the dialog's grounds are one
# colour a row), aligned at the top-left corners of their bounding boxes.
# Prints mismatch=N, ink=N, left=X, top=Y, width=W, height=H, probe_width=W
# and probe_height=H, a line each: the pixels that differ, the pixels the
# probe's text covers, the screenshot's box on the screen and the probe's
# box size; mismatch=-1 when either has no text.
text_ink_match() {
  local shot=$1 geom=$2 ground_x=$3 colour=$4 ink=$5 w h x y
  IFS='x+' read -r w h x y <<<"$geom"
  {
    img_pixels "$shot" "1x$h+$ground_x+$y" | sed 's/^/ground /'
    sed -n 's/^ink=/probe /p' "$ink"
    img_pixels "$shot" "$geom" | sed 's/^/shot /'
  } | awk -v ox="$x" -v oy="$y" -v light="$([ "$colour" = white ] && echo 1 || echo 0)" '
    BEGIN { for (i = 0; i < 16; i++) hex[substr("0123456789abcdef", i + 1, 1)] = i }
    $1 == "ground" { ground[$3] = ($4 + $5 + $6) / 3; next }
    $1 == "probe" {
      n = length($2) / 2
      for (i = 0; i < n; i++) {
        v = hex[substr($2, 2 * i + 1, 1)] * 16 + hex[substr($2, 2 * i + 2, 1)]
        if (v >= 64) { p[i, ph] = 1; pbox(i, ph) }
      }
      ph++; next
    }
    $1 == "shot" {
      sx = $2; sy = $3; l = ($4 + $5 + $6) / 3; g = ground[sy]
      if (light) a = g < 255 ? (l - g) / (255 - g) : 0
      else a = g > 0 ? (g - l) / g : 0
      if (a >= 0.25) { s[sx, sy] = 1; sbox(sx, sy) }
      next
    }
    function pbox(i, j) { if (!pn++) { px0 = px1 = i; py0 = py1 = j }
      if (i < px0) px0 = i; if (i > px1) px1 = i; if (j < py0) py0 = j; if (j > py1) py1 = j; pc++ }
    function sbox(i, j) { if (!sn++) { sx0 = sx1 = i; sy0 = sy1 = j }
      if (i < sx0) sx0 = i; if (i > sx1) sx1 = i; if (j < sy0) sy0 = j; if (j > sy1) sy1 = j }
    END {
      if (!pn || !sn) { print "mismatch=-1"; print "ink=" pc + 0; exit }
      bw = px1 - px0; if (sx1 - sx0 > bw) bw = sx1 - sx0
      bh = py1 - py0; if (sy1 - sy0 > bh) bh = sy1 - sy0
      m = 0
      for (j = 0; j <= bh; j++) for (i = 0; i <= bw; i++)
        if (((px0 + i, py0 + j) in p) != ((sx0 + i, sy0 + j) in s)) m++
      printf "mismatch=%d\nink=%d\nleft=%d\ntop=%d\nwidth=%d\nheight=%d\nprobe_width=%d\nprobe_height=%d\n",
        m, pc, sx0 + ox, sy0 + oy, sx1 - sx0 + 1, sy1 - sy0 + 1, px1 - px0 + 1, py1 - py0 + 1
    }'
}

ground_colour() {
  img_pixels "$1" "$2" |
    awk '{ r += $3; g += $4; b += $5; n++ } END { if (n) printf "%02x%02x%02x\n", r / n, g / n, b / n }'
}

# The frame of a button face WxH at X,Y in the picture SHOT, as the eye runs
# in from each side through the middle of the face: the widths of the outer
# margin (FACE_MARGIN), then of the border (BORDER) and then of the inner
# band (BAND), awk conditions on r, g, b; "top=M/B/N bottom=M/B/N
# left=M/B/N right=M/B/N".
frame_runs() {
  local shot=$1 x=$2 y=$3 w=$4 h=$5 border=$6 band=$7
  local runs='
    function runs(first, last, step,   i, m, b, n) {
      for (i = first; i != last + step && kind[i] == "m"; i += step) m++
      for (; i != last + step && kind[i] == "b"; i += step) b++
      for (; i != last + step && kind[i] == "n"; i += step) n++
      return (m + 0) "/" (b + 0) "/" (n + 0)
    }'
  local classify="{ r = \$3; g = \$4; b = \$5
      kind[k++] = ($FACE_MARGIN) ? \"m\" : ($border) ? \"b\" : ($band) ? \"n\" : \"-\" }"
  local down across
  down=$(img_pixels "$shot" "1x$h+$((x + w / 2))+$y" |
    awk "$runs $classify END { print \"top=\" runs(0, k - 1, 1), \"bottom=\" runs(k - 1, 0, -1) }")
  across=$(img_pixels "$shot" "${w}x1+$x+$((y + h / 2))" |
    awk "$runs $classify END { print \"left=\" runs(0, k - 1, 1), \"right=\" runs(k - 1, 0, -1) }")
  echo "$down $across"
}

# The dark pixels inside the file label (less its 2-pixel edge) in a fresh
# screenshot SHOT: 0 when no file is shown.
file_label_dark() {
  x_screenshot "$1" &&
    img_count "$1" \
      "$((FILE_LABEL_W - 4))x$((FILE_LABEL_H - 4))+$((PANEL_X + FILE_LABEL_X + 2))+$((PANEL_Y + FILE_LABEL_Y + 2))" \
      "$DARK"
}
