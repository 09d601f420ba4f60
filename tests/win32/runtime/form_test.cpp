// The form runtime under Wine: the three kinds of window, the events of a
// form's life and who raises them (Unload while the window is still on
// screen), twips and the outer size around a client area, the persistent
// backing image with the Paint event on top of it (shown and printed), mouse
// events with capture, the keyboard focus order, the modal loop, and the
// message loop that ends with the last form, also when a parent in another
// thread takes the form's window away.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "message_pump.h"
#include "runtime/twips.h"
#include "runtime/win32_form.h"
#include "runtime/win32_screen_dpi.h"

namespace {

using Log = std::vector<std::string>;

const char* ReasonName(UnloadReason reason) {
  switch (reason) {
    case UnloadReason::kClosed: return "closed";
    case UnloadReason::kByCode: return "code";
    case UnloadReason::kSessionEnding: return "session";
  }
  return "?";
}

// Wires every lifecycle event of the form to the log; QueryUnload cancels
// while *cancel is true.
void Record(Form& form, Log& log, const bool* cancel = nullptr) {
  form.OnLoad = [&log] { log.push_back("Load"); };
  form.OnQueryUnload = [&log, cancel](UnloadReason reason) {
    log.push_back(std::string("QueryUnload ") + ReasonName(reason));
    return cancel && *cancel;
  };
  form.OnUnload = [&log] { log.push_back("Unload"); };
}

FormOptions Options(FormKind kind, const char* caption) {
  FormOptions options;
  options.kind = kind;
  options.caption = caption;
  return options;
}

TEST(FormLife, CreateRaisesNothingLoadRaisesLoadOnceUnloadQueriesThenUnloads) {
  Log log;
  Form form(Options(FormKind::kHiddenTopLevel, "Form Life"));
  Record(form, log);
  const int before = LoadedFormCount();

  ASSERT_TRUE(form.Create());
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(form.Loaded());
  EXPECT_EQ(LoadedFormCount(), before);

  ASSERT_TRUE(form.Load());
  ASSERT_TRUE(form.Load());
  EXPECT_TRUE(form.Loaded());
  EXPECT_EQ(LoadedFormCount(), before + 1);

  form.Unload();
  EXPECT_EQ(log, (Log{"Load", "QueryUnload code", "Unload"}));
  EXPECT_EQ(form.Handle(), nullptr);
  EXPECT_FALSE(form.Loaded());
  EXPECT_EQ(LoadedFormCount(), before);
  EXPECT_EQ(FindWindowA(nullptr, "Form Life"), nullptr);

  // It loads again with a new window.
  ASSERT_TRUE(form.Load());
  EXPECT_NE(form.Handle(), nullptr);
  EXPECT_EQ(LoadedFormCount(), before + 1);
  form.Unload();
}

struct RequestCase {
  const char* name;
  UINT message;
  WPARAM wParam;
  Log expected;       // events, QueryUnload not cancelled
  LRESULT answer;     // what the window procedure returns
};

// Where GoogleTest would print the object's bytes.
void PrintTo(const RequestCase& c, std::ostream* os) {
  *os << c.name << " (message " << c.message << ", wParam " << c.wParam << ")";
}

class UnloadRequest : public ::testing::TestWithParam<RequestCase> {};

TEST_P(UnloadRequest, GoesThroughQueryUnloadWithItsReason) {
  const RequestCase& c = GetParam();
  Log log;
  Form form(Options(FormKind::kHiddenTopLevel, "Unload Request"));
  Record(form, log);
  ASSERT_TRUE(form.Load());
  HWND window = form.Handle();
  EXPECT_EQ(SendMessageA(window, c.message, c.wParam, 0), c.answer);
  if (c.message == WM_QUERYENDSESSION) {
    // The session ends after the query: the form goes without a second one.
    SendMessageA(window, WM_ENDSESSION, TRUE, 0);
  }
  EXPECT_EQ(log, c.expected);
  EXPECT_FALSE(IsWindow(window));
  EXPECT_FALSE(form.Loaded());
}

INSTANTIATE_TEST_SUITE_P(
    Requests, UnloadRequest,
    ::testing::Values(
        RequestCase{"Close", WM_CLOSE, 0, {"Load", "QueryUnload closed", "Unload"}, 0},
        RequestCase{"QueryEndSession", WM_QUERYENDSESSION, 0,
                    {"Load", "QueryUnload session", "Unload"}, TRUE},
        // The session ends although nobody asked this form first.
        RequestCase{"EndSessionUnasked", WM_ENDSESSION, TRUE,
                    {"Load", "QueryUnload session", "Unload"}, 0}),
    [](const ::testing::TestParamInfo<RequestCase>& info) { return info.param.name; });

TEST(FormLife, CancelledQueryUnloadKeepsTheForm) {
  Log log;
  bool cancel = true;
  Form form(Options(FormKind::kHiddenTopLevel, "Cancelled"));
  Record(form, log, &cancel);
  ASSERT_TRUE(form.Load());
  HWND window = form.Handle();

  SendMessageA(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(SendMessageA(window, WM_QUERYENDSESSION, 0, 0), FALSE);
  form.Unload();
  EXPECT_EQ(log, (Log{"Load", "QueryUnload closed", "QueryUnload session",
                      "QueryUnload code"}));
  EXPECT_TRUE(IsWindow(window));
  EXPECT_TRUE(form.Loaded());

  cancel = false;
  SendMessageA(window, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(log.back(), "Unload");
}

// Every unload the runtime makes raises Unload before the window goes,
// while it is still on screen.
TEST(FormLife, UnloadIsRaisedWhileTheWindowIsStillOnScreen) {
  struct Case {
    const char* how;
    std::function<void(Form&)> unload;
  };
  const Case cases[] = {
      {"Unload", [](Form& form) { form.Unload(); }},
      {"WM_CLOSE", [](Form& form) { SendMessageA(form.Handle(), WM_CLOSE, 0, 0); }},
      {"WM_ENDSESSION",
       [](Form& form) { SendMessageA(form.Handle(), WM_ENDSESSION, TRUE, 0); }},
  };
  for (const Case& c : cases) {
    Form form(Options(FormKind::kDialog, "On Screen"));
    int unloads = 0;
    bool onScreen = false;
    form.OnUnload = [&] {
      ++unloads;
      onScreen = form.Handle() && IsWindowVisible(form.Handle());
    };
    ASSERT_TRUE(form.Load());
    form.MovePixels(50, 50, 200, 150);
    form.Show();
    c.unload(form);
    EXPECT_EQ(unloads, 1) << c.how;
    EXPECT_TRUE(onScreen) << c.how;
    EXPECT_EQ(form.Handle(), nullptr) << c.how;
  }
}

TEST(FormLife, WindowDestroyedFromOutsideRaisesUnloadOnly) {
  Log log;
  Form form(Options(FormKind::kHiddenTopLevel, "Outside"));
  Record(form, log);
  ASSERT_TRUE(form.Load());
  const int loaded = LoadedFormCount();
  DestroyWindow(form.Handle());
  EXPECT_EQ(log, (Log{"Load", "Unload"}));
  EXPECT_EQ(LoadedFormCount(), loaded - 1);
  EXPECT_EQ(form.Handle(), nullptr);
}

TEST(FormLife, DestroyingTheFormObjectRaisesNoEvent) {
  Log log;
  HWND window = nullptr;
  const int before = LoadedFormCount();
  {
    Form form(Options(FormKind::kHiddenTopLevel, "Going"));
    Record(form, log);
    ASSERT_TRUE(form.Load());
    window = form.Handle();
  }
  EXPECT_EQ(log, (Log{"Load"}));
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(LoadedFormCount(), before);
}

struct KindCase {
  const char* name;
  FormKind kind;
  DWORD styleSet;      // every one of these bits
  DWORD styleClear;    // none of these
  DWORD exStyleSet;
};

void PrintTo(const KindCase& c, std::ostream* os) { *os << c.name; }

class FormKinds : public ::testing::TestWithParam<KindCase> {};

TEST_P(FormKinds, HaveTheirWindowStylesAndAreFoundByCaptionWhileHidden) {
  const KindCase& c = GetParam();
  FormOptions options = Options(c.kind, "Kind Of Form");
  HWND parent = nullptr;
  if (c.kind == FormKind::kChild) {
    parent = CreateWindowExA(0, "STATIC", "Kind Parent", WS_POPUP, 0, 0, 300, 300,
                             nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    options.parent = parent;
  }
  Form form(options);
  ASSERT_TRUE(form.Load());
  HWND window = form.Handle();
  const DWORD style = static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE));
  const DWORD exStyle = static_cast<DWORD>(GetWindowLongA(window, GWL_EXSTYLE));
  EXPECT_EQ(style & c.styleSet, c.styleSet) << std::hex << style;
  EXPECT_EQ(style & c.styleClear, 0u) << std::hex << style;
  EXPECT_EQ(exStyle & c.exStyleSet, c.exStyleSet) << std::hex << exStyle;
  EXPECT_FALSE(IsWindowVisible(window));
  if (c.kind == FormKind::kChild) {
    EXPECT_EQ(GetAncestor(window, GA_PARENT), parent);
  } else {
    EXPECT_EQ(FindWindowA(nullptr, "Kind Of Form"), window);
  }
  form.Show();
  EXPECT_TRUE(IsWindowVisible(window) || c.kind == FormKind::kChild);
  form.Unload();
  if (parent) DestroyWindow(parent);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, FormKinds,
    ::testing::Values(
        KindCase{"HiddenTopLevel", FormKind::kHiddenTopLevel, WS_POPUP,
                 WS_CAPTION | WS_BORDER | WS_THICKFRAME | WS_SYSMENU | WS_CHILD,
                 WS_EX_TOOLWINDOW},
        KindCase{"Child", FormKind::kChild, WS_CHILD,
                 WS_CAPTION | WS_BORDER | WS_THICKFRAME | WS_POPUP, 0},
        KindCase{"Dialog", FormKind::kDialog, WS_CAPTION | WS_SYSMENU,
                 WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_CHILD, 0}),
    [](const ::testing::TestParamInfo<KindCase>& info) { return info.param.name; });

TEST(FormGeometry, MoveTakesTwipsAtTheScreensDotsPerInch) {
  HDC screen = GetDC(nullptr);
  const int dpiX = GetDeviceCaps(screen, LOGPIXELSX);
  const int dpiY = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  const ScreenDpi dpi = ScreenDotsPerInch();
  EXPECT_EQ(dpi.x, dpiX);
  EXPECT_EQ(dpi.y, dpiY);

  Form form(Options(FormKind::kDialog, "Geometry"));
  ASSERT_TRUE(form.Load());
  const int x = PixelsToTwips(1, dpi.x);
  const int y = PixelsToTwips(1, dpi.y);
  form.Move(30 * x, 40 * y, 250 * x, 180 * y);
  RECT rect = {};
  GetWindowRect(form.Handle(), &rect);
  EXPECT_EQ(rect.left, 30);
  EXPECT_EQ(rect.top, 40);
  EXPECT_EQ(rect.right - rect.left, 250);
  EXPECT_EQ(rect.bottom - rect.top, 180);
  // A place between pixels is the pixel it falls in, a third of a pixel on
  // as two thirds (the size keeps its pixels).
  form.Move(30 * x + x / 3, 40 * y + 2 * y / 3, 250 * x, 180 * y);
  GetWindowRect(form.Handle(), &rect);
  EXPECT_EQ(rect.left, 30);
  EXPECT_EQ(rect.top, 40);
  EXPECT_EQ(rect.right - rect.left, 250);
  EXPECT_EQ(rect.bottom - rect.top, 180);

  // The outer size around a client area of 300 x 120 pixels: moved to it,
  // the client area has that size.
  const SIZE outer = form.OuterTwipsForClient(300 * x, 120 * y);
  EXPECT_GT(outer.cx, 300 * x);
  EXPECT_GT(outer.cy, 120 * y);
  form.Move(30 * x, 40 * y, outer.cx, outer.cy);
  const SIZE client = form.ClientSize();
  EXPECT_EQ(client.cx, 300);
  EXPECT_EQ(client.cy, 120);
  form.Unload();
}

// Reads one pixel of what the window shows (its window DC).
COLORREF Shown(HWND window, int x, int y) {
  HDC dc = GetDC(window);
  const COLORREF pixel = GetPixel(dc, x, y);
  ReleaseDC(window, dc);
  return pixel;
}

void FillBacking(Form& form, const RECT& rect, COLORREF color) {
  HBRUSH brush = CreateSolidBrush(color);
  FillRect(form.BackingDC(), &rect, brush);
  DeleteObject(brush);
}

TEST(FormBacking, PaintCopiesTheImageAndThePaintEventDrawsOnTop) {
  FormOptions options = Options(FormKind::kHiddenTopLevel, "Backing");
  options.backColor = RGB(0, 0, 128);
  Form form(options);
  int paints = 0;
  form.OnPaint = [&paints](HDC dc) {
    ++paints;
    SetPixel(dc, 1, 1, RGB(0, 255, 0));
  };
  ASSERT_TRUE(form.Load());
  form.MovePixels(100, 100, 120, 80);
  form.Show();
  Pump();
  HWND window = form.Handle();
  EXPECT_EQ(Shown(window, 60, 40), RGB(0, 0, 128));  // BackColor

  // Drawn into the image, shown once the window repaints.
  FillBacking(form, RECT{10, 10, 30, 30}, RGB(200, 0, 0));
  form.Refresh();
  EXPECT_EQ(Shown(window, 20, 20), RGB(200, 0, 0));
  EXPECT_EQ(Shown(window, 1, 1), RGB(0, 255, 0));
  EXPECT_GT(paints, 0);

  // Anything drawn on the window itself goes at the next repaint; the
  // image comes back.
  HDC dc = GetDC(window);
  const RECT all = {0, 0, 120, 80};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  ReleaseDC(window, dc);
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  EXPECT_EQ(Shown(window, 20, 20), RGB(200, 0, 0));
  EXPECT_EQ(Shown(window, 60, 40), RGB(0, 0, 128));

  // A larger client area keeps the image and fills the new part.
  form.MovePixels(100, 100, 240, 160);
  Pump();
  EXPECT_EQ(GetPixel(form.BackingDC(), 20, 20), RGB(200, 0, 0));
  EXPECT_EQ(GetPixel(form.BackingDC(), 200, 120), RGB(0, 0, 128));
  form.Refresh();
  EXPECT_EQ(Shown(window, 200, 120), RGB(0, 0, 128));

  // Cls fills it all with BackColor again.
  form.Cls();
  EXPECT_EQ(GetPixel(form.BackingDC(), 20, 20), RGB(0, 0, 128));
  form.Unload();
}

// WM_PRINTCLIENT, as a transparent child asks its container for the picture
// behind it: the backing image, then the Paint event's drawing.
TEST(FormBacking, PrintClientGivesTheImageAndThePaintEvent) {
  FormOptions options = Options(FormKind::kHiddenTopLevel, "Printed");
  options.backColor = RGB(0, 0, 128);
  Form form(options);
  form.OnPaint = [](HDC dc) { SetPixel(dc, 1, 1, RGB(0, 255, 0)); };
  ASSERT_TRUE(form.Load());
  form.MovePixels(100, 100, 120, 80);
  FillBacking(form, RECT{10, 10, 30, 30}, RGB(200, 0, 0));

  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 120, 80);
  ReleaseDC(nullptr, screen);
  HGDIOBJ old = SelectObject(dc, bitmap);
  const RECT all = {0, 0, 120, 80};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  SendMessageA(form.Handle(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
  EXPECT_EQ(GetPixel(dc, 20, 20), RGB(200, 0, 0));
  EXPECT_EQ(GetPixel(dc, 60, 40), RGB(0, 0, 128));
  EXPECT_EQ(GetPixel(dc, 1, 1), RGB(0, 255, 0));
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  form.Unload();
}

TEST(FormMouse, ButtonsShiftStateCoordinatesAndCapture) {
  Form form(Options(FormKind::kHiddenTopLevel, "Mouse"));
  std::vector<std::string> log;
  auto record = [&log](const char* what) {
    return [&log, what](const FormMouse& m) {
      log.push_back(std::string(what) + " " + std::to_string(m.button) + " " +
                    std::to_string(m.shift) + " " + std::to_string(m.x) + "," +
                    std::to_string(m.y));
    };
  };
  form.OnMouseDown = record("down");
  form.OnMouseUp = record("up");
  form.OnMouseMove = record("move");
  ASSERT_TRUE(form.Load());
  HWND window = form.Handle();

  SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, MAKELPARAM(5, 7));
  EXPECT_EQ(GetCapture(), window);
  SendMessageA(window, WM_RBUTTONDOWN, MK_LBUTTON | MK_RBUTTON | MK_CONTROL,
               MAKELPARAM(6, 8));
  SendMessageA(window, WM_MOUSEMOVE, MK_LBUTTON | MK_RBUTTON, MAKELPARAM(-3, 9));
  SendMessageA(window, WM_LBUTTONUP, MK_RBUTTON, MAKELPARAM(7, 9));
  EXPECT_EQ(GetCapture(), window);  // the right button is still down
  SendMessageA(window, WM_RBUTTONUP, 0, MAKELPARAM(8, 9));
  EXPECT_NE(GetCapture(), window);
  SendMessageA(window, WM_MBUTTONDOWN, MK_MBUTTON, MAKELPARAM(1, 2));
  SendMessageA(window, WM_MBUTTONUP, 0, MAKELPARAM(1, 2));

  EXPECT_EQ(log, (std::vector<std::string>{
                     "down 1 1 5,7", "down 2 2 6,8", "move 3 0 -3,9", "up 1 0 7,9",
                     "up 2 0 8,9", "down 4 0 1,2", "up 4 0 1,2"}));
  form.Unload();
}

// A dialog form with a tab order of four stops: a combo box on a child form
// (its edit field takes the focus), two buttons and a button that is
// disabled; the second button takes the focus only while `secondCanFocus`.
class TabOrder : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(form.Create());
    FormOptions panelOptions = Options(FormKind::kChild, "");
    panelOptions.parent = form.Handle();
    panel.reset(new Form(panelOptions));
    ASSERT_TRUE(panel->Create());
    panel->MovePixels(0, 0, 200, 60);
    panel->Show();
    combo = Child(panel->Handle(), "COMBOBOX", WS_TABSTOP | CBS_DROPDOWN, 10);
    first = Child(form.Handle(), "BUTTON", WS_TABSTOP, 70);
    second = Child(form.Handle(), "BUTTON", WS_TABSTOP, 100);
    disabled = Child(form.Handle(), "BUTTON", WS_TABSTOP | WS_DISABLED, 130);
    form.SetTabOrder({{combo, nullptr},
                      {first, nullptr},
                      {second, [this] { return secondCanFocus; }},
                      {disabled, nullptr}});
    ASSERT_TRUE(form.Load());
    form.MovePixels(60, 60, 260, 220);
    form.Show();
    SetForegroundWindow(form.Handle());
    Pump();
  }
  void TearDown() override { form.Unload(); }

