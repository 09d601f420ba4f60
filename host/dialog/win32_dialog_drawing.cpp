/*
 * Paints gradients, labels, outlines and bitmaps into a device context that the caller owns. Each
 * helper selects its pen, brush, font or bitmap through Selected, which restores the previous
 * object at the end of the scope. A null context is ignored, and LabelSize then reports 0 x 0.
 */
#include "dialog/win32_dialog_drawing.h"

namespace {

// Selects an object into a DC for one scope and puts the old one back.
class Selected {
 public:
  Selected(HDC dc, HGDIOBJ object) : dc_(dc), previous_(SelectObject(dc, object)) {}
  ~Selected() {
    // SelectObject reports failure as null or HGDI_ERROR; neither is an object that could be
    // selected back.
    if (previous_ && previous_ != HGDI_ERROR) SelectObject(dc_, previous_);
  }
  Selected(const Selected&) = delete;
  Selected& operator=(const Selected&) = delete;

 private:
  HDC dc_;
  HGDIOBJ previous_;
};

SIZE PictureSize(HBITMAP picture) {
  BITMAP info;
  // A null or unreadable bitmap counts as 0 x 0, which makes DrawPicture draw nothing.
  if (!picture || !GetObject(picture, sizeof info, &info)) return SIZE{0, 0};
  return SIZE{info.bmWidth, info.bmHeight};
}

}  // namespace

void PaintGradientLines(HDC dc, int width, int height,
                        LineColour (*colourOf)(int y, int height)) {
  if (!dc || height <= 0) return;
  // The pen of the current line is DC_PEN, so no pen is made per line.
  Selected pen(dc, GetStockObject(DC_PEN));
  for (int y = 0; y <= height; ++y) {
    const LineColour c = colourOf(y, height);
    // DC_PEN stays selected, so changing its colour is enough for the next line.
    SetDCPenColor(dc, RGB(c.r, c.g, c.b));
    MoveToEx(dc, 0, y, nullptr);
    // LineTo leaves out its end point, so the pixels 0 to width - 1 are painted.
    LineTo(dc, width, y);
  }
}

void DrawLabel(HDC dc, const RECT& box, const std::wstring& text, HFONT font,
               COLORREF colour, UINT flags) {
  if (!dc) return;
  Selected selected(dc, font);
  const int oldMode = SetBkMode(dc, TRANSPARENT);
  const COLORREF oldColour = SetTextColor(dc, colour);
  // DrawTextW takes a rectangle it may change, so it gets a copy of the caller's box.
  RECT r = box;
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, flags);
  SetTextColor(dc, oldColour);
  SetBkMode(dc, oldMode);
}

SIZE LabelSize(HDC dc, const std::wstring& text, HFONT font) {
  SIZE size = {0, 0};
  if (!dc) return size;
  Selected selected(dc, font);
  RECT r = {0, 0, 0, 0};
  // DT_CALCRECT draws nothing and only extends r to fit the text.
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r,
            DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
  size.cx = r.right - r.left;
  size.cy = r.bottom - r.top;
  return size;
}

void DrawRectangleBorder(HDC dc, const RECT& box, COLORREF colour) {
  if (!dc) return;
  Selected pen(dc, GetStockObject(DC_PEN));
  // The null brush leaves the inside of the rectangle as it was.
  Selected brush(dc, GetStockObject(NULL_BRUSH));
  SetDCPenColor(dc, colour);
  Rectangle(dc, box.left, box.top, box.right, box.bottom);
}

void DrawPicture(HDC dc, HBITMAP picture, const RECT& box) {
  const SIZE size = PictureSize(picture);
  if (!dc || size.cx <= 0 || size.cy <= 0) return;
  HDC source = CreateCompatibleDC(dc);
  if (!source) return;
  {
    // This inner scope ends before DeleteDC, so the picture is out of the memory context by the
    // time that context is deleted.
    Selected selected(source, picture);
    const int width = box.right - box.left;
    const int height = box.bottom - box.top;
    if (width == size.cx && height == size.cy) {
      BitBlt(dc, box.left, box.top, width, height, source, 0, 0, SRCCOPY);
    } else {
      // Whole pixels of the picture, as the button's frame pieces are
      // stretched: no blend of the box's edge into the ground.
      const int oldMode = SetStretchBltMode(dc, COLORONCOLOR);
      StretchBlt(dc, box.left, box.top, width, height, source, 0, 0, size.cx,
                 size.cy, SRCCOPY);
      SetStretchBltMode(dc, oldMode);
    }
  }
  DeleteDC(source);
}
