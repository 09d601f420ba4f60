// The Command button's window under Wine: each look painted into a memory
// device context (frame colour at the border, the inner band, the gradient's
// ends in the centre column the right way up), the Japanese caption, real
// mouse and focus messages through the window procedure, and the leave
// watch against the real pointer.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "controls/command_resources.h"
#include "controls/win32_command.h"
#include "gradient_form.h"
#include "runtime/win32_font.h"
#include "runtime/win32_text.h"

namespace {

struct Colour {
  int red, green, blue;
};

std::ostream& operator<<(std::ostream& out, const Colour& c) {
  return out << "(" << c.red << ", " << c.green << ", " << c.blue << ")";
}

bool Near(const Colour& a, const Colour& b, int tolerance) {
  return std::abs(a.red - b.red) <= tolerance && std::abs(a.green - b.green) <= tolerance &&
         std::abs(a.blue - b.blue) <= tolerance;
}

constexpr Colour kFrameBlue = {0, 60, 116};
constexpr Colour kDisabledBorder = {201, 199, 186};
constexpr Colour kWhite = {255, 255, 255};
constexpr Colour kLavender = {198, 197, 215};

constexpr Colour kFormGreen = {10, 200, 30};

// The test form paints itself green when asked to print its client area.
LRESULT CALLBACK ParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PRINTCLIENT) {
    RECT client;
    GetClientRect(window, &client);
    HBRUSH green = CreateSolidBrush(RGB(kFormGreen.red, kFormGreen.green, kFormGreen.blue));
    FillRect(reinterpret_cast<HDC>(wParam), &client, green);
    DeleteObject(green);
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

// One button of the given size at 600,300 twips, initialised: on a visible
// top-level window of its own, or on a given parent window, which stays the
// caller's.
class ButtonOnForm {
 public:
  ButtonOnForm(int widthTwips, int heightTwips, const char* caption = "")
      : ButtonOnForm(NewForm(), true, widthTwips, heightTwips, caption) {}
  ButtonOnForm(HWND parent, int widthTwips, int heightTwips, const char* caption = "")
      : ButtonOnForm(parent, false, widthTwips, heightTwips, caption) {}
  ~ButtonOnForm() {
    button_.reset();
    if (ownsForm_) DestroyWindow(form_);
  }

  Command& Logic() { return button_->Logic(); }
  HWND Button() const { return button_->Handle(); }
  HWND Form() const { return form_; }

  static void Pump() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }

  // The button as WM_PRINTCLIENT paints it into a 32-bit memory bitmap.
  class Picture {
   public:
    Picture(HWND window) {
      RECT client;
      GetClientRect(window, &client);
      width = client.right;
      height = client.bottom;
      BITMAPINFO info = {};
      info.bmiHeader.biSize = sizeof(info.bmiHeader);
      info.bmiHeader.biWidth = width;
      info.bmiHeader.biHeight = -height;
      info.bmiHeader.biPlanes = 1;
      info.bmiHeader.biBitCount = 32;
      dc_ = CreateCompatibleDC(nullptr);
      bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits_),
                                 nullptr, 0);
      old_ = SelectObject(dc_, bitmap_);
      SendMessageW(window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc_), PRF_CLIENT);
      GdiFlush();
    }
    ~Picture() {
      SelectObject(dc_, old_);
      DeleteObject(bitmap_);
      DeleteDC(dc_);
    }
    Colour At(int x, int y) const {
      const DWORD pixel = bits_[y * width + x];
      return {static_cast<int>((pixel >> 16) & 0xFF), static_cast<int>((pixel >> 8) & 0xFF),
              static_cast<int>(pixel & 0xFF)};
    }
    int width = 0, height = 0;

   private:
    HDC dc_;
    HBITMAP bitmap_;
    HGDIOBJ old_;
    DWORD* bits_ = nullptr;
  };

 private:
  ButtonOnForm(HWND parent, bool ownsForm, int widthTwips, int heightTwips,
               const char* caption)
      : form_(parent), ownsForm_(ownsForm) {
    PropertyStore stored;
    stored.Write("Caption", std::string(caption), std::string("Command"));
    button_ = std::make_unique<Win32Command>(form_, TwipsRect{600, 300, widthTwips, heightTwips},
                                             stored, DefaultCaptionFont(), 7);
    button_->Logic().Enabled();
    button_->Logic().Initialize();
    Pump();
  }

  // The visible top-level window the button is on unless it is given one.
  static HWND NewForm() {
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = ParentProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
    windowClass.lpszClassName = L"CommandTestForm";
    RegisterClassW(&windowClass);
    return CreateWindowExW(0, L"CommandTestForm", L"form", WS_POPUP | WS_VISIBLE, 100, 100,
                           300, 200, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  }

  HWND form_;
  bool ownsForm_;
  std::unique_ptr<Win32Command> button_;
};

