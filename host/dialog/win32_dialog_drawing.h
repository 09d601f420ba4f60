// Drawing helpers of the settings dialog: what the form runtime's windowless
// controls (labels, shapes, images) and its line drawing would draw, painted
// straight into a form's persistent backing image.
//
// - PaintGradientLines: one-pixel lines from x 0 to `width` for every y from
//   0 to `height` inclusive, each in the colour `colourOf(y, height)` gives.
// - DrawLabel: a transparent label: UTF-8 text drawn with DrawTextW in the
//   given font and colour; `flags` are DrawText flags (DT_CENTER, DT_WORDBREAK
//   ...). LabelSize measures a label sized to its text.
// - DrawRectangleBorder: a one-pixel rectangle outline (a shape with no fill).
// - DrawPicture: a bitmap copied into `box`, stretched (whole pixels of it,
//   no blending) when the box has another size than the bitmap.
#pragma once

#include <windows.h>

#include <string>

#include "dialog/dialog_gradient.h"

void PaintGradientLines(HDC dc, int width, int height,
                        LineColour (*colourOf)(int y, int height));

void DrawLabel(HDC dc, const RECT& box, const std::wstring& text, HFONT font,
               COLORREF colour, UINT flags);
SIZE LabelSize(HDC dc, const std::wstring& text, HFONT font);

void DrawRectangleBorder(HDC dc, const RECT& box, COLORREF colour);

void DrawPicture(HDC dc, HBITMAP picture, const RECT& box);
