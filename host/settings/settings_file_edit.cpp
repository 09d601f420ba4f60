// EditSettingsFile: the settings file's values changed in its own bytes,
// lines found as the platform's profile reader finds them.
#include "settings/settings_file_edit.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace {

bool IsBlank(char16_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x1A || c == 0x20;
}
char16_t FoldAscii(char16_t c) {
  return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - u'a' + u'A') : c;
}

// A name as the reader compares it: up to its first NUL, ASCII case aside.
bool SameName(const std::u16string& name, const std::u16string& wanted) {
  const std::size_t length = std::min(name.find(u'\0'), name.size());
  if (length != wanted.size()) return false;
  for (std::size_t i = 0; i < length; ++i) {
    if (FoldAscii(name[i]) != FoldAscii(wanted[i])) return false;
  }
  return true;
}

// The text of a file as code units: bytes (ANSI, UTF-8) or 16-bit units
// (UTF-16), cut into its characters. A character is one unit, or in the
// ANSI code page a lead byte with the unit after it, whatever that is.
struct Text {
  std::u16string units;
  std::vector<std::size_t> starts;  // where each character begins

  Text(std::u16string all, bool (*isLeadByte)(unsigned char)) : units(std::move(all)) {
    for (std::size_t pos = 0; pos < units.size();) {
      starts.push_back(pos);
      const bool pair = isLeadByte != nullptr && pos + 1 < units.size() &&
                        isLeadByte(static_cast<unsigned char>(units[pos]));
      pos += pair ? 2 : 1;
    }
  }
  std::size_t End(std::size_t c) const {
    return c + 1 < starts.size() ? starts[c + 1] : units.size();
  }
  // True when character c is the one unit `unit`.
  bool Is(std::size_t c, char16_t unit) const {
    return End(c) - starts[c] == 1 && units[starts[c]] == unit;
  }
  bool IsBreakAt(std::size_t c) const { return Is(c, u'\r') || Is(c, u'\n'); }
  bool IsBlankAt(std::size_t c) const {
    return End(c) - starts[c] == 1 && IsBlank(units[starts[c]]);
  }
};

// One line that is not blank, by character indices into Text::starts.
struct Line {
  std::size_t end = 0;  // the character after its content (a CR, LF, or
                        // starts.size() at the end)
  bool header = false;
  std::u16string name;       // the section's or the key's, trimmed
  bool hasEquals = false;
  std::size_t afterEquals = 0;  // the character after its first "="
};

std::u16string Units(const Text& t, std::size_t from, std::size_t to) {
  if (from >= to) return std::u16string();
  return t.units.substr(t.starts[from], t.End(to - 1) - t.starts[from]);
}

// The name between characters from and to, blanks at its ends aside.
std::u16string TrimmedName(const Text& t, std::size_t from, std::size_t to) {
  while (from < to && t.IsBlankAt(from)) ++from;
  while (to > from && t.IsBlankAt(to - 1)) --to;
  return Units(t, from, to);
}

std::vector<Line> ReadLines(const Text& t) {
  std::vector<Line> lines;
  const std::size_t count = t.starts.size();
  std::size_t c = 0;
  while (c < count) {
    std::size_t end = c;
    while (end < count && !t.IsBreakAt(end)) ++end;
    std::size_t first = c;
    std::size_t last = end;
    while (first < last && t.IsBlankAt(first)) ++first;
    while (last > first && t.IsBlankAt(last - 1)) --last;
    c = end;
    while (c < count && t.IsBreakAt(c)) ++c;
    if (first == last) continue;

    Line line;
    line.end = end;
    if (t.Is(first, u'[')) {
      std::size_t close = last;
      while (close > first && !t.Is(close - 1, u']')) --close;
      if (close > first) {
        line.header = true;
        line.name = TrimmedName(t, first + 1, close - 1);
        lines.push_back(line);
        continue;
      }
    }
    std::size_t equals = first;
    while (equals < last && !t.Is(equals, u'=')) ++equals;
    if (equals < last) {
      line.hasEquals = true;
      line.afterEquals = equals + 1;
      line.name = TrimmedName(t, first, equals);
    } else {
      line.name = TrimmedName(t, first, last);
    }
    lines.push_back(line);
  }
  return lines;
}

// Where the line's own line end (CR LF, CR or LF) ends, as a unit
// position; the line's content end when it has none.
std::size_t AfterLineEnd(const Text& t, const Line& line) {
  const std::size_t count = t.starts.size();
  if (line.end >= count) return t.units.size();
  if (t.Is(line.end, u'\r') && line.end + 1 < count &&
      t.Is(line.end + 1, u'\n')) {
    return t.End(line.end + 1);
  }
  return t.End(line.end);
}

