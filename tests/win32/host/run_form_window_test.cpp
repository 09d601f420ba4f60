// The hidden run form's window under Wine, over a fake desktop and recorded
// music: the marker window "Velmora_Main" as a second host finds it, the
// real 500 ms watch ending the run once the renderer's window has gone, and
// the close and session-end requests going through the stop steps.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "fake_desktop.h"
#include "message_pump.h"
#include "recording_music.h"
#include "settings/host_settings.h"
#include "win32_run_form.h"

namespace {

using Log = std::vector<std::string>;

bool Contains(const Log& log, const std::string& entry) {
  return std::find(log.begin(), log.end(), entry) != log.end();
}

long Count(const Log& log, const std::string& entry) {
  return std::count(log.begin(), log.end(), entry);
}

class RunFormWindow : public ::testing::Test {
 protected:
  void SetUp() override { HostSettings = HostSettingsRecord(); }
  void TearDown() override { HostSettings = HostSettingsRecord(); }

  Log log_;
  FakeDesktop desktop_{log_};
  RecordingMusic music_{log_};
};

TEST_F(RunFormWindow, IsAHiddenBorderlessToolWindowCaptionedVelmoraMain) {
  Win32RunForm form(desktop_, music_, "/s", "C:\\Saver");
  ASSERT_TRUE(form.Load());
  HWND window = FindWindowA(nullptr, "Velmora_Main");
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window, form.Window().Handle());
  EXPECT_FALSE(IsWindowVisible(window));
  EXPECT_EQ(GetAncestor(window, GA_PARENT), GetDesktopWindow());
  const DWORD style = static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE));
  EXPECT_EQ(style & (WS_CAPTION | WS_BORDER | WS_THICKFRAME | WS_VISIBLE), 0u);
  EXPECT_TRUE(GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
  // The load event started the renderer from the host's folder.
  EXPECT_TRUE(Contains(log_, "StartProgram C:\\Saver\\Nocteva.dll"));
  EXPECT_EQ(Count(log_, "EndProcess"), 0);
}

TEST_F(RunFormWindow, WatchTicksEvery500MsAndEndsTheRunWhenTheRendererWindowHasGone) {
  desktop_.windows = {"NoctevaVC"};
  Win32RunForm form(desktop_, music_, "/s", "C:\\Saver");
  ASSERT_TRUE(form.Load());
  // Two watches see the window and let the run go on.
  ASSERT_TRUE(PumpUntil([&] { return Count(log_, "FindWindow NoctevaVC") >= 2; }, 5000));
  EXPECT_EQ(Count(log_, "EndProcess"), 0);

  desktop_.windows.clear();
  ASSERT_TRUE(PumpUntil([&] { return Contains(log_, "EndProcess"); }, 5000));
  EXPECT_EQ(Count(log_, "ShowCursor TRUE"), 1);
  EXPECT_EQ(Count(log_, "EndProcess"), 1);
}

struct RequestCase {
  const char* name;
  UINT message;
  WPARAM wParam;
};

// Where GoogleTest would print the object's bytes.
void PrintTo(const RequestCase& c, std::ostream* os) {
  *os << c.name << " (message " << c.message << ", wParam " << c.wParam << ")";
}

class RunFormRequest : public RunFormWindow,
                       public ::testing::WithParamInterface<RequestCase> {};

TEST_P(RunFormRequest, StopsTheMusicAndEndsTheProcess) {
  const RequestCase& c = GetParam();
  HostSettings.BgmKind = 2;
  HostSettings.BgmFile = "C:\\Music\\night.Mp3";
  desktop_.windows = {"NoctevaVC"};
  Win32RunForm form(desktop_, music_, "", "C:\\Saver");
  ASSERT_TRUE(form.Load());
  ASSERT_TRUE(Contains(log_, "PlayMp3"));

  SendMessageA(form.Window().Handle(), c.message, c.wParam, 0);
  EXPECT_EQ(Count(log_, "StopMp3"), 1);
  EXPECT_EQ(Count(log_, "EndProcess"), 1);
  // The run had the empty argument text: the cursor is left alone.
  EXPECT_EQ(Count(log_, "ShowCursor TRUE"), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Requests, RunFormRequest,
    ::testing::Values(RequestCase{"Close", WM_CLOSE, 0},
                      RequestCase{"QueryEndSession", WM_QUERYENDSESSION, 0},
                      RequestCase{"EndSession", WM_ENDSESSION, TRUE}),
    [](const ::testing::TestParamInfo<RequestCase>& info) { return info.param.name; });

}  // namespace
