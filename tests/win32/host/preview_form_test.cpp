// The preview form inside a pane made here: it becomes the pane's child,
// covers it from its top-left corner whatever its size, shows the still at
// its own size, the right way up, with black beyond it, and goes when the
// pane is destroyed; the host ends once the pane is no longer a window, also
// when the form was not told; a handle that names no window ends the host at
// once. The still is drawn at its own 152 x 112 pixels, pixel for pixel the
// still the platform decodes, also at a scaled display (the program run in a
// session scaled to NOCTEVA_WINE_DPI dots per inch).
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "fake_desktop.h"
#include "message_pump.h"
#include "host_resources.h"
#include "runtime/win32_form.h"
#include "runtime/win32_picture.h"
#include "runtime/win32_screen_dpi.h"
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

// Pixels as 0x00RRGGBB, rows top to bottom.
struct Pixels {
  int width = 0, height = 0;
  std::vector<uint32_t> rgb;
  uint32_t At(int x, int y) const { return rgb[static_cast<size_t>(y) * width + x]; }
};

// The bits of `bitmap` (selectable into a memory DC) as Pixels.
Pixels BitmapPixels(HBITMAP bitmap, int width, int height) {
  Pixels pixels;
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  std::vector<uint32_t> bits(static_cast<size_t>(width) * height);
  HDC screen = GetDC(nullptr);
  const int rows = GetDIBits(screen, bitmap, 0, height, bits.data(), &info, DIB_RGB_COLORS);
  ReleaseDC(nullptr, screen);
  if (rows != height) return pixels;
  for (uint32_t& pixel : bits) pixel &= 0x00FFFFFF;
  pixels.width = width;
  pixels.height = height;
  pixels.rgb = std::move(bits);
  return pixels;
}

// The still as the platform decodes the program's resource, at the size of
// its own bitmap: apart from the preview form and its picture, whose size
// goes through the screen's dots per inch.
Pixels DecodedStill() {
  HMODULE module = GetModuleHandleA(nullptr);
  HRSRC resource = FindResourceA(module, MAKEINTRESOURCEA(IDR_PREVIEW_STILL),
                                 MAKEINTRESOURCEA(10) /* RT_RCDATA */);
  if (!resource) return {};
  const DWORD size = SizeofResource(module, resource);
  const void* data = LockResource(LoadResource(module, resource));
  HGLOBAL memory = data ? GlobalAlloc(GMEM_MOVEABLE, size) : nullptr;
  void* copy = memory ? GlobalLock(memory) : nullptr;
  if (!copy) return {};
  std::memcpy(copy, data, size);
  GlobalUnlock(memory);
  IStream* stream = nullptr;
  if (FAILED(CreateStreamOnHGlobal(memory, TRUE, &stream))) {
    GlobalFree(memory);
    return {};
  }
  IPicture* picture = nullptr;
  const HRESULT loaded = OleLoadPicture(stream, static_cast<LONG>(size), FALSE, IID_IPicture,
                                        reinterpret_cast<void**>(&picture));
  stream->Release();
  if (FAILED(loaded) || !picture) return {};
  Pixels pixels;
  OLE_HANDLE handle = 0;
  BITMAP bitmap = {};
  if (SUCCEEDED(picture->get_Handle(&handle)) &&
      GetObjectA(reinterpret_cast<HBITMAP>(static_cast<UINT_PTR>(handle)), sizeof bitmap,
                 &bitmap) == sizeof bitmap) {
    pixels = BitmapPixels(reinterpret_cast<HBITMAP>(static_cast<UINT_PTR>(handle)),
                          bitmap.bmWidth, bitmap.bmHeight);
  }
  picture->Release();
  return pixels;
}

// What the window shows in its client area, width x height from its corner.
Pixels WindowPixels(HWND window, int width, int height) {
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  HDC dc = GetDC(window);
  HDC memory = CreateCompatibleDC(dc);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, width, height);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, width, height, dc, 0, 0, SRCCOPY);
  SelectObject(memory, old);
  Pixels pixels = BitmapPixels(bitmap, width, height);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(window, dc);
  return pixels;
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

// In a pane larger than the still, the still at its own pixels from the
// corner, as wide and as high as its bitmap (never one of them scaled with
// the display and the other not), and the form's black around it. Run in a
// scaled session, the program first checks that it sees that scaling.
TEST_F(PreviewForm, StillIsDrawnAtItsOwnPixelsWhateverTheScaling) {
  const char* scaled = std::getenv("NOCTEVA_WINE_DPI");
  const int dpi = scaled != nullptr ? std::atoi(scaled) : 96;
  ASSERT_EQ(ScreenDotsPerInch().x, dpi);
  ASSERT_EQ(ScreenDotsPerInch().y, dpi);

  const Pixels still = DecodedStill();
  ASSERT_EQ(still.width, 152);
  ASSERT_EQ(still.height, 112);
  PaneWindow host(240, 180);
  ASSERT_NE(host.pane(), nullptr);
  Win32PreviewForm form(desktop_, GetModuleHandleA(nullptr));
  ASSERT_TRUE(form.Run(host.Argument("/p ")));
  Pump();
  const Pixels shown = WindowPixels(form.Window().Handle(), 240, 180);
  ASSERT_EQ(shown.width, 240);

  // The rows and columns that are the still's, and the pixels that are not
  // where they should be.
  int stillRows = 0, stillColumns = 0, wrong = 0;
  for (int y = 0; y < 180; ++y) {
    for (int x = 0; x < 240; ++x) {
      const bool inside = x < still.width && y < still.height;
      if (shown.At(x, y) != (inside ? still.At(x, y) : 0u)) ++wrong;
    }
  }
  for (int y = 0; y < 180; ++y) {
    bool same = y < still.height;
    for (int x = 0; same && x < still.width; ++x) same = shown.At(x, y) == still.At(x, y);
    if (same) ++stillRows;
  }
  for (int x = 0; x < 240; ++x) {
    bool same = x < still.width;
    for (int y = 0; same && y < still.height; ++y) same = shown.At(x, y) == still.At(x, y);
    if (same) ++stillColumns;
  }
  EXPECT_EQ(stillColumns, 152) << "columns drawn as the still's own, at " << dpi << " dpi";
  EXPECT_EQ(stillRows, 112) << "rows drawn as the still's own, at " << dpi << " dpi";
  EXPECT_EQ(wrong, 0) << "pixels of the 240 x 180 pane that are neither the still's at its own "
                         "size nor the form's black, at " << dpi << " dpi";
}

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
