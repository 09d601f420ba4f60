// FontDescription: a caption font as the button keeps and stores it: face
// (UTF-8), size in points, weight, style and character set. The button holds
// it by shared pointer, so a font assigned to its Font property is the same
// object the caller keeps.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

struct FontDescription {
  std::string face;
  double points = 0;
  int weight = 400;
  bool italic = false;
  bool underline = false;
  bool strikeout = false;
  uint8_t charset = 0;
};

bool operator==(const FontDescription& a, const FontDescription& b);
bool operator!=(const FontDescription& a, const FontDescription& b);

using FontRef = std::shared_ptr<FontDescription>;

// "ＭＳ Ｐゴシック" 9.75 pt, weight 400, Japanese (Shift-JIS, 128) character set.
FontDescription DefaultCaptionFont();
