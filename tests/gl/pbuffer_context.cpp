// The surfaceless EGL context: see pbuffer_context.h.
#include "pbuffer_context.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

// Builds the rendering context in a fixed chain: platform display, initialisation, API binding,
// config, pbuffer surface, context, and finally making it current. Each later step needs what the
// earlier ones produced, so the first failure returns its own text at once and nothing after it is
// tried. The same surface serves for drawing and reading, so pixels can be read back from where
// they were drawn.
std::string MakePbufferContextCurrent(int width, int height) {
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
  // EGL starts out bound to OpenGL ES, and eglCreateContext follows the binding, so this has to
  // come before the context is created.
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
  // A call that matches nothing still succeeds, with a count of 0, so the count is tested too.
  if (!eglChooseConfig(display, configAttributes, &config, 1, &configCount) ||
      configCount < 1) {
    return "no EGL config with an RGB pbuffer and a depth buffer";
  }
  const EGLint surfaceAttributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height,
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
