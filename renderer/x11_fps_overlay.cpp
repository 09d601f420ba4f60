// FpsOverlay: glyph lists from an X font and the text drawn with them.
#include "x11_fps_overlay.h"

#include <GL/glx.h>

#include <cstdio>

// Makes one display list per glyph, which Draw calls using the text's bytes as list numbers.
// lists_ stays 0 without a font, and Draw and the destructor test for that. The destructor calls
// GL too, so the context must still be current.
FpsOverlay::FpsOverlay(Display* display) : display_(display) {
  font_ = XLoadQueryFont(display_, "fixed");
  if (font_ == nullptr) {
    std::fprintf(stderr,
                 "nocteva: no X font \"fixed\": the frame rate is not shown\n");
    return;
  }
  lists_ = glGenLists(kGlyphCount);
  glXUseXFont(font_->fid, kFirstGlyph, kGlyphCount, lists_);
}

FpsOverlay::~FpsOverlay() {
  if (lists_ != 0) {
    glDeleteLists(lists_, kGlyphCount);
  }
  if (font_ != nullptr) {
    XFreeFont(display_, font_);
  }
}

void FpsOverlay::Draw(const char* text, int length, int width,
                      int height) const {
  if (lists_ == 0) {
    return;
  }
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glOrtho(0.0, width, 0.0, height, -1.0, 1.0);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();

  // Set before glRasterPos2i, which latches the current colour for the bitmaps.
  glColor3f(1.0f, 1.0f, 1.0f);
  glRasterPos2i(8, 8 + font_->descent);
  // Byte 'A' (65) thus calls list lists_ + 33.
  glListBase(lists_ - kFirstGlyph);
  glCallLists(length, GL_UNSIGNED_BYTE, text);

  glPopMatrix();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
}