// Each look, reached through the state machine, as it lands in the
// backing image: 1155 x 375 twips are 77 x 25 pixels at 96 dpi.
TEST(CommandLooks, FrameAndGradientOfEachLook) {
  struct Case {
    const char* name;
    std::function<void(Command&)> reach;
    int borderRow;  // the border's row in the top edge
    Colour border;
    Colour innerBand;  // the row under the border
    bool lavenderTop;
  } cases[] = {
      {"Normal", [](Command& b) { b.RestoreNormalLook(); }, 1, kFrameBlue, {243, 243, 238}, false},
      {"HighLight", [](Command& b) { b.OnMouseMove(0); }, 1, kFrameBlue, {255, 240, 207}, true},
      {"Selected", [](Command& b) { b.OnGotFocus(); }, 1, kFrameBlue, {206, 231, 255}, false},
      {"HighLightSelect",
       [](Command& b) {
         b.OnGotFocus();
         b.OnMouseMove(0);
       },
       1, kFrameBlue, {255, 240, 207}, false},
      {"Pressed",
       [](Command& b) {
         b.OnMouseMove(0);
         b.OnGotFocus();
       },
       2, kFrameBlue, {209, 204, 193}, true},
      {"Disable", [](Command& b) { b.SetEnabled(false); }, 1, kDisabledBorder, {245, 244, 234},
       false},
  };
  for (const Case& c : cases) {
    ButtonOnForm form(1155, 375);
    c.reach(form.Logic());
    ButtonOnForm::Picture picture(form.Button());
    ASSERT_EQ(picture.width, 77) << c.name;
    ASSERT_EQ(picture.height, 25) << c.name;
    const int centre = picture.width / 2;
    EXPECT_TRUE(Near(picture.At(centre, c.borderRow), c.border, 2))
        << c.name << " top border " << picture.At(centre, c.borderRow);
    EXPECT_TRUE(Near(picture.At(centre, picture.height - 1 - c.borderRow), c.border, 2))
        << c.name << " bottom border";
    EXPECT_TRUE(Near(picture.At(c.borderRow, picture.height / 2), c.border, 2))
        << c.name << " left border";
    EXPECT_TRUE(Near(picture.At(centre, c.borderRow + 1), c.innerBand, 2))
        << c.name << " inner band " << picture.At(centre, c.borderRow + 1);
    // The gradient runs over the 24 rows between pixel 0 and pixel 24:
    // rows 4 and 20 lie inside the frame and outside the caption.
    const Colour top = c.lavenderTop ? kLavender : kWhite;
    const Colour bottom = c.lavenderTop ? kWhite : kLavender;
    auto expected = [&](int row) {
      auto mix = [&](int a, int b) { return a + (b - a) * row / 24; };
      return Colour{mix(top.red, bottom.red), mix(top.green, bottom.green),
                    mix(top.blue, bottom.blue)};
    };
    for (int row : {4, 20}) {
      EXPECT_TRUE(Near(picture.At(centre, row), expected(row), 3))
          << c.name << " row " << row << " " << picture.At(centre, row) << " expected "
          << expected(row);
    }
  }
}

