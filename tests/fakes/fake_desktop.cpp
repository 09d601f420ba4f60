// FakeDesktop: answers from its fields and logs each call.
#include "fake_desktop.h"

bool FakeDesktop::TopLevelWindowExists(const char* title) {
  log_.push_back(std::string("FindWindow ") + title);
  return windows.count(title) != 0;
}

// Returns the counter after the change, as the platform's function does: from 0, hiding gives -1
// and showing again gives 0.
int FakeDesktop::ShowCursor(bool show) {
  log_.push_back(show ? "ShowCursor TRUE" : "ShowCursor FALSE");
  cursorCount += show ? 1 : -1;
  return cursorCount;
}

void FakeDesktop::ShowMessage(const std::string& textUtf8,
                              const std::string& captionUtf8,
                              const std::string& pathAnsi) {
  log_.push_back("Message " + textUtf8 + (pathAnsi.empty() ? "" : "|" + pathAnsi));
  messages.push_back({textUtf8, captionUtf8, pathAnsi});
}

bool FakeDesktop::StartProgram(const std::string& path) {
  log_.push_back("StartProgram " + path);
  // A failed start also clears an earlier success, so ProgramRunning then answers false even while
  // programRunning is true.
  started_ = startSucceeds;
  return started_;
}

bool FakeDesktop::ProgramRunning() { return started_ && programRunning; }

// Only logs: ProgramRunning goes on answering true until the test clears programRunning.
void FakeDesktop::EndProcess() { log_.push_back("EndProcess"); }
