/*
 * Asks Windows on every call, caching nothing, and keeps only the separator's first byte.
 */
#include "runtime/win32_locale.h"

#include <windows.h>

char LocaleDecimalSeparator() {
  char separator[8] = {};
  if (GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, separator, sizeof separator) > 0 &&
      separator[0] != '\0')
    return separator[0];
  return '.';
}
