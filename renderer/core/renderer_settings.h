// The renderer's fixed settings. Nothing (command line, file, registry)
// changes them: the screensaver always asks for 1024 x 768 at 16 bits per
// pixel, full screen, with a net of 8 * detailLevel + 8 slices and stacks.
#pragma once

#include <cstdint>

struct RendererSettings {
  static constexpr int32_t width = 1024;
  static constexpr int32_t height = 768;
  static constexpr int32_t colorBits = 16;
  static constexpr bool fullScreen = true;
  static constexpr int32_t detailLevel = 3;
};
