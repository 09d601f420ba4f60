/*
 * Turns wide paths into ANSI ones, trying the direct conversion first and the file system's short
 * name only when characters would be lost.
 */
#include "runtime/win32_path_forms.h"

#include <windows.h>

#include "runtime/win32_text.h"

std::string AnsiPathOf(const std::wstring& path) {
  bool lossless = false;
  const std::string ansi = AnsiFromWide(path, &lossless);
  if (lossless) return ansi;
  std::string shortPath;
  return ShortAnsiPath(path, &shortPath) ? shortPath : ansi;
}

bool ShortAnsiPath(const std::wstring& path, std::string* shortPath) {
  const DWORD size = GetShortPathNameW(path.c_str(), nullptr, 0);
  if (size == 0) return false;
  std::wstring wide(size, L'\0');
  const DWORD length = GetShortPathNameW(path.c_str(), &wide[0], size);
  // The first call's size includes the terminating null, while a successful second call's length
  // does not.
  if (length == 0 || length >= size) return false;
  wide.resize(length);
  bool lossless = false;
  *shortPath = AnsiFromWide(wide, &lossless);
  return lossless;
}
