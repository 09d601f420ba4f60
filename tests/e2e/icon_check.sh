#!/usr/bin/env bash
# The program's icon, read back from the built Nocteva.scr's bytes
# (pe_icons.py): one icon group, its images 16, 20, 24, 32, 40, 48, 64 and
# 256 pixels in that order, each of 32 bits with an alpha channel that has
# fully transparent and fully opaque pixels (not a square filled to its
# edges), the 256-pixel one stored as PNG, as Windows takes it, the others
# as bitmaps whose 1-bit mask is set where their alpha is 0 (the mask older
# Windows draws with).
# Usage: icon_check.sh NOCTEVA_SCR
set -uo pipefail
source "$(dirname "$0")/lib.sh"
HOST=$1
SIZES="16 20 24 32 40 48 64 256"

if ! icons=$(python3 "$(dirname "$0")/pe_icons.py" "$HOST" 2>&1); then
  fail "the icons of $(basename "$HOST") are read" "$icons"
  echo "$E2E_NAME: $e2e_passed passed, $e2e_failed failed"
  exit 1
fi
expect_eq "one icon group" 1 "$(grep -c '^group=' <<<"$icons")"
images=$(grep -v '^group=' <<<"$icons")
expect_eq "its images are $SIZES pixels, in that order" "$SIZES" \
  "$(while read -r line; do echo "$(field width "$line")x$(field height "$line")"; done <<<"$images" |
    sed 's/x[0-9]*$//' | paste -sd' ')"
expect_eq "every image is square" 0 \
  "$(while read -r line; do [ "$(field width "$line")" = "$(field height "$line")" ] || echo x; done <<<"$images" | grep -c x)"

while read -r line; do
  size=$(field width "$line")
  format=dib
  [ "$size" = 256 ] && format=png
  expect_eq "$size: stored as $format, its own size, 32 bits in the group and in the image" \
    "$format ${size}x$size 32 32" \
    "$(field format "$line") $(field image_width "$line")x$(field image_height "$line") $(field entry_bits "$line") $(field bits "$line")"
  expect_eq "$size: it has an alpha channel" 1 "$(field alpha "$line")"
  expect_ge "$size: some pixels are fully transparent" 1 "$(field transparent "$line")"
  expect_ge "$size: some pixels are fully opaque" 1 "$(field opaque "$line")"
  if [ "$format" = dib ]; then
    expect_eq "$size: its mask is set where, and only where, the alpha is 0" 1 "$(field mask_agrees "$line")"
  fi
done <<<"$images"

echo "$E2E_NAME: $e2e_passed passed, $e2e_failed failed"
[ "$e2e_failed" -eq 0 ] && [ "$e2e_passed" -gt 0 ]
