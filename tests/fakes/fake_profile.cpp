// FakeProfile: an in-memory profile store and real file-open checks.
#include "fake_profile.h"

#include <cstdio>
#include <cstring>
#include <filesystem>

namespace {

char FoldCase(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// True when path is windowsFolder itself or lies under it.
bool IsUnder(const std::string& path, const std::string& windowsFolder) {
  if (path.size() < windowsFolder.size()) {
    return false;
  }
  for (std::size_t i = 0; i < windowsFolder.size(); ++i) {
    if (FoldCase(path[i]) != FoldCase(windowsFolder[i])) {
      return false;
    }
  }
  return path.size() == windowsFolder.size() ||
         path[windowsFolder.size()] == '\\';
}

}  // namespace

bool FakeProfile::NoCase::operator()(const std::string& a,
                                     const std::string& b) const {
  const std::size_t n = a.size() < b.size() ? a.size() : b.size();
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned char x = static_cast<unsigned char>(FoldCase(a[i]));
    const unsigned char y = static_cast<unsigned char>(FoldCase(b[i]));
    if (x != y) {
      return x < y;
    }
  }
  return a.size() < b.size();
}

void FakeProfile::SetValue(const std::string& file, const std::string& section,
                           const std::string& key, const std::string& value) {
  files_[file][section][key] = value;
}

bool FakeProfile::Value(const std::string& file, const std::string& section,
                        const std::string& key, std::string* value) const {
  const auto f = files_.find(file);
  if (f == files_.end()) {
    return false;
  }
  const auto s = f->second.find(section);
  if (s == f->second.end()) {
    return false;
  }
  const auto k = s->second.find(key);
  if (k == s->second.end()) {
    return false;
  }
  *value = k->second;
  return true;
}

void FakeProfile::MapFolder(const std::string& windowsFolder,
                            const std::string& realFolder) {
  folders_[windowsFolder] = realFolder;
}

std::size_t FakeProfile::ReadProfileValue(const char* section, const char* key,
                                          const char* defaultValue,
                                          char* buffer, std::size_t size,
                                          const char* file) {
  log_.push_back(std::string("ReadProfileValue ") + section + "|" + key + "|" +
                 file);
  if (size == 0) {
    return 0;
  }
  std::string value;
  if (!Value(file, section, key, &value)) {
    value = defaultValue;
  }
  const std::size_t copied = value.size() < size - 1 ? value.size() : size - 1;
  std::memcpy(buffer, value.data(), copied);
  buffer[copied] = '\0';
  return copied;
}

bool FakeProfile::WriteProfileValue(const char* section, const char* key,
                                     const char* value, const char* file) {
  log_.push_back(std::string("WriteProfileValue ") + section + "|" + key +
                 "|" + value + "|" + file);
  if (!writesSucceed) {
    return false;
  }
  SetValue(file, section, key, value);
  return true;
}

bool FakeProfile::OpenForReading(const std::string& path) {
  log_.push_back("OpenForReading " + path);
  for (const auto& [windowsFolder, realFolder] : folders_) {
    if (!IsUnder(path, windowsFolder)) {
      continue;
    }
    std::string rest = path.substr(windowsFolder.size());
    for (char& c : rest) {
      if (c == '\\') {
        c = '/';
      }
    }
    const std::string real = realFolder + rest;
    std::error_code error;
    if (!std::filesystem::is_regular_file(real, error)) {
      return false;
    }
    std::FILE* opened = std::fopen(real.c_str(), "rb");
    if (opened == nullptr) {
      return false;
    }
    std::fclose(opened);
    return true;
  }
  return false;
}
