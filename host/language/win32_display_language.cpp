/*
 * Asks Windows for the user's display language, with a fallback.
 */
#include "language/win32_display_language.h"

#include <windows.h>

uint16_t UserDisplayLanguage() {
  using UiLanguageCall = LANGID(WINAPI*)();
  // GetModuleHandleW takes no reference, so the handle must not be freed.
  HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
  const auto call = kernel ? reinterpret_cast<UiLanguageCall>(reinterpret_cast<void*>(
                                 GetProcAddress(kernel, "GetUserDefaultUILanguage")))
                           : nullptr;
  return call ? call() : GetUserDefaultLangID();
}