  static HWND Child(HWND parent, const char* windowClass, DWORD style, int y) {
    return CreateWindowExA(0, windowClass, "", WS_CHILD | WS_VISIBLE | style, 10, y,
                           120, 24, parent, nullptr, GetModuleHandleA(nullptr), nullptr);
  }
  // A key as the loop gets it for the window with the focus; Shift held or
  // not. True when the runtime took it.
  static bool Key(UINT message, WPARAM key, bool shift, LPARAM lParam = 0) {
    BYTE keys[256];
    GetKeyboardState(keys);
    keys[VK_SHIFT] = shift ? 0x80 : 0;
    SetKeyboardState(keys);
    HWND focus = GetFocus();
    MSG msg = {};
    msg.hwnd = focus;
    msg.message = message;
    msg.wParam = key;
    msg.lParam = lParam;
    const bool taken = PreTranslateFormMessage(msg);
    keys[VK_SHIFT] = 0;
    SetKeyboardState(keys);
    return taken;
  }
  static bool Tab(bool shift = false) { return Key(WM_KEYDOWN, VK_TAB, shift); }
  // The stop that has the focus, by name.
  std::string Focused() const {
    HWND focus = GetFocus();
    if (!focus) return "nothing";
    if (focus == combo || IsChild(combo, focus)) return "combo";
    if (focus == first) return "first";
    if (focus == second) return "second";
    if (focus == disabled) return "disabled";
    if (focus == form.Handle()) return "form";
    return "elsewhere";
  }

