// FakeProfile: a disk of files in memory under profile functions that work
// as the platform's do, and real file-open checks.
#include "fake_profile.h"

#include <cstdio>
#include <cstring>
#include <filesystem>

namespace {

// Folds ASCII letters only; other bytes, such as those of accented letters, must match exactly
// wherever names or paths are compared.
char FoldCase(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool SameNoCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (FoldCase(a[i]) != FoldCase(b[i])) return false;
  }
  return true;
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
  // The character after the folder must be a backslash, so that "C:\Games2\a" does not count as
  // under "C:\Games". The sizes are compared first, which keeps the index in range.
  return path.size() == windowsFolder.size() ||
         path[windowsFolder.size()] == '\\';
}

std::string Trim(const std::string& text) {
  const char* blanks = " \t\r";
  const std::size_t first = text.find_first_not_of(blanks);
  if (first == std::string::npos) return std::string();
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// The lines of a file, without their ends.
std::vector<std::string> Lines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    std::string line = bytes.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    // Steps past the line feed. A final line feed therefore adds no empty line, and a last line
    // without one is still taken: "a\r\nb" gives "a" and "b".
    start = end + 1;
  }
  return lines;
}

// The name of a section header line, or false when the line is none.
bool HeaderName(const std::string& line, std::string* name) {
  const std::string text = Trim(line);
  // The last bracket closes the name, so "[a]b]" names the section "a]b" and text after that
  // bracket is ignored. *name is left alone when the line is no header.
  const std::size_t close = text.rfind(']');
  if (text.empty() || text[0] != '[' || close == std::string::npos) return false;
  *name = text.substr(1, close - 1);
  return true;
}

// Where the key's line is in the first section of that name (npos when
// missing); *sectionEnd is the line after the section (npos when the file
// has no such section).
std::size_t FindKey(const std::vector<std::string>& lines,
                    const std::string& section, const std::string& key,
                    std::size_t* sectionEnd) {
  *sectionEnd = std::string::npos;
  std::size_t i = 0;
  std::string name;
  while (i < lines.size() &&
         !(HeaderName(lines[i], &name) && SameNoCase(name, section))) {
    ++i;
  }
  if (i == lines.size()) return std::string::npos;
  std::size_t found = std::string::npos;
  // The search runs to the next header even after the key is found, because *sectionEnd must be
  // set in either case. Only the first match is kept, so a later duplicate of the key is neither
  // read nor replaced.
  for (++i; i < lines.size() && !HeaderName(lines[i], &name); ++i) {
    const std::size_t equals = lines[i].find('=');
    if (found == std::string::npos && equals != std::string::npos &&
        SameNoCase(Trim(lines[i].substr(0, equals)), key)) {
      found = i;
    }
  }
  *sectionEnd = i;
  return found;
}

bool FindValue(const std::string& bytes, const std::string& section,
               const std::string& key, std::string* value) {
  const std::vector<std::string> lines = Lines(bytes);
  std::size_t end = 0;
  const std::size_t at = FindKey(lines, section, key, &end);
  if (at == std::string::npos) return false;
  *value = lines[at].substr(lines[at].find('=') + 1);
  return true;
}

// Builds the new file text in one of three ways, chosen by what FindKey reports. Adding y=2 to
// section A of "[A]\nx=1\n[B]\n" finds no key and a section end of 2, so the line goes in before
// "[B]" and the result is "[A]\r\nx=1\r\ny=2\r\n[B]\r\n".
std::string WithKey(const std::string& bytes, const std::string& section,
                    const std::string& key, const std::string& value) {
  std::vector<std::string> lines = Lines(bytes);
  std::size_t end = 0;
  const std::size_t at = FindKey(lines, section, key, &end);
  const std::string line = key + "=" + value;
  if (at != std::string::npos) {
    lines[at] = line;
  } else if (end != std::string::npos) {
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(end), line);
  } else {
    lines.push_back("[" + section + "]");
    lines.push_back(line);
  }
  std::string out;
  for (const std::string& l : lines) out += l + "\r\n";
  return out;
}

}  // namespace

// Orders paths for the maps and the set; two paths are the same entry when neither sorts before
// the other, which agrees with SameNoCase. Bytes are compared unsigned so that the order does not
// depend on whether char is signed, and a path sorts before any longer path that begins with it.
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

void FakeProfile::SetFile(const std::string& path, const std::string& bytes) {
  disk_[path] = bytes;
  // Drops the writer's image, which would otherwise hide the new bytes from ReadProfileValue.
  // freeBytes is not charged.
  written_.erase(path);
}

// Leaves *bytes untouched when the file is missing; SetValue and ProfileBytes rely on this to
// start from an empty string.
bool FakeProfile::File(const std::string& path, std::string* bytes) const {
  const auto f = disk_.find(path);
  if (f == disk_.end()) return false;
  *bytes = f->second;
  return true;
}

void FakeProfile::AddFolder(const std::string& path) { folders_.insert(path); }

void FakeProfile::SetValue(const std::string& file, const std::string& section,
                           const std::string& key, const std::string& value) {
  std::string bytes;
  // Starts from the disk's bytes, not the writer's image. As SetFile then drops that image,
  // anything the writer had only in memory is gone.
  File(file, &bytes);
  SetFile(file, WithKey(bytes, section, key, value));
}

bool FakeProfile::Value(const std::string& file, const std::string& section,
                        const std::string& key, std::string* value) const {
  std::string bytes;
  return File(file, &bytes) && FindValue(bytes, section, key, value);
}

void FakeProfile::MapFolder(const std::string& windowsFolder,
                            const std::string& realFolder) {
  mapped_[windowsFolder] = realFolder;
}

