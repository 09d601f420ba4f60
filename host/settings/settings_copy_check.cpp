// CopyHoldsTheSave: the settings copy's plain bytes against the file it was
// made from and the keys written into it.
#include "settings/settings_copy_check.h"

#include <cstddef>

namespace {

bool IsProfileBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' ||
         c == '\f' || c == '\x1A';
}

char FoldAscii(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool SameName(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
  }
  return true;
}

// One line that counts: its text as the platform's writer would put it
// back, and what it is.
struct ProfileLine {
  std::string text;
  bool header = false;  // "[name]"
  std::string name;     // the section's name, or the key's (the whole line
                        // when it has no "=")
  bool hasValue = false;
  std::string value;
  int section = -1;  // the index of the section header above it, -1: none
};

std::vector<ProfileLine> ReadLines(const std::string& bytes) {
  std::vector<ProfileLine> lines;
  int section = -1;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    const std::string raw =
        TrimProfileBlanks(bytes.substr(start, end - start));
    start = end + 1;
    if (raw.empty()) continue;

    ProfileLine line;
    const std::size_t close = raw.rfind(']');
    if (raw[0] == '[' && close != std::string::npos) {
      line.header = true;
      line.name = raw.substr(1, close - 1);
      line.text = "[" + line.name + "]";
      section = static_cast<int>(lines.size());
      line.section = section;
      lines.push_back(line);
      continue;
    }
    const std::size_t equals = raw.find('=');
    if (equals == std::string::npos) {
      line.name = raw;
      line.text = raw;
    } else {
      line.name = TrimProfileBlanks(raw.substr(0, equals));
      line.hasValue = true;
      line.value = TrimProfileBlanks(raw.substr(equals + 1));
      line.text = line.name + "=" + line.value;
    }
    line.section = section;
    lines.push_back(line);
  }
  return lines;
}

// For each key, the index of its first line in the first section named
// `section` (-1 when the file has no such section or key there).
std::vector<int> KeyLines(const std::vector<ProfileLine>& lines,
                          const std::string& section,
                          const std::vector<SettingsKeyValue>& keys) {
  std::vector<int> found(keys.size(), -1);
  int header = -1;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].header && SameName(lines[i].name, section)) {
      header = static_cast<int>(i);
      break;
    }
  }
  if (header < 0) return found;
  for (std::size_t i = static_cast<std::size_t>(header) + 1;
       i < lines.size() && lines[i].section == header; ++i) {
    for (std::size_t k = 0; k < keys.size(); ++k) {
      if (found[k] < 0 && SameName(lines[i].name, keys[k].key)) {
        found[k] = static_cast<int>(i);
      }
    }
  }
  return found;
}

bool IsOneOf(int index, const std::vector<int>& indices) {
  for (int i : indices) {
    if (i == index) return true;
  }
  return false;
}

}  // namespace

std::string TrimProfileBlanks(const std::string& text) {
  std::size_t first = 0;
  std::size_t last = text.size();
  while (first < last && IsProfileBlank(text[first])) ++first;
  while (last > first && IsProfileBlank(text[last - 1])) --last;
  return text.substr(first, last - first);
}

bool CopyHoldsTheSave(const std::string& liveBytes,
                      const std::string& copyBytes, const std::string& section,
                      const std::vector<SettingsKeyValue>& keys) {
  const std::vector<ProfileLine> live = ReadLines(liveBytes);
  const std::vector<ProfileLine> copy = ReadLines(copyBytes);

  const std::vector<int> copyKeys = KeyLines(copy, section, keys);
  for (std::size_t k = 0; k < keys.size(); ++k) {
    if (copyKeys[k] < 0) return false;
    const ProfileLine& line = copy[static_cast<std::size_t>(copyKeys[k])];
    if (!line.hasValue || line.value != TrimProfileBlanks(keys[k].value)) {
      return false;
    }
  }

  // Every other line of the file, in its order, among the copy's others.
  const std::vector<int> liveKeys = KeyLines(live, section, keys);
  std::size_t next = 0;
  for (std::size_t i = 0; i < live.size(); ++i) {
    if (IsOneOf(static_cast<int>(i), liveKeys)) continue;
    while (next < copy.size() &&
           (IsOneOf(static_cast<int>(next), copyKeys) ||
            copy[next].text != live[i].text)) {
      ++next;
    }
    if (next == copy.size()) return false;
    ++next;
  }
  return true;
}
