// The settings dialog's Win32 form, made in this process: window identity
// and placement, every control at its place, the combo box's text and list,
// the two gradients and the marks in the backing images, the handlers
// driven by the messages a mouse sends, and a save that does not reach the
// file told in a message box (seen by a spy on the program's import of
// MessageBoxW) with the dialog left open.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "dialog/dialog_gradient.h"
#include "dialog/win32_settings_form.h"
#include "import_spy.h"
#include "dialog_disk.h"
#include "runtime/twips.h"
#include "settings/host_settings.h"
#include "settings/settings.h"

namespace {

constexpr int kTwips = 15;  // twips per pixel at 96 dpi, as Wine's screen

// Dispatches what is queued (posted closes, paints); never waits.
void Pump() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

RECT ScreenRect(HWND window) {
  RECT r = {};
  GetWindowRect(window, &r);
  return r;
}

// A child's rectangle relative to its parent's client area.
RECT ChildRect(HWND child) {
  RECT r = ScreenRect(child);
  MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

std::string RgbText(COLORREF c) {
  return std::to_string(GetRValue(c)) + "," + std::to_string(GetGValue(c)) +
         "," + std::to_string(GetBValue(c));
}

std::string RgbText(LineColour c) {
  return std::to_string(c.r) + "," + std::to_string(c.g) + "," +
         std::to_string(c.b);
}

std::wstring ComboItem(HWND combo, int index) {
  wchar_t text[64] = {0};
  SendMessageW(combo, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text));
  return text;
}

std::wstring WindowText(HWND window) {
  wchar_t text[256] = {0};
  GetWindowTextW(window, text, 256);
  return text;
}

LPARAM At(int x, int y) { return MAKELPARAM(x, y); }

// A button's left frame column halfway down, as the button paints itself
// (WM_PRINTCLIENT into a memory bitmap): the dark blue of the Normal frame
// when it is enabled, the grey-beige of the Disable frame when not.
std::string FrameColour(HWND button) {
  RECT client;
  GetClientRect(button, &client);
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, client.right, client.bottom);
  ReleaseDC(nullptr, screen);
  HGDIOBJ old = SelectObject(dc, bitmap);
  SendMessageW(button, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
  const COLORREF colour = GetPixel(dc, 1, client.bottom / 2);
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  return RgbText(colour);
}
const char kEnabledFrame[] = "0,60,116";
const char kDisabledFrame[] = "201,199,186";

// The suite bears the name of the class it tests, which is ::SettingsForm
// here.
class SettingsForm : public ::testing::Test {
 protected:
  void Open(int16_t kind, int16_t repeat = 0, const std::string& file = "") {
    settings.BgmKind = kind;
    settings.BgmRepeat = repeat;
    settings.BgmFile = file;
    settings.BgmFolder = "C:\\";
    form.reset(new ::SettingsForm(settings, disk.profile, "C:\\Saver", UiLanguage::kJapanese));
    ASSERT_TRUE(form->Load());
    Pump();
  }
  void TearDown() override {
    if (form && form->Loaded()) form->Unload();
    form.reset();
    Pump();
  }

  // A press as the mouse gives it: over the window, down, up.
  static void Press(HWND window, int x, int y, UINT down, UINT up) {
    SendMessageW(window, WM_MOUSEMOVE, 0, At(x, y));
    SendMessageW(window, down, down == WM_LBUTTONDOWN ? MK_LBUTTON : MK_RBUTTON,
                 At(x, y));
    SendMessageW(window, up, 0, At(x, y));
  }

  // Source i's mark is filled when its centre shows the blue square.
  bool MarkLooksFilled(int source) {
    static const int kMarkTop[3] = {1140, 840, 1440};
    const COLORREF c = GetPixel(form->PanelImage(), 420 / kTwips + 6,
                                kMarkTop[source] / kTwips + 6);
    return GetBValue(c) > 150 && GetRValue(c) < 120;
  }

