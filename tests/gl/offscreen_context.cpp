// The surfaceless EGL context behind the GL tests.
#include "offscreen_context.h"

#include <GL/gl.h>

#include "pbuffer_context.h"

namespace {

struct Context {
  std::string failure;
};

}  // namespace

std::string UseOffscreenContext() {
  // Created once for the whole test program and kept current.
  static const Context context{MakePbufferContextCurrent(kWidth, kHeight)};
  return context.failure;
}

std::vector<Rgb> ReadPixels() {
  static_assert(sizeof(Rgb) == 3, "pixels are read as packed RGB bytes");
  std::vector<Rgb> pixels(static_cast<std::size_t>(kWidth) * kHeight);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, kWidth, kHeight, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
  return pixels;
}

int CountDifferentPixels(const std::vector<Rgb>& a, const std::vector<Rgb>& b) {
  int different = 0;
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
    if (a[i].r != b[i].r || a[i].g != b[i].g || a[i].b != b[i].b) {
      ++different;
    }
  }
  return different;
}
