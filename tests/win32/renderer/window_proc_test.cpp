// The renderer's window procedure and that of the monitor covers, called
// directly with each message they handle. The program's import of
// DefWindowProcA is pointed at a spy for the duration of a test, so the test
// sees which messages reach default processing (Wine's own default processing
// of the screen-saver and monitor-power commands does nothing visible, so only
// this shows that they are swallowed).
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/key_table.h"
#include "win32/win32_monitor_covers.h"
#include "win32/win32_window_proc.h"

namespace {

constexpr LRESULT kDefaultAnswer = 0x5EED;

struct DefaultCall {
  UINT message;
  WPARAM wParam;
};
std::vector<DefaultCall> defaultCalls;

LRESULT WINAPI DefWindowProcSpy(HWND, UINT message, WPARAM wParam, LPARAM) {
  defaultCalls.push_back({message, wParam});
  return kDefaultAnswer;
}

// The slot of this program's import address table that holds `function`.
void** ImportSlot(void* function) {
  auto* base = reinterpret_cast<BYTE*>(GetModuleHandleA(nullptr));
  auto* dos = reinterpret_cast<IMAGE_DOS_HEADER*>(base);
  auto* nt = reinterpret_cast<IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  const IMAGE_DATA_DIRECTORY& imports =
      nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  for (auto* dll = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(
           base + imports.VirtualAddress);
       dll->Name != 0; ++dll) {
    for (auto* slot = reinterpret_cast<void**>(base + dll->FirstThunk); *slot;
         ++slot) {
      if (*slot == function) return slot;
    }
  }
  return nullptr;
}

class WindowProc : public testing::Test {
 protected:
  void SetUp() override {
    real_ = reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleA("user32.dll"), "DefWindowProcA"));
    slot_ = ImportSlot(real_);
    ASSERT_NE(slot_, nullptr);
    Patch(reinterpret_cast<void*>(&DefWindowProcSpy));
    defaultCalls.clear();
    window_ = CreateWindowA("STATIC", "window procedure test", 0, 0, 0, 10, 10,
                            nullptr, nullptr, GetModuleHandleA(nullptr),
                            nullptr);
    ASSERT_NE(window_, nullptr);
    AttachKeyTable(&keys_);
  }

  void TearDown() override {
    AttachKeyTable(nullptr);
    if (slot_) Patch(real_);
    if (window_) DestroyWindow(window_);
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    }
  }

  LRESULT Send(UINT message, WPARAM wParam, LPARAM lParam = 0) {
    return RendererWindowProc(window_, message, wParam, lParam);
  }

  LRESULT SendToCover(UINT message, WPARAM wParam, LPARAM lParam = 0) {
    return CoverWindowProc(window_, message, wParam, lParam);
  }

  bool ReachedDefault(UINT message, WPARAM wParam) const {
    for (const DefaultCall& call : defaultCalls) {
      if (call.message == message && call.wParam == wParam) return true;
    }
    return false;
  }

  HWND window_ = nullptr;
  KeyTable keys_;

 private:
  void Patch(void* function) {
    DWORD old;
    VirtualProtect(slot_, sizeof *slot_, PAGE_READWRITE, &old);
    *slot_ = function;
    VirtualProtect(slot_, sizeof *slot_, old, &old);
  }

  void* real_ = nullptr;
  void** slot_ = nullptr;
};

TEST_F(WindowProc, SwallowsExactlyTheScreenSaveAndMonitorPowerCommands) {
  struct Command {
    WPARAM wParam;
    bool swallowed;
  };
  const Command commands[] = {
      {SC_SCREENSAVE, true},        {SC_MONITORPOWER, true},
      {SC_SCREENSAVE | 0x1, false}, {SC_MONITORPOWER | 0x2, false},
      {SC_CLOSE, false},            {SC_MINIMIZE, false},
  };
  for (const Command& command : commands) {
    SCOPED_TRACE(command.wParam);
    defaultCalls.clear();
    const LRESULT answer = Send(WM_SYSCOMMAND, command.wParam, 2);
    EXPECT_EQ(answer, command.swallowed ? 0 : kDefaultAnswer);
    EXPECT_EQ(ReachedDefault(WM_SYSCOMMAND, command.wParam), !command.swallowed);
  }
}

