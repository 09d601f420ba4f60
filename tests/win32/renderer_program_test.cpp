// The renderer program run in-process under Wine through a recording
// WindowApi: the window it asks for in full-screen and windowed mode, the
// order of teardown, the "ERROR" box for each failing set-up step, and which
// passes of the main loop see a key or a quit request.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "recording_window_api.h"
#include "win32_renderer_main.h"
#include "win32_window_proc.h"

namespace {

using Log = std::vector<std::string>;

// The tail of the log from the first entry equal to `from` on.
Log From(const Log& log, const std::string& from) {
  // A missing entry gives an empty tail, so comparing the result with kTeardown then fails instead
  // of reading past the log. When an entry occurs twice, the tail starts at the earlier one.
  auto start = std::find(log.begin(), log.end(), from);
  return Log(start, log.end());
}

long Count(const Log& log, const std::string& entry) {
  return std::count(log.begin(), log.end(), entry);
}

// A missing entry yields log.size(), which ranks after everything that was logged. An ordering
// check can therefore pass when its later entry never happened, so pair it with a check that the
// entry exists.
size_t IndexOf(const Log& log, const std::string& entry) {
  return std::find(log.begin(), log.end(), entry) - log.begin();
}

// Ends the run after `swaps` frames by posting a close request to the window.
void CloseAfter(RecordedWindowCalls& calls, int swaps) {
  // The lambda outlives this call, so it holds its own copy of `swaps`. The close is posted, not
  // sent, and waits in the queue until the next pass drains it: with swaps = 3 it is posted during
  // swap 3, seen in pass 4, and the run records 4 swaps.
  calls.onSwap = [swaps](HWND window, int swapNumber) {
    if (swapNumber == swaps) PostMessageA(window, WM_CLOSE, 0, 0);
  };
}

// Compared with the whole tail of the log, so an extra call after the teardown fails a test just
// as a missing or reordered one does. The order matters to Windows: the context is released before
// it is deleted, and a class cannot be unregistered while a window of it exists. The display reset
// is expected even when the mode was refused.
const Log kTeardown = {
    "ShowCursor(1)",   "ChangeDisplaySettingsA(null,0)",
    "wglMakeCurrent(null)", "wglDeleteContext",
    "ReleaseDC",       "DestroyWindow",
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

  EXPECT_EQ(r.className, "GLWindow");
  EXPECT_EQ(r.title, "NoctevaVC");
  EXPECT_EQ(r.style,
            static_cast<DWORD>(WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN));
  EXPECT_EQ(r.exStyle, static_cast<DWORD>(WS_EX_APPWINDOW));
  EXPECT_EQ(r.x, 0);
  EXPECT_EQ(r.y, 0);
  EXPECT_EQ(r.width, 1024);
  EXPECT_EQ(r.height, 768);

  // One hide, after the window is up and before the first frame.
  EXPECT_EQ(Count(r.log, "ShowCursor(0)"), 1);
  EXPECT_GT(IndexOf(r.log, "ShowCursor(0)"), IndexOf(r.log, "SetFocus"));
  EXPECT_LT(IndexOf(r.log, "ShowCursor(0)"),
            IndexOf(r.log, "SwapBuffers(first)"));

  EXPECT_EQ(From(r.log, "ShowCursor(1)"), kTeardown);
  EXPECT_EQ(r.swaps, 4);  // the pass that saw the quit is still shown
  EXPECT_TRUE(r.messageBoxes.empty());
  // Asks the system instead of the log, so it shows that the real window is gone. Another window
  // with this title on the same desktop would also make it fail.
  EXPECT_EQ(FindWindowA(nullptr, "NoctevaVC"), nullptr);
}

TEST(RendererProgram, CentredWindowWhenTheModeIsRefused) {
  RecordedWindowCalls& calls =
      ResetRecordedWindowCalls(FailingStep::kNone, false);
  RECT outer{};
  CloseAfter(calls, 1);
  // The rectangle has to be taken while the window is up, because RunRenderer destroys it before
  // returning. `outer` is captured by reference and must outlive that run.
  calls.onShow = [&outer](HWND window) { GetWindowRect(window, &outer); };

  EXPECT_EQ(RunRenderer(RecordingWindowApi()), 0);

  const RecordedWindowCalls& r = RecordedCalls();
  EXPECT_EQ(r.style, static_cast<DWORD>(WS_OVERLAPPEDWINDOW | WS_CLIPSIBLINGS |
                                        WS_CLIPCHILDREN));
  EXPECT_EQ(r.exStyle, 0x40200u);
  // Half the screen minus half the 1024 by 768 window: a 1920 by 1080 screen gives 960 - 512 = 448
  // and 540 - 384 = 156. A screen smaller than the window gives negative positions, such as 400 -
  // 512 = -112 at a width of 800.
  const int left = GetSystemMetrics(SM_CXSCREEN) / 2 - 512;
  const int top = GetSystemMetrics(SM_CYSCREEN) / 2 - 384;
  EXPECT_EQ(r.x, left);
  EXPECT_EQ(r.y, top);
  EXPECT_EQ(outer.left, left);
  EXPECT_EQ(outer.top, top);
  // GetWindowRect includes the frame, so 1024 by 768 is the outer size and the client area is
  // smaller.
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
  // With a null instance these loads return shared system handles, so loading them again here
  // gives values that can be compared.
  EXPECT_EQ(r.windowClass.hIcon, LoadIconA(nullptr, IDI_WINLOGO));
  EXPECT_EQ(r.windowClass.hCursor, LoadCursorA(nullptr, IDC_ARROW));
  EXPECT_EQ(r.windowClass.hbrBackground, nullptr);
  EXPECT_EQ(r.windowClass.lpszMenuName, nullptr);

  // Starts zeroed and is compared byte by byte, so each field not set below must be zero in the
  // renderer's request too.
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

struct SetupFailure {
  const char* name;
  FailingStep step;
  const char* text;
};

// The step that fails and its text, where GoogleTest would print the
// object's bytes.
void PrintTo(const SetupFailure& failure, std::ostream* os) {
  *os << failure.name << " fails: \"" << failure.text << "\"";
}

class RendererSetupFailure : public testing::TestWithParam<SetupFailure> {};

TEST_P(RendererSetupFailure, ShowsItsTextAfterUndoingThePartialSetup) {
  // No close request is arranged, since a failed set-up must return without entering the main
  // loop.
  ResetRecordedWindowCalls(GetParam().step, true);

  EXPECT_EQ(RunRenderer(RecordingWindowApi()), 0);

  const RecordedWindowCalls& r = RecordedCalls();
  // Must stop the test on a mismatch, because the next line indexes the first box.
  ASSERT_EQ(r.messageBoxes.size(), 1u);
  const MessageBoxCall& box = r.messageBoxes[0];
  EXPECT_EQ(box.owner, nullptr);
  EXPECT_EQ(box.text, GetParam().text);
  EXPECT_EQ(box.caption, "ERROR");
  EXPECT_EQ(box.type, static_cast<UINT>(MB_ICONERROR | MB_OK));
  EXPECT_FALSE(box.windowExisted);
  EXPECT_FALSE(box.classRegistered);

  // The accepted full-screen mode is reset before the box appears.
  const bool modeWasChanged = GetParam().step != FailingStep::kRegisterClass;
  // Registering the class comes before the mode change, so its failure leaves no mode to reset.
  // The other steps fail after the change and need exactly one reset.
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
}

INSTANTIATE_TEST_SUITE_P(
    EachStep, RendererSetupFailure,
    testing::Values(
        SetupFailure{"RegisterClass", FailingStep::kRegisterClass,
                     "Register window class failed"},
        SetupFailure{"CreateWindow", FailingStep::kCreateWindow, "Create window failed"},
        SetupFailure{"GetDC", FailingStep::kGetDC, "Create DC failed"},
        SetupFailure{"ChoosePixelFormat", FailingStep::kChoosePixelFormat,
                     "No suitable pixel format found"},
        SetupFailure{"SetPixelFormat", FailingStep::kSetPixelFormat,
                     "Set pixelformat failed"},
        SetupFailure{"CreateContext", FailingStep::kCreateContext,
                     "Create GL Context failed"},
        SetupFailure{"MakeCurrent", FailingStep::kMakeCurrent, "Select Contexts failed"}),
    [](const testing::TestParamInfo<SetupFailure>& info) {
      // Becomes part of the test's name, so each row needs a unique name made of letters, digits
      // or underscores.
      return std::string(info.param.name);
    });

TEST(RendererMainLoop, EscapeSeenInTheFirstPassStillShowsThatFrame) {
  RecordedWindowCalls& calls =
      ResetRecordedWindowCalls(FailingStep::kNone, false);
  // Posted before the first pass, so that pass drains the key and still swaps once.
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
    // A fallback that ends the run if the tap goes unnoticed; the count would then be 6. Normally
    // the tap posted in swap 2 is drained in pass 3, the last one, although the key is already up
    // again by the end of that drain.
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
      // Lies beyond the 256 virtual-key codes, so the loop must also survive a key number outside
      // that range.
      PostMessageA(window, WM_KEYDOWN, 300, 0);
      PostMessageA(window, WM_MOUSEMOVE, 0, MAKELPARAM(10, 10));
      PostMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
    }
    if (swapNumber == 5) PostQuitMessage(0);
  };
  EXPECT_EQ(RunRenderer(RecordingWindowApi()), 0);
  // The quit posted during swap 5 is seen in pass 6, which is still shown. A lower count means
  // that one of the messages from swap 1 ended the loop early.
  EXPECT_EQ(RecordedCalls().swaps, 6);
}

}  // namespace
