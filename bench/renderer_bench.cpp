// Benchmark of the renderer's frame loop under Wine, in one window and one
// run: frames per second of the real loop (drain messages, RenderFrame, swap)
// against a loop that only clears and swaps, and the number of heap
// allocations made by our code (the static runtime included) during 1000
// frames of the real loop. Prints its figures; it asserts nothing and is not
// part of the test run.
#include <windows.h>

#include <GL/gl.h>

#include <cstdio>
#include <cstdlib>

#include "core/key_table.h"
#include "core/net_scene.h"
#include "win32/win32_gl_window.h"
#include "win32/win32_window_api.h"
#include "win32/win32_window_proc.h"

// Every malloc, calloc and realloc of the statically linked code is routed
// through these counters by the linker (--wrap); operator new ends up here too.
extern "C" {
void* __real_malloc(size_t size);
void* __real_calloc(size_t count, size_t size);
void* __real_realloc(void* block, size_t size);
}

namespace {

volatile long allocations = 0;

}  // namespace

extern "C" {
void* __wrap_malloc(size_t size) {
  allocations = allocations + 1;
  return __real_malloc(size);
}
void* __wrap_calloc(size_t count, size_t size) {
  allocations = allocations + 1;
  return __real_calloc(count, size);
}
void* __wrap_realloc(void* block, size_t size) {
  allocations = allocations + 1;
  return __real_realloc(block, size);
}
}

namespace {

void DrainMessages() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

double Now() {
  LARGE_INTEGER frequency, counter;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&counter);
  return static_cast<double>(counter.QuadPart) / frequency.QuadPart;
}

void RendererPass(RenderWindow& window) {
  DrainMessages();
  RenderFrame();
  window.SwapBuffers();
}

void ClearOnlyPass(RenderWindow& window) {
  DrainMessages();
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  window.SwapBuffers();
}

// Frames per second of `pass` over about `seconds` of wall time.
template <typename Pass>
double FramesPerSecond(RenderWindow& window, Pass pass, double seconds) {
  const double start = Now();
  long frames = 0;
  double elapsed = 0;
  do {
    pass(window);
    ++frames;
    elapsed = Now() - start;
  } while (elapsed < seconds);
  return frames / elapsed;
}

}  // namespace

int main() {
  // The counter must see an allocation, or a zero below would mean nothing.
  const long before = allocations;
  void* probe = std::malloc(16);
  std::free(probe);
  const bool counterWorks = allocations == before + 1;

  KeyTable keys;
  AttachKeyTable(&keys);
  int exitCode = 0;
  try {
    RenderWindow window(PlatformWindowApi(), RendererWindowProc, "NoctevaVC",
                        1024, 768, 16, false);
    const long beforeScene = allocations;
    InitScene();
    const long forScene = allocations - beforeScene;
    for (int i = 0; i < 50; ++i) RendererPass(window);

    const long atStart = allocations;
    for (int i = 0; i < 1000; ++i) RendererPass(window);
    const long perThousand = allocations - atStart;

    const double seconds = 3.0;
    const double clearOnly = FramesPerSecond(window, ClearOnlyPass, seconds);
    const double renderer = FramesPerSecond(window, RendererPass, seconds);
    ShutdownScene();

    std::printf("clear-and-swap loop: %.1f frames/s\n", clearOnly);
    std::printf("renderer loop:       %.1f frames/s\n", renderer);
    std::printf("renderer / clear-and-swap: %.3f\n", renderer / clearOnly);
    std::printf("heap allocations while building the net: %ld\n", forScene);
    std::printf("heap allocations in 1000 renderer frames: %ld%s\n",
                perThousand, counterWorks ? "" : " (allocation counter broken)");
    exitCode = counterWorks ? 0 : 1;
  } catch (const SetupError& error) {
    std::printf("window set-up failed: %s\n", error.message);
    exitCode = 1;
  }
  AttachKeyTable(nullptr);
  return exitCode;
}
