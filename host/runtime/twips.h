// Twips (1/1440 inch) and pixels: the host's forms and controls are placed in
// twips; the screen's dots per inch give the factor (15 twips per pixel at
// 96 dpi, 12 at 120).
#pragma once

// Twips per pixel for a screen of `dotsPerInch` (1440 / dpi, whole).
int TwipsPerPixel(int dotsPerInch);
// Twips to whole pixels and back, for one direction's factor.
int TwipsToPixels(int twips, int twipsPerPixel);
int PixelsToTwips(int pixels, int twipsPerPixel);
