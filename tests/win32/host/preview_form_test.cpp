// The preview form inside a pane made here: it becomes the pane's child,
// covers it from its top-left corner whatever its size, shows the still at
// its own size, the right way up, with black beyond it, and goes when the
// pane is destroyed; the host ends once the pane is no longer a window, also
// when the form was not told; a handle that names no window ends the host at
// once.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "fake_desktop.h"
#include "message_pump.h"
#include "runtime/win32_form.h"
#include "runtime/win32_picture.h"
#include "win32_preview_form.h"

namespace {

// A visible top-level window with a child "pane" of the given client size,
// as the display settings hold their preview pane.
class PaneWindow {
 public:
  PaneWindow(int width, int height) {
    static const bool registered = [] {
      WNDCLASSA windowClass = {};
      windowClass.lpfnWndProc = DefWindowProcA;
      windowClass.hInstance = GetModuleHandleA(nullptr);
      windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
      windowClass.lpszClassName = "TestPaneHost";
      return RegisterClassA(&windowClass) != 0;
    }();
    if (!registered) return;
    top_ = CreateWindowExA(0, "TestPaneHost", "Pane Host",
                           WS_POPUP | WS_VISIBLE, 40, 40, width + 40, height + 40,
                           nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    pane_ = CreateWindowExA(0, "TestPaneHost", "", WS_CHILD | WS_VISIBLE, 10, 10,
                            width, height, top_, nullptr, GetModuleHandleA(nullptr),
                            nullptr);
  }
  ~PaneWindow() {
    if (top_) DestroyWindow(top_);
  }
  HWND pane() const { return pane_; }
  std::string Argument(const char* prefix) const {
    return prefix + std::to_string(reinterpret_cast<UINT_PTR>(pane_));
  }

 private:
  HWND top_ = nullptr;
  HWND pane_ = nullptr;
};

// The window's own picture, as WM_PRINTCLIENT draws it into a bitmap.
int Brightness(HWND window, int x, int y) {
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  HDC dc = GetDC(window);
  const COLORREF pixel = GetPixel(dc, x, y);
  ReleaseDC(window, dc);
  return GetRValue(pixel) + GetGValue(pixel) + GetBValue(pixel);
}

long EndProcessCalls(const std::vector<std::string>& log) {
  return std::count(log.begin(), log.end(), "EndProcess");
}

struct Point {
  int x, y;
};
// On the still's streak, which runs from the lower left to the upper right.
const Point kOnTheStreak[] = {{38, 84}, {57, 70}, {95, 42}, {114, 28}};
// The same points mirrored top to bottom: on the other diagonal, dark in the
// still, bright in a still drawn upside down.
const Point kOffTheStreak[] = {{38, 27}, {57, 41}, {95, 69}, {114, 83}};

class PreviewForm : public ::testing::Test {
 protected:
  ComApartment com_;
  std::vector<std::string> log_;
  FakeDesktop desktop_{log_};
};

struct PaneCase {
  const char* name;
  const char* prefix;
  int width, height;
};

// Where GoogleTest would print the object's bytes.
void PrintTo(const PaneCase& c, std::ostream* os) {
  *os << c.name << " (\"" << c.prefix << "\", " << c.width << " x " << c.height << ")";
}

class PreviewFormInPane : public PreviewForm,
                          public ::testing::WithParamInterface<PaneCase> {};

TEST_P(PreviewFormInPane, BecomesThePanesChildAndCoversIt) {
  const PaneCase& c = GetParam();
  PaneWindow host(c.width, c.height);
  ASSERT_NE(host.pane(), nullptr);
  const int loadedBefore = LoadedFormCount();
  Win32PreviewForm form(desktop_, GetModuleHandleA(nullptr));

  ASSERT_TRUE(form.Run(host.Argument(c.prefix)));
  Pump();

  HWND window = form.Window().Handle();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(LoadedFormCount(), loadedBefore + 1);
  EXPECT_EQ(GetAncestor(window, GA_PARENT), host.pane());
  EXPECT_TRUE(GetWindowLongA(window, GWL_STYLE) & WS_CHILD);
  EXPECT_TRUE(IsWindowVisible(window));
  char caption[64] = {};
  GetWindowTextA(window, caption, sizeof caption);
  EXPECT_STREQ(caption, "Preview Window");
  RECT pane = {}, own = {};
  GetWindowRect(host.pane(), &pane);
  GetWindowRect(window, &own);
  EXPECT_EQ(own.left, pane.left);
  EXPECT_EQ(own.top, pane.top);
  EXPECT_EQ(own.right, pane.right);
  EXPECT_EQ(own.bottom, pane.bottom);
  EXPECT_EQ(form.ImgPrev().Rect().left, 0);
  EXPECT_EQ(form.ImgPrev().Rect().right, c.width);
  EXPECT_EQ(form.ImgPrev().Rect().bottom, c.height);
  EXPECT_EQ(EndProcessCalls(log_), 0);

  // The still at its own size from the top-left corner, black beyond it.
  ASSERT_NE(form.Still(), nullptr);
  EXPECT_GT(Brightness(window, 76, 56), 600);
  EXPECT_LT(Brightness(window, 2, 2), 30);
  // The right way up; a smaller pane shows the points inside it.
  for (const Point p : kOnTheStreak) {
    SCOPED_TRACE(testing::Message() << "on the streak " << p.x << "," << p.y);
    if (p.x < c.width && p.y < c.height) {
      EXPECT_GT(Brightness(window, p.x, p.y), 150);
    }
  }
  for (const Point p : kOffTheStreak) {
    SCOPED_TRACE(testing::Message() << "off the streak " << p.x << "," << p.y);
    if (p.x < c.width && p.y < c.height) {
      EXPECT_LT(Brightness(window, p.x, p.y), 30);
    }
  }
  if (c.width > 160) {
    // Within the screen, which is narrower than the widest pane.
    EXPECT_EQ(Brightness(window, std::min(c.width - 3, 900), c.height / 3), 0);
  }

  // The pane goes: the form goes with it and no longer counts as loaded.
  DestroyWindow(host.pane());
  Pump();
  EXPECT_EQ(form.Window().Handle(), nullptr);
  EXPECT_FALSE(form.Window().Loaded());
  EXPECT_EQ(LoadedFormCount(), loadedBefore);
}

INSTANTIATE_TEST_SUITE_P(
    Panes, PreviewFormInPane,
    ::testing::Values(PaneCase{"StandardPaneBlank", "/p ", 152, 112},
                      PaneCase{"StandardPaneColon", "/p:", 152, 112},
                      PaneCase{"LargerPane", "/P ", 320, 240},
                      // 2300 pixels are 34500 twips at 15 per pixel: more
                      // than 16-bit twips hold, and the form still fills it.
                      PaneCase{"PaneBeyond16BitTwips", "/p ", 2300, 120},
                      PaneCase{"SmallerPane", "/p ", 100, 80}),
    [](const ::testing::TestParamInfo<PaneCase>& info) { return info.param.name; });

// A pane can go without a word to the form, as when the program that holds
// it is killed; here the form is taken out of the pane before the pane is
// destroyed, so it stays loaded and hears nothing.
TEST_F(PreviewForm, PaneWatchEndsTheHostOnceThePaneIsNoLongerAWindow) {
  PaneWindow host(152, 112);
  ASSERT_NE(host.pane(), nullptr);
  Win32PreviewForm form(desktop_, GetModuleHandleA(nullptr));
  ASSERT_TRUE(form.Run(host.Argument("/p ")));

  // Two watch intervals with the pane there: the host stays.
  PumpFor(2 * kPaneWatchMilliseconds + 100);
  EXPECT_EQ(EndProcessCalls(log_), 0);

  SetParent(form.Window().Handle(), nullptr);
  DestroyWindow(host.pane());
  Pump();
  ASSERT_TRUE(form.Window().Loaded());
  EXPECT_TRUE(PumpUntil([this] { return EndProcessCalls(log_) > 0; },
                        4 * kPaneWatchMilliseconds));
}

TEST_F(PreviewForm, HandleThatNamesNoWindowEndsTheHostAtOnce) {
  HWND gone = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr,
                              nullptr, GetModuleHandleA(nullptr), nullptr);
  const std::string goneHandle = std::to_string(reinterpret_cast<UINT_PTR>(gone));
  DestroyWindow(gone);
  for (const std::string& argument : {std::string("/p 0"), std::string("/p"),
                                     std::string("/p x1234"), "/p " + goneHandle}) {
    SCOPED_TRACE(argument);
    std::vector<std::string> log;
    FakeDesktop desktop(log);
    const int loadedBefore = LoadedFormCount();
    Win32PreviewForm form(desktop, GetModuleHandleA(nullptr));
    EXPECT_FALSE(form.Run(argument));
    EXPECT_EQ(EndProcessCalls(log), 1);
    EXPECT_EQ(form.Window().Handle(), nullptr);
    EXPECT_EQ(LoadedFormCount(), loadedBefore);
  }
}

}  // namespace