bool FakeProfile::Call(const std::string& line) {
  log_.push_back(line);
  // Matches at position 0 only, so "MoveOver " fails every move while a longer prefix can single
  // out one path. An empty failingCall would match every line, hence the separate test. The call
  // is logged before it fails.
  return !failingCall.empty() && line.rfind(failingCall, 0) == 0;
}

bool FakeProfile::Store(const std::string& path, const std::string& bytes) {
  const auto old = disk_.find(path);
  const std::size_t oldSize = old == disk_.end() ? 0 : old->second.size();
  std::size_t kept = bytes.size();
  if (freeBytes) {
    // The old file's bytes count as free, since they are being replaced. With 10 bytes free and an
    // old file of 5, the room is 15: writing 12 leaves 3 free, while writing 20 keeps the first
    // 15, leaves 0 and returns false.
    const std::size_t room = *freeBytes + oldSize;
    if (kept > room) kept = room;
    *freeBytes = room - kept;
  }
  disk_[path] = bytes.substr(0, kept);
  return kept == bytes.size();
}

std::string FakeProfile::ProfileBytes(const std::string& file) const {
  const auto image = written_.find(file);
  if (image != written_.end()) return image->second;
  std::string bytes;
  File(file, &bytes);
  return bytes;
}

std::size_t FakeProfile::ReadProfileValue(const char* section, const char* key,
                                          const char* defaultValue,
                                          char* buffer, std::size_t size,
                                          const char* file) {
  log_.push_back(std::string("ReadProfileValue ") + section + "|" + key + "|" +
                 file);
  // Must come before size - 1 is worked out, which would wrap round to a huge count for 0.
  if (size == 0) {
    return 0;
  }
  std::string value;
  if (!FindValue(ProfileBytes(file), section, key, &value)) {
    value = defaultValue;
  }
  // One byte is held back for the NUL: "abcdef" into a buffer of 4 copies "abc" and returns 3.
  const std::size_t copied = value.size() < size - 1 ? value.size() : size - 1;
  std::memcpy(buffer, value.data(), copied);
  buffer[copied] = '\0';
  return copied;
}

bool FakeProfile::WriteProfileValue(const char* section, const char* key,
                                     const char* value, const char* file) {
  // Call stands first so that the attempt is logged even when writesSucceed or a folder of that
  // name makes it fail.
  if (Call(std::string("WriteProfileValue ") + section + "|" + key + "|" +
           value + "|" + file) ||
      !writesSucceed || folders_.count(file) != 0) {
    return false;
  }
  // Builds on the image when there is one, so successive writes add up even if the disk kept only
  // part of an earlier one.
  const std::string bytes = WithKey(ProfileBytes(file), section, key, value);
  written_[file] = bytes;
  // The whole file is put back; what the disk did not take goes unnoticed.
  Store(file, bytes);
  return true;
}

void FakeProfile::FlushProfileCache(const char* file) {
  log_.push_back(std::string("FlushProfileCache ") + file);
  // Nothing is written here, because WriteProfileValue has already stored the bytes. Dropping the
  // image makes the reader see what the disk really kept, cut short or not.
  written_.erase(file);
}

bool FakeProfile::OpenForReading(const std::string& path) {
  log_.push_back("OpenForReading " + path);
  // The first mapped folder that holds the path decides the answer; the fake disk is not asked
  // after that. With "C:\Game" mapped to "/tmp/g", "C:\Game\Data\a.bmp" is looked for as
  // "/tmp/g/Data/a.bmp".
  for (const auto& [windowsFolder, realFolder] : mapped_) {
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
  return disk_.count(path) != 0;
}

ProfileApi::FileRead FakeProfile::ReadWholeFile(const std::string& path,
                                                std::string* bytes) {
  // Cleared first, so the caller gets no stale bytes with kFailed or kMissing.
  bytes->clear();
  if (Call("ReadWholeFile " + path) || folders_.count(path) != 0) {
    return FileRead::kFailed;
  }
  return File(path, bytes) ? FileRead::kRead : FileRead::kMissing;
}

bool FakeProfile::WriteNewFile(const std::string& path,
                               const std::string& bytes) {
  if (Call("WriteNewFile " + path) || folders_.count(path) != 0 ||
      disk_.count(path) != 0) {
    return false;
  }
  // When the room runs out this answers false but leaves the shortened file on the disk, so a
  // second attempt fails because the file exists until RemoveFile takes it away.
  return Store(path, bytes);
}

bool FakeProfile::FlushToDisk(const std::string& path) {
  return !Call("FlushToDisk " + path) && disk_.count(path) != 0;
}

bool FakeProfile::MoveOver(const std::string& from, const std::string& to) {
  if (Call("MoveOver " + from + "|" + to) || folders_.count(to) != 0) {
    return false;
  }
  const auto source = disk_.find(from);
  if (source == disk_.end()) return false;
  // The bytes are copied out before the source is erased. Erasing before looking up the target
  // also means that moving a file onto itself frees no bytes. Images in written_ are not moved or
  // dropped, so the profile reader keeps its view of both paths until they are flushed.
  const std::string bytes = source->second;
  disk_.erase(source);
  const auto replaced = disk_.find(to);
  if (replaced != disk_.end() && freeBytes) *freeBytes += replaced->second.size();
  disk_[to] = bytes;
  return true;
}

bool FakeProfile::RemoveFile(const std::string& path) {
  if (Call("RemoveFile " + path) || folders_.count(path) != 0) return false;
  const auto file = disk_.find(path);
  // A missing file counts as removed, so only a folder or a failing call gives false.
  if (file == disk_.end()) return true;
  if (freeBytes) *freeBytes += file->second.size();
  disk_.erase(file);
  return true;
}
