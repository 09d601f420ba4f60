// FakeProfile: a disk of files in memory under a profile reader that works
// as the platform's does, and real file-open checks.
#include "fake_profile.h"

#include <cstdio>
#include <cstring>
#include <filesystem>

namespace {

// Folds a to z alone; other bytes, accented Latin-1 letters among them, come back unchanged and so
// must match exactly.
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
  // A path shorter than the folder can't lie under it, and returning here keeps path[i] in range
  // in the loop below.
  if (path.size() < windowsFolder.size()) {
    return false;
  }
  for (std::size_t i = 0; i < windowsFolder.size(); ++i) {
    if (FoldCase(path[i]) != FoldCase(windowsFolder[i])) {
      return false;
    }
  }
  // The backslash test keeps C:\WIN2\a.ini from counting as under C:\WIN. It also means the folder
  // must be given without a trailing backslash, since the separator is looked for just after its
  // last character.
  return path.size() == windowsFolder.size() ||
         path[windowsFolder.size()] == '\\';
}

// --- the reader: code points, as the platform converts a file -------------

bool IsBlank(char32_t c) { return (c >= 9 && c <= 13) || c == 0x1A || c == 32; }

std::u32string Trim(const std::u32string& text) {
  std::size_t first = 0;
  std::size_t last = text.size();
  while (first < last && IsBlank(text[first])) ++first;
  while (last > first && IsBlank(text[last - 1])) --last;
  return text.substr(first, last - first);
}

// Each byte becomes the code point of the same value. The cast matters where char is signed:
// without it 0xE9 would widen to a huge code point instead of U+00E9.
std::u32string FromLatin1(const std::string& bytes) {
  std::u32string text;
  for (const char b : bytes) text.push_back(static_cast<unsigned char>(b));
  return text;
}

std::string ToLatin1(const std::u32string& text) {
  std::string bytes;
  for (const char32_t c : text) bytes.push_back(c <= 0xFF ? static_cast<char>(c) : '?');
  return bytes;
}

// UTF-8 as code points; a byte that starts no sequence of its own is U+FFFD.
std::u32string FromUtf8(const std::string& bytes, std::size_t from) {
  std::u32string text;
  for (std::size_t i = from; i < bytes.size();) {
    const unsigned char b = static_cast<unsigned char>(bytes[i]);
    // The lead byte's top bits give the number of bytes that follow; -1 marks a byte that can't
    // start a sequence.
    const int more = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2
                   : (b >> 3) == 30 ? 3 : -1;
    // Keeps the lead byte's payload bits, to which each following byte adds six. For C3 A9, c
    // starts as 3 and becomes (3 << 6) | 0x29 = 0xE9.
    char32_t c = more == 0 ? b : more == 1 ? (b & 0x1F) : more == 2 ? (b & 0x0F) : (b & 0x07);
    bool whole = more >= 0 && i + more < bytes.size();
    for (int k = 1; whole && k <= more; ++k) {
      const unsigned char t = static_cast<unsigned char>(bytes[i + k]);
      whole = (t >> 6) == 2;
      c = (c << 6) | (t & 0x3F);
    }
    // A broken sequence uses up one byte only, so reading resumes at the very next one: C3 41
    // gives U+FFFD and then "A".
    if (!whole) {
      text.push_back(0xFFFD);
      ++i;
    } else {
      text.push_back(c);
      i += more + 1;
    }
  }
  return text;
}

std::u32string FromUtf16(const std::string& bytes, bool littleEndian) {
  std::u32string text;
  // Starts after the two-byte mark; an odd byte left at the end is dropped.
  for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
    const unsigned char a = static_cast<unsigned char>(bytes[i]);
    const unsigned char b = static_cast<unsigned char>(bytes[i + 1]);
    text.push_back(littleEndian ? (a | (b << 8)) : ((a << 8) | b));
  }
  return text;
}

// The mark at the start of the bytes picks the decoding, and a file without one is Latin-1. With
// readsUtf8Mark off, a UTF-8 mark stays as three characters in front of the first line, so a
// section header there isn't recognised.
std::u32string Decode(const std::string& bytes, bool readsUtf8Mark) {
  if (readsUtf8Mark && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) {
    return FromUtf8(bytes, 3);
  }
  if (bytes.compare(0, 2, "\xFF\xFE") == 0) return FromUtf16(bytes, true);
  if (bytes.compare(0, 2, "\xFE\xFF") == 0) return FromUtf16(bytes, false);
  return FromLatin1(bytes);
}

