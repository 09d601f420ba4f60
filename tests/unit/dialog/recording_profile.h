// A profile seam for the dialog's tests: every write is recorded in order
// (section, key, value, file), and a write of a key in failingKeys answers
// that it failed (it is recorded all the same); reads find nothing; files
// never open.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "profile_api.h"

struct ProfileWrite {
  std::string section, key, value, file;
  bool operator==(const ProfileWrite& o) const {
    return section == o.section && key == o.key && value == o.value &&
           file == o.file;
  }
};

class RecordingProfile : public ProfileApi {
 public:
  std::size_t ReadProfileValue(const char*, const char*, const char* defaultValue,
                               char* buffer, std::size_t size,
                               const char*) override {
    std::string value(defaultValue ? defaultValue : "");
    value = value.substr(0, size ? size - 1 : 0);
    if (size) {
      value.copy(buffer, value.size());
      buffer[value.size()] = '\0';
    }
    return value.size();
  }
  bool WriteProfileValue(const char* section, const char* key,
                          const char* value, const char* file) override {
    writes.push_back({section, key, value, file});
    return failingKeys.count(key) == 0;
  }
  bool OpenForReading(const std::string&) override { return false; }

  std::vector<ProfileWrite> writes;
  std::set<std::string> failingKeys;
};
