// FpsOverlay: the glyphs of an Xft font rendered by FreeType into one alpha
// texture, and the text drawn as textured quads over a black box.
#include "x11/x11_fps_overlay.h"

#include <X11/Xft/Xft.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// The font of XScreenSaver's frame rate, in fontconfig's words.
constexpr char kFontName[] = "monospace:bold:size=18";
constexpr int kAtlasColumns = 16;

// The font, held while its glyphs are rendered.
struct XftFontHolder {
  Display* display = nullptr;
  XftFont* font = nullptr;
  ~XftFontHolder() {
    if (font != nullptr) {
      XftFontClose(display, font);
    }
  }
};

// The font's FreeType face, locked while its glyphs are rendered.
struct FaceLock {
  XftFont* font = nullptr;
  FT_Face face = nullptr;
  ~FaceLock() {
    if (face != nullptr) {
      XftUnlockFace(font);
    }
  }
};

int PowerOfTwoAtLeast(int n) {
  int power = 1;
  while (power < n) {
    power *= 2;
  }
  return power;
}

// Renders character c into the face's glyph slot as 8-bit coverage; false
// when the face cannot.
bool RenderGlyph(FT_Face face, int c) {
  return FT_Load_Char(face, static_cast<FT_ULong>(c), FT_LOAD_DEFAULT) == 0 &&
         FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) == 0;
}

// The coverage (0 to 255) of pixel x, y of a rendered bitmap: 8-bit grey,
// or 1-bit for a font's own monochrome bitmaps.
unsigned char Coverage(const FT_Bitmap& bitmap, int x, int y) {
  const unsigned char* row = bitmap.buffer + y * bitmap.pitch;
  if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
    return (row[x / 8] & (0x80 >> (x % 8))) != 0 ? 255 : 0;
  }
  return row[x];
}

}  // namespace

FpsOverlay::FpsOverlay(Display* display) {
  XftFontHolder font;
  font.display = display;
  font.font = XftFontOpenName(display, DefaultScreen(display), kFontName);
  FaceLock lock;
  if (font.font != nullptr) {
    lock.font = font.font;
    lock.face = XftLockFace(font.font);
  }
  if (lock.face == nullptr) {
    std::fprintf(stderr,
                 "nocteva: no font for \"%s\": the frame rate is not shown\n",
                 kFontName);
    return;
  }
  FT_Face face = lock.face;
  ascent_ = font.font->ascent;
  descent_ = font.font->descent;

  // The metrics first, for the size of a cell of the texture.
  int cellWidth = 1;
  int cellHeight = 1;
  for (int i = 0; i < kGlyphCount; ++i) {
    if (!RenderGlyph(face, kFirstGlyph + i)) {
      continue;
    }
    const FT_GlyphSlot slot = face->glyph;
    Glyph& glyph = glyphs_[i];
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    glyph.width = static_cast<int>(slot->bitmap.width);
    glyph.height = static_cast<int>(slot->bitmap.rows);
    glyph.advance = static_cast<int>((slot->advance.x + 32) >> 6);
    // One empty column and row between cells.
    cellWidth = std::max(cellWidth, glyph.width + 1);
    cellHeight = std::max(cellHeight, glyph.height + 1);
  }

  const int rows = (kGlyphCount + kAtlasColumns - 1) / kAtlasColumns;
  const int textureWidth = PowerOfTwoAtLeast(kAtlasColumns * cellWidth);
  const int textureHeight = PowerOfTwoAtLeast(rows * cellHeight);
  std::vector<unsigned char> alpha(
      static_cast<size_t>(textureWidth) * textureHeight, 0);
  for (int i = 0; i < kGlyphCount; ++i) {
    Glyph& glyph = glyphs_[i];
    if (glyph.width == 0 || glyph.height == 0 ||
        !RenderGlyph(face, kFirstGlyph + i)) {
      glyph.width = 0;
      glyph.height = 0;
      continue;
    }
    const int cellX = (i % kAtlasColumns) * cellWidth;
    const int cellY = (i / kAtlasColumns) * cellHeight;
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    // The bitmap's top row first, at the texture's row cellY.
    for (int y = 0; y < glyph.height; ++y) {
      for (int x = 0; x < glyph.width; ++x) {
        alpha[static_cast<size_t>(cellY + y) * textureWidth + cellX + x] =
            Coverage(bitmap, x, y);
      }
    }
    glyph.s0 = static_cast<float>(cellX) / textureWidth;
    glyph.s1 = static_cast<float>(cellX + glyph.width) / textureWidth;
    glyph.t0 = static_cast<float>(cellY) / textureHeight;
    glyph.t1 = static_cast<float>(cellY + glyph.height) / textureHeight;
  }

  GLint boundTexture = 0;
  GLint unpackAlignment = 4;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &boundTexture);
  glGetIntegerv(GL_UNPACK_ALIGNMENT, &unpackAlignment);
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA8, textureWidth, textureHeight, 0,
               GL_ALPHA, GL_UNSIGNED_BYTE, alpha.data());
  // Texel for pixel: the quads stand on whole pixels.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
  glPixelStorei(GL_UNPACK_ALIGNMENT, unpackAlignment);
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(boundTexture));
}

FpsOverlay::~FpsOverlay() {
  if (texture_ != 0) {
    glDeleteTextures(1, &texture_);
  }
}

const FpsOverlay::Glyph& FpsOverlay::GlyphOf(char c) const {
  const int index = static_cast<unsigned char>(c) - kFirstGlyph;
  return glyphs_[index >= 0 && index < kGlyphCount ? index : 0];
}

void FpsOverlay::Draw(const char* text, int length, int width,
                      int height) const {
  if (texture_ == 0) {
    return;
  }
  int advance = 0;
  for (int i = 0; i < length; ++i) {
    advance += GlyphOf(text[i]).advance;
  }

  // The transform bit keeps the matrix mode the caller had, which the
  // matrix pushes below change.
  glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_CURRENT_BIT |
               GL_TEXTURE_BIT | GL_TRANSFORM_BIT);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glOrtho(0.0, width, 0.0, height, -1.0, 1.0);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  glDisable(GL_DEPTH_TEST);

  // The box: the line from kMargin up, one descent wider on every side.
  glDisable(GL_BLEND);
  glDisable(GL_TEXTURE_2D);
  glColor3f(0.0f, 0.0f, 0.0f);
  glRecti(kMargin - descent_, kMargin - descent_,
          kMargin + advance + descent_, kMargin + ascent_ + 2 * descent_);

  // The glyphs: white, each texel's coverage as its opacity.
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glColor3f(1.0f, 1.0f, 1.0f);
  const int baseline = kMargin + descent_;
  int pen = kMargin;
  glBegin(GL_QUADS);
  for (int i = 0; i < length; ++i) {
    const Glyph& glyph = GlyphOf(text[i]);
    if (glyph.width > 0) {
      const int x0 = pen + glyph.left;
      const int x1 = x0 + glyph.width;
      const int y1 = baseline + glyph.top;
      const int y0 = y1 - glyph.height;
      glTexCoord2f(glyph.s0, glyph.t1);
      glVertex2i(x0, y0);
      glTexCoord2f(glyph.s1, glyph.t1);
      glVertex2i(x1, y0);
      glTexCoord2f(glyph.s1, glyph.t0);
      glVertex2i(x1, y1);
      glTexCoord2f(glyph.s0, glyph.t0);
      glVertex2i(x0, y1);
    }
    pen += glyph.advance;
  }
  glEnd();

  glPopMatrix();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopAttrib();
}
