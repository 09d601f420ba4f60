// The host's user-interface fonts and their Unicode text drawing.
//
// Every text of the host is drawn with the wide-character GDI
// functions from UTF-16, so it shows the same whatever the system's ANSI
// code page. Fonts are created with CreateFontW, so the face name
// "ＭＳ Ｐゴシック" reaches the font mapper intact under any code page.
//
// - UiFont: an owned HFONT, the runtime's GdiObject (win32_gdi_object.h).
// - CreateFontShowing: the requested face at `points` for a screen of
//   `dotsPerInch` (height -points * dpi / 72, rounded), weight, style and
//   character set as given, for drawing `text`. When the font the mapper
//   hands back has no glyph for one of its characters, the
//   next face of a fallback list of Japanese faces is tried ("MS PGothic",
//   "ＭＳ ゴシック", "MS UI Gothic", "IPAPGothic", "IPAGothic", "VL PGothic",
//   "TakaoPGothic", "Noto Sans CJK JP", "Meiryo"); when none can, the first
//   font is kept. An empty text takes the first font. Never returns an empty
//   font unless CreateFontW fails for every face.
// - CreateJapaneseFont: the same for Japanese text (the sample "設定").
// - CreateUiFont: "ＭＳ Ｐゴシック" 9.75 pt, weight 400, SHIFTJIS_CHARSET (128).
// The dots per inch are the caller's: the screen's come from
// ScreenDotsPerInch() (win32_screen_dpi.h), the one reader of them.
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

UiFont CreateFontShowing(const std::wstring& face, double points, int weight,
                         bool italic, bool underline, bool strikeout, BYTE charset,
                         int dotsPerInch, const std::wstring& text);
UiFont CreateJapaneseFont(const std::wstring& face, double points, int weight,
                          bool italic, bool underline, bool strikeout,
                          BYTE charset, int dotsPerInch);
UiFont CreateUiFont(int dotsPerInch);

// The character height CreateFontW is asked for: -(points * dpi / 72),
// rounded to the nearest pixel (9.75 pt at 96 dpi gives -13).
int FontHeightForPoints(double points, int dotsPerInch);

// Whether `font` has a glyph for every character of `text` on this system (GetGlyphIndicesW: the font's own glyphs, not those of the
// faces the system links to it); FontShowsJapanese asks that of "設定".
bool FontShowsText(HFONT font, const std::wstring& text);
bool FontShowsJapanese(HFONT font);
// The face name GDI actually selected for `font` (GetTextFaceW).
std::wstring SelectedFaceName(HFONT font);
