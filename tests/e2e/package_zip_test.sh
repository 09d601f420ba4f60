#!/usr/bin/env bash
# The release archive, unpacked with cmake -E tar: one folder
# Nocteva-<version> holding Nocteva.scr and Nocteva.dll byte for byte as
# built and README.txt, whose lines end in CRLF and which starts with the
# UTF-8 byte order mark (so that every Notepad reads its Japanese labels
# right), names this version's installer before the archive, and gives the
# build's web address.
# Usage: package_zip_test.sh ZIP VERSION URL NOCTEVA_SCR NOCTEVA_DLL
set -uo pipefail
source "$(dirname "$0")/lib.sh"
ZIP=$(realpath -- "$1")
VERSION=$2
URL=$3
HOST=$4
RENDERER=$5

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
if (cd "$tmp" && cmake -E tar xf "$ZIP"); then
  pass "the archive unpacks"
else
  fail "the archive unpacks" "$ZIP"
fi
expect_eq "the archive holds one folder" "Nocteva-$VERSION" "$(ls -- "$tmp")"
top="$tmp/Nocteva-$VERSION"
expect_eq "the folder holds the programs and the read-me" "Nocteva.dll Nocteva.scr README.txt" \
  "$(ls -- "$top" 2>/dev/null | sort | tr '\n' ' ' | sed 's/ $//')"

# entry | file it must equal
entries=(
  "Nocteva.scr|$HOST"
  "Nocteva.dll|$RENDERER"
)
for row in "${entries[@]}"; do
  IFS='|' read -r entry file <<<"$row"
  check "$entry is the build's, byte for byte" cmp -- "$file" "$top/$entry"
done

readme="$top/README.txt"
expect_ge "README.txt has lines" 5 "$(grep -c '' "$readme" 2>/dev/null)"
expect_eq "every line of README.txt ends in CRLF" 0 "$(grep -cv $'\r$' "$readme" 2>/dev/null)"
setup_line=$(grep -n -m1 -F "Nocteva-$VERSION-setup.exe" "$readme" | cut -d: -f1)
manual_line=$(grep -n -m1 -F "Right-click Nocteva.scr" "$readme" | cut -d: -f1)
expect_lt "README.txt names the installer before the steps without it" "${manual_line:-0}" "${setup_line:-999999}"
expect_ge "README.txt has the steps without the installer" 1 "${manual_line:-0}"
expect_eq "README.txt starts with the UTF-8 byte order mark" "ef bb bf" \
  "$(head -c3 "$readme" | od -An -tx1 | sed 's/^ *//')"
expect_eq "README.txt's title names the version" "Nocteva $VERSION" \
  "$(head -n1 "$readme" | tr -d '\r' | sed 's/^\xef\xbb\xbf//')"
expect_eq "README.txt gives the web address" "Web page: $URL" \
  "$(grep -m1 '^Web page: ' "$readme" | tr -d '\r')"

echo "$E2E_NAME: $e2e_passed passed, $e2e_failed failed"
[ "$e2e_failed" -eq 0 ] && [ "$e2e_passed" -gt 0 ]
