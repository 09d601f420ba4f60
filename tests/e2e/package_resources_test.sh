#!/usr/bin/env bash
# The installer's version information as Windows reads it (what Explorer's
# Details page shows), in its English and its Japanese block: the product,
# the publisher, the copyright, a description that says what the file is,
# and the version (the blocks in the code pages NSIS gives them, 1252 and
# 932); and its icon, which holds exactly the images of
# assets/nocteva.ico.
# Usage: package_resources_test.sh SETUP_EXE VERSION PUBLISHER NOCTEVA_ICO PE_RESOURCES_EXE
set -uo pipefail
source "$(dirname "$0")/lib.sh"
SETUP=$1
VERSION=$2
PUBLISHER=$3
ICO=$4
READER=$5

# block | name | value
fields=(
  "040904e4|ProductName|Nocteva"
  "040904e4|CompanyName|$PUBLISHER"
  "040904e4|LegalCopyright|Copyright (C) 2027 $PUBLISHER"
  "040904e4|FileDescription|Nocteva $VERSION setup"
  "040904e4|FileVersion|$VERSION"
  "040904e4|ProductVersion|$VERSION"
  "041103a4|ProductName|Nocteva"
  "041103a4|CompanyName|$PUBLISHER"
  "041103a4|LegalCopyright|Copyright (C) 2027 $PUBLISHER"
  "041103a4|FileDescription|Nocteva $VERSION セットアップ"
  "041103a4|FileVersion|$VERSION"
  "041103a4|ProductVersion|$VERSION"
)

# The Windows path of a Unix file.
win_path() { wine_exec winepath -w "$1" 2>/dev/null | tr -d '\r'; }

e2e_begin
dir=$(wine_folder "$READER" "$SETUP" "$ICO")
setup=$(win_path "$dir/$(basename "$SETUP")")
if version=$( (cd "$dir" && wine_exec "$(basename "$READER")" version "$setup") 2>/dev/null | tr -d '\r'); then
  pass "the installer has version information"
else
  fail "the installer has version information" "$version"
fi
expect_eq "its blocks are English and Japanese" "040904e4 041103a4" \
  "$(sed -n 's/^block=//p' <<<"$version" | sort | tr '\n' ' ' | sed 's/ $//')"
for field in "${fields[@]}"; do
  IFS='|' read -r block key value <<<"$field"
  expect_eq "$block $key is '$value'" "$value" "$(kv "$block.$key" "$version")"
done

icon=$( (cd "$dir" && wine_exec "$(basename "$READER")" icon "$setup" "$(win_path "$dir/$(basename "$ICO")")") 2>/dev/null | tr -d '\r')
echo "       $(echo "$icon" | tr '\n' ' ')"
expect_eq "the installer's icon holds exactly the images of nocteva.ico" 1 "$(kv same "$icon")"
e2e_finish
