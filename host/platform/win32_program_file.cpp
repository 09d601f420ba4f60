#include "platform/win32_program_file.h"

#include <windows.h>

#include "runtime/win32_path_forms.h"

std::string ProgramFilePath() {
  // The wide call, grown until the answer leaves room: GetModuleFileNameA
  // stops before a double-byte character that does not fit and answers
  // with no error, so a cut path would look whole.
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length =
        GetModuleFileNameW(nullptr, &path[0], static_cast<DWORD>(path.size()));
    if (length == 0) return std::string();
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    if (path.size() >= 0x10000) return std::string();
    path.resize(path.size() * 2);
  }
  // A folder the ANSI code page cannot spell: its short form, where the
  // file system has one, still opens.
  return AnsiPathOf(path);
}