// The file's own line end: the first CR or LF of its units, as it stands
// (also one a lead byte takes into its character), CR LF when it has none.
std::u16string FileLineEnd(const Text& t) {
  const std::size_t at = t.units.find_first_of(u"\r\n");
  if (at == std::u16string::npos) return u"\r\n";
  if (t.units[at] == u'\n') return u"\n";
  return (at + 1 < t.units.size() && t.units[at + 1] == u'\n') ? u"\r\n" : u"\r";
}

void AppendUtf8(char32_t c, std::u16string* out) {
  auto put = [out](unsigned v) { out->push_back(static_cast<char16_t>(v)); };
  if (c < 0x80) {
    put(c);
  } else if (c < 0x800) {
    put(0xC0 | (c >> 6));
    put(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    put(0xE0 | (c >> 12));
    put(0x80 | ((c >> 6) & 0x3F));
    put(0x80 | (c & 0x3F));
  } else {
    put(0xF0 | (c >> 18));
    put(0x80 | ((c >> 12) & 0x3F));
    put(0x80 | ((c >> 6) & 0x3F));
    put(0x80 | (c & 0x3F));
  }
}

// UTF-16 as UTF-8 bytes, one a unit; a lone surrogate as U+FFFD.
std::u16string Utf8Units(const std::u16string& text) {
  std::u16string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() &&
        text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;
    }
    AppendUtf8(c, &out);
  }
  return out;
}

// An ANSI text as units of the form; false when it cannot be had.
bool FormUnits(const std::string& ansi, TextEncoding encoding,
               const AnsiCodePage& codePage, std::u16string* units) {
  units->clear();
  if (encoding == TextEncoding::kAnsi) {
    for (const char b : ansi) units->push_back(static_cast<unsigned char>(b));
    return true;
  }
  if (codePage.toUtf16 == nullptr) return false;
  const std::u16string wide = codePage.toUtf16(ansi);
  if (wide.empty() != ansi.empty()) return false;
  *units = encoding == TextEncoding::kUtf8 ? Utf8Units(wide) : wide;
  return true;
}

bool HoldsLineBreakOrNul(const std::string& text) {
  return text.find_first_of(std::string("\r\n\0", 3)) != std::string::npos;
}

// One change of the text: at unit `at`, `erase` units replaced by `insert`.
struct Change {
  std::size_t at;
  std::size_t erase;
  std::u16string insert;
};

}  // namespace

std::vector<SettingsFileForm> SettingsFileForms(const std::string& bytes) {
  auto startsWith = [&bytes](const char* mark, std::size_t length) {
    return bytes.size() >= length && bytes.compare(0, length, mark, length) == 0;
  };
  std::vector<SettingsFileForm> forms;
  if (startsWith("\xEF\xBB\xBF", 3)) {
    forms.push_back({TextEncoding::kUtf8, 3});
  } else if (startsWith("\xFF\xFE", 2)) {
    forms.push_back({TextEncoding::kUtf16Le, 2});
  } else if (startsWith("\xFE\xFF", 2)) {
    forms.push_back({TextEncoding::kUtf16Be, 2});
  }
  forms.push_back({TextEncoding::kAnsi, 0});
  return forms;
}

