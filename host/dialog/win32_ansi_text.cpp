/*
 * Converts in two passes: the first call only asks for the length, the second fills a string of
 * exactly that size.
 */
#include "win32_ansi_text.h"

#include <windows.h>

std::wstring WideFromAnsi(const std::string& text) {
  if (text.empty()) return std::wstring();
  // The length is passed explicitly, so the count includes no terminator and NULs inside the text
  // are converted too.
  const int n = MultiByteToWideChar(CP_ACP, 0, text.data(),
                                    static_cast<int>(text.size()), nullptr, 0);
  if (n <= 0) return std::wstring();
  std::wstring wide(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()),
                      &wide[0], n);
  return wide;
}

std::string AnsiFromWide(const std::wstring& wide, bool* lossless) {
  if (lossless) *lossless = true;
  if (wide.empty()) return std::string();
  BOOL usedDefault = FALSE;
  // Without best-fit matching, a character the code page lacks becomes the default character and
  // sets usedDefault, which is how a loss is noticed.
  const int n = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(),
                                    static_cast<int>(wide.size()), nullptr, 0,
                                    nullptr, &usedDefault);
  if (n <= 0) {
    if (lossless) *lossless = false;
    return std::string();
  }
  std::string text(static_cast<std::size_t>(n), '\0');
  usedDefault = FALSE;
  WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(),
                      static_cast<int>(wide.size()), &text[0], n, nullptr,
                      &usedDefault);
  if (lossless) *lossless = usedDefault == FALSE;
  return text;
}
