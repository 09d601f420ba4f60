// FpsOverlay: the frame rate drawn in the lower-left corner of the picture
// with OpenGL 1.1 bitmap text, the glyphs of the X font "fixed" turned into
// display lists by glXUseXFont.
//
// Contract: the constructor needs the hack's GLX context current; when the
// font cannot be loaded it says so on stderr and Draw() draws nothing.
// Draw(text, length, width, height) draws white text 8 pixels from the left
// and bottom edges of a width x height viewport and puts back the matrices
// and matrix mode it changes; it allocates nothing. The destructor deletes
// the lists, then frees the font.
#pragma once

#include <GL/gl.h>
#include <X11/Xlib.h>

class FpsOverlay {
 public:
  explicit FpsOverlay(Display* display);
  ~FpsOverlay();
  FpsOverlay(const FpsOverlay&) = delete;
  FpsOverlay& operator=(const FpsOverlay&) = delete;

  void Draw(const char* text, int length, int width, int height) const;

 private:
  static constexpr int kFirstGlyph = 32;
  static constexpr int kGlyphCount = 95;

  Display* display_;
  XFontStruct* font_ = nullptr;
  GLuint lists_ = 0;
};
