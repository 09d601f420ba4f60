#!/usr/bin/env bash
# The version information of the deliverables, read back from the built
# programs as Windows reads it (probe/pe_resources.cpp, under Wine): each
# holds an English block and a Japanese one (0409 and 0411, Unicode), and
# each block holds the product's name "Nocteva", the copyright line
# "Copyright (C) 2027 " and the publisher, the publisher as company, the
# version, the file's own name, and a description of what the file is in
# the block's language.
# Usage: version_check.sh PE_RESOURCES_EXE NOCTEVA_DLL NOCTEVA_SCR VERSION PUBLISHER
set -uo pipefail
source "$(dirname "$0")/lib.sh"
PE_RESOURCES=$1
RENDERER=$2
HOST=$3
VERSION=$4
PUBLISHER=$5

declare -A DESCRIPTION=(
  [Nocteva.scr,040904b0]='Nocteva screensaver'
  [Nocteva.scr,041104b0]='Nocteva スクリーンセーバー'
  [Nocteva.dll,040904b0]='Nocteva screensaver renderer'
  [Nocteva.dll,041104b0]='Nocteva スクリーンセーバーの描画プログラム'
)

e2e_begin
dir=$(wine_folder "$PE_RESOURCES" "$RENDERER" "$HOST") || { fail "the programs are copied"; e2e_finish; }
for program in "$RENDERER" "$HOST"; do
  name=$(basename "$program")
  if ! info=$(cd "$dir" && wine_exec "$(basename "$PE_RESOURCES")" version "$name" 2>/dev/null | tr -d '\r'); then
    fail "$name: has version information" "$info"
    continue
  fi
  expect_eq "$name: an English and a Japanese block" "040904b0 041104b0" \
    "$(sed -n 's/^block=//p' <<<"$info" | paste -sd' ')"
  for block in 040904b0 041104b0; do
    field() { kv "$block.$1" "$info"; }
    expect_eq "$name $block: ProductName" Nocteva "$(field ProductName)"
    expect_eq "$name $block: LegalCopyright" "Copyright (C) 2027 $PUBLISHER" "$(field LegalCopyright)"
    expect_eq "$name $block: CompanyName" "$PUBLISHER" "$(field CompanyName)"
    expect_eq "$name $block: FileDescription" "${DESCRIPTION[$name,$block]}" "$(field FileDescription)"
    expect_eq "$name $block: FileVersion and ProductVersion" "$VERSION.0 $VERSION.0" \
      "$(field FileVersion) $(field ProductVersion)"
    expect_eq "$name $block: OriginalFilename" "$name" "$(field OriginalFilename)"
  done
done
e2e_finish
