#include "win32/win32_swap_interval.h"

#include <GL/gl.h>

#include "core/gl_extensions.h"

namespace {

constexpr char kSwapControl[] = "WGL_EXT_swap_control";

using GetExtensionsStringArb = const char*(WINAPI*)(HDC);
using GetExtensionsStringExt = const char*(WINAPI*)();
using SwapIntervalExt = BOOL(WINAPI*)(int);

// A function wglGetProcAddress found, as the type it has (through the
// generic function type, which every function type may be cast to and from).
template <typename Function>
Function Found(const WindowApi& api, const char* name) {
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(api.wglGetProcAddress(name)));
}

bool SwapControlOffered(const WindowApi& api, HDC dc) {
  if (auto arb = Found<GetExtensionsStringArb>(api, "wglGetExtensionsStringARB")) {
    if (ExtensionListed(arb(dc), kSwapControl)) return true;
  } else if (auto ext = Found<GetExtensionsStringExt>(api, "wglGetExtensionsStringEXT")) {
    if (ExtensionListed(ext(), kSwapControl)) return true;
  }
  // Older drivers list their WGL extensions with the GL ones.
  return ExtensionListed(reinterpret_cast<const char*>(api.glGetString(GL_EXTENSIONS)),
                         kSwapControl);
}

}  // namespace

void AskForOneFramePerRefresh(const WindowApi& api, HDC dc) {
  if (!SwapControlOffered(api, dc)) return;
  if (auto swapInterval = Found<SwapIntervalExt>(api, "wglSwapIntervalEXT")) swapInterval(1);
}
