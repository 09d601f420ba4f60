// The surfaceless EGL context behind the GL tests.
#include "offscreen_context.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>

namespace {

struct Context {
  std::string failure;
};

std::string CreateAndMakeCurrent() {
  const auto getPlatformDisplay =
      reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
          eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (getPlatformDisplay == nullptr) {
    return "EGL has no eglGetPlatformDisplayEXT";
  }
  const EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA,
                                                EGL_DEFAULT_DISPLAY, nullptr);
  if (display == EGL_NO_DISPLAY) {
    return "no display on Mesa's surfaceless EGL platform";
  }
  EGLint major = 0;
  EGLint minor = 0;
  if (!eglInitialize(display, &major, &minor)) {
    return "eglInitialize failed on the surfaceless platform";
  }
  if (!eglBindAPI(EGL_OPENGL_API)) {
    return "EGL cannot bind desktop OpenGL";
  }
  const EGLint configAttributes[] = {
      EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
      EGL_RED_SIZE,     8,               EGL_GREEN_SIZE,      8,
      EGL_BLUE_SIZE,    8,               EGL_DEPTH_SIZE,      16,
      EGL_NONE};
  EGLConfig config = nullptr;
  EGLint configCount = 0;
  if (!eglChooseConfig(display, configAttributes, &config, 1, &configCount) ||
      configCount < 1) {
    return "no EGL config with an RGB pbuffer and a depth buffer";
  }
  const EGLint surfaceAttributes[] = {EGL_WIDTH, kWidth, EGL_HEIGHT, kHeight,
                                      EGL_NONE};
  const EGLSurface surface =
      eglCreatePbufferSurface(display, config, surfaceAttributes);
  if (surface == EGL_NO_SURFACE) {
    return "eglCreatePbufferSurface failed";
  }
  const EGLint contextAttributes[] = {
      EGL_CONTEXT_OPENGL_PROFILE_MASK,
      EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT, EGL_NONE};
  const EGLContext context =
      eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
  if (context == EGL_NO_CONTEXT) {
    return "no OpenGL compatibility context";
  }
  if (!eglMakeCurrent(display, surface, surface, context)) {
    return "eglMakeCurrent failed";
  }
  return std::string();
}

}  // namespace

std::string UseOffscreenContext() {
  // Created once for the whole test program and kept current.
  static const Context context{CreateAndMakeCurrent()};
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
