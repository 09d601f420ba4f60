#!/usr/bin/env bash
# The settings dialog over settings files as users' files and disks really
# are, one table of them: for each, what the dialog shows (the filled mark,
# and whether the file label shows a file), what a plain "設定" leaves on
# disk, byte for byte, and the message when the save cannot be made (its
# text and the file it names; the dialog then stays open and ｷｬﾝｾﾙ ends
# it). The files: music paths of more than 255 bytes (under code page 932
# a folder of Japanese characters, under 1252 a long one), a UTF-8 and a
# UTF-16 file after their byte-order marks, a NUL byte, CR line ends, a
# lead byte before a line end (932), a read-only file, a copy left by an
# earlier save that is read-only or a folder, a symbolic link to a file
# elsewhere (saved there, the link kept), and a file another program holds
# sharing only its deletion (replaceable, not readable: left alone).
# With a fourth argument cp932 the rows of code page 932 run (LANG and
# LC_ALL ja_JP.UTF-8), otherwise those of 1252.
# Usage: dialog_settings_files_test.sh NOCTEVA_SCR NOCTEVA_DLL WINDOW_PROBE_EXE [cp932]
set -uo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/dialog_lib.sh"
HOST=$1
RENDERER=$2
PROBE=$3
codepage=1252
if [ "${4:-}" = cp932 ]; then
  export LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8
  codepage=932
fi

BOX_TITLE=Nocteva
K1=$'BGM\x8b\xe6\x95\xaa'         # BGM区分
K2=$'BGM\xd8\xcb\xdf\xb0\xc4'     # BGMﾘﾋﾟｰﾄ
K3=$'BGM\xcc\xa7\xb2\xd9'         # BGMﾌｧｲﾙ
# The messages, by cause.
declare -A MESSAGE=(
  [readonly]='次のﾌｧｲﾙは読み取り専用のため、設定を保存できませんでした！'
  [copy]='次のﾌｧｲﾙを削除できないため、設定を保存できませんでした！'
  [folder]='次の名前のﾌｫﾙﾀﾞがあるため、設定を保存できませんでした！'
  [unreadable]='次のﾌｧｲﾙを読み込めないため、設定を保存できませんでした！'
)

# The rows. name | code pages | the file's maker | the mark shown (none,
# cd, file) | the file label (empty, shown) | the message (empty: the save
# goes through) and the file it names (ini, copy) | what the file holds
# after 設定 (a maker of the bytes, or "same")
rows=(
  "a music path of 300 bytes in Japanese|932|make_long_music|file|shown||same"
  "a music path of 258 characters|1252|make_long_music|file|shown||same"
  "UTF-8 after its mark|932|make_utf8|cd|empty||after_utf8"
  "UTF-16LE after its mark|932|make_utf16le|cd|empty||after_utf16le"
  "UTF-16BE after its mark|932|make_utf16be|cd|empty||after_utf16be"
  "a NUL byte in a line of the user's|932 1252|make_nul|cd|empty||after_nul"
  "CR line ends|932 1252|make_cr|cd|empty||after_cr"
  "a lead byte before CR LF|932|make_lead_crlf|cd|empty||after_lead_crlf"
  "a lead byte before a lone LF (the section after it unread)|932|make_lead_lf|none|empty||after_lead_lf"
  "a read-only Nocteva.ini|932 1252|make_read_only|cd|empty|readonly ini|same"
  "a read-only Nocteva.new left by a save|932|make_copy_read_only|cd|empty|copy copy|same"
  "a folder named Nocteva.new|932|make_copy_folder|cd|empty|folder copy|same"
  "Nocteva.ini a link to a file elsewhere|932 1252|make_link|cd|empty||after_plain"
  "Nocteva.ini held by a program that shares only its deletion|932|make_held|none|empty|unreadable ini|same"
)