// The small file button: 615 x 315 twips, 41 x 21 pixels; the corners keep
// their 4 pixels and the sides meet them.
TEST(CommandLooks, SmallButtonKeepsItsFrameAtTheEdges) {
  ButtonOnForm form(615, 315);
  ButtonOnForm::Picture picture(form.Button());
  ASSERT_EQ(picture.width, 41);
  ASSERT_EQ(picture.height, 21);
  for (int x : {4, 20, 36}) {
    EXPECT_TRUE(Near(picture.At(x, 1), kFrameBlue, 2)) << x;
    EXPECT_TRUE(Near(picture.At(x, 19), kFrameBlue, 2)) << x;
  }
  for (int y : {4, 10, 16}) {
    EXPECT_TRUE(Near(picture.At(1, y), kFrameBlue, 2)) << y;
    EXPECT_TRUE(Near(picture.At(39, y), kFrameBlue, 2)) << y;
  }
}

// A transparent background shows the form underneath instead of the face;
// opaque again, the face is back.
TEST(CommandLooks, TransparentBackgroundShowsTheContainer) {
  ButtonOnForm form(1155, 375);
  form.Logic().SetVisible(0);
  {
    ButtonOnForm::Picture picture(form.Button());
    for (int y : {1, 12, 23}) {
      EXPECT_TRUE(Near(picture.At(38, y), kFormGreen, 2)) << y << " " << picture.At(38, y);
    }
  }
  form.Logic().SetVisible(1);
  ButtonOnForm::Picture picture(form.Button());
  EXPECT_TRUE(Near(picture.At(38, 1), kFrameBlue, 2));
}

// On a real form of the runtime the container's picture behind a
// transparent button is the form's backing image: its gradient shows around
// and between the letters of the caption, each row at its own place.
TEST(CommandLooks, TransparentButtonShowsTheFormsGradientBehindItsCaption) {
  GradientForm form(300, 120);
  // At 600,300 twips: the button's top-left corner is form pixel 40,20.
  ButtonOnForm button(form.Handle(), 1155, 375, "\xE8\xA8\xAD\xE5\xAE\x9A");  // 設定
  button.Logic().SetVisible(0);
  ButtonOnForm::Pump();

  ButtonOnForm::Picture picture(button.Button());
  ASSERT_EQ(picture.height, 25);
  int gradient = 0, dark = 0;
  for (int y = 0; y < picture.height; ++y) {
    const COLORREF want = GradientForm::RowColour(20 + y);
    const Colour row = {GetRValue(want), GetGValue(want), GetBValue(want)};
    // The edges of the button, where no letter stands.
    EXPECT_TRUE(Near(picture.At(0, y), row, 1)) << "row " << y << " " << picture.At(0, y);
    EXPECT_TRUE(Near(picture.At(picture.width - 1, y), row, 1)) << "row " << y;
    for (int x = 0; x < picture.width; ++x) {
      const Colour c = picture.At(x, y);
      if (Near(c, row, 1)) ++gradient;
      if (c.red + c.green + c.blue < 150) ++dark;
    }
  }
  // Nearly all of it is the gradient; the caption's letters stand on it.
  EXPECT_GT(gradient, picture.width * picture.height * 8 / 10);
  EXPECT_GT(dark, 20);
}

// Dark caption pixels inside the caption's rows of the face, counted.
int DarkCaptionPixels(const ButtonOnForm::Picture& picture) {
  int dark = 0;
  for (int y = 5; y < 18; ++y) {
    for (int x = 4; x < picture.width - 4; ++x) {
      const Colour c = picture.At(x, y);
      if (c.red + c.green + c.blue < 300) ++dark;
    }
  }
  return dark;
}

