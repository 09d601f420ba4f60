// The settings file's values set in its own bytes: a table of files and the
// bytes they become, in each form the platform's reader takes (ANSI with
// and without Shift-JIS lead bytes, UTF-8 and UTF-16 after their marks);
// what cannot be written; and the forms a file's first bytes allow.
#include "settings/settings_file_edit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "settings/paths.h"

namespace {

// The three keys as code page 932 bytes, and the values a save writes.
const std::string K1 = "BGM\x8B\xE6\x95\xAA";
// The bytes here and in K3 all lie in 0xA1 to 0xDF, outside both Shift-JIS lead byte ranges, so
// each is a character of its own. K1 instead holds two double-byte characters.
const std::string K2 = "BGM\xD8\xCB\xDF\xB0\xC4";
const std::string K3 = "BGM\xCC\xA7\xB2\xD9";
// The blank in " 2" and " 0" belongs to the value, which is why a written line reads "= 2". The
// order counts too: keys a section lacks are expected in this order.
const std::vector<SettingsKeyValue> kKeys = {
    {K1, " 2"}, {K2, " 0"}, {K3, "E:\\new.wav"}};
// The three keys' lines as an empty file gets them, after its header.
const std::string kNewKeys =
    K1 + "= 2\r\n" + K2 + "= 0\r\n" + K3 + "=E:\\new.wav\r\n";

// A part of code page 932, enough for these files: ASCII, half-width
// katakana and the few kanji used; anything else cannot be converted.
std::u16string Cp932ToUtf16(const std::string& ansi) {
  // An empty result stands for failure. One byte or pair outside the table drops the whole text,
  // not just that character, and the tests of refused values rely on this.
  std::u16string out;
  for (std::size_t i = 0; i < ansi.size(); ++i) {
    // Where char is signed, 0x8B would be negative and pass the test below as ASCII, so the
    // comparisons need the unsigned value.
    const unsigned char b = static_cast<unsigned char>(ansi[i]);
    if (b < 0x80) {
      out.push_back(b);
    } else if (b >= 0xA1 && b <= 0xDF) {
      // The katakana keep their order in both encodings, so one offset serves: 0xD8 is 0x37 after
      // 0xA1 and becomes 0xFF98, the first character of K2's name.
      out.push_back(static_cast<char16_t>(0xFF61 + (b - 0xA1)));
    } else if (i + 1 < ansi.size()) {
      // The i++ leaves i on the pair's second byte and the loop's own step moves past it. A second
      // byte such as 0x79 is therefore never read as ASCII.
      const std::string pair = ansi.substr(i++, 2);
      if (pair == "\x8B\xE6") out += u"区";
      else if (pair == "\x95\xAA") out += u"分";
      else if (pair == "\x89\xB9") out += u"音";
      else if (pair == "\x8A\x79") out += u"楽";
      else if (pair == "\x96\xE9") out += u"夜";
      else return std::u16string();
    } else {
      // A byte that needs a partner but is the last of the text has no conversion.
      return std::u16string();
    }
  }
  return out;
}

const AnsiCodePage kCp932 = {&IsShiftJisLeadByte, &Cp932ToUtf16};
// With no lead byte test every byte stands alone, so a 0x82 before a line end takes nothing with
// it. The conversion is the same as kCp932's.
const AnsiCodePage kSingleByte = {nullptr, &Cp932ToUtf16};

// A u8 literal has the type char8_t in C++20, which std::string does not take, so its bytes are
// read again as char. The copy ends at the first NUL.
std::string Utf8(const char8_t* text) {
  return std::string(reinterpret_cast<const char*>(text));
}

// UTF-16 text as bytes after its mark, little- or big-endian.
std::string Utf16(const std::u16string& text, bool littleEndian) {
  std::string out = littleEndian ? "\xFF\xFE" : "\xFE\xFF";
  for (const char16_t u : text) {
    // Shifts and masks take the unit apart by value, so the bytes come out the same whatever the
    // byte order of the machine running the test. U+533A gives 3A 53 little-endian and 53 3A
    // big-endian.
    const char low = static_cast<char>(u & 0xFF);
    const char high = static_cast<char>(u >> 8);
    out += littleEndian ? std::string{low, high} : std::string{high, low};
  }
  return out;
}

// The UTF-16 cases start with the first key alone. Its value is replaced in place and the other
// two lines follow it, which gives exactly these three lines.
const std::u16string kNewKeys16 =
    u"BGM区分= 2\r\nBGMﾘﾋﾟｰﾄ= 0\r\nBGMﾌｧｲﾙ=E:\\new.wav\r\n";

// The number is the length of the mark in bytes, which the edit must keep in front of the text:
// none for ANSI, three for UTF-8, two for UTF-16.
const SettingsFileForm kAnsi = {TextEncoding::kAnsi, 0};
const SettingsFileForm kUtf8 = {TextEncoding::kUtf8, 3};
const SettingsFileForm kUtf16Le = {TextEncoding::kUtf16Le, 2};
const SettingsFileForm kUtf16Be = {TextEncoding::kUtf16Be, 2};

// Both before and after are whole files, marks included, so a case also fails when a byte outside
// the three values changes.
struct EditCase {
  const char* name;
  std::string before;
  SettingsFileForm form;
  AnsiCodePage codePage;
  std::string after;
};

// All that follows "=" is the value: " = 3  " becomes " = 0", losing its trailing blanks but
// keeping the one before "=". Added lines take the line end the file already uses, and CR LF in an
// empty file.
TEST(SettingsFileEdit, ChangesOnlyTheValuesAndAddsWhatIsMissing) {
  using namespace std::string_literals;
  // The s suffix keeps the length of the literals with a NUL inside; as plain C strings they would
  // end at it.
  const EditCase cases[] = {
      {"no file: the section and the keys", "", kAnsi, kCp932,
       "[Section]\r\n" + kNewKeys},
      {"the keys there: each value replaced in place, everything else kept",
       "; notes\r\n[Section]\r\n" + K1 + "=1\r\n  " + K2 +
           " = 3  \r\nVolume = 7\r\n" + K3 + "=D:\\old.mp3\r\n\r\n[Other]\r\n" +
           K1 + "=9\r\n",
       kAnsi, kCp932,
       "; notes\r\n[Section]\r\n" + K1 + "= 2\r\n  " + K2 +
           " = 0\r\nVolume = 7\r\n" + K3 + "=E:\\new.wav\r\n\r\n[Other]\r\n" +
           K1 + "=9\r\n"},
      {"keys missing: added after the section's last line, before its blank "
       "lines",
       "[Section]\r\n" + K2 + "=3\r\nVolume=7\r\n\r\n\r\n[Other]\r\nX=1\r\n",
       kAnsi, kCp932,
       "[Section]\r\n" + K2 + "= 0\r\nVolume=7\r\n" + K1 + "= 2\r\n" + K3 +
           "=E:\\new.wav\r\n\r\n\r\n[Other]\r\nX=1\r\n"},
      {"no section: added at the end, after the line end the file lacked",
       "[Other]\r\nX=1", kAnsi, kCp932,
       "[Other]\r\nX=1\r\n[Section]\r\n" + kNewKeys},
      {"LF line ends", "[Section]\n" + K1 + "=1\n", kAnsi, kCp932,
       "[Section]\n" + K1 + "= 2\n" + K2 + "= 0\n" + K3 + "=E:\\new.wav\n"},
      {"CR line ends, the last line without one",
       "[Section]\r" + K1 + "=1\rX=2", kAnsi, kCp932,
       "[Section]\r" + K1 + "= 2\rX=2\r" + K2 + "= 0\r" + K3 +
           "=E:\\new.wav\r"},
      {"a key line without \"=\" gets it", "[Section]\r\n" + K1 + "  \r\n",
       kAnsi, kCp932,
       "[Section]\r\n" + K1 + "  = 2\r\n" + K2 + "= 0\r\n" + K3 +
           "=E:\\new.wav\r\n"},
      {"only the first section of the name counts; a header in blanks and "
       "another case, a key in another case",
       "[ section ]\r\nbgm\x8B\xE6\x95\xAA=1\r\n[Section]\r\n" + K2 + "=3\r\n",
       kAnsi, kCp932,
       "[ section ]\r\nbgm\x8B\xE6\x95\xAA= 2\r\n" + K2 + "= 0\r\n" + K3 +
           "=E:\\new.wav\r\n[Section]\r\n" + K2 + "=3\r\n"},
      {"NUL bytes: kept in a line of the user's, a name compared up to one",
       "; a\0b\r\n[Section]\r\n"s + K1 + "\0x=1\r\n"s, kAnsi, kCp932,
       "; a\0b\r\n[Section]\r\n"s + K1 + "\0x= 2\r\n"s + K2 + "= 0\r\n" + K3 +
           "=E:\\new.wav\r\n"},
      {"a lead byte before CR LF takes the CR; the LF still ends its line",
       "; memo\x82\r\n[Section]\r\n" + K1 + "=1\r\n", kAnsi, kCp932,
       "; memo\x82\r\n[Section]\r\n" + K1 + "= 2\r\n" + K2 + "= 0\r\n" + K3 +
           "=E:\\new.wav\r\n"},
      {"a lead byte before a lone LF takes it: the header after it is part of "
       "its line, so the section is added",
       "; memo\x82\n[Section]\n" + K1 + "=1\n", kAnsi, kCp932,
       "; memo\x82\n[Section]\n" + K1 + "=1\n[Section]\n" + K1 + "= 2\n" + K2 +
           "= 0\n" + K3 + "=E:\\new.wav\n"},
      {"without lead bytes the same file has its section",
       "; memo\x82\n[Section]\n" + K1 + "=1\n", kAnsi, kSingleByte,
       "; memo\x82\n[Section]\n" + K1 + "= 2\n" + K2 + "= 0\n" + K3 +
           "=E:\\new.wav\n"},
      {"a value ending in a lead byte before CR LF: the CR is part of it",
       "[Section]\r\n" + K1 + "=1\x82\r\n" + K2 + "=3\r\n", kAnsi, kCp932,
       "[Section]\r\n" + K1 + "= 2\n" + K2 + "= 0\r\n" + K3 +
           "=E:\\new.wav\r\n"},
      {"a file ending in a lone lead byte: one line end more before the new "
       "lines",
       "[Other]\r\nX=3\x82", kAnsi, kCp932,
       "[Other]\r\nX=3\x82\r\n\r\n[Section]\r\n" + kNewKeys},
      {"\"]\" as the second byte of a character ends no header",
       "[Section]\x83]\r\n" + K1 + "=1\r\n", kAnsi, kCp932,
       "[Section]\x83]\r\n" + K1 + "= 2\r\n" + K2 + "= 0\r\n" + K3 +
           "=E:\\new.wav\r\n"},
      {"a UTF-8 file after its mark: names and values in UTF-8",
       Utf8(u8"\uFEFF; 夜\r\n[Section]\r\nBGM区分=1\r\n"), kUtf8, kCp932,
       Utf8(u8"\uFEFF; 夜\r\n[Section]\r\nBGM区分= 2\r\nBGMﾘﾋﾟｰﾄ= 0\r\n"
            u8"BGMﾌｧｲﾙ=E:\\new.wav\r\n")},
      {"the same file as ANSI (Windows reads a UTF-8 mark as text): its "
       "first line is no header",
       "\xEF\xBB\xBF[Section]\r\n" + K1 + "=1\r\n", kAnsi, kCp932,
       "\xEF\xBB\xBF[Section]\r\n" + K1 + "=1\r\n[Section]\r\n" + kNewKeys},
      {"UTF-16LE after its mark",
       Utf16(u"[Section]\r\nBGM区分=1\r\n", true), kUtf16Le, kCp932,
       Utf16(u"[Section]\r\n" + kNewKeys16, true)},
      {"UTF-16BE after its mark",
       Utf16(u"[Section]\r\nBGM区分=1\r\n", false), kUtf16Be, kCp932,
       Utf16(u"[Section]\r\n" + kNewKeys16, false)},
      {"a UTF-16 file's odd last byte stays last",
       Utf16(u"[Section]\r\nBGM区分=1\r\n", true) + "x", kUtf16Le, kCp932,
       Utf16(u"[Section]\r\n" + kNewKeys16, true) + "x"},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<std::string> after =
        EditSettingsFile(c.before, c.form, "Section", kKeys, c.codePage);
    // An empty optional must not be read below, so a refused edit ends the test here, and the
    // cases after it do not run.
    ASSERT_TRUE(after.has_value());
    // The printed form shows control characters as escapes, so a wrong CR, LF or NUL can be seen
    // in the failure message.
    EXPECT_EQ(testing::PrintToString(*after), testing::PrintToString(c.after));
  }
}

TEST(SettingsFileEdit, AJapaneseValueGoesIntoAUtf16FileConverted) {
  // The backslash after 0x79 is a real separator, since 0x8A 0x79 is already a whole character.
  // The conversion must pair the bytes from the start of the text to find that out.
  const std::string music = "C:\\\x89\xB9\x8A\x79\\\x96\xE9.mp3";  // C:\音楽\夜.mp3
  const std::optional<std::string> after =
      EditSettingsFile(Utf16(u"", true), kUtf16Le, "Section",
                       {{K3, music}}, kCp932);
  ASSERT_TRUE(after.has_value());
  EXPECT_EQ(*after, Utf16(u"[Section]\r\nBGMﾌｧｲﾙ=C:\\音楽\\夜.mp3\r\n", true));
}

// A line end inside a value would begin a new line of the file. The last two values fail for
// another reason: 0x81 0x81 is no pair Cp932ToUtf16 knows, so it returns an empty text.
TEST(SettingsFileEdit, WhatTheFormCannotHoldIsNotWritten) {
  using namespace std::string_literals;
  const struct {
    const char* name;
    SettingsFileForm form;
    std::string value;
  } cases[] = {
      {"a value with a line end", kAnsi, "E:\\a\r\nb.wav"},
      {"a value with a NUL", kAnsi, "E:\\a\0b.wav"s},
      {"a value the code page's conversion cannot take, into UTF-16",
       kUtf16Le, "E:\\\x81\x81.wav"},
      {"the same into UTF-8", kUtf8, "E:\\\x81\x81.wav"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The file holds nothing but the mark that fits the form, so only the value can be the cause
    // of a refusal.
    EXPECT_FALSE(EditSettingsFile(c.form.markBytes == 3 ? "\xEF\xBB\xBF"
                                  : c.form.markBytes == 2 ? "\xFF\xFE"
                                                          : "",
                                  c.form, "Section", {{K3, c.value}}, kCp932)
                     .has_value());
  }
  // In ANSI the bytes go as they are.
  EXPECT_TRUE(EditSettingsFile("", kAnsi, "Section", {{K3, "E:\\\x81\x81.wav"}},
                               kCp932)
                  .has_value());
}

TEST(SettingsFileEdit, AFilesFirstBytesChooseTheFormsToTry) {
  // Folds each form into one number, its encoding times ten plus its mark length. Marks are at
  // most three bytes long, so two forms never share a number, and the vector keeps the order in
  // which they are to be tried.
  auto encodings = [](const std::string& bytes) {
    std::vector<int> out;
    for (const SettingsFileForm& f : SettingsFileForms(bytes)) {
      out.push_back(static_cast<int>(f.encoding) * 10 +
                    static_cast<int>(f.markBytes));
    }
    return out;
  };
  const int ansi = static_cast<int>(TextEncoding::kAnsi) * 10;
  const int utf8 = static_cast<int>(TextEncoding::kUtf8) * 10 + 3;
  const int le = static_cast<int>(TextEncoding::kUtf16Le) * 10 + 2;
  const int be = static_cast<int>(TextEncoding::kUtf16Be) * 10 + 2;
  EXPECT_EQ(encodings(""), std::vector<int>({ansi}));
  EXPECT_EQ(encodings("[Section]\r\n"), std::vector<int>({ansi}));
  // A mark puts its own form first, and ANSI stays as the second choice because the same bytes can
  // also be read as plain text.
  EXPECT_EQ(encodings("\xEF\xBB\xBF[Section]"), std::vector<int>({utf8, ansi}));
  EXPECT_EQ(encodings("\xFF\xFE[\0"), std::vector<int>({le, ansi}));
  EXPECT_EQ(encodings("\xFE\xFF\0["), std::vector<int>({be, ansi}));
  // Two of the three bytes of a UTF-8 mark are no mark, so only ANSI is left.
  EXPECT_EQ(encodings("\xEF\xBB"), std::vector<int>({ansi}));
}

}  // namespace
