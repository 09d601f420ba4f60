/*
 * Carries out the desktop calls with Win32 and keeps one process handle between them. StartProgram
 * stores it, ProgramRunning tests it, and CloseProgram releases it on replacement or destruction.
 */
#include "platform/win32_desktop.h"

#include "runtime/win32_text.h"

#include <vector>

Win32Desktop::~Win32Desktop() { CloseProgram(); }

bool Win32Desktop::TopLevelWindowExists(const char* title) {
  return FindWindowA(nullptr, title) != nullptr;
}

int Win32Desktop::ShowCursor(bool show) { return ::ShowCursor(show ? TRUE : FALSE); }

void Win32Desktop::ShowMessage(const std::string& textUtf8,
                               const std::string& captionUtf8,
                               const std::string& pathAnsi) {
  std::wstring text = WideFromUtf8(textUtf8);
  if (!pathAnsi.empty()) text += L"\n" + WideFromAnsi(pathAnsi);
  const std::wstring caption = WideFromUtf8(captionUtf8);
  MessageBoxW(nullptr, text.c_str(), caption.c_str(), MB_OK | MB_SETFOREGROUND);
}

bool Win32Desktop::StartProgram(const std::string& path) {
  // The command line is the quoted path alone: the program gets no
  // arguments, and its own name stays whole although the folder has blanks.
  std::string commandLine = "\"" + path + "\"";
  // CreateProcessA takes a writable, NUL-terminated command line, hence the copy.
  std::vector<char> mutableLine(commandLine.begin(), commandLine.end());
  mutableLine.push_back('\0');

  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_SHOWNORMAL;
  PROCESS_INFORMATION process = {};
  if (!CreateProcessA(path.c_str(), mutableLine.data(), nullptr, nullptr, FALSE,
                      0, nullptr, nullptr, &startup, &process))
    return false;
  CloseHandle(process.hThread);
  // The earlier program's handle is given up only now, so a failed start leaves it watched.
  CloseProgram();
  program_ = process.hProcess;
  return true;
}

bool Win32Desktop::ProgramRunning() {
  // A zero wait returns at once; WAIT_TIMEOUT means the process has not ended.
  return program_ && WaitForSingleObject(program_, 0) == WAIT_TIMEOUT;
}

void Win32Desktop::EndProcess() { ExitProcess(0); }

void Win32Desktop::CloseProgram() {
  if (program_) CloseHandle(program_);
  program_ = nullptr;
}
