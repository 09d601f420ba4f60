// make_installer_picture: draws the installer's side pictures, the bitmap at
// the left of its Welcome and Finish pages, for the display scalings of 100,
// 150 and 200 % (208 x 336, 312 x 504 and 416 x 672 pixels, 24-bit BMP), from
// the net itself: the screensaver's own mesh and scene (InitScene,
// DrawNetScene) under its own projection at its own screen size
// (SetProjection at 1024 x 768) times the scaling, its lines that many
// pixels wide, drawn by Mesa into an offscreen buffer (EGL, surfaceless
// platform: no display needed). Each picture is a strip of the first frame
// of a run: the middle of the screen, where the net's north pole lies at the
// start of its turn, two fifths down the picture.
//
// Each picture is larger than the page's picture control at its scaling (at
// 100 % 164 x 314 pixels in Windows' own fonts, up to 191 x 314 in others'):
// the installer shows the one for the scaling nearest its control, at its
// own size, centred and cut to the control, never stretched.
//
// Built by the native build; the output is committed beside it, and the
// native test assets.installer_picture checks that the two still agree:
//   cmake --build build/native --target make_installer_picture
//   build/native/bin/make_installer_picture assets
// writes assets/installer_picture.bmp (100 %), installer_picture_150.bmp and
// installer_picture_200.bmp.
#include <GL/gl.h>

#include <cstdint>
#include <iterator>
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
// The picture at 100 %, in pixels.
constexpr int kPictureWidth = 208;
constexpr int kPictureHeight = 336;
// The moment of the turn.
constexpr float kSceneTime = 0.0f;

struct Scaling {
  int percent;
  const char* name;
};
constexpr Scaling kScalings[] = {
    {100, "installer_picture.bmp"},
    {150, "installer_picture_150.bmp"},
    {200, "installer_picture_200.bmp"},
};

int Scaled(int pixels, int percent) { return pixels * percent / 100; }

void PutLittleEndian(std::vector<uint8_t>& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// A bottom-up 24-bit BMP of rows given bottom row first, 3 bytes (RGB) a
// pixel, with dotsPerInch.
std::vector<uint8_t> Bmp(const std::vector<uint8_t>& rgbRows, int width, int height,
                         int dotsPerInch) {
  const uint32_t rowBytes = (static_cast<uint32_t>(width) * 3 + 3) & ~3u;
  const uint32_t pixelBytes = rowBytes * static_cast<uint32_t>(height);
  constexpr uint32_t kHeaderBytes = 14 + 40;
  const uint32_t pixelsPerMetre = static_cast<uint32_t>(dotsPerInch * 10000 / 254);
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
  PutLittleEndian(out, pixelsPerMetre, 4);
  PutLittleEndian(out, pixelsPerMetre, 4);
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

// The picture at scaling percent, drawn into the current context (at least
// as large as that screen), as a BMP.
std::vector<uint8_t> DrawPicture(int percent) {
  const int screenWidth = Scaled(kScreenWidth, percent);
  const int screenHeight = Scaled(kScreenHeight, percent);
  const int width = Scaled(kPictureWidth, percent);
  const int height = Scaled(kPictureHeight, percent);
  const int left = (screenWidth - width) / 2;
  const int top = screenHeight / 2 - height * 2 / 5;
  SetProjection(screenWidth, screenHeight);
  glLineWidth(static_cast<float>(percent) / 100.0f);
  DrawNetScene(kSceneTime);
  glFinish();
  // The strip, bottom row first as OpenGL counts rows from the bottom.
  std::vector<uint8_t> strip(static_cast<size_t>(width) * height * 3);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(left, screenHeight - top - height, width, height, GL_RGB, GL_UNSIGNED_BYTE,
               strip.data());
  return Bmp(strip, width, height, 96 * percent / 100);
}

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    std::perror(path.c_str());
    return false;
  }
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  const bool closed = std::fclose(file) == 0;
  if (!written || !closed) {
    std::fprintf(stderr, "make_installer_picture: cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_installer_picture FOLDER\n");
    return 2;
  }
  const int largest = kScalings[std::size(kScalings) - 1].percent;
  const std::string failure =
      MakePbufferContextCurrent(Scaled(kScreenWidth, largest), Scaled(kScreenHeight, largest));
  if (!failure.empty()) {
    std::fprintf(stderr, "make_installer_picture: %s\n", failure.c_str());
    return 1;
  }
  InitScene();
  std::vector<std::vector<uint8_t>> pictures;
  for (const Scaling& scaling : kScalings) pictures.push_back(DrawPicture(scaling.percent));
  ShutdownScene();
  if (glGetError() != GL_NO_ERROR) {
    std::fprintf(stderr, "make_installer_picture: OpenGL reported an error\n");
    return 1;
  }
  for (size_t i = 0; i < pictures.size(); ++i) {
    if (!WriteFile(std::string(argv[1]) + "/" + kScalings[i].name, pictures[i])) return 1;
  }
  return 0;
}
