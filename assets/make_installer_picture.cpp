// make_installer_picture: draws the installer's side picture, the bitmap at
// the left of its Welcome and Finish pages (164 x 314 pixels, 24-bit BMP),
// from the net itself: the screensaver's own mesh and scene (InitScene,
// DrawNetScene) under its own projection at its own screen size
// (SetProjection at 1024 x 768), drawn by Mesa into an offscreen buffer
// (EGL, surfaceless platform: no display needed). The picture is a strip of
// the first frame of a run: the middle of the screen, where the net's north
// pole lies at the start of its turn, two fifths down the picture.
//
// Built by the native build; the output is committed beside it, and the
// native test assets.installer_picture checks that the two still agree:
//   cmake --build build/native --target make_installer_picture
//   build/native/bin/make_installer_picture assets/installer_picture.bmp
#include <GL/gl.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "core/net_scene.h"
#include "core/projection.h"
#include "core/renderer_settings.h"
#include "pbuffer_context.h"

namespace {

constexpr int kScreenWidth = RendererSettings::width;
constexpr int kScreenHeight = RendererSettings::height;
// The Modern UI's Welcome and Finish bitmap at 96 dots per inch.
constexpr int kPictureWidth = 164;
constexpr int kPictureHeight = 314;
// The moment of the turn and the strip of the screen (left and top, in
// pixels from the screen's upper left corner) that the picture shows.
constexpr float kSceneTime = 0.0f;
constexpr int kStripLeft = (kScreenWidth - kPictureWidth) / 2;
constexpr int kStripTop = kScreenHeight / 2 - kPictureHeight * 2 / 5;

void PutLittleEndian(std::vector<uint8_t>& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// A bottom-up 24-bit BMP of rows given bottom row first, 3 bytes (RGB) a
// pixel, with 96 dots per inch.
std::vector<uint8_t> Bmp(const std::vector<uint8_t>& rgbRows, int width, int height) {
  const uint32_t rowBytes = (static_cast<uint32_t>(width) * 3 + 3) & ~3u;
  const uint32_t pixelBytes = rowBytes * static_cast<uint32_t>(height);
  constexpr uint32_t kHeaderBytes = 14 + 40;
  constexpr uint32_t kPixelsPerMetre = 3780;  // 96 dots per inch
  std::vector<uint8_t> out;
  out.push_back('B');
  out.push_back('M');
  PutLittleEndian(out, kHeaderBytes + pixelBytes, 4);
  PutLittleEndian(out, 0, 4);
  PutLittleEndian(out, kHeaderBytes, 4);
  PutLittleEndian(out, 40, 4);
  PutLittleEndian(out, static_cast<uint32_t>(width), 4);
  PutLittleEndian(out, static_cast<uint32_t>(height), 4);
  PutLittleEndian(out, 1, 2);   // planes
  PutLittleEndian(out, 24, 2);  // bits a pixel
  PutLittleEndian(out, 0, 4);   // BI_RGB
  PutLittleEndian(out, pixelBytes, 4);
  PutLittleEndian(out, kPixelsPerMetre, 4);
  PutLittleEndian(out, kPixelsPerMetre, 4);
  PutLittleEndian(out, 0, 4);
  PutLittleEndian(out, 0, 4);
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = &rgbRows[static_cast<size_t>(y) * width * 3];
    for (int x = 0; x < width; ++x) {
      out.push_back(row[x * 3 + 2]);
      out.push_back(row[x * 3 + 1]);
      out.push_back(row[x * 3 + 0]);
    }
    for (uint32_t pad = static_cast<uint32_t>(width) * 3; pad < rowBytes; ++pad) out.push_back(0);
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_installer_picture OUTPUT.bmp\n");
    return 2;
  }
  const std::string failure = MakePbufferContextCurrent(kScreenWidth, kScreenHeight);
  if (!failure.empty()) {
    std::fprintf(stderr, "make_installer_picture: %s\n", failure.c_str());
    return 1;
  }
  InitScene();
  SetProjection(kScreenWidth, kScreenHeight);
  DrawNetScene(kSceneTime);
  glFinish();

  // The strip, bottom row first as OpenGL counts rows from the bottom.
  std::vector<uint8_t> strip(static_cast<size_t>(kPictureWidth) * kPictureHeight * 3);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(kStripLeft, kScreenHeight - kStripTop - kPictureHeight, kPictureWidth,
               kPictureHeight, GL_RGB, GL_UNSIGNED_BYTE, strip.data());
  ShutdownScene();
  if (glGetError() != GL_NO_ERROR) {
    std::fprintf(stderr, "make_installer_picture: OpenGL reported an error\n");
    return 1;
  }

  const std::vector<uint8_t> bmp = Bmp(strip, kPictureWidth, kPictureHeight);
  std::FILE* file = std::fopen(argv[1], "wb");
  if (file == nullptr) {
    std::perror(argv[1]);
    return 1;
  }
  const bool written = std::fwrite(bmp.data(), 1, bmp.size(), file) == bmp.size();
  const bool closed = std::fclose(file) == 0;
  if (!written || !closed) {
    std::fprintf(stderr, "make_installer_picture: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
