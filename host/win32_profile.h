// Win32Profile: the ProfileApi of the running system, over the ANSI profile
// functions GetPrivateProfileStringA / WritePrivateProfileStringA (names and
// values are passed as the bytes they are) and CreateFileA for the open test.
#pragma once

#include "profile_api.h"

class Win32Profile final : public ProfileApi {
 public:
  std::size_t ReadProfileValue(const char* section, const char* key,
                               const char* defaultValue, char* buffer,
                               std::size_t size, const char* file) override;
  bool WriteProfileValue(const char* section, const char* key,
                          const char* value, const char* file) override;
  bool OpenForReading(const std::string& path) override;
};
