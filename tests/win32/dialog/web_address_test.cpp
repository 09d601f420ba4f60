// The settings dialog's web address: a left click on it asks the shell to
// "open" the address with the dialog as owner, empty parameters and folder,
// and the normal show state, under the hourglass pointer; other clicks,
// clicks beside it, and a press and release of which only one is on it ask
// nothing. Seen through spies on the program's imports of ShellExecuteA,
// SetCursor and GetCursorPos.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialog/win32_settings_form.h"
#include "import_spy.h"
#include "nocteva_version.h"
#include "dialog_disk.h"
#include "settings/host_settings.h"

namespace {

struct ShellCall {
  HWND owner;
  std::string verb, file, parameters, folder;
  int show;
  HCURSOR cursor;  // the pointer set when the call was made
};
std::vector<ShellCall> shellCalls;
HCURSOR currentCursor = nullptr;
POINT cursorAt = {0, 0};

std::string Text(const char* text) { return text ? text : "(null)"; }

HINSTANCE WINAPI ShellExecuteSpy(HWND owner, const char* verb, const char* file,
                                 const char* parameters, const char* folder,
                                 int show) {
  shellCalls.push_back({owner, Text(verb), Text(file), Text(parameters),
                        Text(folder), show, currentCursor});
  return reinterpret_cast<HINSTANCE>(33);
}

HCURSOR WINAPI SetCursorSpy(HCURSOR cursor) {
  HCURSOR previous = currentCursor;
  currentCursor = cursor;
  return previous;
}

BOOL WINAPI GetCursorPosSpy(POINT* point) {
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

TEST(WebAddress, ALeftClickOnItOpensItThroughTheShell) {
  struct Place {
    int x, y;  // client pixels
  };
  struct Case {
    const char* name;
    Place press, release;
    UINT down, up;
    bool opens;
  };
  constexpr int kTwips = 15;
  const Place address = {180 / kTwips + 20, 3120 / kTwips + 5};
  const Place credit = {180 / kTwips + 20, 2880 / kTwips + 5};
  const Place beside = {4500 / kTwips, 3120 / kTwips + 5};
  const Case cases[] = {
      {"left click on the address", address, address, WM_LBUTTONDOWN, WM_LBUTTONUP, true},
      {"right click on the address", address, address, WM_RBUTTONDOWN, WM_RBUTTONUP, false},
      {"left click on the credit line", credit, credit, WM_LBUTTONDOWN, WM_LBUTTONUP, false},
      {"left click right of the address", beside, beside, WM_LBUTTONDOWN, WM_LBUTTONUP,
       false},
      {"pressed on the credit line, released on the address", credit, address,
       WM_LBUTTONDOWN, WM_LBUTTONUP, false},
      {"pressed on the address, released beside it", address, beside, WM_LBUTTONDOWN,
       WM_LBUTTONUP, false},
  };
  for (const Case& c : cases) {
    ImportSpy shell("shell32.dll", "ShellExecuteA",
                    reinterpret_cast<void*>(&ShellExecuteSpy));
    ImportSpy setCursor("user32.dll", "SetCursor",
                        reinterpret_cast<void*>(&SetCursorSpy));
    ImportSpy getCursor("user32.dll", "GetCursorPos",
                        reinterpret_cast<void*>(&GetCursorPosSpy));
    ASSERT_TRUE(shell.Active());
    ASSERT_TRUE(setCursor.Active());
    ASSERT_TRUE(getCursor.Active());
    shellCalls.clear();

    HostSettingsRecord settings;
    DialogDisk disk;
    SettingsForm form(settings, disk.profile, "C:\\Saver", UiLanguage::kJapanese);
    ASSERT_TRUE(form.Load());
    Pump();
    HWND window = form.FormWindow();
    // The pointer where the message says it is.
    auto pointerAt = [window](const Place& place) {
      cursorAt = POINT{place.x, place.y};
      ClientToScreen(window, &cursorAt);
      return MAKELPARAM(place.x, place.y);
    };
    currentCursor = nullptr;
    SendMessageW(window, WM_MOUSEMOVE, 0, pointerAt(c.press));
    SendMessageW(window, c.down, c.down == WM_LBUTTONDOWN ? MK_LBUTTON : MK_RBUTTON,
                 pointerAt(c.press));
    SendMessageW(window, WM_MOUSEMOVE, c.down == WM_LBUTTONDOWN ? MK_LBUTTON : MK_RBUTTON,
                 pointerAt(c.release));
    SendMessageW(window, c.up, 0, pointerAt(c.release));
    Pump();

    if (!c.opens) {
      EXPECT_TRUE(shellCalls.empty()) << c.name;
      continue;
    }
    ASSERT_EQ(1u, shellCalls.size()) << c.name;
    const ShellCall& call = shellCalls[0];
    EXPECT_EQ(window, call.owner);
    EXPECT_EQ("open", call.verb);
    EXPECT_EQ(NOCTEVA_HOMEPAGE_URL, call.file);
    EXPECT_EQ("", call.parameters);
    EXPECT_EQ("", call.folder);
    EXPECT_EQ(SW_SHOWNORMAL, call.show);
    EXPECT_EQ(LoadCursorA(nullptr, IDC_WAIT), call.cursor);
    EXPECT_EQ(LoadCursorA(nullptr, IDC_ARROW), currentCursor);
    EXPECT_FALSE(disk.WroteAnything());
  }
}

}  // namespace
