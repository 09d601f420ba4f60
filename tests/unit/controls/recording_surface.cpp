/*
 * Turns the calls a Command makes while painting into Paint records. Clear, in the header, opens a
 * record; the gradient, the pieces and the presents then fill in the last one, so calls before the
 * first Clear add nothing to paints.
 */
#include "recording_surface.h"

bool RecordingSurface::FillGradient(const FaceGradient& gradient) {
  // Failing leaves lavenderTop false, so Looks reports such a paint as white.
  if (!gradientWorks) return false;
  if (!paints.empty()) paints.back().lavenderTop = gradient.top == Rgb{0xC6, 0xC5, 0xD7};
  return true;
}

void RecordingSurface::DrawPiece(StatePicture picture, const PixelRect& destination,
                                 const PixelRect& source) {
  if (paints.empty()) return;
  paints.back().picture = picture;
  paints.back().destinations.push_back(destination);
  paints.back().sources.push_back(source);
}

void RecordingSurface::Present() {
  ++presents;
  // A present before any piece is the one that ends the gradient.
  if (!paints.empty() && paints.back().destinations.empty()) {
    paints.back().gradientPresented = true;
  }
}

std::vector<std::string> RecordingSurface::Looks() const {
  std::vector<std::string> looks;
  for (const Paint& paint : paints) {
    looks.push_back(std::string(StatePictureName(paint.picture)) +
                    (paint.lavenderTop ? "/lavender" : "/white"));
  }
  return looks;
}
