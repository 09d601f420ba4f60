// Which monitors get a black cover while the renderer's window is up, so that
// no desktop shows anywhere.
//
// Full screen, the window fills its own monitor: every monitor except that
// one. It is the monitor holding the largest part of the window (the first
// of equals, in the order given); a monitor with exactly its rectangle (a
// mirrored copy) is left alone as well. A window that lies on no monitor
// leaves every monitor to be covered.
//
// Windowed (the display refused the mode), the window leaves part of its
// monitor free: every monitor, its own too (that cover goes below it).
//
// Each rectangle is covered once. Rectangles are in virtual-screen pixels,
// right and bottom exclusive; empty ones are never covered.
#pragma once

#include <cstdint>
#include <vector>

struct ScreenRect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;

  bool IsEmpty() const { return right <= left || bottom <= top; }
  bool operator==(const ScreenRect&) const = default;
};

enum class RendererWindowKind { kFullScreen, kWindowed };

// The rectangles that need a cover, in the order of `monitors`.
std::vector<ScreenRect> MonitorsToCover(const std::vector<ScreenRect>& monitors,
                                        const ScreenRect& window,
                                        RendererWindowKind kind);
