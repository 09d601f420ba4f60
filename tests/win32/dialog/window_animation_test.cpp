// The settings dialog's rectangle animations, seen by spies on the program's
// imports of DrawAnimatedRects and GetCursorPos: opening zooms from the
// mouse position to the window, closing (every way) back into it, and an
// unreadable mouse position makes that point the screen's top-left corner.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "host_settings.h"
#include "import_spy.h"
#include "recording_profile.h"
#include "win32_settings_form.h"

namespace {

struct Animation {
  HWND window;
  int id;
  RECT from, to;
};
std::vector<Animation> animations;
bool cursorReadable = true;
POINT cursorAt = {0, 0};

BOOL WINAPI DrawAnimatedRectsSpy(HWND window, int id, const RECT* from,
                                 const RECT* to) {
  animations.push_back({window, id, *from, *to});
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
  struct Case {
    const char* name;
    bool readable;
    POINT at;
    RECT point;  // the empty rectangle both animations use
    bool byCancel;  // otherwise the close box
  };
  const Case cases[] = {
      {"mouse at 300,40, Cancel", true, {300, 40}, {300, 40, 300, 40}, true},
      {"mouse at 900,700, close box", true, {900, 700}, {900, 700, 900, 700}, false},
      {"mouse unreadable", false, {55, 66}, {0, 0, 0, 0}, true},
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
    RecordingProfile profile;
    SettingsForm form(settings, profile, "C:\\Saver");
    ASSERT_TRUE(form.Load());
    RECT window;
    GetWindowRect(form.FormWindow(), &window);
    ASSERT_EQ(1u, animations.size()) << c.name;
    EXPECT_EQ(form.FormWindow(), animations[0].window) << c.name;
    EXPECT_EQ(IDANI_CAPTION, animations[0].id) << c.name;
    EXPECT_TRUE(Same(c.point, animations[0].from)) << c.name;
    EXPECT_TRUE(Same(window, animations[0].to)) << c.name;

    if (c.byCancel) {
      HWND cancel = form.CancelButton();
      SendMessageW(cancel, WM_MOUSEMOVE, 0, MAKELPARAM(10, 10));
      SendMessageW(cancel, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
      SendMessageW(cancel, WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
    } else {
      SendMessageW(form.FormWindow(), WM_SYSCOMMAND, SC_CLOSE, 0);
    }
    Pump();
    EXPECT_FALSE(form.Loaded()) << c.name;
    ASSERT_EQ(2u, animations.size()) << c.name;
    EXPECT_EQ(IDANI_CAPTION, animations[1].id) << c.name;
    EXPECT_TRUE(Same(window, animations[1].from)) << c.name;
    EXPECT_TRUE(Same(c.point, animations[1].to)) << c.name;
    EXPECT_TRUE(profile.writes.empty()) << c.name;
  }
}

}  // namespace
