#include "core/monitor_covers.h"

#include <algorithm>

namespace {

// Pixels two rectangles share; 64 bits, as a virtual screen can be wide.
int64_t SharedArea(const ScreenRect& a, const ScreenRect& b) {
  const int64_t width = std::min(a.right, b.right) - std::max(a.left, b.left);
  const int64_t height = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
  return width > 0 && height > 0 ? width * height : 0;
}

// The monitor that holds the largest part of the window, or none.
const ScreenRect* HomeMonitor(const std::vector<ScreenRect>& monitors,
                              const ScreenRect& window) {
  const ScreenRect* home = nullptr;
  int64_t homeArea = 0;
  for (const ScreenRect& monitor : monitors) {
    const int64_t area = SharedArea(monitor, window);
    if (area > homeArea) {
      home = &monitor;
      homeArea = area;
    }
  }
  return home;
}

}  // namespace

std::vector<ScreenRect> MonitorsToCover(const std::vector<ScreenRect>& monitors,
                                        const ScreenRect& window,
                                        RendererWindowKind kind) {
  // Only a full-screen window has a monitor to itself.
  const ScreenRect* home = kind == RendererWindowKind::kFullScreen
                               ? HomeMonitor(monitors, window)
                               : nullptr;
  std::vector<ScreenRect> covers;
  for (const ScreenRect& monitor : monitors) {
    if (monitor.IsEmpty()) continue;
    if (home && monitor == *home) continue;
    if (std::find(covers.begin(), covers.end(), monitor) != covers.end())
      continue;
    covers.push_back(monitor);
  }
  return covers;
}