  HostSettingsRecord settings;
  DialogDisk disk;
  std::unique_ptr<::SettingsForm> form;
};

TEST_F(SettingsForm, IsTheCaptionedFixedWindowAtItsPlace) {
  Open(0);
  HWND window = form->FormWindow();
  EXPECT_EQ(L"<Nocteva>", WindowText(window));
  char found[32] = {0};
  GetWindowTextA(FindWindowA(nullptr, "<Nocteva>"), found, sizeof found);
  EXPECT_STREQ("<Nocteva>", found);

  const LONG style = GetWindowLongW(window, GWL_STYLE);
  EXPECT_TRUE(style & WS_CAPTION);
  EXPECT_TRUE(style & WS_SYSMENU);
  EXPECT_FALSE(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME));

  // The client area is 7440 x 3645 twips; the outer rectangle is that with
  // the frame and caption of the window's own styles around it.
  RECT client;
  GetClientRect(window, &client);
  EXPECT_EQ(7440 / kTwips, client.right);
  EXPECT_EQ(3645 / kTwips, client.bottom);
  POINT origin = {0, 0};
  ClientToScreen(window, &origin);
  RECT expected = {origin.x, origin.y, origin.x + client.right,
                   origin.y + client.bottom};
  AdjustWindowRectEx(&expected, style, FALSE, GetWindowLongW(window, GWL_EXSTYLE));
  const RECT r = ScreenRect(window);
  EXPECT_EQ(expected.left, r.left);
  EXPECT_EQ(expected.top, r.top);
  EXPECT_EQ(expected.right, r.right);
  EXPECT_EQ(expected.bottom, r.bottom);
  EXPECT_GT(r.bottom - r.top, client.bottom);  // a caption and a frame

  // Placed by the outer size: (screen - form) \ 2, (screen - form) \ 3, in
  // twips, then to the pixel that place falls in (the twips truncated).
  const int outerW = (r.right - r.left) * kTwips;
  const int outerH = (r.bottom - r.top) * kTwips;
  const int screenW = GetSystemMetrics(SM_CXSCREEN) * kTwips;
  const int screenH = GetSystemMetrics(SM_CYSCREEN) * kTwips;
  EXPECT_EQ((screenW - outerW) / 2 / kTwips, r.left);
  EXPECT_EQ((screenH - outerH) / 3 / kTwips, r.top);
}

TEST_F(SettingsForm, ControlsSitAtTheirTwipsPlaces) {
  Open(0);
  struct Case {
    const char* name;
    HWND window;
    HWND parent;
    int x, y, w, h;  // twips
  };
  const Case cases[] = {
      {"Pic_C(0)", form->PanelWindow(), form->FormWindow(), 180, 240, 7035, 2475},
      {"Cmd_Set", form->SetButton(), form->FormWindow(), 4860, 3000, 1155, 375},
      {"Cmd_Can", form->CancelButton(), form->FormWindow(), 6060, 3000, 1155, 375},
      {"Cmd_File(0)", form->FileButton(), form->PanelWindow(), 420, 1740, 615, 315},
  };
  for (const Case& c : cases) {
    ASSERT_NE(nullptr, c.window) << c.name;
    EXPECT_EQ(c.parent, GetParent(c.window)) << c.name;
    const RECT r = ChildRect(c.window);
    EXPECT_EQ(c.x / kTwips, r.left) << c.name;
    EXPECT_EQ(c.y / kTwips, r.top) << c.name;
    EXPECT_EQ(c.w / kTwips, r.right - r.left) << c.name;
    EXPECT_EQ(c.h / kTwips, r.bottom - r.top) << c.name;
  }
  HWND combo = form->RepeatCombo();
  ASSERT_NE(nullptr, combo);
  EXPECT_EQ(form->PanelWindow(), GetParent(combo));
  const RECT r = ChildRect(combo);  // the closed box
  EXPECT_EQ(1680 / kTwips, r.left);
  EXPECT_EQ(780 / kTwips, r.top);
  EXPECT_EQ(615 / kTwips, r.right - r.left);
  EXPECT_EQ(300 / kTwips, r.bottom - r.top);
}

