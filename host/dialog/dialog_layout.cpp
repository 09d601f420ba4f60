/*
 * Centres the form horizontally and puts a third of the spare height above it.
 */
#include "dialog/dialog_layout.h"

TwipsPoint DialogPlacement(int screenWidth, int screenHeight, int formWidth,
                           int formHeight) {
  return TwipsPoint{(screenWidth - formWidth) / 2,
                    (screenHeight - formHeight) / 3};
}