TEST(CommandCaption, JapaneseCaptionIsDrawnInAJapaneseFont) {
  UiFont font = CreateUiFont(96);
  ASSERT_TRUE(font);
  EXPECT_TRUE(FontShowsJapanese(font.Handle()))
      << "selected face: " << Utf8FromWide(SelectedFaceName(font.Handle()));
  LOGFONTW requested = {};
  GetObjectW(font.Handle(), sizeof(requested), &requested);
  EXPECT_EQ(requested.lfHeight, -13);
  EXPECT_EQ(requested.lfCharSet, SHIFTJIS_CHARSET);

  ButtonOnForm blank(1155, 375, "");
  ButtonOnForm captioned(1155, 375, "\xE8\xA8\xAD\xE5\xAE\x9A");  // 設定
  EXPECT_EQ(DarkCaptionPixels(ButtonOnForm::Picture(blank.Button())), 0);
  EXPECT_GT(DarkCaptionPixels(ButtonOnForm::Picture(captioned.Button())), 20);
}

// The second ctest entry runs this program under the Japanese code page;
// there the caption must show just the same. This makes sure the entry
// really got the code page it asks for.
TEST(CommandCaption, RunsUnderTheCodePageItsEntryAsksFor) {
  const char* expected = std::getenv("NOCTEVA_EXPECT_ACP");
  if (expected == nullptr) GTEST_SKIP() << "no code page asked for";
  EXPECT_EQ(GetACP(), static_cast<UINT>(std::atoi(expected)));
}

// A face the system does not have, asked for in the Western character set,
// still gives a font that shows Japanese, at the asked size.
TEST(CommandCaption, MissingFaceFallsBackToAJapaneseFace) {
  UiFont font = CreateJapaneseFont(L"No Such Face Anywhere", 9.75, 400, false, false, false,
                                   ANSI_CHARSET, 96);
  ASSERT_TRUE(font);
  EXPECT_TRUE(FontShowsJapanese(font.Handle()))
      << "selected face: " << Utf8FromWide(SelectedFaceName(font.Handle()));
  LOGFONTW requested = {};
  GetObjectW(font.Handle(), sizeof(requested), &requested);
  EXPECT_EQ(requested.lfHeight, -13);
}

// A face is kept for a caption it can show, a Western one for an English
// caption too (the English dialog's buttons), and given up for a Japanese
// face only when the caption holds characters it has no glyphs for. (What
// the mapper gives for Tahoma depends on the system: under Wine without
// Tahoma a Western face for code page 1252, a Japanese one for 932.)
TEST(CommandCaption, AFaceIsKeptForACaptionItCanShow) {
  // What the mapper gives for the face asked for, with no choosing.
  UiFont plain(CreateFontW(FontHeightForPoints(9.75, 96), 0, 0, 0, 400, FALSE, FALSE, FALSE,
                           ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                           DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, L"Tahoma"));
  ASSERT_TRUE(plain);
  const std::wstring mapped = SelectedFaceName(plain.Handle());
  const wchar_t* const captions[] = {
      L"Cancel", L"...", L"\x8A2D\x5B9A",        // 設定
      L"\xFF77\xFF6C\xFF9D\xFF7E\xFF99",         // ｷｬﾝｾﾙ
  };
  for (const wchar_t* caption : captions) {
    UiFont font = CreateFontShowing(L"Tahoma", 9.75, 400, false, false, false, ANSI_CHARSET,
                                    96, caption);
    ASSERT_TRUE(font);
    const std::wstring face = SelectedFaceName(font.Handle());
    EXPECT_TRUE(FontShowsText(font.Handle(), caption)) << Utf8FromWide(face);
    EXPECT_EQ(FontShowsText(plain.Handle(), caption), face == mapped)
        << Utf8FromWide(caption) << ": " << Utf8FromWide(face) << " for "
        << Utf8FromWide(mapped);
  }
}