TEST_F(SettingsForm, ComboShowsTheRepeatTrackAndThirtyOneItems) {
  struct Case {
    int16_t repeat;
    const wchar_t* text;
  };
  for (const Case& c : {Case{0, L""}, Case{7, L"7"}, Case{25, L"25"}}) {
    Open(1, c.repeat);
    HWND combo = form->RepeatCombo();
    EXPECT_EQ(c.text, WindowText(combo)) << c.repeat;
    ASSERT_EQ(31, SendMessageW(combo, CB_GETCOUNT, 0, 0));
    EXPECT_EQ(L"", ComboItem(combo, 0));
    EXPECT_EQ(L"1", ComboItem(combo, 1));
    EXPECT_EQ(L"30", ComboItem(combo, 30));
    TearDown();
  }
}

TEST_F(SettingsForm, LoadShowsTheSourceMarkAndEnabling) {
  struct Case {
    int16_t kind;
    int filled;  // -1: none
    bool combo, fileButton;
  };
  for (const Case& c : {Case{0, 0, false, false}, Case{1, 1, true, false},
                        Case{2, 2, false, true}, Case{9, -1, false, false}}) {
    Open(c.kind);
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(i == c.filled, MarkLooksFilled(i)) << c.kind << " mark " << i;
    EXPECT_EQ(c.combo, IsWindowEnabled(form->RepeatCombo()) != FALSE) << c.kind;
    EXPECT_EQ(c.fileButton ? kEnabledFrame : kDisabledFrame,
              FrameColour(form->FileButton()))
        << c.kind;
    TearDown();
  }
}

TEST_F(SettingsForm, BackingImagesHoldTheTwoGradients) {
  Open(0);
  struct Case {
    const char* name;
    HDC image;
    HWND window;
    LineColour (*colour)(int, int);
  };
  const Case cases[] = {
      {"form", form->FormImage(), form->FormWindow(), FormLineColour},
      {"panel", form->PanelImage(), form->PanelWindow(), PanelLineColour},
  };
  for (const Case& c : cases) {
    RECT client;
    GetClientRect(c.window, &client);
    const int h = client.bottom;
    // The left column, clear of every label and control.
    for (int y : {0, h / 4, h / 2, h - 1}) {
      EXPECT_EQ(RgbText(c.colour(y, h)), RgbText(GetPixel(c.image, 2, y)))
          << c.name << " y " << y;
    }
  }
  EXPECT_EQ("0,0,30", RgbText(GetPixel(form->FormImage(), 2, 0)));
  EXPECT_EQ("30,30,30", RgbText(GetPixel(form->PanelImage(), 2, 0)));
}

TEST_F(SettingsForm, PressingOnAMarkOrLabelChoosesTheSource) {
  struct Case {
    const char* how;
    int x, y;  // panel pixels
    UINT down, up;
    int source;
  };
  const Case cases[] = {
      {"left on mark 1", 420 / kTwips + 5, 840 / kTwips + 5, WM_LBUTTONDOWN, WM_LBUTTONUP, 1},
      {"right on mark 2", 420 / kTwips + 5, 1440 / kTwips + 5, WM_RBUTTONDOWN, WM_RBUTTONUP, 2},
      {"left on label 0", 660 / kTwips + 8, 1140 / kTwips + 5, WM_LBUTTONDOWN, WM_LBUTTONUP, 0},
      {"right on label 1", 660 / kTwips + 8, 840 / kTwips + 5, WM_RBUTTONDOWN, WM_RBUTTONUP, 1},
  };
  for (const Case& c : cases) {
    Open(c.source == 0 ? 2 : 0);
    Press(form->PanelWindow(), c.x, c.y, c.down, c.up);
    EXPECT_EQ(c.source, settings.BgmKind) << c.how;
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(i == c.source, MarkLooksFilled(i)) << c.how << " mark " << i;
    EXPECT_EQ(c.source == 1, IsWindowEnabled(form->RepeatCombo()) != FALSE)
        << c.how;
    EXPECT_EQ(c.source == 2 ? kEnabledFrame : kDisabledFrame,
              FrameColour(form->FileButton()))
        << c.how;
    TearDown();
  }
  // Beside every mark and label: nothing changes.
  Open(2);
  Press(form->PanelWindow(), 3, 3, WM_LBUTTONDOWN, WM_LBUTTONUP);
  EXPECT_EQ(2, settings.BgmKind);
  EXPECT_TRUE(MarkLooksFilled(2));
}

