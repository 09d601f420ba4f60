// FakeProfile: the profile seam for the settings and path tests.
//
// - Profile strings live in memory, per file name as given, section and key
//   compared without regard to ASCII case as the platform does. The reader
//   copies as GetPrivateProfileStringA does: at most size - 1 bytes and a NUL,
//   the default when the file, section or key is missing, and returns the
//   number of bytes copied. Writes can be made to fail.
// - OpenForReading opens real files: Windows-style folders are mapped onto
//   real folders (MapFolder), the rest of the path is taken as it is with
//   "\" as the separator, and the answer is whether a regular file opens for
//   reading there. Paths outside every mapped folder do not open.
// - Every call is written to a shared call log:
//   "ReadProfileValue <section>|<key>|<file>",
//   "WriteProfileValue <section>|<key>|<value>|<file>",
//   "OpenForReading <path>".
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "profile_api.h"

class FakeProfile final : public ProfileApi {
 public:
  explicit FakeProfile(std::vector<std::string>& log) : log_(log) {}

  // Puts a value into the store, as if the file held it.
  void SetValue(const std::string& file, const std::string& section,
                const std::string& key, const std::string& value);
  // The stored value, or false when there is none.
  bool Value(const std::string& file, const std::string& section,
             const std::string& key, std::string* value) const;

  // Paths under windowsFolder (as "C:\Program Files\Nocteva") are looked for
  // under realFolder.
  void MapFolder(const std::string& windowsFolder,
                 const std::string& realFolder);

  // Whether WriteProfileValue succeeds.
  bool writesSucceed = true;

  std::size_t ReadProfileValue(const char* section, const char* key,
                               const char* defaultValue, char* buffer,
                               std::size_t size, const char* file) override;
  bool WriteProfileValue(const char* section, const char* key,
                          const char* value, const char* file) override;
  bool OpenForReading(const std::string& path) override;

 private:
  struct NoCase {
    bool operator()(const std::string& a, const std::string& b) const;
  };
  using Section = std::map<std::string, std::string, NoCase>;
  using File = std::map<std::string, Section, NoCase>;

  std::vector<std::string>& log_;
  std::map<std::string, File, NoCase> files_;
  std::map<std::string, std::string, NoCase> folders_;
};