# The user's file most rows start from, and what a plain 設定 makes of it:
# the values in the dialog's number forms, the missing file name added.
plain_file() {
  printf '; mine\r\n[Section]\r\n%s=1\r\n%s=3\r\n\r\n[Other]\r\nX=1\r\n' "$K1" "$K2"
}
after_plain() {
  printf '; mine\r\n[Section]\r\n%s= 1\r\n%s= 3\r\n%s=\r\n\r\n[Other]\r\nX=1\r\n' "$K1" "$K2" "$K3"
}
# The same as UTF-8 text (the keys as Japanese letters).
text_before() { printf '; メモ\r\n[Section]\r\nBGM区分=1\r\nBGMﾘﾋﾟｰﾄ=3\r\n[Other]\r\nX=1\r\n'; }
text_after() {
  printf '; メモ\r\n[Section]\r\nBGM区分= 1\r\nBGMﾘﾋﾟｰﾄ= 3\r\nBGMﾌｧｲﾙ=\r\n[Other]\r\nX=1\r\n'
}

# Each maker writes Nocteva.ini (and what else its row needs) into $dir;
# $win is the folder's Windows path.
make_long_music() {
  local music win_music
  if [ "$codepage" = 932 ]; then
    # Two folders of 80 Japanese characters (an ext4 name takes at most
    # 255 bytes, three a character in UTF-8), each two bytes in code page 932.
    local part
    part=$(printf '夜想曲%.0s' $(seq 27))
    part=${part:0:80}
    music="$dir/$part/$part.mp3"
    win_music="$win\\$part\\$part.mp3"
  else
    local d100
    d100=$(printf '%*s' 100 '' | tr ' ' d)
    music="$dir/$d100/$(printf '%*s' $((258 - ${#win} - 106)) '' | tr ' ' m).mp3"
    win_music="$win\\$d100\\${music##*/}"
  fi
  mkdir -p "$(dirname "$music")" && printf 'ID3' >"$music"
  LONG_MUSIC_BYTES=$(printf '%s' "$win_music" | iconv -f UTF-8 -t "CP$codepage" | wc -c)
  LONG_MUSIC_CHARS=${#win_music}
  { printf '[Section]\r\n%s= 2\r\n%s= 0\r\n%s=' "$K1" "$K2" "$K3"
    printf '%s' "$win_music" | iconv -f UTF-8 -t "CP$codepage"
    printf '\r\n'; } >"$dir/Nocteva.ini"
}
make_utf8() { { printf '\xef\xbb\xbf'; text_before; } >"$dir/Nocteva.ini"; }
after_utf8() { printf '\xef\xbb\xbf'; text_after; }
make_utf16le() { { printf '\xff\xfe'; text_before | iconv -f UTF-8 -t UTF-16LE; } >"$dir/Nocteva.ini"; }
after_utf16le() { printf '\xff\xfe'; text_after | iconv -f UTF-8 -t UTF-16LE; }
make_utf16be() { { printf '\xfe\xff'; text_before | iconv -f UTF-8 -t UTF-16BE; } >"$dir/Nocteva.ini"; }
after_utf16be() { printf '\xfe\xff'; text_after | iconv -f UTF-8 -t UTF-16BE; }
make_nul() { printf '; a\x00b\r\n[Section]\r\n%s=1\r\n%s=3\r\n' "$K1" "$K2" >"$dir/Nocteva.ini"; }
after_nul() { printf '; a\x00b\r\n[Section]\r\n%s= 1\r\n%s= 3\r\n%s=\r\n' "$K1" "$K2" "$K3"; }
make_cr() { printf '[Section]\r%s=1\r%s=3\r; end\r' "$K1" "$K2" >"$dir/Nocteva.ini"; }
after_cr() { printf '[Section]\r%s= 1\r%s= 3\r; end\r%s=\r' "$K1" "$K2" "$K3"; }
# A lead byte (82) takes the byte after it into its character, as the
# platform reads the file: before CR LF the CR, so the line still ends.
make_lead_crlf() { printf '; memo\x82\r\n[Section]\r\n%s=1\r\n%s=3\r\n' "$K1" "$K2" >"$dir/Nocteva.ini"; }
after_lead_crlf() { printf '; memo\x82\r\n[Section]\r\n%s= 1\r\n%s= 3\r\n%s=\r\n' "$K1" "$K2" "$K3"; }
# Before a lone LF the LF: "[Section]" is part of the first line, the keys
# are in no section, and the save adds the section at the end.
make_lead_lf() { printf '; memo\x82\n[Section]\n%s=1\n%s=3\n' "$K1" "$K2" >"$dir/Nocteva.ini"; }
after_lead_lf() {
  printf '; memo\x82\n[Section]\n%s=1\n%s=3\n' "$K1" "$K2"
  printf '[Section]\n%s= 0\n%s= 0\n%s=\n' "$K1" "$K2" "$K3"
}
make_read_only() { plain_file >"$dir/Nocteva.ini" && chmod 444 "$dir/Nocteva.ini"; }
make_copy_read_only() {
  plain_file >"$dir/Nocteva.ini"
  printf '[Section]\r\nstale=1\r\n' >"$dir/Nocteva.new" && chmod 444 "$dir/Nocteva.new"
}
make_copy_folder() { plain_file >"$dir/Nocteva.ini" && mkdir "$dir/Nocteva.new"; }
make_link() {
  mkdir -p "$dir/../elsewhere" || return 1
  LINK_TARGET=$(cd "$dir/.." && pwd)/elsewhere/real.ini
  plain_file >"$LINK_TARGET" && ln -s ../elsewhere/real.ini "$dir/Nocteva.ini"
}
make_held() {
  local pdir deadline
  plain_file >"$dir/Nocteva.ini"
  pdir=$(wine_folder "$PROBE") || return 1
  wine_start "$pdir" "$(basename "$PROBE")" hold "$win\\Nocteva.ini" 120
  HOLDER_PID=$WINE_PID
  deadline=$(($(date +%s) + 15))
  until grep -q '^held=1' "$WINE_STDOUT"; do
    [ "$(date +%s)" -lt "$deadline" ] || return 1
    sleep 0.1
  done
}

declare -A mark_y=([none]=$MARK_Y_NONE [cd]=$MARK_Y_CD [file]=$MARK_Y_FILE)

e2e_begin
expect_eq "the programs run under code page $codepage" "$codepage" "$(kv acp "$(probe codepage)")"
shots="$WINE_ENV_TMP/shots"
mkdir -p "$shots"
for row in "${rows[@]}"; do
  IFS='|' read -r name pages maker mark label message after <<<"$row"
  [[ " $pages " == *" $codepage "* ]] || continue
  parent=$(wine_folder) && dir="$parent/host" && mkdir "$dir" &&
    cp -- "$HOST" "$dir/Nocteva.scr" && cp -- "$RENDERER" "$dir/Nocteva.dll"
  win=$(cd "$dir" && wine_exec winepath -w "$dir" 2>/dev/null | tr -d '\r')
  ini="$dir/Nocteva.ini"
  LINK_TARGET=$ini HOLDER_PID=
  if ! "$maker"; then
    fail "$name: the file is made"
    continue
  fi
  if [ "$maker" = make_long_music ]; then
    expect_ge "$name: the path has more than 255 bytes" 256 "$LONG_MUSIC_BYTES"
    [ "$codepage" = 1252 ] || expect_ge "$name: and 150 characters or more" 150 "$LONG_MUSIC_CHARS"
  fi
  before=$(ini_bytes "$ini")
  copy_before=$([ -f "$dir/Nocteva.new" ] && ini_bytes "$dir/Nocteva.new")
  if ! start_dialog "$dir"; then
    fail "$name: the dialog opens"
    [ -n "$HOLDER_PID" ] && wine_stop "$HOLDER_PID"
    continue
  fi
  dialog_origin

  # What the dialog shows: the one mark of the kind read, the file label.
  expect_ge "$name: the dialog shows the mark $mark filled" 16 \
    "$(wait_count_ge 16 3 mark_blue "$shots/mark.png" "${mark_y[$mark]}")"
  for other in none cd file; do
    [ "$other" = "$mark" ] && continue
    expect_eq "$name: and the mark $other empty" 0 \
      "$(img_count "$shots/mark.png" "12x12+$((PANEL_X + MARK_X))+$((PANEL_Y + ${mark_y[$other]}))" "$MARK_BLUE")"
  done
  if [ "$label" = shown ]; then
    expect_ge "$name: the file label shows the file" 60 "$(wait_count_ge 60 3 file_label_dark "$shots/label.png")"
  else
    expect_eq "$name: the file label is empty" 0 "$(file_label_dark "$shots/label.png")"
  fi

  # A plain 設定.
  press_at $((CLIENT_X + SET_X + 38)) $((CLIENT_Y + BUTTON_Y + 12)) 1
  if [ -z "$message" ]; then
    if wait_gone "$DIALOG_PID" 10; then
      pass "$name: 設定 saves and closes the dialog"
    else
      fail "$name: 設定 saves and closes the dialog" "box: $(kv text "$(probe msgbox "$BOX_TITLE")")"
      wine_stop "$DIALOG_PID"
    fi
  else
    read -r cause named <<<"$message"
    [ "$named" = ini ] && named_path="$win\\Nocteva.ini" || named_path="$win\\Nocteva.new"
    if box=$(probe_wait_msgbox "$BOX_TITLE" 10); then
      expect_eq "$name: 設定 says why it cannot save, and names the file" \
        "${MESSAGE[$cause]}\\n$named_path" "$(kv text "$box")"
      for _ in $(seq 50); do
        [ "$(kv foreground "$(probe msgbox "$BOX_TITLE")")" = 1 ] && break
        sleep 0.1
      done
      hold_keys Return
      check "$name: Enter closes the message" probe_wait_gone "$BOX_TITLE" 10
      if wine_alive "$DIALOG_PID" && wait_foreground "$DIALOG_TITLE"; then
        press_at $((CLIENT_X + CANCEL_X + 38)) $((CLIENT_Y + BUTTON_Y + 12)) 1
      fi
      wait_gone "$DIALOG_PID" 10 || { fail "$name: ｷｬﾝｾﾙ ends the dialog"; wine_stop "$DIALOG_PID"; }
    else
      fail "$name: 設定 says why it cannot save" \
        "$(wine_alive "$DIALOG_PID" && echo "the dialog is open, no box" || echo "the dialog closed")"
      wine_stop "$DIALOG_PID"
    fi
  fi
  [ -n "$HOLDER_PID" ] && wine_stop "$HOLDER_PID"

  # What is on disk.
  if [ "$after" = same ]; then
    expect_eq "$name: Nocteva.ini is byte for byte as it was" "$before" "$(ini_bytes "$ini")"
  else
    expect_eq "$name: the file holds the settings, every other byte as it was" \
      "$("$after" | od -An -v -tx1 | tr -s ' \n' ' ' | sed 's/^ //; s/ $//')" \
      "$(ini_bytes "$LINK_TARGET")"
  fi
  case $maker in
    make_read_only)
      expect_eq "$name: it is still read-only" 444 "$(stat -c %a "$ini")" ;;
    make_copy_read_only)
      expect_eq "$name: the copy is left as it was" "$copy_before" \
        "$(ini_bytes "$dir/Nocteva.new")" ;;
    make_link)
      check "$name: Nocteva.ini is still the link" test -L "$ini"
      expect_eq "$name: no copy is left beside the file" "real.ini" \
        "$(ls -A "$(dirname "$LINK_TARGET")" | tr '\n' ' ' | sed 's/ $//')" ;;
  esac
  if [ "$maker" != make_copy_read_only ] && [ "$maker" != make_copy_folder ]; then
    expect_eq "$name: no copy is left beside it" "" "$(ls -A "$dir" | grep -x 'Nocteva.new')"
  fi
done
e2e_finish