TEST_F(SettingsForm, SetSavesTheComboTextAndCloses) {
  Open(1, 0, "D:\\m.mp3");
  SetWindowTextW(form->RepeatCombo(), L"3.5");
  Press(form->SetButton(), 10, 10, WM_LBUTTONDOWN, WM_LBUTTONUP);
  Pump();
  EXPECT_FALSE(form->Loaded());
  EXPECT_EQ(nullptr, FindWindowA(nullptr, "<Nocteva>"));
  const char ini[] = "C:\\Saver\\Nocteva.ini";
  EXPECT_EQ(" 1", disk.Saved(ini, kKeyBgmKind));
  EXPECT_EQ(" 4", disk.Saved(ini, kKeyBgmRepeat));
  EXPECT_EQ("D:\\m.mp3", disk.Saved(ini, kKeyBgmFile));
}

struct MessageBoxCall {
  HWND owner;
  std::wstring text, caption;
  UINT type;
  bool ownerOnScreen;
};
std::vector<MessageBoxCall> messageBoxes;

int WINAPI MessageBoxSpy(HWND owner, const wchar_t* text, const wchar_t* caption,
                         UINT type) {
  messageBoxes.push_back({owner, text ? text : L"", caption ? caption : L"", type,
                          owner && IsWindowVisible(owner)});
  return IDOK;
}

