/*
 * Compares caption fonts field by field, with an exact match on the point size, and builds the
 * default caption font.
 */
#include "controls/font_description.h"

bool operator==(const FontDescription& a, const FontDescription& b) {
  return a.face == b.face && a.points == b.points && a.weight == b.weight &&
         a.italic == b.italic && a.underline == b.underline &&
         a.strikeout == b.strikeout && a.charset == b.charset;
}

bool operator!=(const FontDescription& a, const FontDescription& b) { return !(a == b); }

FontDescription DefaultCaptionFont() {
  FontDescription font;
  // Spelled as UTF-8 bytes, so the name does not depend on the source file's encoding.
  font.face = "\xEF\xBC\xAD\xEF\xBC\xB3 \xEF\xBC\xB0\xE3\x82\xB4\xE3\x82\xB7\xE3\x83\x83\xE3\x82\xAF";  // ＭＳ Ｐゴシック
  font.points = 9.75;
  font.weight = 400;
  font.charset = 128;
  return font;
}
