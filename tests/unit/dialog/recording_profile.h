// A profile seam for the dialog's tests: the fake disk of fake_profile.h
// under it, every write of the profile writer recorded in order (section,
// key, value, file), and a write of a key in failingKeys answering that it
// failed (it is recorded all the same, and reaches nothing).
#pragma once

#include <set>
#include <string>
#include <vector>

#include "fake_profile.h"
#include "platform/profile_api.h"

struct ProfileWrite {
  std::string section, key, value, file;
  bool operator==(const ProfileWrite& o) const {
    return section == o.section && key == o.key && value == o.value &&
           file == o.file;
  }
};

class RecordingProfile : public ProfileApi {
 public:
  std::size_t ReadProfileValue(const char* section, const char* key,
                               const char* defaultValue, char* buffer,
                               std::size_t size, const char* file) override {
    return disk.ReadProfileValue(section, key, defaultValue, buffer, size, file);
  }
  bool WriteProfileValue(const char* section, const char* key,
                          const char* value, const char* file) override {
    writes.push_back({section, key, value, file});
    return failingKeys.count(key) == 0 &&
           disk.WriteProfileValue(section, key, value, file);
  }
  void FlushProfileCache(const char* file) override { disk.FlushProfileCache(file); }
  bool OpenForReading(const std::string& path) override {
    return disk.OpenForReading(path);
  }
  FileRead ReadWholeFile(const std::string& path, std::string* bytes) override {
    return disk.ReadWholeFile(path, bytes);
  }
  bool WriteNewFile(const std::string& path, const std::string& bytes) override {
    return disk.WriteNewFile(path, bytes);
  }
  bool FlushToDisk(const std::string& path) override { return disk.FlushToDisk(path); }
  bool MoveOver(const std::string& from, const std::string& to) override {
    return disk.MoveOver(from, to);
  }
  bool RemoveFile(const std::string& path) override { return disk.RemoveFile(path); }

  // The value of a key in section "Section" as the file on the disk holds
  // it, or "(missing)".
  std::string Saved(const std::string& file, const std::string& key) const {
    std::string value = "(missing)";
    disk.Value(file, "Section", key, &value);
    return value;
  }

  std::vector<std::string> log;
  FakeProfile disk{log};
  std::vector<ProfileWrite> writes;
  std::set<std::string> failingKeys;
};