TEST_F(SettingsForm, ASaveThatDoesNotReachTheFileIsToldAndTheDialogStays) {
  ImportSpy spy("user32.dll", "MessageBoxW", reinterpret_cast<void*>(&MessageBoxSpy));
  ASSERT_TRUE(spy.Active());
  const char ini[] = "C:\\Saver\\Nocteva.ini";
  struct Case {
    const char* name;
    std::string failing;  // the fake disk's call that fails
    bool readOnly;
    const wchar_t* text;  // the message, then the file on the next line
  };
  const Case cases[] = {
      {"the copy not written", "WriteNewFile ", false,
       // "設定を次のﾌｧｲﾙに保存できませんでした！"
       L"\u8A2D\u5B9A\u3092\u6B21\u306E\uFF8C\uFF67\uFF72\uFF99\u306B"
       L"\u4FDD\u5B58\u3067\u304D\u307E\u305B\u3093\u3067\u3057\u305F\uFF01"
       L"\nC:\\Saver\\Nocteva.ini"},
      {"the file read-only", "", true,
       // "次のﾌｧｲﾙは読み取り専用のため、設定を保存できませんでした！"
       L"\u6B21\u306E\uFF8C\uFF67\uFF72\uFF99\u306F\u8AAD\u307F\u53D6"
       L"\u308A\u5C02\u7528\u306E\u305F\u3081\u3001\u8A2D\u5B9A\u3092"
       L"\u4FDD\u5B58\u3067\u304D\u307E\u305B\u3093\u3067\u3057\u305F\uFF01"
       L"\nC:\\Saver\\Nocteva.ini"},
  };
  for (const Case& c : cases) {
    messageBoxes.clear();
    disk.profile.SetFile(ini, "[Section]\r\nmine=1\r\n");
    if (c.readOnly) disk.profile.MakeReadOnly(ini);
    disk.profile.failingCall = c.failing;
    Open(1, 0, "D:\\m.mp3");
    ShowWindow(form->FormWindow(), SW_SHOW);
    Press(form->SetButton(), 10, 10, WM_LBUTTONDOWN, WM_LBUTTONUP);
    Pump();
    // The user is told why, over the dialog, which stays.
    ASSERT_EQ(1u, messageBoxes.size()) << c.name;
    const MessageBoxCall& box = messageBoxes[0];
    EXPECT_EQ(form->FormWindow(), box.owner) << c.name;
    EXPECT_TRUE(box.ownerOnScreen) << c.name;
    EXPECT_EQ(L"Nocteva", box.caption) << c.name;
    EXPECT_EQ(c.text, box.text) << c.name;
    EXPECT_EQ(static_cast<UINT>(MB_OK), box.type & MB_TYPEMASK) << c.name;
    EXPECT_EQ(static_cast<UINT>(MB_ICONEXCLAMATION), box.type & MB_ICONMASK)
        << c.name << ": the warning icon";
    EXPECT_TRUE(form->Loaded()) << c.name;
    EXPECT_NE(nullptr, FindWindowA(nullptr, "<Nocteva>")) << c.name;
    EXPECT_EQ("1", disk.Saved(ini, "mine")) << c.name;
    EXPECT_EQ("(missing)", disk.Saved(ini, kKeyBgmKind)) << c.name;

    if (!c.readOnly) {
      // Another try that reaches the file closes the dialog, untold.
      disk.profile.failingCall.clear();
      Press(form->SetButton(), 10, 10, WM_LBUTTONDOWN, WM_LBUTTONUP);
      Pump();
      EXPECT_EQ(" 1", disk.Saved(ini, kKeyBgmKind)) << c.name;
      EXPECT_EQ(1u, messageBoxes.size()) << c.name;
      EXPECT_FALSE(form->Loaded()) << c.name;
    }
    TearDown();
  }

  // Told, then ｷｬﾝｾﾙ: the dialog closes and writes nothing more.
  messageBoxes.clear();
  disk.profile.failingCall = "WriteNewFile ";
  Open(0);
  Press(form->SetButton(), 10, 10, WM_LBUTTONDOWN, WM_LBUTTONUP);
  Pump();
  EXPECT_EQ(1u, messageBoxes.size());
  EXPECT_TRUE(form->Loaded());
  disk.log.clear();
  Press(form->CancelButton(), 10, 10, WM_LBUTTONDOWN, WM_LBUTTONUP);
  Pump();
  EXPECT_FALSE(form->Loaded());
  EXPECT_FALSE(disk.WroteAnything());
}

TEST_F(SettingsForm, CancelAndCloseWriteNothing) {
  Open(1, 5);
  Press(form->CancelButton(), 10, 10, WM_LBUTTONDOWN, WM_LBUTTONUP);
  Pump();
  EXPECT_FALSE(form->Loaded());
  EXPECT_FALSE(disk.WroteAnything());

  Open(1, 5);
  SendMessageW(form->FormWindow(), WM_CLOSE, 0, 0);
  Pump();
  EXPECT_FALSE(form->Loaded());
  EXPECT_FALSE(disk.WroteAnything());
}

TEST_F(SettingsForm, PointerOverTheWebAddressShowsTheHand) {
  Open(0);
  HWND window = form->FormWindow();
  struct Case {
    const char* where;
    int x, y;  // client pixels
    LPCSTR cursor;
  };
  const Case cases[] = {
      {"on the address", 180 / kTwips + 20, 3120 / kTwips + 5, IDC_HAND},
      {"on the credit line", 180 / kTwips + 20, 2880 / kTwips + 5, IDC_ARROW},
      {"right of the address", 4500 / kTwips, 3120 / kTwips + 5, IDC_ARROW},
  };
  for (const Case& c : cases) {
    POINT at = {c.x, c.y};
    ClientToScreen(window, &at);
    ASSERT_TRUE(SetCursorPos(at.x, at.y));
    SetCursor(nullptr);
    SendMessageW(window, WM_SETCURSOR, reinterpret_cast<WPARAM>(window),
                 MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(LoadCursorA(nullptr, c.cursor), GetCursor()) << c.where;
  }
}

}  // namespace
