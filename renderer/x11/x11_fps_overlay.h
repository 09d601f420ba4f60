// FpsOverlay: the frame rate drawn in the lower-left corner of the picture,
// in the size and font XScreenSaver's own hacks show it in ("monospace bold
// 18": the font fontconfig picks for that, at 18 points for the screen's
// dots per inch, as Xft sizes it), white on a black box so that it reads
// over the lines, with OpenGL 1.1.
//
// Contract:
// - The constructor needs the hack's GLX context current. It renders the
//   printable ASCII glyphs (32 to 126) of the font once into one alpha
//   texture and keeps only that texture and the glyphs' metrics. When no
//   font can be had it says so on stderr, and Draw() draws nothing.
// - Draw(text, length, width, height), in a width x height viewport: the
//   text's line (ascent above its baseline, descent below) starts
//   kMargin pixels from the left and bottom edges, inside an opaque black
//   box that reaches one descent beyond the line and the text's advance on
//   every side; the text is white, its glyphs' edges grey. Characters outside
//   32 to 126 are drawn as blanks. It puts back the matrices, the matrix mode
//   and the GL state it changes, and allocates nothing.
// - The destructor deletes the texture.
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
  static constexpr int kMargin = 10;
  static constexpr int kFirstGlyph = 32;
  static constexpr int kGlyphCount = 95;

  // A glyph's bitmap in the texture and where it stands from the pen, in
  // pixels (y up from the baseline).
  struct Glyph {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int advance = 0;
    float s0 = 0.0f;
    float t0 = 0.0f;
    float s1 = 0.0f;
    float t1 = 0.0f;
  };

  const Glyph& GlyphOf(char c) const;

  GLuint texture_ = 0;
  int ascent_ = 0;
  int descent_ = 0;
  Glyph glyphs_[kGlyphCount];
};
