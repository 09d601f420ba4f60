// ProfileApi: the platform's profile-string functions and the file-open test,
// the seam under the settings file and the path helpers. The Win32 side
// (win32_profile.cpp) calls GetPrivateProfileStringA,
// WritePrivateProfileStringA and opens the file with CreateFileA; tests use
// an in-memory store and real temporary files.
#pragma once

#include <cstddef>
#include <string>

class ProfileApi {
 public:
  virtual ~ProfileApi() = default;

  // GetPrivateProfileStringA: copies the key's value (or defaultValue when
  // the file, section or key is missing) into buffer, at most size - 1
  // bytes and a NUL; returns the number of bytes copied.
  virtual std::size_t ReadProfileValue(const char* section, const char* key,
                                       const char* defaultValue, char* buffer,
                                       std::size_t size, const char* file) = 0;

  // WritePrivateProfileStringA with a non-null value: creates the file,
  // section or key as needed and replaces the value. False on failure.
  virtual bool WriteProfileValue(const char* section, const char* key,
                                  const char* value, const char* file) = 0;

  // True when the file at path opens for reading (a folder does not); the
  // file is closed again at once.
  virtual bool OpenForReading(const std::string& path) = 0;
};