TEST_F(WindowProc, KeysDownAndUpAreRecordedAndPassedOn) {
  EXPECT_EQ(Send(WM_KEYDOWN, VK_ESCAPE), kDefaultAnswer);
  EXPECT_TRUE(keys_.IsDown(VK_ESCAPE));
  EXPECT_TRUE(ReachedDefault(WM_KEYDOWN, VK_ESCAPE));

  EXPECT_EQ(Send(WM_KEYUP, VK_ESCAPE), kDefaultAnswer);
  EXPECT_FALSE(keys_.IsDown(VK_ESCAPE));
  EXPECT_TRUE(ReachedDefault(WM_KEYUP, VK_ESCAPE));
}

TEST_F(WindowProc, SystemKeysAreNotRecorded) {
  EXPECT_EQ(Send(WM_SYSKEYDOWN, VK_ESCAPE), kDefaultAnswer);
  EXPECT_EQ(Send(WM_SYSKEYDOWN, VK_F10), kDefaultAnswer);
  EXPECT_FALSE(keys_.IsDown(VK_ESCAPE));
  EXPECT_FALSE(keys_.IsDown(VK_F10));
  EXPECT_TRUE(ReachedDefault(WM_SYSKEYDOWN, VK_ESCAPE));
}

TEST_F(WindowProc, CloseRequestPostsQuitToTheWindowAndIsPassedOn) {
  EXPECT_EQ(Send(WM_CLOSE, 0), kDefaultAnswer);
  EXPECT_TRUE(ReachedDefault(WM_CLOSE, 0));

  MSG quit;
  ASSERT_TRUE(PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(quit.hwnd, window_);
  EXPECT_EQ(quit.wParam, 0u);
  EXPECT_EQ(quit.lParam, 0);
}

TEST_F(WindowProc, SizeAndOtherMessagesGetDefaultProcessing) {
  EXPECT_EQ(Send(WM_SIZE, SIZE_RESTORED, MAKELPARAM(640, 0)), kDefaultAnswer);
  EXPECT_EQ(Send(WM_MOUSEMOVE, 0, MAKELPARAM(5, 5)), kDefaultAnswer);
  EXPECT_TRUE(ReachedDefault(WM_SIZE, SIZE_RESTORED));
  EXPECT_TRUE(ReachedDefault(WM_MOUSEMOVE, 0));
}

// With no covers attached (before they are made, after they are gone) a
// display change only gets default processing.
TEST_F(WindowProc, DisplayChangeWithoutCoversGetsDefaultProcessing) {
  EXPECT_EQ(Send(WM_DISPLAYCHANGE, 16, MAKELPARAM(1024, 768)), kDefaultAnswer);
  EXPECT_TRUE(ReachedDefault(WM_DISPLAYCHANGE, 16));
}

// A click on a cover neither activates it nor reaches anything else; a close
// request leaves it standing. Everything else is default processing.
TEST_F(WindowProc, CoverNeverActivatesAndIgnoresCloseRequests) {
  EXPECT_EQ(SendToCover(WM_MOUSEACTIVATE, 0, MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN)),
            MA_NOACTIVATE);
  EXPECT_FALSE(ReachedDefault(WM_MOUSEACTIVATE, 0));

  EXPECT_EQ(SendToCover(WM_CLOSE, 0), 0);
  EXPECT_FALSE(ReachedDefault(WM_CLOSE, 0));
  MSG quit;
  EXPECT_FALSE(PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));

  EXPECT_EQ(SendToCover(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5)),
            kDefaultAnswer);
  EXPECT_EQ(SendToCover(WM_KEYDOWN, VK_ESCAPE), kDefaultAnswer);
  EXPECT_FALSE(keys_.IsDown(VK_ESCAPE));
  EXPECT_TRUE(ReachedDefault(WM_LBUTTONDOWN, MK_LBUTTON));
}

}  // namespace
