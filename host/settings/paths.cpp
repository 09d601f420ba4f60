// FileExists, FolderOf, the program's folder and the paths beside the host,
// walking paths by character so that the trail byte of a double-byte
// character is never taken for a "\".
#include "settings/paths.h"

#include <string_view>

namespace {

struct PathsState {
  LeadByteTest isLeadByte = nullptr;
};
PathsState paths;

// The length in bytes of the character that starts at path[pos].
std::size_t CharacterLength(const std::string& path, std::size_t pos) {
  if (paths.isLeadByte != nullptr && pos + 1 < path.size() &&
      paths.isLeadByte(static_cast<unsigned char>(path[pos]))) {
    return 2;
  }
  return 1;
}

// True when the last character of path is a single-byte "\".
bool EndsInBackslash(const std::string& path) {
  std::size_t last = std::string::npos;
  for (std::size_t pos = 0; pos < path.size();
       pos += CharacterLength(path, pos)) {
    last = pos;
  }
  return last != std::string::npos && last + 1 == path.size() &&
         path[last] == '\\';
}

// The position of the last single-byte character of path that is one of
// set's (npos when there is none).
std::size_t LastSingleByteOf(const std::string& path, std::string_view set) {
  std::size_t at = std::string::npos;
  for (std::size_t pos = 0; pos < path.size();) {
    const std::size_t length = CharacterLength(path, pos);
    if (length == 1 && set.find(path[pos]) != std::string_view::npos) {
      at = pos;
    }
    pos += length;
  }
  return at;
}

}  // namespace

bool IsShiftJisLeadByte(unsigned char byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

void SetPathLeadByteTest(LeadByteTest test) { paths.isLeadByte = test; }

bool FileExists(ProfileApi& profile, const std::string& path) {
  std::string name = path;
  if (EndsInBackslash(name)) {
    name.pop_back();
  }
  if (name.empty()) {
    return false;
  }
  return profile.OpenForReading(name);
}

std::string FolderOf(const std::string& path) {
  // One past the last ":" or "\" (0 when there is none).
  const std::size_t at = LastSingleByteOf(path, ":\\");
  const std::size_t end = at == std::string::npos ? 0 : at + 1;
  std::string folder = path.substr(0, end);
  if (!folder.empty() && folder.back() == '\\') {
    folder.pop_back();
  }
  return folder;
}

std::string ProgramFolderOf(const std::string& modulePath) {
  const std::size_t separator = LastSingleByteOf(modulePath, "\\/");
  if (separator == std::string::npos) {
    return std::string();
  }
  std::string folder = modulePath.substr(0, separator);
  if (folder.size() == 2 && folder[1] == ':') {
    folder += '\\';
  }
  return folder;
}

std::size_t PathCharacters(const std::string& path) {
  std::size_t count = 0;
  for (std::size_t pos = 0; pos < path.size();
       pos += CharacterLength(path, pos)) {
    ++count;
  }
  return count;
}

bool PathTooLongForCalls(const std::string& path) {
  return PathCharacters(path) > kLongestCallPath;
}

std::string HostFilePath(const std::string& hostFolder,
                         const std::string& fileName) {
  return hostFolder + "\\" + fileName;
}