// A name compared as the reader compares it: up to a NUL, ASCII case aside.
bool SameName(std::u32string name, const std::u32string& wanted) {
  // Only the name from the file is cut at a NUL; when it has none, find gives npos and substr
  // keeps it whole.
  name = name.substr(0, name.find(U'\0'));
  if (name.size() != wanted.size()) return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    auto fold = [](char32_t c) { return (c >= 'a' && c <= 'z') ? c - 32 : c; };
    if (fold(name[i]) != fold(wanted[i])) return false;
  }
  return true;
}

// The key's value in the first section of its name; false when the file,
// the section, the key or its "=" is missing.
bool ReaderValue(const std::u32string& text, const std::u32string& section,
                 const std::u32string& key, std::u32string* value) {
  bool inSection = false;
  bool seenSection = false;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = start;
    while (end < text.size() && text[end] != U'\r' && text[end] != U'\n') ++end;
    // The line is trimmed before its first character is tested, so an indented header or key still
    // counts.
    const std::u32string line = Trim(text.substr(start, end - start));
    start = end;
    while (start < text.size() && (text[start] == U'\r' || text[start] == U'\n')) ++start;
    if (line.empty()) continue;
    // The last bracket closes the header, so "[a]b]" names the section "a]b", and text after that
    // bracket is ignored.
    const std::size_t close = line.rfind(U']');
    if (line[0] == U'[' && close != std::u32string::npos) {
      // The next header, whatever its name, ends the wanted section, so a later section of the
      // same name is not searched.
      if (inSection) return false;
      inSection = !seenSection && SameName(Trim(line.substr(1, close - 1)), section);
      seenSection = seenSection || inSection;
      continue;
    }
    if (!inSection) continue;
    const std::size_t equals = line.find(U'=');
    // Without "=" the whole line is taken as the name, because substr with npos runs to the end. A
    // line holding just the key therefore matches, and the next test ends the search there even if
    // a later line gives the key a value.
    if (!SameName(Trim(line.substr(0, equals)), key)) continue;
    if (equals == std::u32string::npos) return false;
    *value = Trim(line.substr(equals + 1));
    return true;
  }
  return false;
}

// --- another program's writer, for the tests' own files ---------------------

