// egl_frame_writer SECONDS WIDTH HEIGHT FILE: writes the net of scene time
// SECONDS in a WIDTH x HEIGHT viewport, drawn as the GL tests draw it
// (InitScene, SetProjection and DrawNetScene in their offscreen EGL
// context), to FILE as a binary PPM, top row first. The end-to-end tests
// compare it with what nocteva shows in a window of that size.
//
// The frame goes into a framebuffer object of 8 bits per channel, as a
// 24-bit X window has: the context's own pbuffer has 10 bits per channel
// (Mesa offers that config first), where one line's 0.1 of green reads back
// as 25 rather than the 26 of an 8-bit window.
#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "core/net_scene.h"
#include "core/projection.h"
#include "offscreen_context.h"

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: egl_frame_writer SECONDS WIDTH HEIGHT FILE\n");
    return 1;
  }
  const int width = std::atoi(argv[2]);
  const int height = std::atoi(argv[3]);
  if (width < 1 || width > 4096 || height < 1 || height > 4096) {
    std::fprintf(stderr, "egl_frame_writer: bad size %s x %s\n", argv[2],
                 argv[3]);
    return 1;
  }
  const std::string failure = UseOffscreenContext();
  if (!failure.empty()) {
    std::fprintf(stderr, "egl_frame_writer: %s\n", failure.c_str());
    return 1;
  }
  GLuint framebuffer = 0;
  GLuint colour = 0;
  glGenFramebuffers(1, &framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glGenRenderbuffers(1, &colour);
  glBindRenderbuffer(GL_RENDERBUFFER, colour);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGB8, width, height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0,
                            GL_RENDERBUFFER, colour);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    std::fprintf(stderr, "egl_frame_writer: no RGB8 framebuffer object\n");
    return 1;
  }
  InitScene();
  SetProjection(width, height);
  DrawNetScene(static_cast<float>(std::atof(argv[1])));
  std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 3);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
  ShutdownScene();

  std::FILE* file = std::fopen(argv[4], "wb");
  if (file == nullptr) {
    std::perror(argv[4]);
    return 1;
  }
  std::fprintf(file, "P6\n%d %d\n255\n", width, height);
  for (int y = height - 1; y >= 0; --y) {
    std::fwrite(&pixels[static_cast<size_t>(y) * width * 3], 3, width, file);
  }
  return std::fclose(file) == 0 ? 0 : 1;
}
