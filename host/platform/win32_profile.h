// Win32Profile: the ProfileApi of the running system, over the ANSI profile
// reader GetPrivateProfileStringA (names and values are passed as the bytes
// they are; the flush is the documented
// WritePrivateProfileStringA(NULL, NULL, NULL, file), the only call of the
// profile writer), the wide file functions of win32_plain_files.h for the
// open test and the plain-file steps of a save, and IsDBCSLeadByte and
// MultiByteToWideChar(CP_ACP) for the code page.
#pragma once

#include "platform/profile_api.h"

class Win32Profile final : public ProfileApi {
 public:
  std::size_t ReadProfileValue(const char* section, const char* key,
                               const char* defaultValue, char* buffer,
                               std::size_t size, const char* file) override;
  void FlushProfileCache(const char* file) override;
  bool OpenForReading(const std::string& path) override;
  PathFacts LookAt(const std::string& path) override;
  FileRead ReadWholeFile(const std::string& path, std::string* bytes) override;
  bool WriteNewFile(const std::string& path, const std::string& bytes) override;
  bool MoveOver(const std::string& from, const std::string& to) override;
  bool RemoveFile(const std::string& path) override;
  AnsiCodePage CodePage() override;
};