std::vector<std::string> Lines(const std::string& bytes) {
  // Line endings are removed and empty lines in between are kept, so indexes match the file's
  // lines. A final newline adds no extra empty line: "a\r\n\r\nb\r\n" gives "a", "", "b".
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    std::string line = bytes.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

std::string TrimLine(const std::string& text) {
  const char* blanks = " \t\r";
  const std::size_t first = text.find_first_not_of(blanks);
  if (first == std::string::npos) return std::string();
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// The name is taken exactly as it stands between the brackets, inner blanks included, and *name is
// left alone when the line is no header.
bool HeaderName(const std::string& line, std::string* name) {
  const std::string text = TrimLine(line);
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
  // Runs on to the next header even after the key is found, because the caller also needs the
  // section's end; the test on found keeps the first match.
  for (++i; i < lines.size() && !HeaderName(lines[i], &name); ++i) {
    const std::size_t equals = lines[i].find('=');
    if (found == std::string::npos && equals != std::string::npos &&
        SameNoCase(TrimLine(lines[i].substr(0, equals)), key)) {
      found = i;
    }
  }
  *sectionEnd = i;
  return found;
}

// Replaces the key's line, or adds it at the end of its section, or appends a new section. With
// lines "[a]", "x=1", "[b]", setting y in a finds end = 2 and inserts "y=2" before "[b]". All
// lines are written back ending in CR LF, whatever they ended in before.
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

std::u16string Latin1ToUtf16(const std::string& ansi) {
  std::u16string text;
  for (const char b : ansi) text.push_back(static_cast<unsigned char>(b));
  return text;
}

}  // namespace

bool FakeProfile::NoCase::operator()(const std::string& a,
                                     const std::string& b) const {
  // Compares the folded bytes over the shared length; if they agree, the shorter name sorts first.
  // Names that differ only in ASCII case are neither less nor greater, so an ordered container
  // treats them as one.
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

// Sets up a file directly, with no log entry and no charge to freeBytes. A link's target gets the
// bytes, while the cached copy dropped is the one held under the name passed in.
void FakeProfile::SetFile(const std::string& path, const std::string& bytes) {
  disk_[Through(path)] = bytes;
  readerCache_.erase(path);
}

// Follows a link to its target; *bytes is untouched when there is no file.
bool FakeProfile::File(const std::string& path, std::string* bytes) const {
  const auto f = disk_.find(Through(path));
  if (f == disk_.end()) return false;
  *bytes = f->second;
  return true;
}

void FakeProfile::AddFolder(const std::string& path) { folders_.insert(path); }

void FakeProfile::MakeReadOnly(const std::string& path) { readOnly_.insert(path); }

void FakeProfile::AddLink(const std::string& link, const std::string& target) {
  links_[link] = target;
}

void FakeProfile::SetValue(const std::string& file, const std::string& section,
                           const std::string& key, const std::string& value) {
  std::string bytes;
  // The result can be ignored: for a missing file bytes stays empty, and WithKey then builds a new
  // file from nothing.
  File(file, &bytes);
  SetFile(file, WithKey(bytes, section, key, value));
}

bool FakeProfile::Value(const std::string& file, const std::string& section,
                        const std::string& key, std::string* value) const {
  std::string bytes;
  if (!File(file, &bytes)) return false;
  const std::vector<std::string> lines = Lines(bytes);
  std::size_t end = 0;
  const std::size_t at = FindKey(lines, section, key, &end);
  if (at == std::string::npos) return false;
  *value = lines[at].substr(lines[at].find('=') + 1);
  return true;
}

void FakeProfile::MapFolder(const std::string& windowsFolder,
                            const std::string& realFolder) {
  mapped_[windowsFolder] = realFolder;
}

// Logs the call, then tells the caller whether it must fail. failingCall is matched as a prefix of
// the logged line, so "WriteNewFile" fails each such call while "WriteNewFile C:\a.ini" narrows it
// to paths that begin that way.
bool FakeProfile::Call(const std::string& line) {
  log_.push_back(line);
  return !failingCall.empty() && line.rfind(failingCall, 0) == 0;
}

// Follows one link only. A link with an empty target resolves to its own name.
std::string FakeProfile::Through(const std::string& path) const {
  const auto link = links_.find(path);
  return link == links_.end() || link->second.empty() ? path : link->second;
}

bool FakeProfile::Store(const std::string& path, const std::string& bytes) {
  const auto old = disk_.find(path);
  const std::size_t oldSize = old == disk_.end() ? 0 : old->second.size();
  std::size_t kept = bytes.size();
  if (freeBytes) {
    // The file being overwritten gives its space back first. With 10 bytes free, an old file of 5
    // and 20 new bytes, room is 15: the first 15 bytes are stored, freeBytes drops to 0 and the
    // result is false.
    const std::size_t room = *freeBytes + oldSize;
    if (kept > room) kept = room;
    *freeBytes = room - kept;
  }
  disk_[path] = bytes.substr(0, kept);
  return kept == bytes.size();
}

std::size_t FakeProfile::ReadProfileValue(const char* section, const char* key,
                                          const char* defaultValue,
                                          char* buffer, std::size_t size,
                                          const char* file) {
  const bool fails =
      Call(std::string("ReadProfileValue ") + section + "|" + key + "|" + file);
  // There is no room even for the closing NUL, and size - 1 below would wrap around.
  if (size == 0) {
    return 0;
  }
  // The file is read once per name and then served from the cache, a missing one as empty text.
  // Changes made by WriteNewFile or MoveOver stay unseen here until FlushProfileCache.
  if (readerCache_.count(file) == 0) {
    std::string bytes;
    File(file, &bytes);
    readerCache_[file] = bytes;
  }
  std::u32string found;
  const std::string value =
      !fails && ReaderValue(Decode(readerCache_[file], readsUtf8Mark),
                            FromLatin1(section), FromLatin1(key), &found)
          ? ToLatin1(found)
          : std::string(defaultValue);
  // One place is kept for the NUL: "abcdef" with size 4 copies "abc" and returns 3, or "ab" and 2
  // when cutsOneShort is set. A default value is cut in the same way.
  std::size_t copied = value.size() < size - 1 ? value.size() : size - 1;
  if (copied < value.size() && cutsOneShort && copied > 0) --copied;
  std::memcpy(buffer, value.data(), copied);
  buffer[copied] = '\0';
  return copied;
}

void FakeProfile::FlushProfileCache(const char* file) {
  log_.push_back(std::string("FlushProfileCache ") + file);
  readerCache_.erase(file);
}

bool FakeProfile::OpenForReading(const std::string& path) {
  log_.push_back("OpenForReading " + path);
  for (const auto& [windowsFolder, realFolder] : mapped_) {
    if (!IsUnder(path, windowsFolder)) {
      continue;
    }
    // What is left is empty or starts with a backslash, so it can be joined straight to
    // realFolder: with C:\W mapped to /tmp/w, C:\W\a\b.ini becomes /tmp/w/a/b.ini.
    std::string rest = path.substr(windowsFolder.size());
    for (char& c : rest) {
      if (c == '\\') {
        c = '/';
      }
    }
    const std::string real = realFolder + rest;
    std::error_code error;
    // Folders must be ruled out first, since fopen can succeed on a directory on some platforms.
    // The error_code overload reports trouble as false instead of throwing. The first mapped
    // folder holding the path decides; the memory disk is not tried afterwards.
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
  return disk_.count(Through(path)) != 0;
}

ProfileApi::PathFacts FakeProfile::LookAt(const std::string& path) {
  log_.push_back("LookAt " + path);
  PathFacts facts;
  if (folders_.count(path) != 0) {
    facts.kind = PathFacts::Kind::kFolder;
    return facts;
  }
  const auto link = links_.find(path);
  if (link != links_.end()) {
    facts.kind = PathFacts::Kind::kFile;
    facts.link = true;
    facts.linkTarget = link->second;
    // The read-only mark is looked up under the target's name, so a test has to mark the target,
    // not the link.
    facts.readOnly = readOnly_.count(link->second) != 0;
    return facts;
  }
  if (disk_.count(path) == 0) return facts;
  facts.kind = PathFacts::Kind::kFile;
  facts.readOnly = readOnly_.count(path) != 0;
  return facts;
}

ProfileApi::FileRead FakeProfile::ReadWholeFile(const std::string& path,
                                                std::string* bytes) {
  // Clears first, so a failed or missing read leaves no old bytes with the caller.
  bytes->clear();
  if (Call("ReadWholeFile " + path) || folders_.count(path) != 0) {
    return FileRead::kFailed;
  }
  return File(path, bytes) ? FileRead::kRead : FileRead::kMissing;
}

bool FakeProfile::WriteNewFile(const std::string& path,
                               const std::string& bytes) {
  // Any existing entry of that name refuses the write, a link included, so Store never has to
  // follow one.
  if (Call("WriteNewFile " + path) || folders_.count(path) != 0 ||
      disk_.count(path) != 0 || links_.count(path) != 0) {
    return false;
  }
  // When space runs out the shortened file stays on the disk. cutWritesSayWhole makes such a write
  // report success, so a caller can find the loss only by reading back.
  return Store(path, bytes) || cutWritesSayWhole;
}

bool FakeProfile::MoveOver(const std::string& from, const std::string& to) {
  if (Call("MoveOver " + from + "|" + to) || folders_.count(to) != 0) {
    return false;
  }
  const auto source = disk_.find(from);
  if (source == disk_.end()) return false;
  // Copied before the erase, which invalidates source.
  const std::string bytes = source->second;
  disk_.erase(source);
  // The name gets the file: a link there is replaced, not followed.
  links_.erase(to);
  readOnly_.erase(to);
  const auto replaced = disk_.find(to);
  // The overwritten file's bytes become free again; the moved bytes were already charged when they
  // were stored, so they cost nothing more.
  if (replaced != disk_.end() && freeBytes) *freeBytes += replaced->second.size();
  disk_[to] = bytes;
  return true;
}

bool FakeProfile::RemoveFile(const std::string& path) {
  if (Call("RemoveFile " + path) || folders_.count(path) != 0 ||
      readOnly_.count(path) != 0) {
    return false;
  }
  // Removing a link leaves its target on the disk and frees no space.
  if (links_.erase(path) != 0) return true;
  const auto file = disk_.find(path);
  // A file that is already gone counts as removed.
  if (file == disk_.end()) return true;
  if (freeBytes) *freeBytes += file->second.size();
  disk_.erase(file);
  return true;
}

// Converts with the same Latin-1 mapping that ReadProfileValue uses for its results, so text read
// through the fake converts back to the same code points.
AnsiCodePage FakeProfile::CodePage() { return {nullptr, &Latin1ToUtf16}; }
