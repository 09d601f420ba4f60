// FakeDesktop: the desktop the host sees, for the entry procedure's and the
// run form's tests. Top-level windows are a set of titles that the test
// changes between events; every call is written to a shared call log:
//   "FindWindow <title>", "ShowCursor TRUE|FALSE", "Message <text>" (and "|<path>" when there is one),
//   "StartProgram <path>", "EndProcess".
#pragma once

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/desktop_api.h"

class FakeDesktop final : public DesktopApi {
 public:
  explicit FakeDesktop(std::vector<std::string>& log) : log_(log) {}

  // Titles of the top-level windows that exist now.
  std::set<std::string> windows;
  // Whether StartProgram manages to start the program.
  bool startSucceeds = true;
  // Whether a started program is still running.
  bool programRunning = true;

  // The cursor display counter, 0 at the start.
  int cursorCount = 0;
  // Each message box shown.
  struct Message {
    std::string text, caption, path;
  };
  std::vector<Message> messages;

  bool TopLevelWindowExists(const char* title) override;
  int ShowCursor(bool show) override;
  void ShowMessage(const std::string& textUtf8, const std::string& captionUtf8,
                   const std::string& pathAnsi) override;
  bool StartProgram(const std::string& path) override;
  bool ProgramRunning() override;
  void EndProcess() override;

 private:
  std::vector<std::string>& log_;
  bool started_ = false;
};
