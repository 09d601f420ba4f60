#include "win32_profile.h"

#include <windows.h>

std::size_t Win32Profile::ReadProfileValue(const char* section, const char* key,
                                           const char* defaultValue, char* buffer,
                                           std::size_t size, const char* file) {
  return GetPrivateProfileStringA(section, key, defaultValue, buffer,
                                  static_cast<DWORD>(size), file);
}

bool Win32Profile::WriteProfileValue(const char* section, const char* key,
                                      const char* value, const char* file) {
  return WritePrivateProfileStringA(section, key, value, file) != FALSE;
}

bool Win32Profile::OpenForReading(const std::string& path) {
  // Sharing reading and writing with others: only a file that another
  // program has locked against readers fails. A folder never opens this way.
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ,
                            FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  CloseHandle(file);
  return true;
}
