// Twips (1/1440 inch) and pixels: the host's forms and controls are placed in
// twips, and the screen's dots per inch turn them into pixels. Every form,
// control and picture of the host converts through the one rule here:
//
//   pixels = twips * dpi / 1440, to the nearest pixel, a half going up
//
// (15 twips a pixel at 96 dpi, 12 at 120, 10 at 144; at 144 dpi 615 twips
// are 61.5 and so 62 pixels). A rectangle converts its edges, not its size:
// its left and right edges each by the rule, so that rectangles that meet in
// twips meet in pixels too, wherever they lie (halves go up also below 0, so
// a rectangle keeps its size when it moves). Back from pixels to twips goes
// the same way: pixels * 1440 / dpi to the nearest twip.
//
// A dpi of 0 or less (a screen that reports none) counts as 96.
#pragma once

// The screen's dots per inch across and down.
struct ScreenDpi {
  int x = 96;
  int y = 96;
};

int TwipsToPixels(int twips, int dotsPerInch);
int PixelsToTwips(int pixels, int dotsPerInch);

// A form's place on the screen in twips to the pixel it falls in
// (twips * dpi / 1440, truncated toward 0). A form's size follows the rule
// above; its place on the screen is the one number that is not a length: a
// dialog centred in twips lands on the pixel its place truncates to, as it
// always has (on a 1280 x 1024 screen 249.67 pixels down is 249, not 250).
int TwipsToScreenPosition(int twips, int dotsPerInch);

// The host's one rectangle in twips: its top-left corner and its size, as
// forms, controls and the dialog's layout place things.
struct TwipsRect {
  int x, y, width, height;
};
bool operator==(const TwipsRect& a, const TwipsRect& b);

// A rectangle's pixel edges, right and bottom exclusive.
struct PixelEdges {
  int left, top, right, bottom;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
};

// The pixel edges of a rectangle in twips.
PixelEdges TwipsRectToPixels(const TwipsRect& rect, const ScreenDpi& dpi);