  Form form{Options(FormKind::kDialog, "Tab Order")};
  std::unique_ptr<Form> panel;
  HWND combo = nullptr, first = nullptr, second = nullptr, disabled = nullptr;
  bool secondCanFocus = true;
};

TEST_F(TabOrder, TheFirstStopHasTheFocusWhenTheFormIsShown) {
  EXPECT_EQ(Focused(), "combo");
  EXPECT_TRUE(IsChild(combo, GetFocus()));  // the edit field inside it
}

TEST_F(TabOrder, TabAndShiftTabGoRoundTheStopsThatCanTakeTheFocus) {
  // From inside the combo's edit field on, round the end, past the
  // disabled button.
  for (const char* next : {"first", "second", "combo", "first"}) {
    EXPECT_TRUE(Tab());
    EXPECT_EQ(Focused(), next);
  }
  for (const char* previous : {"combo", "second", "first", "combo"}) {
    EXPECT_TRUE(Tab(true));
    EXPECT_EQ(Focused(), previous);
  }
  // A stop that says no, and a hidden one, are skipped.
  secondCanFocus = false;
  EXPECT_TRUE(Tab());
  EXPECT_EQ(Focused(), "first");
  EXPECT_TRUE(Tab());
  EXPECT_EQ(Focused(), "combo");
  secondCanFocus = true;
  ShowWindow(first, SW_HIDE);
  EXPECT_TRUE(Tab());
  EXPECT_EQ(Focused(), "second");
  EXPECT_TRUE(Tab(true));
  EXPECT_EQ(Focused(), "combo");
}

