/*
 * Keeps a set of black windows in step with the monitors that need one. Each update reads the
 * monitor rectangles, lets MonitorsToCover choose among them, and compares the choice with the
 * covers held, matching them by rectangle alone. Covers no longer wanted go first, then the
 * missing ones are made, and finally the renderer's window is raised if anything was added.
 * Construction is simply a first update.
 */
#include "win32/win32_monitor_covers.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr char kCoverClass[] = "NoctevaCover";
constexpr char kCoverTitle[] = "Nocteva cover";

struct MonitorList {
  const WindowApi* api;
  std::vector<ScreenRect>* rects;
};

// Called once per monitor, with the MonitorList passed through data. A monitor whose details
// cannot be read is skipped, and TRUE keeps the enumeration going to the next one.
BOOL CALLBACK AddMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM data) {
  const MonitorList* list = reinterpret_cast<const MonitorList*>(data);
  MONITORINFO info;
  std::memset(&info, 0, sizeof info);
  info.cbSize = sizeof info;
  if (list->api->GetMonitorInfoA(monitor, &info)) {
    const RECT& r = info.rcMonitor;
    list->rects->push_back({r.left, r.top, r.right, r.bottom});
  }
  return TRUE;
}

bool Contains(const std::vector<ScreenRect>& rects, const ScreenRect& rect) {
  return std::find(rects.begin(), rects.end(), rect) != rects.end();
}

}  // namespace

MonitorCovers::MonitorCovers(const WindowApi& api, HWND renderWindow,
                             RendererWindowKind kind)
    : api_(api),
      renderWindow_(renderWindow),
      kind_(kind),
      instance_(GetModuleHandleA(nullptr)) {
  Update();
}

MonitorCovers::~MonitorCovers() {
  while (!covers_.empty()) {
    api_.DestroyWindow(covers_.back().window);
    covers_.pop_back();
  }
  if (classRegistered_) api_.UnregisterClassA(kCoverClass, instance_);
}

std::vector<ScreenRect> MonitorCovers::ReadMonitors() const {
  std::vector<ScreenRect> rects;
  // The list may live on the stack because EnumDisplayMonitors makes all its callbacks before it
  // returns.
  MonitorList list{&api_, &rects};
  api_.EnumDisplayMonitors(nullptr, nullptr, AddMonitor,
                           reinterpret_cast<LPARAM>(&list));
  return rects;
}

void MonitorCovers::Update() {
  RECT window = {};
  GetWindowRect(renderWindow_, &window);
  const std::vector<ScreenRect> wanted =
      MonitorsToCover(ReadMonitors(),
                      {window.left, window.top, window.right, window.bottom}, kind_);

  // Walks from the back so that an erase shifts only entries already visited. A moved monitor has
  // a new rectangle, so its old cover goes here and a new one is made below.
  for (size_t i = covers_.size(); i-- > 0;) {
    if (Contains(wanted, covers_[i].rect)) continue;
    api_.DestroyWindow(covers_[i].window);
    covers_.erase(covers_.begin() + static_cast<std::ptrdiff_t>(i));
  }
  bool made = false;
  for (const ScreenRect& rect : wanted) {
    // Looks at covers_ afresh for each rectangle, so two monitors with the same rectangle share
    // the cover made for the first.
    const bool covered =
        std::any_of(covers_.begin(), covers_.end(),
                    [&rect](const Cover& cover) { return cover.rect == rect; });
    // Make stands before || so that it runs even when made is already true; the other way round,
    // only one cover would be made per update.
    if (!covered) made = Make(rect) || made;
  }
  // Then the renderer's window above them all (see Make).
  if (made)
    SetWindowPos(renderWindow_, HWND_TOP, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

bool MonitorCovers::Make(const ScreenRect& rect) {
  // The class is registered with the first cover needed. After a failure the flag stays false, so
  // the next call tries again.
  if (!classRegistered_) {
    WNDCLASSA coverClass;
    std::memset(&coverClass, 0, sizeof coverClass);
    coverClass.lpfnWndProc = CoverWindowProc;
    coverClass.hInstance = instance_;
    coverClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    coverClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    coverClass.lpszClassName = kCoverClass;
    if (!api_.RegisterClassA(&coverClass)) return false;
    classRegistered_ = true;
  }

  // CreateWindowExA wants a size, not a far corner: a monitor from (1920, 0) to (3200, 1024) gives
  // a 1280 x 1024 cover at (1920, 0).
  HWND cover = api_.CreateWindowExA(
      WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, kCoverClass, kCoverTitle, WS_POPUP,
      rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
      nullptr, nullptr, instance_, nullptr);
  if (!cover) return false;
  // Shown on top, without taking the activation; Update then raises the
  // renderer's window above it. (A cover put straight below the window would
  // stay above it on Wine's X display, which restacks a window only when it
  // comes to the top, and hide the net where the two overlap.)
  SetWindowPos(cover, HWND_TOP, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  covers_.push_back({cover, rect});
  return true;
}

LRESULT CALLBACK CoverWindowProc(HWND window, UINT message, WPARAM wParam,
                                 LPARAM lParam) {
  switch (message) {
    case WM_MOUSEACTIVATE:
      return MA_NOACTIVATE;
    // DefWindowProcA would destroy the window here and leave a dead handle in covers_.
    case WM_CLOSE:
      return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}
