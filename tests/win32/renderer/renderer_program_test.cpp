// The renderer program run in-process under Wine through a recording
// WindowApi: the window it asks for in full-screen and windowed mode, the
// order of teardown, the "ERROR" box for each failing set-up step, which
// passes of the main loop see a key or a quit request, and the black covers
// of the other monitors (stand-in monitors from the recording table).
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "recording_window_api.h"
#include "win32/win32_renderer_main.h"
#include "win32/win32_window_proc.h"

namespace {

using Log = std::vector<std::string>;

// The tail of the log from the first entry equal to `from` on.
Log From(const Log& log, const std::string& from) {
  auto start = std::find(log.begin(), log.end(), from);
  return Log(start, log.end());
}

long Count(const Log& log, const std::string& entry) {
  return std::count(log.begin(), log.end(), entry);
}

size_t IndexOf(const Log& log, const std::string& entry) {
  return std::find(log.begin(), log.end(), entry) - log.begin();
}

// Ends the run after `swaps` frames by posting a close request to the window.
void CloseAfter(RecordedWindowCalls& calls, int swaps) {
  calls.onSwap = [swaps](HWND window, int swapNumber) {
    if (swapNumber == swaps) PostMessageA(window, WM_CLOSE, 0, 0);
  };
}

const Log kTeardown = {
    "ShowCursor(1)",   "ChangeDisplaySettingsA(null,0)",
    "wglMakeCurrent(null)", "wglDeleteContext",
    "ReleaseDC",       "DestroyWindow(GLWindow)",
    "UnregisterClassA(GLWindow)",
};

TEST(RendererProgram, FullScreenWhenTheModeIsAccepted) {
  RecordedWindowCalls& calls =
      ResetRecordedWindowCalls(FailingStep::kNone, true);
  CloseAfter(calls, 3);

  EXPECT_EQ(RunRenderer(RecordingWindowApi()), 0);

  const RecordedWindowCalls& r = RecordedCalls();
  EXPECT_EQ(r.displayModeFlags, static_cast<DWORD>(CDS_FULLSCREEN));
  EXPECT_EQ(r.displayMode.dmSize, sizeof(DEVMODEA));
  EXPECT_EQ(r.displayMode.dmPelsWidth, 1024u);
  EXPECT_EQ(r.displayMode.dmPelsHeight, 768u);
  EXPECT_EQ(r.displayMode.dmBitsPerPel, 16u);
  EXPECT_EQ(r.displayMode.dmFields, 0x1C0000u);

  ASSERT_FALSE(r.windows.empty());
  const CreatedWindow& window = r.Renderer();
  EXPECT_EQ(window.className, "GLWindow");
  EXPECT_EQ(window.title, "NoctevaVC");
  EXPECT_EQ(window.style,
            static_cast<DWORD>(WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN));
  EXPECT_EQ(window.exStyle, static_cast<DWORD>(WS_EX_APPWINDOW));
  EXPECT_EQ(window.x, 0);
  EXPECT_EQ(window.y, 0);
  EXPECT_EQ(window.width, 1024);
  EXPECT_EQ(window.height, 768);

  // One hide, after the window is up and before the first frame.
  EXPECT_EQ(Count(r.log, "ShowCursor(0)"), 1);
  EXPECT_GT(IndexOf(r.log, "ShowCursor(0)"), IndexOf(r.log, "SetFocus"));
  EXPECT_LT(IndexOf(r.log, "ShowCursor(0)"),
            IndexOf(r.log, "SwapBuffers(first)"));

  EXPECT_EQ(From(r.log, "ShowCursor(1)"), kTeardown);
  EXPECT_EQ(r.swaps, 4);  // the pass that saw the quit is still shown
  EXPECT_TRUE(r.messageBoxes.empty());
  EXPECT_EQ(FindWindowA(nullptr, "NoctevaVC"), nullptr);
}

// With one monitor the program makes exactly the calls it makes without
// covers: the monitors are read, and nothing else happens.
TEST(RendererProgram, OneMonitorAddsNothingButTheMonitorRead) {
  RecordedWindowCalls& calls =
      ResetRecordedWindowCalls(FailingStep::kNone, true);
  calls.monitors = {{0, 0, 1024, 768}};
  CloseAfter(calls, 2);

  RunRenderer(RecordingWindowApi());

  Log log = RecordedCalls().log;
  EXPECT_EQ(Count(log, "EnumDisplayMonitors"), 1);
  log.erase(std::remove(log.begin(), log.end(), "EnumDisplayMonitors"),
            log.end());
  const Log expected = {
      "RegisterClassA(GLWindow)", "ChangeDisplaySettingsA(mode,4)",
      "CreateWindowExA(GLWindow)", "GetDC",
      "ChoosePixelFormat",        "SetPixelFormat",
      "wglCreateContext",         "wglMakeCurrent(context)",
      "wglGetProcAddress(wglGetExtensionsStringARB)",
      "wglGetProcAddress(wglSwapIntervalEXT)", "wglSwapIntervalEXT(1)",
      "ShowWindow(5)",            "SetForegroundWindow",
      "SetFocus",                 "ShowCursor(0)",
      "SwapBuffers(first)",       "ShowCursor(1)",
      "ChangeDisplaySettingsA(null,0)", "wglMakeCurrent(null)",
      "wglDeleteContext",         "ReleaseDC",
      "DestroyWindow(GLWindow)",  "UnregisterClassA(GLWindow)",
  };
  EXPECT_EQ(log, expected);
  EXPECT_EQ(RecordedCalls().windows.size(), 1u);
}

TEST(RendererProgram, CentredWindowWhenTheModeIsRefused) {
  RecordedWindowCalls& calls =
      ResetRecordedWindowCalls(FailingStep::kNone, false);
  RECT outer{};
  CloseAfter(calls, 1);
  calls.onShow = [&outer](HWND window) { GetWindowRect(window, &outer); };

  EXPECT_EQ(RunRenderer(RecordingWindowApi()), 0);

  const RecordedWindowCalls& r = RecordedCalls();
  ASSERT_FALSE(r.windows.empty());
  const CreatedWindow& window = r.Renderer();
  EXPECT_EQ(window.style, static_cast<DWORD>(WS_OVERLAPPEDWINDOW |
                                             WS_CLIPSIBLINGS | WS_CLIPCHILDREN));
  EXPECT_EQ(window.exStyle, 0x40200u);
  const int left = GetSystemMetrics(SM_CXSCREEN) / 2 - 512;
  const int top = GetSystemMetrics(SM_CYSCREEN) / 2 - 384;
  EXPECT_EQ(window.x, left);
  EXPECT_EQ(window.y, top);
  EXPECT_EQ(outer.left, left);
  EXPECT_EQ(outer.top, top);
  EXPECT_EQ(outer.right - outer.left, 1024);
  EXPECT_EQ(outer.bottom - outer.top, 768);

  EXPECT_EQ(Count(r.log, "ShowCursor(0)"), 0);
  EXPECT_EQ(From(r.log, "ShowCursor(1)"), kTeardown);
}

TEST(RendererProgram, AsksForTheClassAndPixelFormatItNeeds) {
  RecordedWindowCalls& calls =
      ResetRecordedWindowCalls(FailingStep::kNone, false);
  CloseAfter(calls, 1);
  RunRenderer(RecordingWindowApi());

  const RecordedWindowCalls& r = RecordedCalls();
  EXPECT_EQ(r.windowClass.style, 0x23u);
  EXPECT_EQ(r.windowClass.lpfnWndProc, &RendererWindowProc);
  EXPECT_EQ(r.windowClass.cbClsExtra, 0);
  EXPECT_EQ(r.windowClass.cbWndExtra, 0);
  EXPECT_EQ(r.windowClass.hInstance, GetModuleHandleA(nullptr));
  EXPECT_EQ(r.windowClass.hIcon, LoadIconA(nullptr, IDI_WINLOGO));
  EXPECT_EQ(r.windowClass.hCursor, LoadCursorA(nullptr, IDC_ARROW));
  EXPECT_EQ(r.windowClass.hbrBackground, nullptr);
  EXPECT_EQ(r.windowClass.lpszMenuName, nullptr);

  PIXELFORMATDESCRIPTOR expected{};
  expected.nSize = 40;
  expected.nVersion = 1;
  expected.dwFlags = 0x25;
  expected.iPixelType = PFD_TYPE_RGBA;
  expected.cColorBits = 16;
  expected.cDepthBits = 16;
  ASSERT_EQ(sizeof(PIXELFORMATDESCRIPTOR), 40u);
  EXPECT_EQ(memcmp(&r.pixelFormat, &expected, sizeof expected), 0);
}

// --- one frame per refresh -------------------------------------------------

long SwapIntervalCalls(const Log& log) {
  return std::count_if(log.begin(), log.end(), [](const std::string& entry) {
    return entry.rfind("wglSwapIntervalEXT(", 0) == 0;
  });
}

// Wherever the driver lists WGL_EXT_swap_control (Wine's own answers list it
// through wglGetExtensionsStringARB), the interval of 1 is asked for once,
// with the context current and before the first frame; never again.
TEST(RendererSwapInterval, AskedForOnceAfterTheContextIsCurrentBeforeTheFirstFrame) {
  const struct {
    const char* name;
    SwapControl swapControl;
    bool fullScreen;
  } cases[] = {
      {"the driver's own lists, full screen", SwapControl::kAsTheDriver, true},
      {"the driver's own lists, windowed", SwapControl::kAsTheDriver, false},
      {"only wglGetExtensionsStringEXT lists it", SwapControl::kOnlyExtString, false},
      {"no wglGetExtensionsString*, only GL_EXTENSIONS lists it",
       SwapControl::kOnlyGlExtensions, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RecordedWindowCalls& calls = ResetRecordedWindowCalls(FailingStep::kNone, c.fullScreen);
    calls.swapControl = c.swapControl;
    CloseAfter(calls, 3);
    EXPECT_EQ(RunRenderer(RecordingWindowApi()), 0);
    const Log& log = RecordedCalls().log;
    EXPECT_EQ(Count(log, "wglSwapIntervalEXT(1)"), 1);
    EXPECT_EQ(SwapIntervalCalls(log), 1);
    EXPECT_GT(IndexOf(log, "wglSwapIntervalEXT(1)"), IndexOf(log, "wglMakeCurrent(context)"));
    EXPECT_LT(IndexOf(log, "wglSwapIntervalEXT(1)"), IndexOf(log, "SwapBuffers(first)"));
    EXPECT_EQ(RecordedCalls().swaps, 4);
    EXPECT_TRUE(RecordedCalls().messageBoxes.empty());
  }
}

// Where the extension is not offered, nothing is asked for, and the net runs
// as ever.
TEST(RendererSwapInterval, NotAskedForWhereTheExtensionIsMissing) {
  const struct {
    const char* name;
    SwapControl swapControl;
    bool lookedUp;  // wglGetProcAddress("wglSwapIntervalEXT")
  } cases[] = {
      {"not listed", SwapControl::kNotListed, false},
      {"listed without its function", SwapControl::kNoFunction, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RecordedWindowCalls& calls = ResetRecordedWindowCalls(FailingStep::kNone, false);
    calls.swapControl = c.swapControl;
    CloseAfter(calls, 3);
    EXPECT_EQ(RunRenderer(RecordingWindowApi()), 0);
    const RecordedWindowCalls& r = RecordedCalls();
    EXPECT_EQ(Count(r.log, "wglGetProcAddress(wglSwapIntervalEXT)"), c.lookedUp ? 1 : 0);
    EXPECT_EQ(SwapIntervalCalls(r.log), 0);
    EXPECT_EQ(r.swaps, 4);
    EXPECT_TRUE(r.messageBoxes.empty());
  }
  // Not listed: both strings were read, the WGL one and the GL one.
  EXPECT_EQ(Count(RecordedCalls().log, "wglGetProcAddress(wglGetExtensionsStringARB)"), 1);
}

struct SetupFailure {
  const char* name;
  FailingStep step;
  const char* text;
  const char* call;  // the failing call as the log shows it
  Log undone;        // what is given back after it, before the box
};

// The step that fails and its text, where GoogleTest would print the
// object's bytes.
void PrintTo(const SetupFailure& failure, std::ostream* os) {
  *os << failure.name << " fails: \"" << failure.text << "\"";
}

class RendererSetupFailure : public testing::TestWithParam<SetupFailure> {};

TEST_P(RendererSetupFailure, ShowsItsTextAfterUndoingThePartialSetup) {
  // A second monitor, so that a cover made too early would show.
  ResetRecordedWindowCalls(GetParam().step, true).monitors = {
      {0, 0, 1024, 768}, {1024, 0, 2048, 768}};

  EXPECT_EQ(RunRenderer(RecordingWindowApi()), 0);

  const RecordedWindowCalls& r = RecordedCalls();
  ASSERT_EQ(r.messageBoxes.size(), 1u);
  const MessageBoxCall& box = r.messageBoxes[0];
  EXPECT_EQ(box.owner, nullptr);
  EXPECT_EQ(box.text, GetParam().text);
  EXPECT_EQ(box.caption, "ERROR");
  EXPECT_EQ(box.type, static_cast<UINT>(MB_ICONERROR | MB_OK));
  EXPECT_FALSE(box.windowExisted);
  EXPECT_FALSE(box.classRegistered);
  // Covers come only after a complete set-up: none was ever made.
  EXPECT_FALSE(box.coverExisted);
  EXPECT_EQ(Count(r.log, "EnumDisplayMonitors"), 0);
  EXPECT_EQ(Count(r.log, "CreateWindowExA(NoctevaCover)"), 0);

  // The accepted full-screen mode is reset before the box appears.
  const bool modeWasChanged = GetParam().step != FailingStep::kRegisterClass;
  EXPECT_EQ(Count(r.log, "ChangeDisplaySettingsA(null,0)"),
            modeWasChanged ? 1 : 0);
  if (modeWasChanged) {
    EXPECT_LT(IndexOf(r.log, "ChangeDisplaySettingsA(null,0)"),
              IndexOf(r.log, "MessageBoxA"));
  }
  EXPECT_EQ(r.swaps, 0);
  EXPECT_EQ(Count(r.log, "ShowWindow(5)"), 0);
  EXPECT_EQ(Count(r.log, "ShowCursor(0)"), 0);
  EXPECT_EQ(r.log.back(), "MessageBoxA");
  // Given back newest first, from the failing call to the box.
  Log tail = {GetParam().call};
  tail.insert(tail.end(), GetParam().undone.begin(), GetParam().undone.end());
  tail.push_back("MessageBoxA");
  EXPECT_EQ(From(r.log, GetParam().call), tail);
}

// What a failure after each step has to give back: the changed display mode
// between the window and the class.
const Log kUndoWindow = {"DestroyWindow(GLWindow)", "ChangeDisplaySettingsA(null,0)",
                         "UnregisterClassA(GLWindow)"};
const Log kUndoDeviceContext = {"ReleaseDC", "DestroyWindow(GLWindow)",
                                "ChangeDisplaySettingsA(null,0)",
                                "UnregisterClassA(GLWindow)"};
const Log kUndoContext = {"wglDeleteContext", "ReleaseDC", "DestroyWindow(GLWindow)",
                          "ChangeDisplaySettingsA(null,0)",
                          "UnregisterClassA(GLWindow)"};

INSTANTIATE_TEST_SUITE_P(
    EachStep, RendererSetupFailure,
    testing::Values(
        SetupFailure{"RegisterClass", FailingStep::kRegisterClass,
                     "Register window class failed", "RegisterClassA(GLWindow)", {}},
        SetupFailure{"CreateWindow", FailingStep::kCreateWindow, "Create window failed",
                     "CreateWindowExA(GLWindow)",
                     {"ChangeDisplaySettingsA(null,0)", "UnregisterClassA(GLWindow)"}},
        SetupFailure{"GetDC", FailingStep::kGetDC, "Create DC failed", "GetDC",
                     kUndoWindow},
        SetupFailure{"ChoosePixelFormat", FailingStep::kChoosePixelFormat,
                     "No suitable pixel format found", "ChoosePixelFormat",
                     kUndoDeviceContext},
        SetupFailure{"SetPixelFormat", FailingStep::kSetPixelFormat,
                     "Set pixelformat failed", "SetPixelFormat", kUndoDeviceContext},
        SetupFailure{"CreateContext", FailingStep::kCreateContext,
                     "Create GL Context failed", "wglCreateContext", kUndoDeviceContext},
        SetupFailure{"MakeCurrent", FailingStep::kMakeCurrent, "Select Contexts failed",
                     "wglMakeCurrent(context)", kUndoContext}),
    [](const testing::TestParamInfo<SetupFailure>& info) {
      return std::string(info.param.name);
    });

TEST(RendererMainLoop, EscapeSeenInTheFirstPassStillShowsThatFrame) {
  RecordedWindowCalls& calls =
      ResetRecordedWindowCalls(FailingStep::kNone, false);
  calls.onShow = [](HWND window) {
    PostMessageA(window, WM_KEYDOWN, VK_ESCAPE, 0);
  };
  EXPECT_EQ(RunRenderer(RecordingWindowApi()), 0);
  EXPECT_EQ(RecordedCalls().swaps, 1);
}

// A quick tap: key-down and key-up of Escape are both waiting before one
// drain. The pass of that drain is still shown, then the program ends.
TEST(RendererMainLoop, EscapeTappedWithinOneDrainEndsAfterThatPass) {
  RecordedWindowCalls& calls =
      ResetRecordedWindowCalls(FailingStep::kNone, false);
  calls.onSwap = [](HWND window, int swapNumber) {
    if (swapNumber == 2) {
      PostMessageA(window, WM_KEYDOWN, VK_ESCAPE, 0);
      PostMessageA(window, WM_KEYUP, VK_ESCAPE, 0);
    }
    if (swapNumber == 5) PostQuitMessage(0);
  };
  EXPECT_EQ(RunRenderer(RecordingWindowApi()), 0);
  EXPECT_EQ(RecordedCalls().swaps, 3);
}

TEST(RendererMainLoop, OtherKeysAndTheMouseDoNotEndIt) {
  RecordedWindowCalls& calls =
      ResetRecordedWindowCalls(FailingStep::kNone, false);
  calls.onSwap = [](HWND window, int swapNumber) {
    if (swapNumber == 1) {
      PostMessageA(window, WM_KEYDOWN, VK_SPACE, 0);
      PostMessageA(window, WM_KEYDOWN, 300, 0);
      PostMessageA(window, WM_MOUSEMOVE, 0, MAKELPARAM(10, 10));
      PostMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
    }
    if (swapNumber == 5) PostQuitMessage(0);
  };
  EXPECT_EQ(RunRenderer(RecordingWindowApi()), 0);
  EXPECT_EQ(RecordedCalls().swaps, 6);
}

// --- covers of the other monitors --------------------------------------------

// The primary as the full-screen mode leaves it, a larger monitor to its
// right and one to its left.
const RECT kPrimary = {0, 0, 1024, 768};
const RECT kRight = {1024, 0, 2304, 1024};
const RECT kLeft = {-1280, -100, 0, 924};

bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right &&
         a.bottom == b.bottom;
}

std::vector<CreatedWindow> CoversMade(const RecordedWindowCalls& r) {
  std::vector<CreatedWindow> covers;
  for (const CreatedWindow& window : r.windows) {
    if (window.className == "NoctevaCover") covers.push_back(window);
  }
  return covers;
}

// True when `lower` comes after `upper` in the z-order.
bool Below(HWND lower, HWND upper) {
  for (HWND next = GetWindow(upper, GW_HWNDNEXT); next;
       next = GetWindow(next, GW_HWNDNEXT)) {
    if (next == lower) return true;
  }
  return false;
}

// What a running cover looks like to the rest of the system.
struct CoverState {
  bool visible = false;
  bool belowRenderer = false;
  bool sameThread = false;
  RECT rect{};
};

struct RunningState {
  HWND foreground = nullptr;
  HWND focus = nullptr;
  HWND foundByTitle = nullptr;
  HWND foundByClass = nullptr;
  std::vector<CoverState> covers;
};

// Looks at the covers made so far while the main loop runs.
RunningState Look(HWND renderer) {
  RunningState state;
  state.foreground = GetForegroundWindow();
  state.focus = GetFocus();
  state.foundByTitle = FindWindowA(nullptr, "NoctevaVC");
  state.foundByClass = FindWindowA("GLWindow", nullptr);
  for (const CreatedWindow& cover : CoversMade(RecordedCalls())) {
    if (!cover.handle || !IsWindow(cover.handle)) continue;
    CoverState c;
    c.visible = IsWindowVisible(cover.handle) != FALSE;
    c.belowRenderer = Below(cover.handle, renderer);
    c.sameThread = GetWindowThreadProcessId(cover.handle, nullptr) ==
                   GetCurrentThreadId();
    GetWindowRect(cover.handle, &c.rect);
    state.covers.push_back(c);
  }
  return state;
}

TEST(RendererCovers, EveryOtherMonitorGetsABlackCoverOfExactlyItsRectangle) {
  RecordedWindowCalls& calls =
      ResetRecordedWindowCalls(FailingStep::kNone, true);
  calls.monitors = {kLeft, kPrimary, kRight};
  RunningState seen;
  calls.onSwap = [&seen](HWND window, int swapNumber) {
    if (swapNumber == 2) {
      seen = Look(window);
      PostMessageA(window, WM_CLOSE, 0, 0);
    }
  };

  EXPECT_EQ(RunRenderer(RecordingWindowApi()), 0);

  const RecordedWindowCalls& r = RecordedCalls();
  const std::vector<CreatedWindow> covers = CoversMade(r);
  ASSERT_EQ(covers.size(), 2u);
  const RECT expected[] = {kLeft, kRight};
  for (size_t i = 0; i < covers.size(); ++i) {
    SCOPED_TRACE(i);
    const CreatedWindow& cover = covers[i];
    EXPECT_EQ(cover.x, expected[i].left);
    EXPECT_EQ(cover.y, expected[i].top);
    EXPECT_EQ(cover.width, expected[i].right - expected[i].left);
    EXPECT_EQ(cover.height, expected[i].bottom - expected[i].top);
    EXPECT_EQ(cover.style, static_cast<DWORD>(WS_POPUP));
    EXPECT_EQ(cover.exStyle,
              static_cast<DWORD>(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE));
    EXPECT_EQ(cover.parent, nullptr);
    // Neither the renderer's class and title nor the host's markers
    // (FindWindowA compares titles without regard to case).
    for (const char* taken :
         {"GLWindow", "NoctevaVC", "Velmora_Main", "<Nocteva>"}) {
      EXPECT_NE(lstrcmpiA(cover.className.c_str(), taken), 0) << taken;
      EXPECT_NE(lstrcmpiA(cover.title.c_str(), taken), 0) << taken;
    }
  }
  EXPECT_EQ(r.coverClass.hbrBackground, GetStockObject(BLACK_BRUSH));
  EXPECT_EQ(r.coverClass.hCursor, LoadCursorA(nullptr, IDC_ARROW));

  // Read in the new display mode, once the window is up, before any frame.
  const size_t read = IndexOf(r.log, "EnumDisplayMonitors");
  EXPECT_GT(read, IndexOf(r.log, "ChangeDisplaySettingsA(mode,4)"));
  EXPECT_GT(read, IndexOf(r.log, "SetFocus"));
  EXPECT_GT(IndexOf(r.log, "CreateWindowExA(NoctevaCover)"), read);
  EXPECT_LT(IndexOf(r.log, "CreateWindowExA(NoctevaCover)"),
            IndexOf(r.log, "SwapBuffers(first)"));

  // While the net runs: the renderer keeps the foreground and the focus and
  // is what a search for its title or class finds; the covers are shown
  // below it, on its thread (so its hidden cursor is hidden over them too).
  const HWND renderer = r.windows[0].handle;
  EXPECT_EQ(seen.foreground, renderer);
  EXPECT_EQ(seen.focus, renderer);
  EXPECT_EQ(seen.foundByTitle, renderer);
  EXPECT_EQ(seen.foundByClass, renderer);
  ASSERT_EQ(seen.covers.size(), 2u);
  for (size_t i = 0; i < seen.covers.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(seen.covers[i].visible);
    EXPECT_TRUE(seen.covers[i].belowRenderer);
    EXPECT_TRUE(seen.covers[i].sameThread);
    EXPECT_TRUE(SameRect(seen.covers[i].rect, expected[i]));
  }

  // Destroyed newest first, their class given back, then the window's own
  // teardown.
  Log teardown = {"DestroyWindow(NoctevaCover)", "DestroyWindow(NoctevaCover)",
                  "UnregisterClassA(NoctevaCover)"};
  teardown.insert(teardown.end(), kTeardown.begin(), kTeardown.end());
  EXPECT_EQ(From(r.log, "DestroyWindow(NoctevaCover)"), teardown);
  const std::vector<HWND> order = {covers[1].handle, covers[0].handle,
                                   renderer};
  EXPECT_EQ(r.destroyed, order);
  EXPECT_EQ(FindWindowA("NoctevaCover", nullptr), nullptr);
}

// The windowed fallback: the primary is covered too, below the window, so
// that no desktop shows around it; the window is the fallback's as ever.
TEST(RendererCovers, WindowedFallbackCoversThePrimaryBelowTheWindow) {
  RecordedWindowCalls& calls =
      ResetRecordedWindowCalls(FailingStep::kNone, false);
  // The test display's own primary, where the centred window lies.
  const RECT primary = {0, 0, GetSystemMetrics(SM_CXSCREEN),
                        GetSystemMetrics(SM_CYSCREEN)};
  const RECT second = {primary.right, 0, primary.right + 1024, 768};
  calls.monitors = {primary, second};
  RunningState seen;
  RECT outer{};
  calls.onSwap = [&seen, &outer](HWND window, int swapNumber) {
    if (swapNumber == 2) {
      seen = Look(window);
      GetWindowRect(window, &outer);
      PostMessageA(window, WM_CLOSE, 0, 0);
    }
  };

  RunRenderer(RecordingWindowApi());

  const RecordedWindowCalls& r = RecordedCalls();
  const std::vector<CreatedWindow> covers = CoversMade(r);
  ASSERT_EQ(covers.size(), 2u);
  const RECT expected[] = {primary, second};
  for (size_t i = 0; i < covers.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(covers[i].x, expected[i].left);
    EXPECT_EQ(covers[i].y, expected[i].top);
    EXPECT_EQ(covers[i].width, expected[i].right - expected[i].left);
    EXPECT_EQ(covers[i].height, expected[i].bottom - expected[i].top);
  }
  ASSERT_EQ(seen.covers.size(), 2u);
  for (size_t i = 0; i < seen.covers.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(seen.covers[i].visible);
    EXPECT_TRUE(seen.covers[i].belowRenderer);
    EXPECT_TRUE(SameRect(seen.covers[i].rect, expected[i]));
  }
  const HWND renderer = r.Renderer().handle;
  EXPECT_EQ(seen.foreground, renderer);
  EXPECT_EQ(seen.focus, renderer);
  EXPECT_EQ(seen.foundByTitle, renderer);

  // The window itself: the fallback's styles, size and centring.
  const CreatedWindow& window = r.Renderer();
  EXPECT_EQ(window.style, static_cast<DWORD>(WS_OVERLAPPEDWINDOW |
                                             WS_CLIPSIBLINGS | WS_CLIPCHILDREN));
  EXPECT_EQ(window.exStyle, 0x40200u);
  EXPECT_EQ(outer.left, primary.right / 2 - 512);
  EXPECT_EQ(outer.top, primary.bottom / 2 - 384);
  EXPECT_EQ(outer.right - outer.left, 1024);
  EXPECT_EQ(outer.bottom - outer.top, 768);
  EXPECT_EQ(Count(r.log, "ShowCursor(0)"), 0);
}

// Full screen on one monitor: no cover at all (see also
// OneMonitorAddsNothingButTheMonitorRead); in the windowed fallback that
// one monitor is covered around the window.
TEST(RendererCovers, OneMonitorGetsACoverOnlyInTheWindowedFallback) {
  for (const bool fullScreen : {true, false}) {
    SCOPED_TRACE(fullScreen ? "full screen" : "windowed");
    RecordedWindowCalls& calls =
        ResetRecordedWindowCalls(FailingStep::kNone, fullScreen);
    const RECT primary = fullScreen ? kPrimary
                                    : RECT{0, 0, GetSystemMetrics(SM_CXSCREEN),
                                           GetSystemMetrics(SM_CYSCREEN)};
    calls.monitors = {primary};
    CloseAfter(calls, 1);
    RunRenderer(RecordingWindowApi());
    const std::vector<CreatedWindow> covers = CoversMade(RecordedCalls());
    if (fullScreen) {
      EXPECT_TRUE(covers.empty());
      EXPECT_EQ(Count(RecordedCalls().log, "RegisterClassA(NoctevaCover)"), 0);
    } else {
      ASSERT_EQ(covers.size(), 1u);
      EXPECT_EQ(covers[0].width, primary.right);
      EXPECT_EQ(covers[0].height, primary.bottom);
    }
  }
}

// Every way the main loop ends leads through the same teardown: the covers
// go before the window.
struct Ending {
  const char* name;
  void (*end)(HWND window);
};

void PrintTo(const Ending& ending, std::ostream* os) { *os << ending.name; }

class RendererCoversTeardown : public testing::TestWithParam<Ending> {};

TEST_P(RendererCoversTeardown, CoversGoBeforeTheWindow) {
  RecordedWindowCalls& calls =
      ResetRecordedWindowCalls(FailingStep::kNone, true);
  calls.monitors = {kPrimary, kRight};
  const Ending ending = GetParam();
  calls.onSwap = [ending](HWND window, int swapNumber) {
    if (swapNumber == 2) ending.end(window);
  };

  RunRenderer(RecordingWindowApi());

  Log teardown = {"DestroyWindow(NoctevaCover)",
                  "UnregisterClassA(NoctevaCover)"};
  teardown.insert(teardown.end(), kTeardown.begin(), kTeardown.end());
  EXPECT_EQ(From(RecordedCalls().log, "DestroyWindow(NoctevaCover)"), teardown);
}

INSTANTIATE_TEST_SUITE_P(
    EachEnding, RendererCoversTeardown,
    testing::Values(
        Ending{"Escape",
               [](HWND window) {
                 PostMessageA(window, WM_KEYDOWN, VK_ESCAPE, 0);
               }},
        Ending{"CloseRequest",
               [](HWND window) { PostMessageA(window, WM_CLOSE, 0, 0); }},
        Ending{"Quit", [](HWND) { PostQuitMessage(0); }}),
    [](const testing::TestParamInfo<Ending>& info) {
      return std::string(info.param.name);
    });

// A cover that cannot be made is left out: the net still runs, nothing is
// reported, and what was acquired is given back before the window.
struct CoverFailure {
  const char* name;
  FailingStep step;
  Log teardown;
};

void PrintTo(const CoverFailure& failure, std::ostream* os) {
  *os << failure.name << " fails";
}

class RendererCoverFailure : public testing::TestWithParam<CoverFailure> {};

TEST_P(RendererCoverFailure, TheNetRunsWithoutIt) {
  RecordedWindowCalls& calls =
      ResetRecordedWindowCalls(GetParam().step, true);
  calls.monitors = {kPrimary, kRight};
  bool coverFound = true;
  calls.onSwap = [&coverFound](HWND window, int swapNumber) {
    if (swapNumber == 2) {
      coverFound = FindWindowA("NoctevaCover", nullptr) != nullptr;
      PostMessageA(window, WM_CLOSE, 0, 0);
    }
  };

  EXPECT_EQ(RunRenderer(RecordingWindowApi()), 0);

  const RecordedWindowCalls& r = RecordedCalls();
  EXPECT_FALSE(coverFound);
  EXPECT_TRUE(r.messageBoxes.empty());
  EXPECT_EQ(r.swaps, 3);
  Log tail = {"SwapBuffers(first)"};
  tail.insert(tail.end(), GetParam().teardown.begin(), GetParam().teardown.end());
  tail.insert(tail.end(), kTeardown.begin(), kTeardown.end());
  EXPECT_EQ(From(r.log, "SwapBuffers(first)"), tail);
}

INSTANTIATE_TEST_SUITE_P(
    EachStep, RendererCoverFailure,
    testing::Values(CoverFailure{"RegisterCoverClass",
                                 FailingStep::kRegisterCoverClass, {}},
                    CoverFailure{"CreateCover", FailingStep::kCreateCover,
                                 {"UnregisterClassA(NoctevaCover)"}}),
    [](const testing::TestParamInfo<CoverFailure>& info) {
      return std::string(info.param.name);
    });

// WM_DISPLAYCHANGE, sent as the system sends it to top-level windows: a
// monitor that comes gets a cover, one that moves gets a new cover in its
// new place, one that goes takes its cover with it.
TEST(RendererCovers, FollowTheMonitorsOnADisplayChange) {
  RecordedWindowCalls& calls =
      ResetRecordedWindowCalls(FailingStep::kNone, true);
  calls.monitors = {kPrimary};
  std::vector<RunningState> seen;
  calls.onSwap = [&calls, &seen](HWND window, int swapNumber) {
    const auto change = [window](std::vector<RECT> monitors,
                                 RecordedWindowCalls& c) {
      c.monitors = std::move(monitors);
      SendMessageA(window, WM_DISPLAYCHANGE, 16, MAKELPARAM(1024, 768));
    };
    if (swapNumber >= 2 && swapNumber <= 4) seen.push_back(Look(window));
    if (swapNumber == 1) change({kPrimary, kRight}, calls);
    if (swapNumber == 2) change({kPrimary, kLeft}, calls);
    if (swapNumber == 3) change({kPrimary}, calls);
    if (swapNumber == 4) PostMessageA(window, WM_CLOSE, 0, 0);
  };

  RunRenderer(RecordingWindowApi());

  ASSERT_EQ(seen.size(), 3u);
  ASSERT_EQ(seen[0].covers.size(), 1u);
  EXPECT_TRUE(SameRect(seen[0].covers[0].rect, kRight));
  EXPECT_TRUE(seen[0].covers[0].visible);
  EXPECT_TRUE(seen[0].covers[0].belowRenderer);
  ASSERT_EQ(seen[1].covers.size(), 1u);
  EXPECT_TRUE(SameRect(seen[1].covers[0].rect, kLeft));
  EXPECT_TRUE(seen[1].covers[0].visible);
  EXPECT_TRUE(seen[1].covers[0].belowRenderer);
  EXPECT_TRUE(seen[2].covers.empty());
  for (const RunningState& state : seen) {
    EXPECT_EQ(state.foreground, RecordedCalls().windows[0].handle);
  }

  const RecordedWindowCalls& r = RecordedCalls();
  EXPECT_EQ(Count(r.log, "RegisterClassA(NoctevaCover)"), 1);
  EXPECT_EQ(Count(r.log, "CreateWindowExA(NoctevaCover)"), 2);
  Log teardown = {"UnregisterClassA(NoctevaCover)"};
  teardown.insert(teardown.end(), kTeardown.begin(), kTeardown.end());
  EXPECT_EQ(From(r.log, "UnregisterClassA(NoctevaCover)"), teardown);
}

}  // namespace
