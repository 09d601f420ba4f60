// Benchmark of the Linux hack nocteva's frame loop: the hack's own window
// (1024 x 768, as the Windows renderer asks for) and its loop with
// --delay 0, run for about 3 s after 50 warm-up frames. Prints frames per
// second; it asserts nothing and is not part of the test run. tools/bench.sh
// runs it on the same display as the Windows renderer's benchmark.
#include <time.h>

#include <cstdio>
#include <string>

#include "x11/x11_hack_loop.h"
#include "x11/x11_hack_window.h"

namespace {

double Now() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + now.tv_nsec / 1e9;
}

}  // namespace

int main() {
  HackOptions options;
  options.delayMicroseconds = 0;
  std::string error;
  std::unique_ptr<HackWindow> window = OpenHackWindow(options, &error);
  if (!window) {
    std::printf("nocteva window set-up failed: %s\n", error.c_str());
    return 1;
  }
  HackLoop loop(*window, options);
  for (int frame = 0; frame < 50; ++frame) {
    if (!loop.Step() || !loop.Wait()) {
      std::printf("nocteva loop ended during the warm-up\n");
      return 1;
    }
  }
  const double start = Now();
  long frames = 0;
  double elapsed = 0;
  do {
    if (!loop.Step() || !loop.Wait()) {
      std::printf("nocteva loop ended during the measurement\n");
      return 1;
    }
    ++frames;
    elapsed = Now() - start;
  } while (elapsed < 3.0);
  std::printf("nocteva loop (--delay 0, %dx%d): %.1f frames/s\n",
              window->width(), window->height(), frames / elapsed);
  return 0;
}