TEST_F(TabOrder, OnlyTabIsTaken) {
  SetFocus(first);
  EXPECT_FALSE(Key(WM_KEYDOWN, VK_RETURN, false));
  EXPECT_FALSE(Key(WM_KEYDOWN, VK_ESCAPE, false));
  EXPECT_FALSE(Key(WM_KEYDOWN, VK_SPACE, false));
  // Alt+Tab is the system's.
  EXPECT_FALSE(Key(WM_SYSKEYDOWN, VK_TAB, false, 1L << 29));
  EXPECT_EQ(Focused(), "first");
  // With nothing focused the key comes to the form as a system key.
  SetFocus(nullptr);
  MSG msg = {};
  msg.hwnd = form.Handle();
  msg.message = WM_SYSKEYDOWN;
  msg.wParam = VK_TAB;
  EXPECT_TRUE(PreTranslateFormMessage(msg));
  EXPECT_EQ(Focused(), "combo");
  // Shift+Tab with nothing focused goes to the last stop that can take the
  // focus (the disabled one after it is passed over).
  SetFocus(nullptr);
  BYTE keys[256];
  GetKeyboardState(keys);
  keys[VK_SHIFT] = 0x80;
  SetKeyboardState(keys);
  EXPECT_TRUE(PreTranslateFormMessage(msg));
  keys[VK_SHIFT] = 0;
  SetKeyboardState(keys);
  EXPECT_EQ(Focused(), "second");
  // A window that is no form's: not taken.
  HWND plain = CreateWindowExA(0, "STATIC", "Plain", WS_POPUP, 0, 0, 50, 50, nullptr,
                               nullptr, GetModuleHandleA(nullptr), nullptr);
  msg.hwnd = plain;
  msg.message = WM_KEYDOWN;
  EXPECT_FALSE(PreTranslateFormMessage(msg));
  DestroyWindow(plain);
}