std::optional<std::string> EditSettingsFile(
    const std::string& bytes, const SettingsFileForm& form,
    const std::string& section, const std::vector<SettingsKeyValue>& keys,
    const AnsiCodePage& codePage) {
  const bool wide = form.encoding == TextEncoding::kUtf16Le ||
                    form.encoding == TextEncoding::kUtf16Be;
  if (bytes.size() < form.markBytes) return std::nullopt;

  // The units after the mark; a UTF-16 file's odd last byte stays at the
  // very end, outside the text.
  const std::size_t textBytes = bytes.size() - form.markBytes;
  const std::size_t oddByte = wide ? textBytes % 2 : 0;
  std::u16string units;
  for (std::size_t i = form.markBytes; i + oddByte < bytes.size();) {
    const auto b = [&bytes](std::size_t at) {
      return static_cast<unsigned char>(bytes[at]);
    };
    if (form.encoding == TextEncoding::kUtf16Le) {
      units.push_back(static_cast<char16_t>(b(i) | (b(i + 1) << 8)));
      i += 2;
    } else if (form.encoding == TextEncoding::kUtf16Be) {
      units.push_back(static_cast<char16_t>((b(i) << 8) | b(i + 1)));
      i += 2;
    } else {
      units.push_back(b(i));
      ++i;
    }
  }
  const Text text(std::move(units),
                  form.encoding == TextEncoding::kAnsi ? codePage.isLeadByte
                                                       : nullptr);

  std::u16string sectionName;
  if (HoldsLineBreakOrNul(section) ||
      !FormUnits(section, form.encoding, codePage, &sectionName)) {
    return std::nullopt;
  }
  std::vector<std::u16string> names(keys.size());
  std::vector<std::u16string> values(keys.size());
  for (std::size_t k = 0; k < keys.size(); ++k) {
    if (HoldsLineBreakOrNul(keys[k].key) || HoldsLineBreakOrNul(keys[k].value) ||
        !FormUnits(keys[k].key, form.encoding, codePage, &names[k]) ||
        !FormUnits(keys[k].value, form.encoding, codePage, &values[k])) {
      return std::nullopt;
    }
  }

  const std::vector<Line> lines = ReadLines(text);
  // The first section of the name, and the line after its last one.
  std::size_t header = lines.size();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].header && SameName(lines[i].name, sectionName)) {
      header = i;
      break;
    }
  }
  std::size_t after = header;
  if (header < lines.size()) {
    after = header + 1;
    while (after < lines.size() && !lines[after].header) ++after;
  }

  const std::u16string lineEnd = FileLineEnd(text);
  std::vector<Change> changes;
  std::u16string added;  // the lines of the keys that are not there
  for (std::size_t k = 0; k < keys.size(); ++k) {
    std::size_t found = after;
    for (std::size_t i = header + 1; i < after; ++i) {
      if (SameName(lines[i].name, names[k])) {
        found = i;
        break;
      }
    }
    if (header < lines.size() && found < after) {
      const Line& line = lines[found];
      const std::size_t contentEnd = line.end < text.starts.size()
                                         ? text.starts[line.end]
                                         : text.units.size();
      if (line.hasEquals) {
        const std::size_t from = text.End(line.afterEquals - 1);
        changes.push_back({from, contentEnd - from, values[k]});
      } else {
        changes.push_back({contentEnd, 0, u"=" + values[k]});
      }
    } else {
      added += names[k] + u"=" + values[k] + lineEnd;
    }
  }

  // What goes where the file or the section ends: a line end first when
  // the text there ends in none, and one more when it ends in a lone lead
  // byte, which takes the first unit after it into its character.
  const std::size_t count = text.starts.size();
  const bool endsLoneLead =
      count > 0 && text.End(count - 1) - text.starts[count - 1] == 1 &&
      codePage.isLeadByte != nullptr && form.encoding == TextEncoding::kAnsi &&
      codePage.isLeadByte(static_cast<unsigned char>(text.units.back()));
  auto atTheEnd = [&](const std::u16string& newLines) {
    // A value replaced up to the end takes a lone lead byte with it.
    bool leadStays = endsLoneLead;
    for (const Change& c : changes) {
      if (c.erase > 0 && c.at + c.erase == text.units.size()) leadStays = false;
    }
    const bool endsInBreak = count > 0 && text.IsBreakAt(count - 1);
    std::u16string before;
    if (count > 0 && !endsInBreak) before = lineEnd;
    if (leadStays) before += lineEnd;
    return before + newLines;
  };

  if (header == lines.size()) {
    changes.push_back({text.units.size(), 0,
                       atTheEnd(u"[" + sectionName + u"]" + lineEnd + added)});
  } else if (!added.empty()) {
    const std::size_t at = AfterLineEnd(text, lines[after - 1]);
    changes.push_back(
        {at, 0, at == text.units.size() ? atTheEnd(added) : added});
  }

  // The changes lie apart (one a line, the insertion after its line's end),
  // so they are made from the last to the first.
  std::stable_sort(changes.begin(), changes.end(),
                   [](const Change& a, const Change& b) { return a.at < b.at; });
  std::u16string edited = text.units;
  for (auto c = changes.rbegin(); c != changes.rend(); ++c) {
    edited.replace(c->at, c->erase, c->insert);
  }

  std::string out = bytes.substr(0, form.markBytes);
  for (const char16_t u : edited) {
    if (form.encoding == TextEncoding::kUtf16Le) {
      out.push_back(static_cast<char>(u & 0xFF));
      out.push_back(static_cast<char>(u >> 8));
    } else if (form.encoding == TextEncoding::kUtf16Be) {
      out.push_back(static_cast<char>(u >> 8));
      out.push_back(static_cast<char>(u & 0xFF));
    } else {
      out.push_back(static_cast<char>(u));
    }
  }
  if (oddByte) out.push_back(bytes.back());
  return out;
}

std::string TrimProfileBlanks(const std::string& text) {
  std::size_t first = 0;
  std::size_t last = text.size();
  while (first < last && IsBlank(static_cast<unsigned char>(text[first]))) ++first;
  while (last > first && IsBlank(static_cast<unsigned char>(text[last - 1]))) --last;
  return text.substr(first, last - first);
}