TEST(CommandCaption, WideTextRoundTripsThroughUtf8) {
  const std::string text = "\xEF\xBE\x8C\xEF\xBD\xA7\xEF\xBD\xB2\xEF\xBE\x99";  // ﾌｧｲﾙ
  const std::wstring wide = WideFromUtf8(text);
  EXPECT_EQ(wide, L"\xFF8C\xFF67\xFF72\xFF99");
  EXPECT_EQ(Utf8FromWide(wide), text);
  EXPECT_EQ(FontHeightForPoints(9.75, 120), -16);
}

// Real messages through the window procedure: a left press takes the focus
// first, the release clicks once; a press on a disabled button does nothing.
TEST(CommandMessages, LeftPressAndReleaseFocusesAndClicksOnce) {
  ButtonOnForm form(1155, 375);
  int clicks = 0;
  form.Logic().SetClickHandler([&] { ++clicks; });
  const LPARAM inside = MAKELPARAM(30, 10);
  SendMessageW(form.Button(), WM_MOUSEMOVE, 0, inside);
  EXPECT_EQ(form.Logic().State(), ButtonState::Hover);
  SendMessageW(form.Button(), WM_LBUTTONDOWN, MK_LBUTTON, inside);
  EXPECT_EQ(GetFocus(), form.Button());
  EXPECT_EQ(GetCapture(), form.Button());
  EXPECT_EQ(form.Logic().State(), ButtonState::FocusedHover);
  EXPECT_TRUE(form.Logic().MouseIsDown());
  SendMessageW(form.Button(), WM_LBUTTONUP, 0, inside);
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_EQ(clicks, 1);

  SendMessageW(form.Button(), WM_RBUTTONDOWN, MK_RBUTTON, inside);
  SendMessageW(form.Button(), WM_RBUTTONUP, 0, inside);
  EXPECT_EQ(clicks, 2);

  form.Logic().SetEnabled(false);
  SendMessageW(form.Button(), WM_LBUTTONDOWN, MK_LBUTTON, inside);
  SendMessageW(form.Button(), WM_LBUTTONUP, 0, inside);
  EXPECT_EQ(clicks, 2);
}

// A disabled button takes no focus: a press on it leaves the focus with the
// window that had it, and the button's state and Disable look as they were.
TEST(CommandMessages, PressOnADisabledButtonLeavesTheFocusWhereItWas) {
  ButtonOnForm form(1155, 375);
  HWND edit = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE, 0, 0, 60, 20,
                              form.Form(), nullptr, GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(edit, nullptr);
  SetFocus(edit);
  ASSERT_EQ(GetFocus(), edit);
  form.Logic().SetEnabled(false);
  ButtonOnForm::Pump();
  const LPARAM inside = MAKELPARAM(30, 10);
  SendMessageW(form.Button(), WM_MOUSEMOVE, 0, inside);
  SendMessageW(form.Button(), WM_LBUTTONDOWN, MK_LBUTTON, inside);
  EXPECT_EQ(GetFocus(), edit);
  SendMessageW(form.Button(), WM_LBUTTONUP, 0, inside);
  ButtonOnForm::Pump();
  EXPECT_EQ(GetFocus(), edit);
  EXPECT_EQ(form.Logic().State(), ButtonState::Idle);
  const ButtonOnForm::Picture picture(form.Button());
  EXPECT_TRUE(Near(picture.At(1, picture.height / 2), kDisabledBorder, 0))
      << picture.At(1, picture.height / 2);
  DestroyWindow(edit);
}

