// The settings dialog's rectangle animations, seen by spies on the program's
// imports of DrawAnimatedRects and GetCursorPos: opening zooms from the
// mouse position to the window, closing (every way: 設定, ｷｬﾝｾﾙ, the close
// box) back into it while the window is still on screen, and an unreadable
// mouse position makes that point the screen's top-left corner.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "dialog/win32_settings_form.h"
#include "import_spy.h"
#include "dialog_disk.h"
#include "settings/host_settings.h"

namespace {

struct Animation {
  HWND window;
  int id;
  RECT from, to;
  bool visible;  // the window was on screen when the animation started
};
std::vector<Animation> animations;
bool cursorReadable = true;
POINT cursorAt = {0, 0};

BOOL WINAPI DrawAnimatedRectsSpy(HWND window, int id, const RECT* from,
                                 const RECT* to) {
  animations.push_back({window, id, *from, *to, IsWindowVisible(window) != FALSE});
  return TRUE;
}

BOOL WINAPI GetCursorPosSpy(POINT* point) {
  if (!cursorReadable) return FALSE;
  *point = cursorAt;
  return TRUE;
}

void Pump() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

bool Same(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right &&
         a.bottom == b.bottom;
}

TEST(WindowAnimation, ZoomsOutOfTheMouseAndBackIntoIt) {
  enum Way { kCancel, kSet, kCloseBox };
  struct Case {
    const char* name;
    bool readable;
    POINT at;
    RECT point;  // the empty rectangle both animations use
    Way way;
  };
  const Case cases[] = {
      {"mouse at 300,40, Cancel", true, {300, 40}, {300, 40, 300, 40}, kCancel},
      {"mouse at 900,700, close box", true, {900, 700}, {900, 700, 900, 700}, kCloseBox},
      {"mouse at 10,600, Set", true, {10, 600}, {10, 600, 10, 600}, kSet},
      {"mouse unreadable", false, {55, 66}, {0, 0, 0, 0}, kCancel},
  };
  for (const Case& c : cases) {
    ImportSpy draw("user32.dll", "DrawAnimatedRects",
                   reinterpret_cast<void*>(&DrawAnimatedRectsSpy));
    ImportSpy cursor("user32.dll", "GetCursorPos",
                     reinterpret_cast<void*>(&GetCursorPosSpy));
    ASSERT_TRUE(draw.Active());
    ASSERT_TRUE(cursor.Active());
    animations.clear();
    cursorReadable = c.readable;
    cursorAt = c.at;

    HostSettingsRecord settings;
    DialogDisk disk;
    SettingsForm form(settings, disk.profile, "C:\\Saver", UiLanguage::kJapanese);
    ASSERT_TRUE(form.Load());
    RECT window;
    GetWindowRect(form.FormWindow(), &window);
    ASSERT_EQ(1u, animations.size()) << c.name;
    EXPECT_EQ(form.FormWindow(), animations[0].window) << c.name;
    EXPECT_EQ(IDANI_CAPTION, animations[0].id) << c.name;
    EXPECT_TRUE(Same(c.point, animations[0].from)) << c.name;
    EXPECT_TRUE(Same(window, animations[0].to)) << c.name;

    // On screen, as ShowModal shows it.
    ShowWindow(form.FormWindow(), SW_SHOW);
    Pump();
    if (c.way == kCloseBox) {
      SendMessageW(form.FormWindow(), WM_SYSCOMMAND, SC_CLOSE, 0);
    } else {
      HWND button = c.way == kSet ? form.SetButton() : form.CancelButton();
      SendMessageW(button, WM_MOUSEMOVE, 0, MAKELPARAM(10, 10));
      SendMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
      SendMessageW(button, WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
    }
    Pump();
    EXPECT_FALSE(form.Loaded()) << c.name;
    ASSERT_EQ(2u, animations.size()) << c.name;
    EXPECT_EQ(animations[0].window, animations[1].window) << c.name;
    EXPECT_EQ(IDANI_CAPTION, animations[1].id) << c.name;
    EXPECT_TRUE(Same(window, animations[1].from)) << c.name;
    EXPECT_TRUE(Same(c.point, animations[1].to)) << c.name;
    EXPECT_TRUE(animations[1].visible) << c.name << ": closing started on screen";
    EXPECT_EQ(c.way == kSet, disk.WroteAnything()) << c.name;
  }
}

}  // namespace