TEST_F(TabOrder, TheFocusComesBackWhenTheFormIsActivatedAgain) {
  SetFocus(second);
  Form other(Options(FormKind::kDialog, "Other Window"));
  ASSERT_TRUE(other.Load());
  other.Show();
  SetActiveWindow(other.Handle());
  Pump();
  EXPECT_NE(Focused(), "second");
  SetActiveWindow(form.Handle());
  Pump();
  EXPECT_EQ(Focused(), "second");
  // The focus moved into the combo box (its edit field) since: switching
  // away and back brings it there, not to the older place.
  EXPECT_TRUE(Tab());
  ASSERT_EQ(Focused(), "combo");
  SetActiveWindow(other.Handle());
  Pump();
  SetActiveWindow(form.Handle());
  Pump();
  EXPECT_EQ(Focused(), "combo");
  EXPECT_TRUE(IsChild(combo, GetFocus()));
  // A stop that can no longer take it: the first that can.
  SetFocus(second);
  SetActiveWindow(other.Handle());
  secondCanFocus = false;
  SetActiveWindow(form.Handle());
  Pump();
  EXPECT_EQ(Focused(), "combo");
  other.Unload();
}

// Another program in front and back again: the form's thread keeps its
// focus meanwhile, and the form hears only its deactivation and activation.
// When no stop can take the focus any more, the form takes it itself rather
// than leave it on a stop that may not have it.
TEST_F(TabOrder, WithNoStopToTakeItTheFormTakesTheFocus) {
  SetFocus(second);
  ASSERT_EQ(Focused(), "second");
  SendMessageA(form.Handle(), WM_ACTIVATE, WA_INACTIVE, 0);
  secondCanFocus = false;
  EnableWindow(combo, FALSE);
  EnableWindow(first, FALSE);
  SendMessageA(form.Handle(), WM_ACTIVATE, WA_ACTIVE, 0);
  EXPECT_EQ(Focused(), "form");
  // While a stop can, the focus goes back to where it was.
  secondCanFocus = true;
  SetFocus(second);
  SendMessageA(form.Handle(), WM_ACTIVATE, WA_INACTIVE, 0);
  SendMessageA(form.Handle(), WM_ACTIVATE, WA_ACTIVE, 0);
  EXPECT_EQ(Focused(), "second");
  EnableWindow(combo, TRUE);
  EnableWindow(first, TRUE);
}

