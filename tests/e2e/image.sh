# shellcheck shell=bash
# Statistics of screenshots for the end-to-end scripts (sourced by
# tests/e2e/lib.sh), all through ImageMagick, 8 bits per channel. One pixel
# (img_pixel) is read by tools/wine-env.sh itself.
#
#   img_histogram FILE [GEOM]  "count r g b" per colour of FILE (cropped to GEOM,
#                            WxH+X+Y)
#   img_count FILE GEOM COND   number of pixels whose r, g, b (0-255) satisfy the
#                            awk condition COND, e.g. 'r == 0 && g == 0 && b == 0'
#   img_pixels FILE GEOM     "x y r g b" of every pixel of FILE's GEOM (WxH+X+Y),
#                            x and y counted from GEOM's corner
#   img_bbox FILE GEOM COND  "X Y W H" of the smallest rectangle that holds
#                            every pixel of FILE's GEOM whose r, g, b satisfy
#                            the awk condition COND, in FILE's coordinates;
#                            empty when there is none
#   img_diff_count A B [GEOM]  number of pixels that differ between two screenshots
#   img_size FILE            "WxH" of FILE

# Histogram lines of ImageMagick look like
#   "   1234: (  0, 25, 51) #001933 srgb(0,25,51)".
img_histogram() {
  local file=$1 geom=${2:-}
  local crop=()
  [ -n "$geom" ] && crop=(-crop "$geom" +repage)
  convert "$file" "${crop[@]}" -alpha off -depth 8 -format %c histogram:info:- |
    sed -n 's/^ *\([0-9]*\): *( *\([0-9]*\), *\([0-9]*\), *\([0-9]*\)[,)].*/\1 \2 \3 \4/p'
}

img_count() {
  img_histogram "$1" "$2" |
    awk -v total=0 "{ r = \$2; g = \$3; b = \$4; if ($3) total += \$1 } END { print total }"
}

# Pixel lines of ImageMagick's txt: format look like
#   "12,34: (0,52,102)  #003466  srgb(0,52,102)".
img_pixels() {
  convert "$1" -crop "$2" +repage -alpha off -depth 8 txt:- |
    sed -n 's/^\([0-9]*\),\([0-9]*\): *( *\([0-9]*\), *\([0-9]*\), *\([0-9]*\)[,)].*/\1 \2 \3 \4 \5/p'
}

img_bbox() {
  local file=$1 geom=$2 ox oy
  ox=$(echo "$geom" | cut -d+ -f2)
  oy=$(echo "$geom" | cut -d+ -f3)
  img_pixels "$file" "$geom" |
    awk -v ox="$ox" -v oy="$oy" "{ x = \$1; y = \$2; r = \$3; g = \$4; b = \$5
      if ($3) { if (n++ == 0 || x < x0) x0 = x; if (x > x1) x1 = x
                if (n == 1 || y < y0) y0 = y; if (y > y1) y1 = y } }
      END { if (n) print x0 + ox, y0 + oy, x1 - x0 + 1, y1 - y0 + 1 }"
}

img_diff_count() {
  local a=$1 b=$2 geom=${3:-}
  local crop=()
  [ -n "$geom" ] && crop=(-crop "$geom" +repage)
  convert \( "$a" "${crop[@]}" \) \( "$b" "${crop[@]}" \) -alpha off \
    -compose difference -composite -separate -evaluate-sequence max \
    -threshold 0 -format '%[fx:int(mean*w*h+0.5)]\n' info:
}

img_size() {
  convert "$1" -format '%wx%h' info:
}
