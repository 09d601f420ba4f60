/*
 * Creates GDI fonts and then tests what the font mapper delivered, because CreateFontW substitutes
 * another face instead of failing when the requested one is not installed. CreateUiFont feeds the
 * host's defaults through CreateJapaneseFont into CreateFontShowing, which builds one candidate at
 * a time until FontShowsText accepts it. Each test selects the font into a short-lived memory
 * device context and draws nothing. The caller owns the returned font, and no state is kept
 * between calls.
 */
#include "runtime/win32_font.h"

#include <cmath>
#include <vector>

const wchar_t kUiFontFace[] = L"\xFF2D\xFF33 \xFF30\x30B4\x30B7\x30C3\x30AF";  // ＭＳ Ｐゴシック

namespace {

// Faces that show Japanese, tried in turn when the requested one cannot.
const wchar_t* const kFallbackFaces[] = {
    L"MS PGothic",
    L"\xFF2D\xFF33 \x30B4\x30B7\x30C3\x30AF",  // ＭＳ ゴシック
    L"MS UI Gothic",
    L"IPAPGothic",
    L"IPAGothic",
    L"VL PGothic",
    L"TakaoPGothic",
    L"Noto Sans CJK JP",
    L"Meiryo",
};

HFONT CreateFace(const std::wstring& face, int height, int weight, bool italic,
                 bool underline, bool strikeout, BYTE charset) {
  return CreateFontW(height, 0, 0, 0, weight, italic, underline, strikeout, charset,
                     OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                     DEFAULT_PITCH | FF_DONTCARE, face.c_str());
}

// A screen-compatible device context with `font` selected, released on exit.
class FontDc {
 public:
  explicit FontDc(HFONT font) : dc_(CreateCompatibleDC(nullptr)) {
    if (dc_ != nullptr) old_ = SelectObject(dc_, font);
  }
  ~FontDc() {
    if (dc_ == nullptr) return;
    // The font must be deselected before its owner deletes it, since GDI objects are not to be
    // deleted while selected into a device context.
    SelectObject(dc_, old_);
    DeleteDC(dc_);
  }
  FontDc(const FontDc&) = delete;
  FontDc& operator=(const FontDc&) = delete;
  HDC Get() const { return dc_; }

 private:
  HDC dc_;
  HGDIOBJ old_ = nullptr;
};

}  // namespace

int FontHeightForPoints(double points, int dotsPerInch) {
  // The negative sign makes GDI match the character height instead of the cell height, which
  // includes internal leading. At 120 dpi, 9.75 points give 16.25 and so -16; at 144 dpi, 19.5
  // rounds away from zero to -20.
  return -static_cast<int>(std::lround(points * dotsPerInch / 72.0));
}

bool FontShowsText(HFONT font, const std::wstring& text) {
  if (font == nullptr) return false;
  if (text.empty()) return true;
  FontDc dc(font);
  if (dc.Get() == nullptr) return false;
  std::vector<WORD> glyphs(text.size(), 0xFFFF);
  const int count = static_cast<int>(text.size());
  if (GetGlyphIndicesW(dc.Get(), text.c_str(), count, glyphs.data(),
                       GGI_MARK_NONEXISTING_GLYPHS) != static_cast<DWORD>(count)) {
    return false;
  }
  for (const WORD glyph : glyphs) {
    // 0xFFFF is GDI's mark for a missing glyph; index 0 is by convention the font's "missing
    // character" box, so it counts as missing too.
    if (glyph == 0xFFFF || glyph == 0) return false;
  }
  return true;
}

bool FontShowsJapanese(HFONT font) {
  return FontShowsText(font, L"\x8A2D\x5B9A");  // 設定
}

std::wstring SelectedFaceName(HFONT font) {
  FontDc dc(font);
  if (dc.Get() == nullptr) return std::wstring();
  wchar_t face[LF_FACESIZE] = {};
  const int length = GetTextFaceW(dc.Get(), LF_FACESIZE, face);
  return length > 0 ? std::wstring(face) : std::wstring();
}

UiFont CreateFontShowing(const std::wstring& face, double points, int weight,
                         bool italic, bool underline, bool strikeout, BYTE charset,
                         int dotsPerInch, const std::wstring& text) {
  const int height = FontHeightForPoints(points, dotsPerInch);
  UiFont first(CreateFace(face, height, weight, italic, underline, strikeout, charset));
  if (FontShowsText(first.Handle(), text)) return first;
  for (const wchar_t* fallback : kFallbackFaces) {
    // Height, weight and style stay as requested, but the character set becomes Japanese whatever
    // the caller passed, because the mapper weighs it when choosing a face.
    UiFont candidate(CreateFace(fallback, height, weight, italic, underline, strikeout,
                                SHIFTJIS_CHARSET));
    if (FontShowsText(candidate.Handle(), text)) return candidate;
  }
  return first;
}

UiFont CreateJapaneseFont(const std::wstring& face, double points, int weight,
                          bool italic, bool underline, bool strikeout,
                          BYTE charset, int dotsPerInch) {
  return CreateFontShowing(face, points, weight, italic, underline, strikeout, charset,
                           dotsPerInch, L"\x8A2D\x5B9A");  // 設定
}

UiFont CreateUiFont(int dotsPerInch) {
  return CreateJapaneseFont(kUiFontFace, kUiFontPoints, kUiFontWeight, false, false,
                            false, kUiFontCharset, dotsPerInch);
}