TEST(FormModal, ShowModalReturnsWhenTheFormIsUnloadedAndLeavesAQuitToTheCaller) {
  Form form(Options(FormKind::kDialog, "Modal"));
  Log log;
  Record(form, log);
  form.OnLoad = [&form, &log] {
    log.push_back("Load");
    PostMessageA(form.Handle(), WM_CLOSE, 0, 0);
  };
  form.ShowModal();
  EXPECT_EQ(log, (Log{"Load", "QueryUnload closed", "Unload"}));
  EXPECT_FALSE(form.Loaded());

  // A quit request ends the modal loop and stays queued for the outer one.
  Form other(Options(FormKind::kDialog, "Modal Quit"));
  other.OnLoad = [] { PostQuitMessage(5); };
  other.ShowModal();
  EXPECT_TRUE(other.Loaded());
  MSG message;
  ASSERT_TRUE(PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(message.wParam, 5u);
  other.Unload();
}

TEST(FormsMessageLoop, EndsWhenTheLastFormGoes) {
  ASSERT_EQ(LoadedFormCount(), 0);
  Form first(Options(FormKind::kHiddenTopLevel, "First"));
  Form second(Options(FormKind::kHiddenTopLevel, "Second"));
  ASSERT_TRUE(first.Load());
  ASSERT_TRUE(second.Load());
  // The first goes at once, the second after a tick of its own timer.
  PostMessageA(first.Handle(), WM_CLOSE, 0, 0);
  second.SetTimerHandler(7, [&second] { second.Unload(); });
  SetTimer(second.Handle(), 7, 50, nullptr);
  RunFormsMessageLoop();
  EXPECT_EQ(LoadedFormCount(), 0);
  EXPECT_FALSE(first.Loaded());
  EXPECT_FALSE(second.Loaded());
}

TEST(FormsMessageLoop, EndsWhenAParentInAnotherThreadTakesTheLastFormAway) {
  ASSERT_EQ(LoadedFormCount(), 0);
  std::atomic<HWND> parent{nullptr};
  std::atomic<bool> destroy{false};
  std::thread other([&] {
    HWND window = CreateWindowExA(0, "STATIC", "Other Thread Pane", WS_POPUP, 0, 0,
                                  200, 100, nullptr, nullptr, GetModuleHandleA(nullptr),
                                  nullptr);
    parent = window;
    MSG message;
    while (!destroy) {
      while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
      Sleep(5);
    }
    DestroyWindow(window);
  });
  while (!parent) Sleep(5);

  FormOptions options = Options(FormKind::kChild, "Child Of Other Thread");
  options.parent = parent;
  Form form(options);
  ASSERT_TRUE(form.Load());
  // The destroy arrives as a message sent into this thread's GetMessage.
  form.SetTimerHandler(9, [&destroy, &form] {
    KillTimer(form.Handle(), 9);
    destroy = true;
  });
  SetTimer(form.Handle(), 9, 20, nullptr);
  RunFormsMessageLoop();
  other.join();
  EXPECT_FALSE(form.Loaded());
  EXPECT_EQ(LoadedFormCount(), 0);
}

}  // namespace