// No key clicks the button, whether it has the focus or not.
TEST(CommandMessages, KeysDoNotClick) {
  ButtonOnForm form(1155, 375);
  int clicks = 0;
  form.Logic().SetClickHandler([&] { ++clicks; });
  SendMessageW(form.Button(), WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
  SetFocus(form.Button());
  ASSERT_EQ(form.Logic().State(), ButtonState::FocusedHover);
  for (WPARAM key : {WPARAM{VK_SPACE}, WPARAM{VK_RETURN}}) {
    SendMessageW(form.Button(), WM_KEYDOWN, key, 0);
    SendMessageW(form.Button(), WM_CHAR, key, 0);
    SendMessageW(form.Button(), WM_KEYUP, key, 0);
  }
  ButtonOnForm::Pump();
  EXPECT_EQ(clicks, 0);
}

TEST(CommandMessages, ClickHandlerMayDestroyTheButton) {
  auto form = std::make_unique<ButtonOnForm>(1155, 375);
  HWND button = form->Button();
  bool clicked = false;
  form->Logic().SetClickHandler([&] {
    clicked = true;
    form.reset();
  });
  SendMessageW(button, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
  SendMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  SendMessageW(button, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  EXPECT_TRUE(clicked);
  EXPECT_FALSE(IsWindow(button));
}

// Moves the real pointer and waits until the window under it is `expected`.
bool MovePointerOver(POINT point, HWND expected) {
  for (int attempt = 0; attempt < 200; ++attempt) {
    SetCursorPos(point.x, point.y);
    ButtonOnForm::Pump();
    if (WindowFromPoint(point) == expected) {
      POINT now;
      if (GetCursorPos(&now) && now.x == point.x && now.y == point.y) return true;
    }
    Sleep(10);
  }
  return false;
}

// Pumps messages until `done` or about five seconds have passed.
bool WaitFor(const std::function<bool()>& done) {
  for (int attempt = 0; attempt < 500; ++attempt) {
    ButtonOnForm::Pump();
    if (done()) return true;
    Sleep(10);
  }
  return false;
}

TEST(CommandLeaveWatch, TimerNoticesThePointerLeaving) {
  ButtonOnForm form(1155, 375);
  RECT rect;
  GetWindowRect(form.Button(), &rect);
  const POINT over = {rect.left + 10, rect.top + 10};
  const POINT onForm = {rect.right + 20, rect.bottom + 20};
  ASSERT_TRUE(MovePointerOver(over, form.Button()));
  SendMessageW(form.Button(), WM_MOUSEMOVE, 0, MAKELPARAM(10, 10));
  ASSERT_EQ(form.Logic().State(), ButtonState::Hover);
  // Ticks while the pointer stays over the button change nothing.
  SendMessageW(form.Button(), WM_TIMER, 1, 0);
  SendMessageW(form.Button(), WM_TIMER, 1, 0);
  EXPECT_EQ(form.Logic().State(), ButtonState::Hover);
  // Over the container: the running 100 ms timer sees it leave.
  ASSERT_TRUE(MovePointerOver(onForm, form.Form()));
  EXPECT_TRUE(WaitFor([&] { return form.Logic().State() == ButtonState::Idle; }));
}

// A Click handler that runs a modal loop (the file chooser does) still sees
// the leave watch tick: the pointer moved away turns FocusedHover into
// Focused while the handler waits.
TEST(CommandLeaveWatch, TicksRunWhileTheClickHandlerWaits) {
  ButtonOnForm form(1155, 375);
  RECT rect;
  GetWindowRect(form.Button(), &rect);
  const POINT over = {rect.left + 10, rect.top + 10};
  const POINT away = {rect.right + 20, rect.bottom + 20};
  ASSERT_TRUE(MovePointerOver(over, form.Button()));
  bool leftDuringClick = false;
  form.Logic().SetClickHandler([&] {
    if (MovePointerOver(away, form.Form())) {
      leftDuringClick = WaitFor([&] { return form.Logic().State() == ButtonState::Focused; });
    }
  });
  SendMessageW(form.Button(), WM_MOUSEMOVE, 0, MAKELPARAM(10, 10));
  SendMessageW(form.Button(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
  SendMessageW(form.Button(), WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
  EXPECT_TRUE(leftDuringClick);
}

}  // namespace
