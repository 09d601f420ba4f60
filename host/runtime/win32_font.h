// The host's Japanese user-interface font and its Unicode text drawing.
//
// Every Japanese text of the host is drawn with the wide-character GDI
// functions from UTF-16, so it shows the same whatever the system's ANSI
// code page. Fonts are created with CreateFontW, so the face name
// "ＭＳ Ｐゴシック" reaches the font mapper intact under any code page.
//
// - UiFont: an owned HFONT, the runtime's GdiObject (win32_gdi_object.h).
// - CreateJapaneseFont: the requested face at `points` for a screen of
//   `dotsPerInch` (height -points * dpi / 72, rounded), weight, style and
//   character set as given. When the font the mapper hands back cannot show
//   Japanese (no glyph for "設定"), the next face of a fallback list is tried
//   ("MS PGothic", "ＭＳ ゴシック", "MS UI Gothic", "IPAPGothic", "IPAGothic",
//   "VL PGothic", "TakaoPGothic", "Noto Sans CJK JP", "Meiryo"); when none
//   can, the first font is kept. Never returns an empty font unless CreateFontW
//   fails for every face.
// - CreateUiFont: "ＭＳ Ｐゴシック" 9.75 pt, weight 400, SHIFTJIS_CHARSET (128).
// The dots per inch are the caller's: the screen's come from
// ScreenDotsPerInch() (win32_screen_dpi.h), the one reader of them.
// - FontShowsJapanese: whether `font` has glyphs for "設定" on this system.
#pragma once

#include <windows.h>

#include <string>

#include "runtime/win32_gdi_object.h"

using UiFont = GdiObject<HFONT>;

// The face the host's texts ask for: "ＭＳ Ｐゴシック" (full-width letters).
extern const wchar_t kUiFontFace[];
constexpr double kUiFontPoints = 9.75;
constexpr int kUiFontWeight = 400;
constexpr BYTE kUiFontCharset = SHIFTJIS_CHARSET;

UiFont CreateJapaneseFont(const std::wstring& face, double points, int weight,
                          bool italic, bool underline, bool strikeout,
                          BYTE charset, int dotsPerInch);
UiFont CreateUiFont(int dotsPerInch);

// The character height CreateFontW is asked for: -(points * dpi / 72),
// rounded to the nearest pixel (9.75 pt at 96 dpi gives -13).
int FontHeightForPoints(double points, int dotsPerInch);

bool FontShowsJapanese(HFONT font);
// The face name GDI actually selected for `font` (GetTextFaceW).
std::wstring SelectedFaceName(HFONT font);
