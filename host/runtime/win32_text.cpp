/*
 * Converts between UTF-16 and the narrow encodings by calling the platform function twice: once to
 * measure, once to fill a string of exactly that size. Both narrow-to-wide directions share one
 * helper and differ only in code page. Going to ANSI can lose characters, so that direction alone
 * reports whether it did.
 */
#include "runtime/win32_text.h"

namespace {

// MultiByteToWideChar of the whole text from the code page, no flags.
std::wstring WideFrom(UINT codePage, const std::string& text) {
  if (text.empty()) return std::wstring();
  // The explicit length means no terminator is counted or written, and embedded zero characters
  // are converted like others.
  const int length = MultiByteToWideChar(codePage, 0, text.data(),
                                         static_cast<int>(text.size()), nullptr, 0);
  if (length <= 0) return std::wstring();
  std::wstring wide(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), &wide[0],
                      length);
  return wide;
}

}  // namespace

std::wstring WideFromUtf8(const std::string& text) { return WideFrom(CP_UTF8, text); }

std::string Utf8FromWide(const std::wstring& text) {
  if (text.empty()) return std::string();
  const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
  if (length <= 0) return std::string();
  std::string narrow(static_cast<size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &narrow[0],
                      length, nullptr, nullptr);
  return narrow;
}

std::wstring WideFromAnsi(const std::string& text) { return WideFrom(CP_ACP, text); }

std::string AnsiFromWide(const std::wstring& wide, bool* lossless) {
  // Set before the empty check, so an empty text counts as lossless.
  if (lossless) *lossless = true;
  if (wide.empty()) return std::string();
  BOOL usedDefault = FALSE;
  // Without best-fit mapping, a character lacking an exact ANSI form becomes the default character
  // and sets usedDefault, instead of silently turning into a lookalike.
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
